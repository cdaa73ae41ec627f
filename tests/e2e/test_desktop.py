"""The game on weston, GNOME's mutter and KDE's KWin (desktops.py), natively on Wayland or
through their XWayland (mutter and KWin), one group of checks a run:

  start    the client area 345 × 373, natively on Wayland nothing of the OpenGL driver mapped;
           Beenden, Ja, OK ends the program with exit code 0
  game     a game played with the mouse to its end box, and the error box of a press after it
  windows  every box and help window centred over the window it belongs to, titles whole, and
           the keyboard back in the information window once the author window closed
  modal    a click on the main window while the rules window (then the information window)
           is open, then Alt+F4: that window closes and nothing asks whether to quit
  readout  panel 1 blanked within a second once the pointer left the window from the board
  exit     Beenden, Ja, OK ends with exit code 0, run after run
  weston   what weston alone is asked (weston_only.py): the window's frame as the program tells
           it and no OpenGL, a game with every box a child of its window and the keyboard back,
           the link opener's environment, ends within a second after help windows, the
           readout resting on the board and the title bar, the titles of the program's title bar
           and of Qt's with its maximize click, the readout of a copy without the program's
           Wayland module, windows hidden just as their frame is presented (--hide-race,
           --shim), and the end with Qt's event thread woken late (--late-wake); --within
           gives a slower build more than a second for each end
  scale    weston alone, at QT_SCALE_FACTOR 2, 1.25, 1.5 and 1.75 (weston_only.py): the frame
           spans the surface, the board is even, and a click on any device pixel of a cell
           digs that cell

    test_desktop.py --program PATH --compositor weston|mutter|kwin --platform wayland|xwayland
                    --check start|game|windows|modal|readout|exit|weston|scale
                    [--artifacts DIR]

A group goes through all its checks and then fails with every check that failed, so that one
run shows each point; every check prints a line "CHECK compositor/platform name: PASS|FAIL:
figures". Where a compositor places boxes itself, without a say of the program, the allowance
is its row in COMPOSITOR_PLACES, and the check says so; a check the program does not pass yet
on a release of the compositor is its row in KNOWN_OPEN. Titles are read from the pixels of the
title bar where the program draws it (on Wayland without the compositor's decoration),
else from the protocol or the window's properties.
"""

import contextlib
import os
import re
import sys
import time
from collections import namedtuple

import desktops
import e2e
import test_scale
import wayland
import weston_only
from desktops import BLANKED_WITHIN, TEXT_STEP
from e2e import log

CENTRED_WITHIN = 2  # px between the centres of a window and the window it belongs to
EXIT_RUNS = 10
QUESTION_CAPTION = "Bestätigung"

# Where the compositor places a box itself, with no say of the program: (compositor, platform)
# -> (horizontal, vertical) px allowed between the middles, and why. mutter 43 on Wayland places
# a modal window marked through gtk_shell1 over its parent by its own arithmetic; measured
# 2.5 to 3 px right of and 16 to 16.5 px below the parent's middle. Unmarked, it places the
# window like a new one, hundreds of pixels off: that fails here still. weston's desktop shell
# places every window itself, a dialog too, and takes no parent into account (measured with
# weston 10: boxes hundreds of pixels off the main window's middle and the screen's, anywhere);
# None: anywhere, as long as the whole window is on the screen.
COMPOSITOR_PLACES = {
    ("mutter", "wayland"): ((4, 20), "mutter places modal windows itself; allowed: 4 px "
                                     "across, 20 px down"),
    ("weston", "wayland"): (None, "weston places every window itself; allowed: anywhere on "
                                  "the screen"),
}


class Open(namedtuple("Open", "compositor platform pattern component releases why")):
    """A check that the program does not pass yet: on the compositor and platform, for a check
    whose name matches the pattern, while `component` (the compositor, or "xwayland") is of one
    of the releases measured (version prefixes: "24.1" holds for 24.1.6)."""

    def holds(self, where, name, versions):
        version = versions.get(self.component) or ""
        return ((self.compositor, self.platform) == where and re.search(self.pattern, name) and
                any(version == r or version.startswith(r + ".") for r in self.releases))


# Checks that the program does not pass yet, each with the releases it was measured on and what
# is known of why. Such a check still runs and prints its figures, as OPEN instead of FAIL, and
# does not fail its group; one that passes says that its row can go; on a release the row does
# not name, the check fails until it is measured there.
KNOWN_OPEN = [
    # Xwayland sends the program's X window no leave when the pointer goes from it onto the
    # compositor's own desktop, and the X pointer position stays where it was: the program sees
    # the pointer over the board until it comes back (reported for wlroots as swaywm/wlroots#1595
    # and swaywm/sway#2529; weston is not affected). Measured with Xwayland 22.1.9 (Debian 12)
    # under mutter 43 and KWin 5.27, and with Xwayland 24.1.6 (Debian 13) under mutter 48.7 and
    # KWin 6.3.6: the readout still shows the coordinates 5 s after the leave, and Xwayland's
    # pointer (XQueryPointer) stays at its last place over the board, 2 px from the cell's
    # middle, so neither the crossing Qt's X11 plugin listens to nor the position it could
    # ask for tells the program that the pointer left.
    Open("mutter", "xwayland", r"^readout blanked", "xwayland", ("22.1", "24.1"),
         "Xwayland reports no leave and a frozen pointer"),
    Open("kwin", "xwayland", r"^readout blanked", "xwayland", ("22.1", "24.1"),
         "Xwayland reports no leave and a frozen pointer"),
    # KWin refuses the focus that Qt's X11 plugin hands on to the modal window after a click on
    # the blocked main window: the main window keeps the keyboard, and Alt+F4 there closes
    # nothing and asks nothing (the close request of a blocked window is dropped). Measured on
    # KWin 5.27.5 (Debian 12) and 6.3.6 (Debian 13): X's input focus stays PointerRoot, only
    # _NET_ACTIVE_WINDOW moves to the main window, so Qt hears of no focus change; a request to
    # activate the modal window through _NET_ACTIVE_WINDOW, by the program (source:
    # application) or by `xdotool windowactivate` (source: pager), sets _NET_ACTIVE_WINDOW to
    # the main window again or leaves it there. What does move it: the X input focus set on the
    # modal window by a client (XSetInputFocus, `xdotool windowfocus`), after which KWin names
    # the modal window in _NET_ACTIVE_WINDOW and Alt+F4 closes it; the program does not do that
    # yet (mutter 43 and 48 keep _NET_ACTIVE_WINDOW on the modal window throughout).
    Open("kwin", "xwayland", r"^a click on the main window, then Alt\+F4", "kwin", ("5.27", "6.3"),
         "KWin keeps the keyboard in the blocked main window"),
]


def known_open(where, versions):
    """The test for Findings: why the named check is open on this compositor, or None."""
    def why(name):
        return next((row.why for row in KNOWN_OPEN if row.holds(where, name, versions)), None)
    return why


# ---------------------------------------------------------------------------------------------
# Steps shared by the groups

RUN = None  # the e2e.Run of the test: every game started, for their output on a failure


def start_game(compositor, args, workdir, env=None, kind=None):
    """Starts the program on the compositor (with `env` added to its environment) and waits
    for its main window; the run keeps it for its failure artefacts. `kind` makes the game
    (compositor, workdir) where it is not the platform's game of args.program."""
    if kind is None:
        game = desktops.game_kind(compositor, args.platform)(compositor, args.program, workdir)
    else:
        game = kind(compositor, workdir)
    game.env.update(env or {})
    game.artifacts = args.artifacts
    RUN.add(game.start())
    game.wait_main_window()
    return game


@contextlib.contextmanager
def game_on(compositor, args, workdir):
    """A game for the block (start_game): ended after it, or left running for the failure's
    screenshot when a step failed (the run ends it then)."""
    game = start_game(compositor, args, workdir)
    yield game
    game.stop()


def client_size(game, findings):
    """The client area below the menu bar is 345 × 373: green margin and red status bar at its
    edges, neither just outside them."""
    ox, oy = game.origin
    width, height = e2e.CLIENT_WIDTH, e2e.CLIENT_HEIGHT
    if game.platform == "wayland":
        content = game.frame().content
        size = (content[2], content[3] - game.menu_height)
    else:
        _, _, w, h = game.client_geometry()
        size = (w, h - game.menu_height)
    wrong = desktops.client_area_wrong(game.x.screenshot(), game.origin)
    findings.record("client size", size == (width, height) and not wrong,
                    f"{size[0]} x {size[1]} below a {game.menu_height} px menu bar at "
                    f"{game.origin}" + (f"; wrong pixels: {wrong}" if wrong else ""))


class NoEnd(e2e.TestFailure):
    """The program did not end after Beenden, Ja, OK."""


def workarounds_off(*rows):
    """VARUDOV_WORKAROUNDS_OFF with the rows added to those switched off from outside."""
    return ",".join(filter(None, [os.environ.get("VARUDOV_WORKAROUNDS_OFF"), *rows]))


def end_program(game, warning_owned=False, patience=e2e.DEADLINE):
    """Beenden, Ja, OK; returns the exit code and the seconds from OK to the end, or raises
    NoEnd if the program has not ended `patience` seconds after OK. With warning_owned, the
    warning must belong to the main window."""
    game.menu("s", "b")
    game.close_with(game.find_box(QUESTION_CAPTION), "Return")
    warning = game.find_box("Warnung")
    if warning_owned:
        owner, main = game.box_parent_title(warning), game.box_title(game.main_box())
        e2e.check(owner == main, f"the warning belongs to {owner!r}, not to the main window")
    pressed = time.monotonic()
    # On Wayland the time of the press that closed it (a key a box was not ready for is pressed
    # again).
    pressed = game.close_with(warning, "Return") or pressed
    try:
        code = game.process.wait(timeout=patience)
    except Exception:  # noqa: BLE001 - reported as the failure it is
        raise NoEnd(f"the program did not end within {patience:.0f} s of Beenden, Ja, "
                    f"OK") from None
    return code, time.monotonic() - pressed


def centre_offset(rect, parent):
    """How far the middle of rect (x, y, width, height) lies from the parent's, (dx, dy)."""
    return ((2 * rect[0] + rect[2] - 2 * parent[0] - parent[2]) / 2,
            (2 * rect[1] + rect[3] - 2 * parent[1] - parent[3]) / 2)


def placement(game, findings, box, parent_rect, parent_name, hint=None):
    """Records whether the box stands where it belongs; returns the box's rectangle.

    The program centres its boxes, and its help windows when first shown, on the screen. On
    Wayland a client cannot place a window, and the compositor puts a dialog over its parent;
    mutter and KWin do that through XWayland too, for a window with a parent. So a box is in its
    place centred on the screen or centred over its parent, and the figures say which."""
    caption = game.box_title(box)
    rect = game.window_rect(box, hint)
    width, height = game.x.size
    dx, dy = centre_offset(rect, parent_rect)
    sx, sy = centre_offset(rect, (0, 0, width, height))
    allowed, why = COMPOSITOR_PLACES.get(
        (game.compositor.name, game.platform), ((CENTRED_WITHIN, CENTRED_WITHIN), None))
    on_screen = abs(sx) <= CENTRED_WITHIN and abs(sy) <= CENTRED_WITHIN
    if allowed is None:
        over_parent = False
        on_screen = (0 <= rect[0] and 0 <= rect[1] and rect[0] + rect[2] <= width and
                     rect[1] + rect[3] <= height)
    else:
        across, down = allowed
        over_parent = abs(dx) <= across and abs(dy) <= down
    figures = (f"at {rect[:2]} size {rect[2]} x {rect[3]}, its middle {dx:+.1f}, {dy:+.1f} px "
               f"from that of {parent_name} at {parent_rect[:2]} size {parent_rect[2]} x "
               f"{parent_rect[3]}, {sx:+.1f}, {sy:+.1f} px from the screen's")
    if why:
        figures += f" ({why})"
    figures += ("; over its parent" if over_parent else
                "; on the screen" if on_screen and allowed is None else
                "; centred on the screen" if on_screen else "; neither")
    findings.record(f"{caption!r} centred on the screen or over {parent_name}",
                    over_parent or on_screen, figures)
    return rect


def parent_check(game, findings, box, parent_title):
    caption = game.box_title(box)
    named = game.box_parent_title(box)
    findings.record(f"{caption!r} belongs to {parent_title!r}", named == parent_title,
                    f"its parent is {named!r}")


def title_whole(game, findings, box, expected, rect=None, buttons=1):
    """Records whether the window shows its whole title. Where the program draws the title bar
    (on Wayland without server-side decoration), its pixels: the title stands in the
    middle of the bar unless the buttons cut its end. Where the compositor draws it, the title
    it was given and, on X11, the one it shows (_NET_WM_VISIBLE_NAME)."""
    given = game.box_title(box)
    name = f"title {expected!r} whole"
    if given != expected:
        return findings.record(name, False, f"the window's title is {given!r}")
    bar = game.decoration(box)[1] if game.platform == "wayland" else 0
    if bar:
        rect = rect or game.window_rect(box)
        time.sleep(0.3)  # the title bar is repainted after the title is set
        desktops.settle(game.x)
        shot = game.x.screenshot()
        ink = desktops.title_ink(shot, rect, bar, buttons)
        if ink is None:
            return findings.record(name, False, f"no title ink in the title bar at {rect}")
        off, room, whole = desktops.title_placed(ink, rect, buttons)
        if game.artifacts:
            shot.crop(rect[0], rect[1], rect[2], bar).save_png(os.path.join(
                game.artifacts, f"title-{expected.split()[0]}-{len(expected)}.png"))
        return findings.record(name, whole,
                               f"ink from x {ink[0]} to {ink[1]} in the title bar, its middle "
                               f"{off:+.1f} px from the bar's, {room} px left of the buttons")
    if game.platform == "xwayland":
        shown = game.x.output(["xprop", "-id", str(box["id"]), "_NET_WM_VISIBLE_NAME"])
        match = re.search(r'= "(.*)"$', shown, re.M)
        visible = e2e.decode_xprop_string(match.group(1)) if match else None
        return findings.record(name, visible in (None, expected),
                               f"_NET_WM_NAME {given!r}, shown by {game.compositor.name}'s frame "
                               f"as {visible or given!r}")
    return findings.record(name, True, f"title {given!r}, drawn by {game.compositor.name}")


def wait_gone_or_question(game, box, within=5.0):
    """After a close request for the box: (closed, question) once the box is gone or the quit
    question is open, or `within` seconds passed."""
    question = None
    end = time.monotonic() + within
    while time.monotonic() < end:
        question = next((b for b in game.dialogs() if game.box_title(b) == QUESTION_CAPTION),
                        None)
        if question or not game.is_open(box):
            break
        time.sleep(e2e.POLL)
    if question is None and not game.is_open(box):
        time.sleep(1.0)  # a question may follow the close
        question = next((b for b in game.dialogs() if game.box_title(b) == QUESTION_CAPTION),
                        None)
    return not game.is_open(box), question


# ---------------------------------------------------------------------------------------------
# The groups

def check_start(compositor, args, workdir, findings):
    with game_on(compositor, args, workdir) as game:
        client_size(game, findings)
        if args.artifacts:
            game.x.screenshot().save_png(os.path.join(args.artifacts, "start.png"))
        if game.platform == "wayland":
            # The program paints in shared memory: nothing of the OpenGL driver is loaded.
            gl, files = wayland.gl_driver_files(game.process.pid)
            findings.record("nothing of OpenGL's driver mapped", not gl,
                            f"{', '.join(gl) or 'none'} of the {len(files)} mapped files")
        code, took = end_program(game)
        findings.record("end of the program", code == 0,
                        f"exit code {code} {took:.2f} s after OK")


def check_exit(compositor, args, workdir, findings, runs=EXIT_RUNS, help_windows=False,
               within=None):
    """Beenden, Ja, OK, run after run. With help_windows, two runs in three open and close a
    help window first (the toolkit's own teardown can hang there) and the warning must belong
    to the main window; with `within`, every end must come within that many seconds of OK."""
    codes, times, faults = [], [], []
    for run in range(1, runs + 1):
        game = start_game(compositor, args, workdir)
        try:
            if help_windows:
                help_window_before_end(game, run)
            code, took = end_program(game, warning_owned=help_windows)
            times.append(round(took, 2))
        except e2e.TestFailure as failure:
            # A run that went wrong (the program died on the way, say) counts, and the next
            # runs go on.
            code = game.process.poll()
            faults.append(f"run {run}: {str(failure).splitlines()[0]}")
            log(f"run {run} failed; the program's last output, its protocol log with it:\n"
                f"{game.output_text()[-2500:]}")
        finally:
            game.stop()
        codes.append(code)
    good = sum(code == 0 for code in codes)
    slow = [(run, took) for run, took in enumerate(times, start=1) if within and took > within]
    name = "end of the program, run after run"
    if help_windows:
        name += ", after help windows"
    if within:
        name += f", each within {within:.0f} s"
    findings.record(name, good == runs and not slow and not faults,
                    f"exit code 0 in {good} of {runs}; codes {codes}; seconds from OK to "
                    f"the end {times}" + (f"; slower than {within} s: {slow}" if slow else "") +
                    (f"; {'; '.join(faults)}" if faults else ""))


def help_window_before_end(game, run):
    """Two runs in three open and close a help window first (the toolkit's own teardown can
    hang there)."""
    if run % 3:
        caption, key = MODAL_CASES[run % 3 - 1]
        game.menu("h", key)
        window = game.find_box(caption)
        game.x.key("alt+F4")
        game.wait_box_gone(window)


def main_rect(game):
    return game.window_rect(game.main_box())


def box_over_main(game, findings, caption, key, shot_name=None):
    """Waits for the box, records where it stands and its title, and answers it by the key."""
    box = game.find_box(caption)
    placement(game, findings, box, main_rect(game), "the main window")
    title_whole(game, findings, box, caption)
    if shot_name and game.artifacts:
        game.x.screenshot().save_png(os.path.join(game.artifacts, shot_name))
    game.close_with(box, key)
    game.wait_keyboard(game.main_box())


def check_game(compositor, args, workdir, findings):
    pictures = e2e.load_pictures(os.path.dirname(args.program))
    with game_on(compositor, args, workdir) as game:
        # Beenden asks; Escape answers No.
        game.menu("s", "b")
        box_over_main(game, findings, QUESTION_CAPTION, "Escape", "question.png")

        game.choose_level("v", 5)
        game.hide()
        found, dug = e2e.dig_until_end(game, pictures, e2e.DIG_ORDER, 5)
        box_over_main(game, findings, "Information", "Return", "end-box.png")
        won = found == 4
        if won:
            game.wait_title(f"{e2e.TITLE} war erfolgreich!")
        else:
            # The pointer's picture, left on the last dug cell, would hide part of a neighbour.
            game.leave_to(*desktops.desktop_spot(game))
            e2e.wait_until(lambda: sum(look == "Truhe" for look in game.board_looks(
                game.x.screenshot(), pictures).values()) == 4,
                "the four chests to be shown after the loss")
        findings.record("a game to its end box", True,
                        f"{'won' if won else 'lost'} after {dug} digs with {found} chests")
        # A press after the end is answered with the error box.
        game.press_cell(5, 5)
        box_over_main(game, findings, "Fehler", "Escape")


def check_windows(compositor, args, workdir, findings):
    with game_on(compositor, args, workdir) as game:
        game.choose_level("a", 10)
        title_whole(game, findings, game.main_box(), e2e.level_title(10), buttons=2)
        # Off the middle of the screen, where centred over the main window and centred on the
        # screen differ; not so far that the widest box (437 px) would meet the screen's edge,
        # where compositors push a window back on screen. Up and left from the middle, where
        # mutter and KWin put the window; towards the middle from where weston put it.
        x, y, w, h = main_rect(game)
        width, height = game.x.size
        moved = game.move_main(-100 if 2 * x + w >= width else 100,
                               -60 if 2 * y + h >= height else 60)
        main = main_rect(game)
        log(f"main window {'moved' if moved else 'not moved (no title bar to drag)'} to {main}")

        # The rules window, and the error box of a click on its margin.
        game.menu("h", "r")
        regeln = game.find_box("Regeln")
        parent_check(game, findings, regeln, e2e.level_title(10))
        rules = placement(game, findings, regeln, main, "the main window")
        title_whole(game, findings, regeln, "Regeln", rules)
        if args.artifacts:
            game.x.screenshot().save_png(os.path.join(args.artifacts, "regeln.png"))
        click_in(game, regeln, rules, 8, 150)
        error = game.find_box(e2e.TITLE)
        # The error box belongs to the main window or to the rules window: centred over it.
        owner = game.box_parent_title(error)
        placement(game, findings, error, rules if owner == "Regeln" else main,
                  "the rules window" if owner == "Regeln" else f"its parent {owner!r}")
        title_whole(game, findings, error, e2e.TITLE)
        game.close_with(error, "Return")
        close_window(game, regeln, rules)

        # The information window, and the author window from its credit line.
        game.wait_keyboard(game.main_box())
        game.menu("h", "i")
        info = game.find_box("Über das Programm")
        parent_check(game, findings, info, e2e.level_title(10))
        info_rect = placement(game, findings, info, main, "the main window")
        title_whole(game, findings, info, "Über das Programm", info_rect)
        # The credit line stands at (144, 72) in the panel, which starts at (16, 16), 88 x 13.
        click_in(game, info, info_rect, 16 + 144 + 44, 16 + 72 + 6)
        autor = game.find_box("Der Autor")
        parent_check(game, findings, autor, "Über das Programm")
        autor_rect = placement(game, findings, autor, info_rect, "the information window")
        title_whole(game, findings, autor, "Der Autor", autor_rect)
        if args.artifacts:
            game.x.screenshot().save_png(os.path.join(args.artifacts, "autor.png"))
        game.x.key("alt+F4")
        e2e.wait_until(lambda: not game.is_open(autor), "the author window to close")
        closed = time.monotonic()
        try:
            e2e.wait_until(lambda: game.has_keyboard(info), "the keyboard in Info", timeout=3)
            back = f"the keyboard in the information window {time.monotonic() - closed:.2f} s " \
                   f"after the author window closed"
        except e2e.TestFailure:
            back = "the information window did not get the keyboard within 3 s"
        game.x.key("alt+F4")
        gone, question = wait_gone_or_question(game, info)
        findings.record("keys reach Info after Der Autor", gone and not question,
                        f"{back}; then Alt+F4 " +
                        ("closed it" if gone else "left it open") +
                        (" and the quit question opened" if question else ""))
        if question:
            game.close_with(question, "Escape")


def close_window(game, box, rect):
    """Closes a help window by Alt+F4, after a click on its title bar if it does not have the
    keyboard; a quit question that a blocked main window asks instead is answered No."""
    try:
        e2e.wait_until(lambda: game.has_keyboard(box), "the keyboard", timeout=3)
    except e2e.TestFailure:
        if game.platform == "wayland" and not game.decoration(box)[1]:
            bar = (rect[0] + 40, rect[1] - 12)  # the compositor's title bar, above the surface
        else:
            bar = (rect[0] + 40, rect[1] + 12)
        log(f"{game.box_title(box)!r} has no keyboard; clicking its title bar at {bar}")
        game.compositor.x.xdotool("mousemove", str(bar[0]), str(bar[1]), "click", "1")
        time.sleep(0.5)
    game.x.key("alt+F4")
    gone, question = wait_gone_or_question(game, box)
    if question:
        game.close_with(question, "Escape")
    e2e.check(gone or not game.is_open(box), f"{game.box_title(box)!r} did not close by Alt+F4")


def client_origin_of(game, box, rect):
    """The screen position of the box's client area, from its window rectangle."""
    if game.platform == "wayland":
        gx, gy = game.frame(box).geometry[:2]
        return game.client_origin_of(box, (rect[0] - gx, rect[1] - gy))  # from the surface's
    x, y, _, _ = game.x.geometry(box["id"])
    return x, y


def click_in(game, box, rect, x, y):
    """Clicks at the client position (x, y) of the box."""
    cx, cy = client_origin_of(game, box, rect)
    if game.platform == "wayland":
        game.click(cx + x, cy + y, box, game.box_surface_origin(box, (cx, cy)))
    else:
        game.click_at(cx + x, cy + y)


# The windows open over the main window while it is clicked: (caption, help menu key).
MODAL_CASES = [("Regeln", "r"), ("Über das Programm", "i")]


def check_modal(compositor, args, workdir, findings):
    for caption, key in MODAL_CASES:
        # A game of its own for each case: a failed case leaves its windows in disarray.
        with game_on(compositor, args, workdir) as game:
            game.wait_keyboard(game.main_box())
            game.menu("h", key)
            window = game.find_box(caption)
            rect = game.window_rect(window)
            main = main_rect(game)
            ox, oy = game.origin
            spots = [(ox + 4, oy + 4), (ox + e2e.CLIENT_WIDTH - 5, oy + 4),
                     (ox + 4, oy + 300), (ox + e2e.CLIENT_WIDTH - 5, oy + 300),
                     (ox + 100, oy + e2e.CLIENT_HEIGHT - 10)]
            free = [p for p in spots if not (rect[0] <= p[0] < rect[0] + rect[2] and
                                             rect[1] <= p[1] < rect[1] + rect[3])]
            name = f"a click on the main window, then Alt+F4, with {caption!r} open"
            if not free:
                findings.record(name, True, f"{caption!r} at {rect} covers the main window at "
                                            f"{main}: nothing of it to click")
                continue
            heard = game.click_on_blocked(*free[0])
            time.sleep(0.5)
            keyboard = "the main window" if game.has_keyboard(game.main_box()) else (
                caption if game.has_keyboard(window) else "neither")
            game.x.key("alt+F4")
            gone, question = wait_gone_or_question(game, window)
            findings.record(name, gone and not question,
                            f"clicked at {free[0]} (the pointer "
                            f"{'reached' if heard else 'did not reach'} the main window); "
                            f"the keyboard then in {keyboard}; "
                            f"{caption!r} " + ("closed" if gone else "stayed open") +
                            (", the quit question opened" if question else ", no question"))


def check_readout(compositor, args, workdir, findings):
    with game_on(compositor, args, workdir) as game:
        game.choose_level("e", 8)
        game.hide()
        ox, oy = game.origin
        game.point_on_main(ox + 6, oy + 150)  # the green margin blanks the readout
        time.sleep(0.6)
        blank = game.koordinaten_ink_end()
        cx, cy = game.cell_centre(3, 4)
        game.point_on_main(cx, cy)
        game.point_on_main(cx + 2, cy)
        e2e.wait_until(lambda: game.koordinaten_ink_end() >= blank + TEXT_STEP,
                       "the coordinates of the cell under the pointer")
        spot = desktops.desktop_spot(game)
        left = time.monotonic()
        game.leave_to(*spot)
        if game.platform == "wayland":
            left_log = game.protocol.pointer_left_at
        seen = None
        while time.monotonic() - left < BLANKED_WITHIN + 4:
            looked = time.monotonic()
            if game.koordinaten_ink_end() <= blank + 2:
                seen = looked - left
                break
            time.sleep(0.05)
        figures = (f"blank on the screen {seen:.2f} s after the pointer jumped from the board "
                   f"to {spot}" if seen is not None else
                   f"still showing the coordinates {BLANKED_WITHIN + 4:.0f} s after the pointer "
                   f"jumped from the board to {spot}")
        took = seen
        if seen is not None and game.platform == "wayland":
            # Timed on the program's log: from the leave it heard to its repaint of the panel.
            sx, sy = game.main_surface_origin()
            x, y, width, height = game.koordinaten_rect()
            painted = game.protocol.update().last_commit(
                game.main_toplevel.surface, (x - sx, y - sy, width, height), left_log,
                wayland.log_clock())
            if painted is not None:
                took = wayland.log_interval(left_log, painted)
                figures += f"; repainted {took:.2f} s after the leave by the program's log"
        findings.record("readout blanked after leaving from the board",
                        took is not None and took <= BLANKED_WITHIN, figures)


EXIT_WITHIN = 1.0  # s from OK to the end on weston (--within for a slower build)
WESTON_EXIT_RUNS = 20
LATE_RUNS = 6  # ends with Qt's event thread woken late
CONTROL_RUNS = 8  # at most, without the settling, until one hangs
HANG = 5.0  # seconds after OK that count as a hang in the control


def ends_with_late_event_thread(compositor, args, workdir):
    """The step "late_event_thread" (weston_only.py): with slow_event_thread_wake.so preloaded
    (`args.late_wake`) the program ends as often as asked, and without the settling (the
    control) it hangs within a few ends."""
    late = {"LD_PRELOAD": os.path.abspath(args.late_wake)}
    for run in range(1, LATE_RUNS + 1):
        game = start_game(compositor, args, workdir, late)
        try:
            help_window_before_end(game, run)
            code, _ = end_program(game, warning_owned=True)
        finally:
            game.stop()
        e2e.check(code == 0, f"event thread woken late, run {run}: exit code {code}")
    log(f"event thread woken late: ended in {LATE_RUNS} of {LATE_RUNS} runs")

    unsettled = dict(late, VARUDOV_WORKAROUNDS_OFF=workarounds_off("WaylandReadSettle"))
    for run in range(1, CONTROL_RUNS + 1):
        game = start_game(compositor, args, workdir, unsettled)
        try:
            help_window_before_end(game, run)
            end_program(game, warning_owned=True, patience=HANG)
        except NoEnd:
            return (f"ended in {LATE_RUNS} of {LATE_RUNS} runs; the control without the "
                    f"settling hung at run {run}")
        finally:
            game.stop()
    raise e2e.TestFailure(f"ended in {LATE_RUNS} of {LATE_RUNS} runs, but without the settling "
                          f"{CONTROL_RUNS} ends passed too: the late wake no longer shows the "
                          f"hang, so the settled runs prove nothing")


def check_weston(compositor, args, workdir, findings):
    """The steps of weston_only.py, each in a game of its own, and the end of the program,
    run after run, within a second, also after a help window was open."""
    pictures = e2e.load_pictures(os.path.dirname(args.program))
    opener, opened = weston_only.recording_opener(compositor.scratch)

    def in_a_game(name, step, env=None, kind=None):
        if name in args.leave_out:
            log(f"{name} left out (--leave-out)")
            return
        game = start_game(compositor, args, workdir, env, kind)
        try:
            figures = step(game)
        except e2e.TestFailure as failure:
            e2e.keep_failure(compositor.x, args.artifacts, game, name=f"failure-{name}.png")
            findings.record(name, False, str(failure))
        else:
            findings.record(name, True, figures)
        finally:
            game.stop()

    # First, on a weston that no program has used yet, as when it was a test of its own.
    if args.hide_race and args.shim:
        findings.step("hide_race", weston_only.hide_race, compositor, args)
    else:
        log("hide_race left out: no --hide-race and --shim (a sanitizer build has none)")
    in_a_game("play", lambda game: weston_only.play(game, pictures, args.artifacts, opened),
              {"PATH": f"{opener}:{os.environ['PATH']}"})
    check_exit(compositor, args, workdir, findings, runs=WESTON_EXIT_RUNS, help_windows=True,
               within=args.within)
    if args.late_wake:
        findings.step("late_event_thread", ends_with_late_event_thread, compositor, args,
                      workdir)
    else:
        log("late_event_thread left out: no --late-wake (a sanitizer build has none)")
    in_a_game("readout", weston_only.readout)
    without = weston_only.copy_without_module(args.program, compositor.scratch)
    in_a_game("readout_without_module", weston_only.readout_without_module,
              kind=lambda compositor, workdir: desktops.WestonGame(compositor, without, workdir))
    in_a_game("own_title_bar", lambda game: weston_only.own_title_bar(game, args.artifacts))
    in_a_game("qt_title_bar", lambda game: weston_only.qt_title_bar(game, args.artifacts),
              {"VARUDOV_WORKAROUNDS_OFF": workarounds_off("OwnTitleBar")})


def check_scale(compositor, args, workdir, findings):
    """The steps "scale <factor>" of weston_only.py, one game a scale of test_scale.py."""
    pictures = e2e.load_pictures(os.path.dirname(os.path.abspath(args.program)))
    for scale in test_scale.SCALES:
        def kind(compositor, workdir, scale=scale):
            return weston_only.ScaledWestonGame(compositor, args.program, workdir, scale)

        game = None
        try:
            game = start_game(compositor, args, workdir, kind=kind)
            figures = weston_only.play_scaled(game, pictures, scale, args.artifacts)
        except e2e.TestFailure as failure:
            e2e.keep_failure(compositor.x, args.artifacts, game, name=f"failure-scale{scale}.png")
            findings.record(f"scale {scale}", False, str(failure))
        else:
            findings.record(f"scale {scale}", True, figures)
        finally:
            if game is not None:
                game.stop()


GROUPS = {"start": check_start, "game": check_game, "windows": check_windows,
          "modal": check_modal, "readout": check_readout, "exit": check_exit,
          "weston": check_weston, "scale": check_scale}
# The groups of weston alone, and the screen they need where it is not the default.
WESTON_GROUPS = ("weston", "scale")
SCREENS = {"scale": weston_only.SCALE_SCREEN}


def test(scratch):
    def extra(parser):
        parser.add_argument("--compositor", choices=sorted(desktops.COMPOSITORS), required=True)
        parser.add_argument("--platform", choices=("wayland", "xwayland"), required=True)
        parser.add_argument("--check", choices=sorted(GROUPS), required=True)
        parser.add_argument("--hide-race", help="the hide_race churn (the group weston)")
        parser.add_argument("--shim", help="slow_frame_destroy.so (the group weston)")
        parser.add_argument("--late-wake", help="slow_event_thread_wake.so (the group weston)")
        parser.add_argument("--leave-out", action="append", default=[],
                            help="a step of the group weston not to run")
        parser.add_argument("--within", type=float, default=EXIT_WITHIN,
                            help="seconds from OK to the end on weston (the group weston)")

    args = e2e.arguments(extra)
    e2e.check(args.program and os.path.isfile(args.program),
              f"--program names no file: {args.program!r}")
    e2e.check(args.check not in WESTON_GROUPS or args.compositor == "weston",
              f"the group {args.check} is weston's alone")
    compositor = desktops.COMPOSITORS[args.compositor](scratch, *SCREENS.get(args.check, ()))
    e2e.check(args.platform in compositor.platforms,
              f"{args.compositor} runs the program on {' and '.join(compositor.platforms)} only")
    global RUN
    RUN = e2e.Run(compositor, args.artifacts,
                  lambda: [(f"{compositor.name}'s log", compositor.log_tail())])
    with RUN:
        compositor.start()
        versions = compositor.versions()
        log(f"versions: {versions}")
        where = (args.compositor, args.platform)
        findings = e2e.Findings("/".join(where), known_open(where, versions))
        workdir = e2e.scratch_workdir(scratch, args.program)
        GROUPS[args.check](compositor, args, workdir, findings)
    findings.finish()


if __name__ == "__main__":
    sys.exit(e2e.main(test))
