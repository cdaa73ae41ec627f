"""The coordinates readout on weston, where the program cannot ask where the pointer is on the
screen: it stays while the pointer rests on the board or on the window's own title bar (which
Qt draws itself, and reports the move onto as a leave of the window), and it is blanked within
a second once the pointer has left the window, from the board or from the title bar. Every move
waits until weston has told the program where the pointer now is, so the readout is looked at
with the pointer where the test says. The second is timed on the program's protocol log, from
the leave it heard to its repaint of the panel: on a loaded machine a screenshot alone takes
longer than that. A copy of the program without its Wayland module says so once and still shows and
blanks the readout from the board."""

import copy
import os
import shutil
import sys
import time

import e2e
import wayland
from e2e import check, log

REST = 2.0  # seconds the pointer rests
BLANKED_WITHIN = 1.0
TEXT_STEP = 10  # px: " Koordinaten: (c,r)" ends at least this far right of " Koordinaten: "
MODULE = "libvarudovadure-wayland.so"  # among the program's plugins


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
    readout, and the cell's centre."""
    game.choose_level("e", 8)
    game.hide()
    ox, oy = game.origin

    game.point(ox + 6, oy + 150)  # the green margin blanks the readout
    blank, _ = wait_ink(game, lambda end: end > 0, "the blank readout on the margin")
    time.sleep(0.6)
    blank = game.koordinaten_ink_end()

    cx, cy = game.cell_centre(3, 4)
    game.point(cx, cy)
    shown, _ = wait_ink(game, lambda end: end >= blank + TEXT_STEP,
                        "the coordinates of the cell under the pointer")
    log(f"panel 1 ends at {blank} px blank and at {shown} px with the coordinates")
    stays(game, shown, "on the board")

    leave_and_wait_blank(game, blank, "from the board")
    return blank, shown, (cx, cy)


def play(game, pictures):
    blank, shown, (cx, cy) = readout_on_board(game)

    # Back over the cell (entering gives no move, the second step does), then up onto the
    # window's own title bar, left of the title, and from there out onto the desktop.
    game.point(cx, cy)
    game.point(cx + 2, cy)
    wait_ink(game, lambda end: end >= blank + TEXT_STEP, "the coordinates again")
    left, top = game.main_surface_origin()
    frame = game.frame()
    game.point(left + frame.geometry[0] + 43, top + frame.geometry[1] + frame.decoration[1] // 2)
    stays(game, shown, "on the title bar")
    leave_and_wait_blank(game, blank, "from the title bar")


def leave_and_wait_blank(game, blank, where):
    """Out of the window, onto the desktop: the screen shows the readout blank, and the program's
    last repaint of the panel before that screenshot came within a second of the leave."""
    game.park_pointer()
    left = game.protocol.pointer_left_at
    _, seen = wait_ink(game, lambda end: end <= blank + 2, "the readout to be blanked",
                       timeout=BLANKED_WITHIN + e2e.DEADLINE)
    sx, sy = game.main_surface_origin()
    x, y, width, height = game.koordinaten_rect()
    painted = game.protocol.update().last_commit(game.main_toplevel.surface,
                                                 (x - sx, y - sy, width, height), left, seen)
    check(painted is not None, f"the blank readout on the screen, but no repaint of the panel in "
                               f"the program's log after the pointer left the window {where}")
    took = wayland.log_interval(left, painted)
    check(took <= BLANKED_WITHIN,
          f"blanked {took:.2f} s after the pointer left the window {where}, not within "
          f"{BLANKED_WITHIN:.0f} s")
    log(f"blanked {took:.2f} s after the pointer left the window {where}")


def copy_without_module(args, scratch):
    """The program, its pictures and its plugins copied into the scratch folder, all but the
    Wayland module; the arguments with that copy as the program."""
    source = os.path.dirname(os.path.abspath(args.program))
    folder = e2e.make_dir(scratch, "without-module")
    shutil.copytree(os.path.join(source, "plugins"), os.path.join(folder, "plugins"),
                    ignore=shutil.ignore_patterns(MODULE))
    for name in e2e.PICTURES:
        shutil.copy(os.path.join(source, name), folder)
    changed = copy.copy(args)
    changed.program = shutil.copy(args.program, folder)
    return changed


def play_without_module(game, pictures):
    said = [line for line in game.output_text().splitlines() if MODULE in line]
    check(len(said) == 1 and "goes on without" in said[0],
          f"the program's words on its missing Wayland module: {said}")
    log(f"without the module: {said[0]}")
    readout_on_board(game)


def test(scratch):
    args = e2e.arguments()
    wayland.run_on_weston(args, scratch, play)
    wayland.run_on_weston(copy_without_module(args, scratch), scratch, play_without_module)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
