"""What only weston is asked, the group "weston" of test_desktop.py: weston is the reference
compositor of Wayland, without a desktop's own policies, where these hold to the letter.

  play          the window's frame as the program tells it (wayland.Frame) and no OpenGL
                library loaded, a whole game played with the mouse to its end box and the shown
                chests, and every box and help window a child of the window it was opened from
                (the main window, the rules window for the error box of its margin, the
                information window for the author window), after which that window has the
                keyboard again; the web link's opener does not inherit the program's choice of
                Qt's buffer integration; Beenden, Ja, OK ends with exit code 0 and no protocol
                error
  readout       the coordinates stay while the pointer rests on the board, on a cell under the
                open Spiel menu (Qt reports the menu's grab as a leave of the window) or on the
                window's own title bar (which Qt draws itself, and reports the move onto as a
                leave of the window), and are blanked within a second once the pointer has left the
                window, from the board or from the title bar, timed on the program's protocol
                log from the leave it heard to its repaint of the panel
  readout_without_module
                a copy of the program without its Wayland module (libvarudovadure-wayland.so,
                among its plugins) says so once and still shows and blanks the readout from
                the board
  own_title_bar the titles in the title bar the program draws (weston offers no server-side
                decoration): the main window's longest level title, "Bestätigung" and "Der
                Autor" read from the bar's pixels, whole and in the middle of the bar, clear of
                the buttons the window offers; a drag on the bar moves the window, and its close
                button asks the quit question
  qt_title_bar  with the program's title bar switched off (VARUDOV_WORKAROUNDS_OFF=OwnTitleBar),
                Qt's own: a click on the maximize button it draws on the fixed main window keeps
                the window's size and the program running (work-around KeepUnmaximized), and the
                titles are read again to show what Qt's bar does
  hide_race     windows hidden just as their frame is presented: Qt 6.4's Wayland client then
                can destroy the frame callback on two threads at once, and libwayland aborts the
                process ("wl_proxy_unref: Assertion `proxy->refcount > 0' failed", or a crash).
                The program lets Qt's frame thread finish first (WaylandFrameSettle). The window
                in which the two threads meet lasts microseconds; slow_frame_destroy.so,
                preloaded, stretches it to 2 ms. Then the churn of hide_race ends a plain Qt
                program within a few hundred hides (the control), and with the settling it hides
                its windows as often as asked and ends cleanly
  late_event_thread
                the end with Qt's event thread woken late: Qt's Wayland client can hang at the
                end if it stops its event thread before that thread has woken to make the read
                the main thread prepared last, as its frame thread then waits for that read
                forever (WaylandReadSettle); on a loaded machine that happens now and then (2 in
                160 ends). With slow_event_thread_wake.so preloaded the event thread wakes 20 ms
                late; then the program ends as often as asked, and without the settling (the
                control) it hangs within a few ends

The group "scale" of test_desktop.py, on a larger screen, asks of the game at the scales of
test_scale.py (QT_SCALE_FACTOR 2, 1.25, 1.5 and 1.75), where Qt draws the window larger than
its logical size in surface pixels, one step a scale:

  scale <factor> the title bar and frame span the whole surface (the title bar a run of the
                surface's width, the right and bottom borders painted to the surface's edge),
                the board's lines, edge and cells are even as on X11, and a click on the middle
                or on the last device pixel of a cell digs that cell, wherever it lies on the
                board. A frame laid out in logical pixels would keep the pointer's presses on
                the right and lower part of the board for itself

Each is a step written with e2e.check; the group records each as a check of its Findings.
"""

import math
import os
import shutil
import subprocess
import time

import desktops
import e2e
import test_scale
import wayland
from e2e import check, log

# The buttons of Qt's own Wayland title bar (wayland.DECORATION) are 18 px wide, 8 px from the
# right edge and 5 px apart: close, maximize, minimize. The program's own title bar draws only
# those the window offers (qt_title_bar, which also clicks Qt's maximize button).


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
    wrong = desktops.client_area_wrong(shot, game.origin)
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
    found, _ = e2e.dig_until_end(game, pictures, e2e.DIG_ORDER, 5)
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
    """An xdg-open that writes down which buffer integration it was told to use
    (e2e.recording_opener); returns its folder and the file it writes."""
    return e2e.recording_opener(scratch, '"${QT_WAYLAND_CLIENT_BUFFER_INTEGRATION-unset}"',
                                "opener-environment.txt")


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
    """The step "play" (see above)."""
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
    return f"children of the window each was opened from: {seen}; ended with exit code 0"



# ---------------------------------------------------------------------------------------------
# The readout

REST = 2.0  # seconds the pointer rests


def wait_ink(game, condition, what, timeout=e2e.DEADLINE):
    """Polls panel 1 until `condition(ink end)` holds; returns (ink end, the log time once the
    screenshot that showed it was taken)."""
    def sample():
        end = game.koordinaten_ink_end()
        return (end, wayland.log_clock()) if condition(end) else None

    return e2e.wait_until(sample, what, timeout)


def stays(game, shown, where):
    """The readout keeps showing the coordinates for REST seconds."""
    until = time.monotonic() + REST
    samples = 0
    while time.monotonic() < until:
        end = game.koordinaten_ink_end()
        samples += 1
        check(end >= shown - 2, f"the coordinates were blanked while the pointer rested {where} "
                                f"(panel 1 ends at {end} px, it showed {shown} px)")
        time.sleep(0.1)
    log(f"coordinates kept for {REST:.0f} s with the pointer {where} ({samples} looks)")


def readout_on_board(game):
    """The readout blank on the margin, then the coordinates of a cell, kept while the pointer
    rests there, then blanked once it leaves the window; the ends of the blank and the shown
    readout, the cell's centre, and the figures of the blanking."""
    game.choose_level("e", 8)
    game.hide()
    ox, oy = game.origin

    game.point(ox + 6, oy + 150)  # the green margin blanks the readout
    blank, _ = wait_ink(game, lambda end: end > 0, "the blank readout on the margin")
    time.sleep(0.6)
    blank = game.koordinaten_ink_end()

    cx, cy = game.cell_centre(3, 4)
    game.point(cx, cy)
    shown, _ = wait_ink(game, lambda end: end >= blank + desktops.TEXT_STEP,
                        "the coordinates of the cell under the pointer")
    log(f"panel 1 ends at {blank} px blank and at {shown} px with the coordinates")
    stays(game, shown, "on the board")
    from_board = leave_and_wait_blank(game, blank, "from the board")
    return blank, shown, (cx, cy), from_board


def readout(game):
    """The step "readout" (see above)."""
    blank, shown, (cx, cy), from_board = readout_on_board(game)

    # Back over the cell (entering gives no move, the second step does), then up onto the
    # window's own title bar, left of the title, and from there out onto the desktop.
    game.point(cx, cy)
    game.point(cx + 2, cy)
    wait_ink(game, lambda end: end >= blank + desktops.TEXT_STEP, "the coordinates again")

    # A cell on the right, clear of the Spiel menu that opens on the left, under the open menu.
    mx, my = game.cell_centre(8, 8)
    game.point(mx, my)
    game.point(mx + 2, my)
    wait_ink(game, lambda end: end >= blank + desktops.TEXT_STEP, "the coordinates of (8,8)")
    game.x.xdotool("key", "alt+s")
    time.sleep(0.5)
    stays(game, shown, "on a cell under the open Spiel menu")
    game.x.xdotool("key", "Escape")
    time.sleep(0.3)

    left, top = game.main_surface_origin()
    frame = game.frame()
    game.point(left + frame.geometry[0] + 43, top + frame.geometry[1] + frame.decoration[1] // 2)
    stays(game, shown, "on the title bar")
    return f"{from_board}; {leave_and_wait_blank(game, blank, 'from the title bar')}"


def leave_and_wait_blank(game, blank, where):
    """Out of the window, onto the desktop: the screen shows the readout blank, and the program's
    last repaint of the panel before that screenshot came within a second of the leave."""
    game.park_pointer()
    left = game.protocol.pointer_left_at
    _, seen = wait_ink(game, lambda end: end <= blank + 2, "the readout to be blanked",
                       timeout=desktops.BLANKED_WITHIN + e2e.DEADLINE)
    sx, sy = game.main_surface_origin()
    x, y, width, height = game.koordinaten_rect()
    painted = game.protocol.update().last_commit(game.main_toplevel.surface,
                                                 (x - sx, y - sy, width, height), left, seen)
    check(painted is not None, f"the blank readout on the screen, but no repaint of the panel in "
                               f"the program's log after the pointer left the window {where}")
    took = wayland.log_interval(left, painted)
    check(took <= desktops.BLANKED_WITHIN,
          f"blanked {took:.2f} s after the pointer left the window {where}, not within "
          f"{desktops.BLANKED_WITHIN:.0f} s")
    log(f"blanked {took:.2f} s after the pointer left the window {where}")
    return f"blanked {took:.2f} s after the pointer left the window {where}"


MODULE = "libvarudovadure-wayland.so"  # among the program's plugins


def copy_without_module(program, scratch):
    """The program, its pictures and its plugins copied into the scratch folder, all but the
    Wayland module; returns the copy's path."""
    source = os.path.dirname(os.path.abspath(program))
    folder = e2e.make_dir(scratch, "without-module")
    shutil.copytree(os.path.join(source, "plugins"), os.path.join(folder, "plugins"),
                    ignore=shutil.ignore_patterns(MODULE))
    for name in e2e.PICTURES:
        shutil.copy(os.path.join(source, name), folder)
    return shutil.copy(program, folder)


def readout_without_module(game):
    """The step "readout_without_module" (see above), in a game of copy_without_module's copy."""
    said = [line for line in game.output_text().splitlines() if MODULE in line]
    check(len(said) == 1 and "goes on without" in said[0],
          f"the program's words on its missing Wayland module: {said}")
    log(f"without the module: {said[0]}")
    *_, from_board = readout_on_board(game)
    return f"said once: {said[0].strip()!r}; {from_board}"



# ---------------------------------------------------------------------------------------------
# The titles

BAR = (239, 239, 239)  # the title bar's colour (desktops.title_ink reads the ink in it)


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
    looks = []

    def settled():
        # The bar found and its ink read in one screenshot, the same in two looks in a row: a
        # bar still being painted, or found in one screenshot and read in a later one, reads
        # what happens to lie there.
        shot = game.x.screenshot()
        found = find_bar(shot, width)
        if found is None:
            return None
        # The rows of the bar's ink below its rounded corners: y + 3 to y + 23.
        ink = desktops.title_ink(shot, (found[0], found[1], width), 30, buttons, top=3, bottom=6)
        same = bool(looks) and looks[-1] == (found, ink)
        looks.append((found, ink))
        return (shot, found, ink) if same else None

    shot, found, ink = e2e.wait_until(settled, f"the title bar of {caption!r}, {width} px wide, "
                                               f"the same in two looks")
    x, y = found
    if artifacts:
        shot.crop(x, max(0, y - 3), width, 30).save_png(
            os.path.join(artifacts, f"{tag}-title-{caption.split()[-1]}.png"))
    if ink is None:
        return f"no title ink in the bar at {found}"
    first, last = ink
    off, room, _ = desktops.title_placed(ink, (x, y, width), buttons)
    room -= 1  # the bare columns between the ink and the buttons
    log(f"{caption!r}: ink from {first - x} to {last - x} in the {width} px bar, its middle "
        f"{off:+.1f} px from the bar's, {room} px clear of the {buttons} button(s)")
    if abs(off) > desktops.TITLE_CENTRED_WITHIN or room < desktops.CLEAR_OF_BUTTONS:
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
    # 80 px across and 40 down, towards the middle of the screen: weston places the window
    # anywhere, and a drag over the screen's edge would take the board off the screen.
    screen_width, screen_height = game.x.size
    across = -10 if left + width / 2 > screen_width / 2 else 10
    down = 5 if top + frame.geometry[3] / 2 < screen_height / 2 else -5
    game.point(left + 50, top + middle)
    game.x.xdotool("mousedown", "1")
    for step in range(1, 9):
        game.x.xdotool("mousemove", str(left + 50 + across * step),
                       str(top + middle + down * step))
        time.sleep(0.05)
    game.x.xdotool("mouseup", "1")
    time.sleep(0.5)
    after = game.find_client_area()
    check(after != before, f"the window stayed at {before} after a drag on its title bar")
    log(f"dragged by the title bar from {before} to {after}")
    left, top = game.main_surface_origin()
    game.click(left + gx + width - desktops.BUTTONS_FROM_RIGHT - desktops.BUTTON // 2,
               top + gy + middle)
    question = game.wait_box("Bestätigung")
    game.x.key("Escape")
    game.wait_box_gone(question)
    game.check_running()
    log("the close button asked the quit question; No kept the game running")
    return f"dragged by the title bar from {before} to {after}; its close button asked"


def own_title_bar(game, artifacts):
    """The step "own_title_bar" (see above)."""
    check_client_size(game)
    if artifacts:
        game.x.screenshot().save_png(os.path.join(artifacts, "own-start.png"))
    wrong = titles(game, artifacts, "own")
    check(not wrong, "; ".join(wrong))
    return f"the titles whole; {drag_and_close(game)}"


def qt_title_bar(game, artifacts):
    """The step "qt_title_bar" (see above): what Qt's bar does to the titles is told, not
    judged."""
    check_client_size(game)
    click_maximize(game)
    wrong = titles(game, artifacts, "qt")
    return f"maximize kept the size; Qt's own title bar: {'; '.join(wrong) or 'the titles whole'}"



# ---------------------------------------------------------------------------------------------
# Windows hidden as their frame is presented

CONTROL_HIDES = 800
SETTLED_HIDES = 400
NO_SETTLING = 3  # hide_race's exit code where the toolkit needs no settling


def churn(weston, args, *options):
    env = dict(weston.env, LD_PRELOAD=os.path.abspath(args.shim))
    result = subprocess.run([args.hide_race, *options], env=env, capture_output=True,
                            text=True, timeout=300)
    return result.returncode, (result.stdout + result.stderr).strip()


def hide_race(weston, args):
    """The step "hide_race" (see above): `args.hide_race` and `args.shim` name the churn and
    the preloaded library."""
    code, output = churn(weston, args, str(SETTLED_HIDES))
    if code == NO_SETTLING:
        return f"nothing to settle here: {output}"
    check(code == 0 and f"hides {SETTLED_HIDES}" in output,
          f"with the settling the churn ended with exit code {code}:\n{output[-2000:]}")
    log(f"settled: {SETTLED_HIDES} hides, ended cleanly")

    code, output = churn(weston, args, "--unsettled", str(CONTROL_HIDES))
    check(code != 0, f"without the settling {CONTROL_HIDES} hides passed too: the churn no "
                     f"longer shows the race, so the settled run proves nothing")
    last = output.splitlines()[-1] if output else ""
    return (f"settled: {SETTLED_HIDES} hides, ended cleanly; without the settling the churn "
            f"ended with exit code {code} ({last!r})")



# ---------------------------------------------------------------------------------------------
# The scales

SCALE_SCREEN = (1600, 1200)  # room on the screen for the main window at scale 2 with its menus


def device_line(scale):
    """The program's line width at a scale: the nearest whole number of device pixels, a half
    rounded down, never less than one."""
    return max(1, math.ceil(scale - 0.5))


class ScaledWestonGame(desktops.WestonGame):
    """The game with QT_SCALE_FACTOR: its client area and board found on the screen in device
    pixels, the pointer's targets in surface pixels (the window's logical pixels times the
    scale)."""

    def __init__(self, compositor, program, workdir, scale):
        super().__init__(compositor, program, workdir)
        self.env["QT_SCALE_FACTOR"] = str(scale)
        self.factor = scale
        self.menu_logical = 0

    def find_client_area(self):
        """The board's first cell is the first run of lime pixels as wide as the smallest cell
        at the scale; the client area lies where the program's device layout puts that cell
        (the board at client (16, 16), its edge two lines wide)."""
        self.settle()
        smallest = math.floor(e2e.CELL_SIZE * self.factor + 1e-6)
        run = bytes(e2e.LIME) * smallest

        def first_cell():
            shot = self.x.screenshot()
            at = shot.data.find(run)
            while at >= 0 and at % 3:
                at = shot.data.find(run, at + 1)
            return ((at // 3) % shot.width, (at // 3) // shot.width) if at >= 0 else None

        x, y = e2e.wait_until(first_cell, "the board on the screen")
        _, _, _, content_height = self.frame().content
        self.menu_logical = round(content_height / self.factor) - e2e.CLIENT_HEIGHT
        edge = 2 * device_line(self.factor)
        menu = test_scale.qround(self.menu_logical * self.factor)
        self.origin = (x - test_scale.qround(16 * self.factor) - edge,
                       y - (test_scale.qround((self.menu_logical + 16) * self.factor) - menu)
                       - edge)
        log(f"scale {self.factor}: client area at {self.origin}, menu bar {self.menu_logical} "
            f"logical px")
        return self.origin

    def menu_reach(self):
        ox, oy = self.origin
        s = self.factor
        return (ox - 20, oy - test_scale.qround(80 * s),
                ox + test_scale.qround((e2e.CLIENT_WIDTH + 250) * s),
                oy + test_scale.qround((e2e.CLIENT_HEIGHT + 250) * s))

    def menu_bar_height(self, frame):
        return test_scale.qround(self.menu_logical * self.factor)

    def click_and_park(self, x, y):
        """A click that leaves the pointer on the desktop: weston draws it into the output,
        over the cells right of and below a cell's last pixel."""
        self.click(x, y)
        self.park_pointer()


def check_scaled_frame(game, shot, scale):
    """The frame the program draws inside its surface reaches the surface's edges: the title bar
    is a run of the surface's width, and the last column and row of the surface are painted."""
    frame = game.frame()
    _, _, width, height = frame.surface
    left, top = game.main_surface_origin()
    bar = find_bar(shot, width)
    check(bar is not None and bar[0] == left and top <= bar[1] <= top + 3,
          f"scale {scale}: no title bar {width} px wide at the surface's top-left {left, top} "
          f"(found {bar}; the surface {frame.surface}, content {frame.content})")
    bare = [("right border", (left + width - 1, y)) for y in range(top + 30, top + height, 7)]
    bare += [("bottom border", (x, top + height - 1)) for x in range(left + 3, left + width, 7)]
    bare = [(what, at) for what, at in bare if game.is_desktop(shot, *at)]
    check(not bare, f"scale {scale}: the frame leaves the surface's edge bare at {bare[:6]} "
          f"({len(bare)} probes; surface {frame.surface} at {left, top})")
    return f"surface {width}x{height} at {left, top}, title bar {width} px wide"


def play_scaled(game, pictures, scale, artifacts):
    """The step "scale <factor>" (see above), in a ScaledWestonGame."""
    shot = game.x.screenshot()
    frame = check_scaled_frame(game, shot, scale)
    board = test_scale.Board(shot, game.origin, scale)
    line = board.check_even(scale)
    check(line == device_line(scale), f"scale {scale}: board lines {line} px")

    game.choose_level("e", 8)
    game.hide()
    looks = test_scale.PictureLooks(pictures, scale)
    moles, shot = test_scale.dig_two_moles(game, board, looks, scale, line,
                                           click=game.click_and_park)
    test_scale.check_same_moles(shot, board, moles, scale)
    check(not game.protocol_errors(), f"protocol errors: {game.protocol_errors()}")
    if artifacts:
        shot.save_png(os.path.join(artifacts, f"weston-scale{scale}.png"))
    return f"{frame}, frame painted to its edges; board lines {line} px; the moles dug"

if __name__ == "__main__":
    raise SystemExit("weston_only.py is a library of the end-to-end tests; run test_desktop.py")
