"""Ending the program on weston: Beenden, Ja, OK ends the process with exit code 0 within a
second, run after run, also after a help window was open (the toolkit's own teardown can hang
there)."""

import sys
import time

import e2e
import wayland
from e2e import check, log

RUNS = 20
WITHIN = 1.0  # seconds from OK to the end of the process


def end_once(weston, args, workdir, run):
    game = wayland.start_game(weston, args.program, workdir)
    try:
        # Two runs in three open and close a help window first.
        if run % 3 == 1:
            game.menu("h", "r")
            regeln = game.wait_box("Regeln")
            game.x.key("alt+F4")
            game.wait_box_gone(regeln)
        elif run % 3 == 2:
            game.menu("h", "i")
            info = game.wait_box("Über das Programm")
            game.x.key("alt+F4")
            game.wait_box_gone(info)
        game.menu("s", "b")
        game.answer(game.wait_box("Bestätigung"))
        warning = game.wait_box("Warnung")
        check(warning.parent is game.main_toplevel, f"{warning} is not a child of the main window")
        pressed = game.answer(warning)
        try:
            code = game.process.wait(timeout=e2e.DEADLINE)
        except Exception:  # noqa: BLE001 - reported as the failure it is
            raise e2e.TestFailure(f"run {run}: the program did not end after OK") from None
        took = time.monotonic() - pressed
        check(code == 0, f"run {run}: exit code {code}:\n{wayland.without_protocol(game)}")
        return took
    finally:
        game.stop()


def test(scratch):
    args = e2e.arguments()
    with wayland.Weston(scratch) as weston:
        workdir = e2e.scratch_workdir(scratch, args.program)
        times = [end_once(weston, args, workdir, run) for run in range(1, RUNS + 1)]
    slow = [(run, round(took, 2)) for run, took in enumerate(times, start=1) if took > WITHIN]
    log(f"ended in {len(times) - len(slow)} of {len(times)} runs within {WITHIN} s; "
        f"slowest {max(times):.2f} s, times {[round(t, 2) for t in times]}")
    check(not slow, f"runs that took longer than {WITHIN} s (run, seconds): {slow}")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
