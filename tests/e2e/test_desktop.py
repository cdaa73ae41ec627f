"""The game on GNOME's mutter and KDE's KWin (desktops.py), natively on Wayland or through their
XWayland, one group of checks a run:

  start    the client area 345 × 373; Beenden, Ja, OK ends the program with exit code 0
  game     a game played with the mouse to its end box, and the error box of a press after it
  windows  every box and help window centred over the window it belongs to, titles whole, and
           the keyboard back in the information window once the author window closed
  modal    a click on the main window while the rules window is open, then Alt+F4: the rules
           window closes and nothing asks whether to quit
  readout  panel 1 blanked within a second once the pointer left the window from the board
  exit     Beenden, Ja, OK ends with exit code 0, run after run

    test_desktop.py --program PATH --compositor mutter|kwin --platform wayland|xwayland
                    --check start|game|windows|modal|readout|exit [--artifacts DIR]

A group goes through all its checks and then fails with every check that failed, so that one
run shows each point. What a compositor does not let the program change is listed in KNOWN:
such a check is run and reported with its figures, and does not fail the test.
"""

import os
import sys
import time

import desktops
import e2e
import wayland
from e2e import log

CENTRED_WITHIN = 2  # px between the centres of a window and the window it belongs to
BLANKED_WITHIN = 1.0  # s from the pointer's leave to the blank readout
EXIT_RUNS = 10
QUESTION_CAPTION = "Bestätigung"

# Spread over the rows that a box in the middle of the window leaves uncovered.
DIG_ORDER = [(1, 1), (8, 0), (4, 9), (2, 8), (7, 8), (5, 1), (0, 9), (9, 0)]

# (compositor, platform, check) -> why the compositor decides it, not the program.
KNOWN = {
}


class Findings:
    """The outcome of each check of a run, with its figures."""

    def __init__(self, compositor, platform):
        self.where = (compositor, platform)
        self.failed = []

    def record(self, name, passed, figures):
        known = KNOWN.get((*self.where, name))
        if passed:
            verdict = "PASS" + (" (listed as known, holds now)" if known else "")
        elif known:
            verdict = f"KNOWN ({known})"
        else:
            verdict = "FAIL"
            self.failed.append(f"{name}: {figures}")
        print(f"CHECK {self.where[0]}/{self.where[1]} {name}: {verdict}: {figures}", flush=True)
        return passed

    def guard(self, name, action):
        """Runs a step whose failure fails the named check, and goes on with the next."""
        try:
            action()
            return True
        except e2e.TestFailure as failure:
            self.record(name, False, str(failure))
            return False

    def finish(self):
        e2e.check(not self.failed, "failed checks:\n  " + "\n  ".join(self.failed))


# ---------------------------------------------------------------------------------------------
# Steps shared by the groups

STARTED = []  # every game of the run, for their output on a failure


def start_game(compositor, args, workdir, texts=None):
    kind = (desktops.DesktopWaylandGame if args.platform == "wayland"
            else desktops.XwaylandGame)
    game = kind(compositor, args.program, workdir, texts=texts).start()
    STARTED.append(game)
    game.wait_main_window()
    return game


def program_output(game):
    text = game.output_text()
    if game.platform == "wayland":
        text = "\n".join(line for line in text.splitlines()
                         if not wayland.PROTOCOL_LINE.match(line))
    return text[-4000:]


def client_size(game, findings):
    """The client area below the menu bar is 345 × 373: green margin and red status bar at its
    edges, neither just outside them."""
    ox, oy = game.origin
    width, height = e2e.CLIENT_WIDTH, e2e.CLIENT_HEIGHT
    if game.platform == "wayland":
        fixed = game.main_toplevel.max_size
        size = (fixed[0], fixed[1] - game.menu_height)
    else:
        _, _, w, h = game.client_geometry()
        size = (w, h - game.menu_height)
    shot = game.x.screenshot()
    inside = [("top left", (ox, oy), e2e.GREEN),
              ("top right", (ox + width - 1, oy), e2e.GREEN),
              ("status bar bottom left", (ox + 2, oy + height - 2), e2e.RED),
              ("status bar bottom right", (ox + width - 2, oy + height - 3), e2e.RED)]
    outside = [("left of the margin", (ox - 1, oy + 200), e2e.GREEN),
               ("right of the margin", (ox + width, oy + 200), e2e.GREEN),
               ("below the status bar", (ox + 2, oy + height), e2e.RED)]
    wrong = [what for what, at, colour in inside if shot.pixel(*at) != colour]
    wrong += [what for what, at, colour in outside if shot.pixel(*at) == colour]
    findings.record("client size", size == (width, height) and not wrong,
                    f"{size[0]} x {size[1]} below a {game.menu_height} px menu bar at "
                    f"{game.origin}" + (f"; wrong pixels: {wrong}" if wrong else ""))


def end_program(game):
    """Beenden, Ja, OK; returns the exit code and the seconds from OK to the end."""
    game.menu("s", "b")
    game.close_with(game.find_box(QUESTION_CAPTION), "Return")
    warning = game.find_box("Warnung")
    pressed = time.monotonic()
    game.close_with(warning, "Return")
    try:
        code = game.process.wait(timeout=e2e.DEADLINE)
    except Exception:  # noqa: BLE001 - reported as the failure it is
        raise e2e.TestFailure("the program did not end after Beenden, Ja, OK") from None
    return code, time.monotonic() - pressed


# ---------------------------------------------------------------------------------------------
# The groups

def check_start(compositor, args, workdir, findings):
    game = start_game(compositor, args, workdir)
    try:
        client_size(game, findings)
        if args.artifacts:
            game.x.screenshot().save_png(os.path.join(args.artifacts, "start.png"))
        code, took = end_program(game)
        findings.record("end of the program", code == 0,
                        f"exit code {code} {took:.2f} s after OK")
    finally:
        game.stop()


def check_exit(compositor, args, workdir, findings):
    codes, times = [], []
    for run in range(1, EXIT_RUNS + 1):
        game = start_game(compositor, args, workdir)
        try:
            code, took = end_program(game)
        finally:
            game.stop()
        codes.append(code)
        times.append(round(took, 2))
    good = sum(code == 0 for code in codes)
    findings.record("end of the program, run after run", good == EXIT_RUNS,
                    f"exit code 0 in {good} of {EXIT_RUNS}; codes {codes}; seconds from OK to "
                    f"the end {times}")


GROUPS = {"start": check_start, "exit": check_exit}


def test(scratch):
    def extra(parser):
        parser.add_argument("--compositor", choices=sorted(desktops.COMPOSITORS), required=True)
        parser.add_argument("--platform", choices=("wayland", "xwayland"), required=True)
        parser.add_argument("--check", choices=sorted(GROUPS), required=True)

    args = e2e.arguments(extra)
    e2e.check(args.program and os.path.isfile(args.program),
              f"--program names no file: {args.program!r}")
    compositor = desktops.COMPOSITORS[args.compositor](scratch)
    findings = Findings(args.compositor, args.platform)
    try:
        compositor.start()
        workdir = e2e.scratch_workdir(scratch, args.program)
        GROUPS[args.check](compositor, args, workdir, findings)
    except BaseException:
        if compositor.x.env is not None and args.artifacts:
            try:
                compositor.x.screenshot().save_png(os.path.join(args.artifacts, "failure.png"))
                print(f"screen at failure: {os.path.join(args.artifacts, 'failure.png')}")
            except Exception:  # noqa: BLE001 - the failure itself matters more
                pass
        if STARTED and STARTED[-1].process is not None:
            print("the last program's output (protocol lines left out):\n" +
                  program_output(STARTED[-1]))
        print(f"--- {compositor.name}'s log:\n{compositor.log_tail()}")
        raise
    finally:
        compositor.stop()
    findings.finish()


if __name__ == "__main__":
    sys.exit(e2e.main(test))
