"""Ending the program on weston: Beenden, Ja, OK ends the process with exit code 0 within a
second, run after run, also after a help window was open.

Qt's Wayland client can hang there: if it stops its event thread before that thread has woken to
make the read the main thread prepared last, its frame thread waits for that read forever
(WaylandReadSettle). On a loaded machine that happens now and then (2 in 160 ends). With
slow_event_thread_wake.so preloaded the event thread wakes 20 ms late; then the program ends as
often as asked, and without the settling (the control) it hangs within a few ends."""

import os
import sys
import time

import e2e
import wayland
from e2e import check, log

RUNS = 20
WITHIN = 1.0  # seconds from OK to the end of the process (--within for a slower build)
LATE_RUNS = 6  # ends with the event thread woken late
CONTROL_RUNS = 8  # at most, without the settling, until one hangs
HANG = 5.0  # seconds after OK that count as a hang in the control


def end_once(weston, program, workdir, run, env=None, patience=e2e.DEADLINE):
    """Ends the program once; returns the seconds from OK to its end, or None if it did not end
    within `patience`."""
    game = wayland.start_game(weston, program, workdir, env)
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
            code = game.process.wait(timeout=patience)
        except Exception:  # noqa: BLE001 - the caller tells whether a hang is the failure
            return None
        took = time.monotonic() - pressed
        check(code == 0, f"run {run}: exit code {code}:\n{wayland.without_protocol(game)}")
        return took
    finally:
        game.stop()


def ends_in_time(weston, args, workdir):
    within = args.within
    times = []
    for run in range(1, RUNS + 1):
        took = end_once(weston, args.program, workdir, run)
        check(took is not None, f"run {run}: the program did not end after OK")
        times.append(took)
    slow = [(run, round(took, 2)) for run, took in enumerate(times, start=1) if took > within]
    log(f"ended in {len(times) - len(slow)} of {len(times)} runs within {within} s; "
        f"slowest {max(times):.2f} s, times {[round(t, 2) for t in times]}")
    check(not slow, f"runs that took longer than {within} s (run, seconds): {slow}")


def ends_with_late_event_thread(weston, args, workdir):
    late = {"LD_PRELOAD": os.path.abspath(args.shim)}
    for run in range(1, LATE_RUNS + 1):
        took = end_once(weston, args.program, workdir, run, late)
        check(took is not None, f"event thread woken late, run {run}: the program did not end "
                                f"after OK")
    log(f"event thread woken late: ended in {LATE_RUNS} of {LATE_RUNS} runs")

    unsettled = dict(late, VARUDOV_WORKAROUNDS_OFF="WaylandReadSettle")
    for run in range(1, CONTROL_RUNS + 1):
        if end_once(weston, args.program, workdir, run, unsettled, patience=HANG) is None:
            log(f"control: without the settling the program hung at run {run}")
            return
    raise e2e.TestFailure(f"without the settling {CONTROL_RUNS} ends passed too: the late wake "
                          f"no longer shows the hang, so the settled runs prove nothing")


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--shim"),
                                         parser.add_argument("--within", type=float,
                                                             default=WITHIN)))
    with wayland.Weston(scratch) as weston:
        workdir = e2e.scratch_workdir(scratch, args.program)
        ends_in_time(weston, args, workdir)
        if args.shim:
            ends_with_late_event_thread(weston, args, workdir)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
