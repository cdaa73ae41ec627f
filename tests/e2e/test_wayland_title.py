"""The titles in the title bar the program draws on Wayland (weston offers no server-side
decoration): the main window's longest level title, the quit question's "Bestätigung" and
"Der Autor" are read from the bar's pixels, whole and in the middle of the bar, clear of the
buttons the window offers (close and minimize on the main window, close alone on the others);
a drag on the bar moves the window, and its close button asks the quit question. Then, with the program's title
bar switched off (VARUDOV_WORKAROUNDS_OFF=OwnTitleBar), Qt's own: a click on the maximize button
it draws on the fixed main window keeps the window's size and the program running
(work-around KeepUnmaximized), and the titles are read again to show what Qt's bar does."""

import os
import sys
import time

import e2e
import wayland
from e2e import check, log
from test_wayland_game import check_client_size, click_maximize, open_author_window

BAR = (239, 239, 239)  # the title bar's colour; the title black, or grey while inactive
INK = 225  # darker than this in every channel: the title's or a button's ink
ICON = 32  # the icon's columns at the bar's left
BUTTON, GAP, FROM_RIGHT = 18, 5, 8
CENTRED_WITHIN = 3  # px between the title's middle and the bar's
CLEAR_OF_BUTTONS = 4  # px of bare bar at least between the title and the buttons


def find_bar(shot, width):
    """The top-left corner of the title bar of the window whose surface is `width` wide: the
    first rows holding a run of exactly that many pixels of the bar's colour (Qt's bar rounds
    its top corners, so its first full row may lie up to 3 px below the surface's top)."""
    run = bytes(BAR) * width
    for y in range(shot.height - 30):
        row = shot.data[3 * y * shot.width:3 * (y + 1) * shot.width]
        at = row.find(run)
        while at >= 0:
            x = at // 3
            bare = (x == 0 or shot.pixel(x - 1, y) != BAR) and \
                (x + width >= shot.width or shot.pixel(x + width, y) != BAR)
            if at % 3 == 0 and bare:
                return x, y
            at = row.find(run, at + 1)
    return None


def read_title(game, width, buttons, caption, artifacts, tag):
    """Finds the bar and returns what is wrong with the title drawn in it, or None."""
    time.sleep(0.5)  # the bar is repainted after the title is set
    found = e2e.wait_until(lambda: find_bar(game.x.screenshot(), width),
                           f"the title bar of {caption!r}, {width} px wide")
    shot = game.x.screenshot()
    x, y = found
    if artifacts:
        shot.crop(x, max(0, y - 3), width, 30).save_png(
            os.path.join(artifacts, f"{tag}-title-{caption.split()[-1]}.png"))
    zone = x + width - FROM_RIGHT - buttons * BUTTON - (buttons - 1) * GAP
    columns = [c for c in range(x + ICON, zone)
               if any(max(shot.pixel(c, r)) < INK for r in range(y + 3, y + 24))]
    if not columns:
        return f"no title ink in the bar at {found}"
    first, last = columns[0], columns[-1]
    off = (first + last) / 2 - (x + width / 2)
    room = zone - last - 1
    log(f"{caption!r}: ink from {first - x} to {last - x} in the {width} px bar, its middle "
        f"{off:+.1f} px from the bar's, {room} px clear of the {buttons} button(s)")
    if abs(off) > CENTRED_WITHIN or room < CLEAR_OF_BUTTONS:
        return (f"{caption!r} not whole: ink {first - x}..{last - x}, middle {off:+.1f} px off, "
                f"{room} px clear of the buttons")
    return None


def titles(game, artifacts, tag):
    """Reads the titles of the main window at level 1, the quit question and Der Autor;
    returns what is wrong."""
    wrong = []
    main_width = game.frame().geometry[2]
    game.choose_level("a", 10)
    wrong.append(read_title(game, main_width, 2, e2e.level_title(10), artifacts, tag))

    # A box: the quit question, answered No by Escape.
    game.menu("s", "b")
    box = game.wait_box("Bestätigung")
    wrong.append(read_title(game, game.frame(box).geometry[2], 1, "Bestätigung", artifacts, tag))
    game.x.key("Escape")
    game.wait_box_gone(box)

    game.menu("h", "i")
    info = game.wait_box("Über das Programm")
    autor = open_author_window(game, info)
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, f"{tag}-autor.png"))
    wrong.append(read_title(game, game.frame(autor).geometry[2], 1, "Der Autor", artifacts, tag))
    game.x.key("alt+F4")
    game.wait_box_gone(autor)
    game.wait_keyboard(info)
    game.x.key("alt+F4")
    game.wait_box_gone(info)
    return [w for w in wrong if w]


def drag_and_close(game):
    """A drag on the main window's bar moves the window; its close button asks the quit
    question, as every close request for the main window does."""
    frame = game.frame()
    gx, gy, width, _ = frame.geometry
    middle = frame.decoration[1] // 2  # of the title bar
    left, top = game.main_surface_origin()
    left, top = left + gx, top + gy  # the window geometry's corner
    before = game.origin
    game.point(left + 50, top + middle)
    game.x.xdotool("mousedown", "1")
    for step in range(1, 9):
        game.x.xdotool("mousemove", str(left + 50 - 10 * step), str(top + middle + 5 * step))
        time.sleep(0.05)
    game.x.xdotool("mouseup", "1")
    time.sleep(0.5)
    after = game.find_client_area()
    check(after != before, f"the window stayed at {before} after a drag on its title bar")
    log(f"dragged by the title bar from {before} to {after}")
    left, top = game.main_surface_origin()
    game.click(left + gx + width - FROM_RIGHT - BUTTON // 2, top + gy + middle)
    question = game.wait_box("Bestätigung")
    game.x.key("Escape")
    game.wait_box_gone(question)
    game.check_running()
    log("the close button asked the quit question; No kept the game running")


def own_title_bar(game, artifacts):
    check_client_size(game)
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "own-start.png"))
    wrong = titles(game, artifacts, "own")
    check(not wrong, "; ".join(wrong))
    drag_and_close(game)


def qt_title_bar(game, artifacts):
    check_client_size(game)
    click_maximize(game)
    wrong = titles(game, artifacts, "qt")
    log(f"Qt's own title bar: {'; '.join(wrong) or 'the titles whole'}")


def test(scratch):
    args = e2e.arguments()
    wayland.run_on_weston(args, e2e.make_dir(scratch, "own"),
                          lambda game, pictures: own_title_bar(game, args.artifacts))
    wayland.run_on_weston(args, e2e.make_dir(scratch, "qt"),
                          lambda game, pictures: qt_title_bar(game, args.artifacts),
                          env={"VARUDOV_WORKAROUNDS_OFF": ",".join(
                              filter(None, [os.environ.get("VARUDOV_WORKAROUNDS_OFF"),
                                            "OwnTitleBar"]))})


if __name__ == "__main__":
    sys.exit(e2e.main(test))
