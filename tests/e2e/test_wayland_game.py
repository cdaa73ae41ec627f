"""The game on weston, natively on Wayland: the window at its client size and no OpenGL library
loaded, a whole game played with the mouse to its end box and the shown chests, and every box
and help window a child of the window it was opened from (the main window, the rules window for
the error box of its margin, the information window for the author window), after which that
window has the keyboard again; the web link's opener does not inherit the program's choice of
Qt's buffer integration."""

import os
import sys
import time

import e2e
import wayland
from e2e import check, log

# Spread over the rows that a box in the middle of the window leaves uncovered.
DIG_ORDER = [(1, 1), (8, 0), (4, 9), (2, 8), (7, 8), (5, 1), (0, 9), (9, 0)]

# The buttons of Qt's own Wayland title bar (wayland.DECORATION) are 18 px wide, 8 px from the
# right edge and 5 px apart: close, maximize, minimize. The program's own title bar draws only
# those the window offers (test_wayland_title.py, which also clicks Qt's maximize button).


def check_client_size(game):
    """The main window is fixed at its content, the client area below a menu bar, with the
    title bar and borders of wayland.DECORATION around it in its window geometry (the program's
    log, wayland.Frame); its limits are that content's size (Qt 6.4) or, as xdg-shell reads
    them, its window geometry's (Qt 6.8, which counts its title bar in)."""
    main = game.main_toplevel
    frame = game.frame()
    check(main.min_size == main.max_size, f"min size {main.min_size}, max size {main.max_size}")
    _, _, width, height = frame.content
    menu_height = height - e2e.CLIENT_HEIGHT
    check(width == e2e.CLIENT_WIDTH and 0 < menu_height < 40,
          f"fixed size {width}x{height}: not the {e2e.CLIENT_WIDTH}x{e2e.CLIENT_HEIGHT} client "
          f"area below a menu bar")
    check(main.max_size in ((width, height), frame.geometry[2:]),
          f"fixed size {main.max_size}: neither the {width}x{height} window nor its window "
          f"geometry {frame.geometry}")
    left, top, right, bottom = wayland.DECORATION
    check(frame.geometry == (0, 0, width + left + right, height + top + bottom) and
          frame.decoration == wayland.DECORATION,
          f"window geometry {frame.geometry} for a {width}x{height} window at {frame.content[:2]} "
          f"in its surface {frame.surface}: not the title bar and borders of "
          f"{wayland.DECORATION}")

    shot = game.x.screenshot()
    ox, oy = game.origin
    inside = [("margin, top left", (ox, oy), e2e.GREEN),
              ("margin, top right", (ox + e2e.CLIENT_WIDTH - 1, oy), e2e.GREEN),
              ("margin, right", (ox + e2e.CLIENT_WIDTH - 1, oy + 200), e2e.GREEN),
              ("status bar, bottom left", (ox + 2, oy + e2e.CLIENT_HEIGHT - 2), e2e.RED),
              ("status bar, bottom right", (ox + e2e.CLIENT_WIDTH - 2, oy + e2e.CLIENT_HEIGHT - 3),
               e2e.RED)]
    wrong = [(what, shot.pixel(*at)) for what, at, colour in inside if shot.pixel(*at) != colour]
    outside = [("left of the margin", (ox - 1, oy + 200), e2e.GREEN),
               ("right of the margin", (ox + e2e.CLIENT_WIDTH, oy + 200), e2e.GREEN),
               ("above the margin", (ox + 4, oy - 1), e2e.GREEN),
               ("below the status bar", (ox + 2, oy + e2e.CLIENT_HEIGHT), e2e.RED)]
    wrong += [(what, shot.pixel(*at)) for what, at, colour in outside if shot.pixel(*at) == colour]
    check(not wrong, f"the client area is not {e2e.CLIENT_WIDTH}x{e2e.CLIENT_HEIGHT}: {wrong}")
    log(f"client area {e2e.CLIENT_WIDTH}x{e2e.CLIENT_HEIGHT} below a {menu_height} px menu bar, "
        f"window geometry {frame.geometry}, fixed size {main.max_size}")
    return menu_height, shot


def click_maximize(game):
    """Clicks the maximize button of Qt's title bar: the window keeps its size, the program
    keeps running, and the compositor reports no protocol error."""
    main = game.main_toplevel
    ox, oy = game.origin
    surface_left, surface_top = game.main_surface_origin()
    frame = game.frame()
    gx, gy, gw, _ = frame.geometry
    button = (surface_left + gx + gw - 8 - 18 - 5 - 9, surface_top + gy + frame.decoration[1] // 2)
    before = main.maximize_requests
    log(f"maximize button at {button}")
    game.click(*button)
    e2e.wait_until(lambda: game.windows() and main.maximize_requests > before,
                   "the maximize request")
    # The compositor would end the connection at the next commit: repaint, then look. The
    # surface is placed as before the click: its window geometry may be the maximized one now.
    game.point(ox + 4, oy + 100, surface_origin=(surface_left, surface_top))
    time.sleep(1.0)
    check(not game.protocol_errors(), f"protocol errors: {game.protocol_errors()}")
    game.check_running()

    # Qt 6.4 lets the window take the maximized size for a moment (work-around KeepUnmaximized)
    # and turns back once a frame in that state is committed, later in a slow build: the size
    # is judged once the window geometry is the one it had before the click.
    def back_at_its_geometry():
        game.protocol.update()
        return main.geometry == frame.geometry

    e2e.wait_until(back_at_its_geometry, f"the window geometry {frame.geometry} again")
    origin = game.find_client_area()
    check_client_size(game)
    log(f"after maximize: still {game.frame().geometry}, client area at {origin}")


def check_owned(game, box, seen, owner=None):
    """The box's set_parent names the window it was opened from (the main window by default)."""
    owner = owner or game.main_toplevel
    check(box.parent is owner, f"{box} is not a child of {owner}, which it was opened from")
    seen.append(box.title)


def keyboard_in_main_window(game, after):
    """Alt+S opens the game menu right after a box closed, without a click."""
    game.wait_keyboard(game.main_toplevel)
    game.open_menu("s")
    game.x.key("Escape")
    e2e.wait_until(lambda: game.windows() is not None and not game.protocol.popups,
                   "the menu to close")
    log(f"keys reach the main window after {after!r}")


def answer(game, caption, key, seen):
    box = game.wait_box(caption)
    check_owned(game, box, seen)
    game.x.key(key)
    game.wait_box_gone(box)
    keyboard_in_main_window(game, caption)


def play_to_the_end(game, pictures, artifacts, seen):
    game.choose_level("v", 5)
    game.hide()
    found, _ = e2e.dig_until_end(game, pictures, DIG_ORDER, 5)
    box = game.wait_box("Information")
    check_owned(game, box, seen)
    shot = game.x.screenshot()
    if artifacts:
        shot.save_png(os.path.join(artifacts, "weston-end-box.png"))
    game.x.key("Return")
    game.wait_box_gone(box)
    keyboard_in_main_window(game, "Information")
    if found == 4:
        game.wait_title(f"{e2e.TITLE} war erfolgreich!")
        log("won")
    else:
        def all_chests_shown():
            looks = game.board_looks(game.x.screenshot(), pictures)
            return looks if sum(look == "Truhe" for look in looks.values()) == 4 else None

        looks = e2e.wait_until(all_chests_shown, "the four chests to be shown after the loss")
        log(f"lost with {found} chests found; chests shown at "
            f"{sorted(cell for cell, look in looks.items() if look == 'Truhe')}")
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "weston-after-the-end.png"))

    # A press after the end is answered with the error box.
    game.press_cell(5, 5)
    answer(game, "Fehler", "Escape", seen)


def open_author_window(game, info):
    """Clicks the information window's credit line; returns the author window's toplevel."""
    # The panel's lime starts 2 px inside its bevel at client (16, 16); the credit line stands
    # at (144, 72) in the panel, 88 × 13.
    panel = e2e.wait_until(lambda: find_run(game.x.screenshot(), e2e.LIME, 300),
                           "the information panel on the screen")
    client = (panel[0] - 18, panel[1] - 18)
    game.click(client[0] + 16 + 144 + 44, client[1] + 16 + 72 + 6, info,
               game.box_surface_origin(info, client))
    return game.wait_box("Der Autor")


def find_run(shot, colour, length):
    run = bytes(colour) * length
    at = shot.data.find(run)
    while at >= 0 and at % 3:
        at = shot.data.find(run, at + 1)
    return None if at < 0 else ((at // 3) % shot.width, (at // 3) // shot.width)


def help_windows(game, artifacts, seen, opened):
    # The rules window, and the error box that a click on its margin brings.
    game.menu("h", "r")
    regeln = game.wait_box("Regeln")
    check_owned(game, regeln, seen)
    # The memo's yellow starts 2 px inside its frame at client (32, 104); the margin at (8, 150).
    memo = e2e.wait_until(lambda: find_run(game.x.screenshot(), (255, 255, 0), 300),
                          "the rules text on the screen")
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "weston-regeln.png"))
    client = (memo[0] - 34, memo[1] - 106)
    game.click(client[0] + 8, client[1] + 150, regeln, game.box_surface_origin(regeln, client))
    error = game.wait_box(e2e.TITLE)
    check_owned(game, error, seen, owner=regeln)
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "weston-error-box.png"))
    game.x.key("Return")
    game.wait_box_gone(error)
    game.wait_keyboard(regeln)  # the rules window has the keyboard again
    game.x.key("alt+F4")
    game.wait_box_gone(regeln)
    keyboard_in_main_window(game, "Regeln")

    # The information window, and the author window from its credit line.
    game.menu("h", "i")
    info = game.wait_box("Über das Programm")
    check_owned(game, info, seen)
    autor = open_author_window(game, info)
    check_owned(game, autor, seen, owner=info)
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "weston-autor.png"))
    game.x.key("alt+F4")
    game.wait_box_gone(autor)
    game.wait_keyboard(info)
    check_link_opener_environment(game, info, opened)
    game.x.key("alt+F4")
    game.wait_box_gone(info)
    keyboard_in_main_window(game, "Über das Programm")


def recording_opener(scratch):
    """A folder holding an xdg-open that writes down which buffer integration it was told to
    use; returns the folder and the file it writes."""
    folder = e2e.make_dir(scratch, "opener")
    record = os.path.join(scratch, "opener-environment.txt")
    with open(os.path.join(folder, "xdg-open"), "w", encoding="utf-8") as out:
        out.write("#!/bin/sh\nprintf '%s\\n' "
                  f"\"${{QT_WAYLAND_CLIENT_BUFFER_INTEGRATION-unset}}\" > '{record}'\n")
    os.chmod(os.path.join(folder, "xdg-open"), 0o755)
    return folder, record


def check_link_opener_environment(game, info, record):
    """The web link starts the opener without the program's choice of buffer integration,
    which a Qt program started from it would look for in vain."""
    panel = e2e.wait_until(lambda: find_run(game.x.screenshot(), e2e.LIME, 300),
                           "the information panel on the screen")
    client = (panel[0] - 18, panel[1] - 18)
    # The web link stands at (96, 128) in the panel.
    game.click(client[0] + 16 + 96 + 10, client[1] + 16 + 128 + 6, info,
               game.box_surface_origin(info, client))
    told = e2e.wait_until(lambda: os.path.exists(record) and open(record).read().strip(),
                          "the opener to start")
    check(told == "unset", f"the opener was told QT_WAYLAND_CLIENT_BUFFER_INTEGRATION={told}")
    log("the web link's opener inherits no buffer integration")


def check_no_gl_loaded(game):
    """The program paints in shared memory: with its window shown it has mapped nothing of the
    OpenGL driver (work-around SharedMemoryBuffers keeps Qt's EGL integration unloaded under Qt
    6.4)."""
    gl, files = wayland.gl_driver_files(game.process.pid)
    check(not gl, f"OpenGL's driver loaded on weston: {', '.join(gl)}")
    log(f"nothing of OpenGL's driver among the {len(files)} mapped files")


def play(game, pictures, artifacts, opened):
    _, shot = check_client_size(game)
    if artifacts:
        shot.save_png(os.path.join(artifacts, "weston-start.png"))
    check_no_gl_loaded(game)

    seen = []
    # Beenden asks; Escape answers No.
    game.menu("s", "b")
    answer(game, "Bestätigung", "Escape", seen)
    play_to_the_end(game, pictures, artifacts, seen)
    help_windows(game, artifacts, seen, opened)

    # Beenden, Ja, OK: the program ends with exit code 0.
    game.menu("s", "b")
    box = game.wait_box("Bestätigung")
    check_owned(game, box, seen)
    game.answer(box)
    box = game.wait_box("Warnung")
    check_owned(game, box, seen)
    game.answer(box)
    code = game.process.wait(timeout=e2e.DEADLINE)
    check(code == 0, f"exit code {code} after Beenden")
    check(not game.protocol_errors(), f"protocol errors: {game.protocol_errors()}")
    log(f"children of the window each was opened from: {seen}; ended with exit code 0")


def test(scratch):
    args = e2e.arguments()
    opener, opened = recording_opener(scratch)
    wayland.run_on_weston(args, scratch,
                          lambda game, pictures: play(game, pictures, args.artifacts, opened),
                          env={"PATH": f"{opener}:{os.environ['PATH']}"})


if __name__ == "__main__":
    sys.exit(e2e.main(test))
