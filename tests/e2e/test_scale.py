"""The window at QT_SCALE_FACTOR=2: everything twice as large, board lines one logical pixel
(two device pixels) wide, the pictures crisp, and a click on a cell's doubled position digs
that cell."""

import os
import sys

import e2e
from e2e import check, log


def measure(x, args, workdir, scale):
    env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    game = e2e.Game(x, args.program, workdir, env, scale).start()
    try:
        game.wait_main_window()
        _, _, width, height = game.client_geometry()
        return width, height, game.menu_height
    finally:
        game.stop()


def check_doubled_board(game, shot):
    ox, oy = game.client_origin()
    wrong = []
    for line in range(9):
        at = 2 * (e2e.CELL_AREA_ORIGIN + e2e.CELL_PITCH * line + e2e.CELL_SIZE)
        for offset, colour in ((-1, e2e.LIME), (0, e2e.SILVER), (1, e2e.SILVER), (2, e2e.LIME)):
            seen = shot.pixel(ox + at + offset, oy + 66)
            if seen != colour:
                wrong.append((f"column line {line} {offset:+d}", seen, colour))
            seen = shot.pixel(ox + 66, oy + at + offset)
            if seen != colour:
                wrong.append((f"row line {line} {offset:+d}", seen, colour))
    for what, at, colour in (("margin", (ox + 10, oy + 400), e2e.GREEN),
                             ("status bar", (ox + 4, oy + 2 * e2e.CLIENT_HEIGHT - 26), e2e.RED)):
        if shot.pixel(*at) != colour:
            wrong.append((what, shot.pixel(*at), colour))
    check(not wrong, f"wrong pixels at scale 2 (what, seen, expected): {wrong}")


def play(x, args, scratch):
    workdir = e2e.scratch_workdir(scratch, args.program)
    pictures = e2e.load_pictures(os.path.dirname(os.path.abspath(args.program)))
    width1, height1, menu1 = measure(x, args, workdir, 1)
    log(f"scale 1: window {width1}x{height1}, menu bar {menu1}")

    game = e2e.Game(x, args.program, workdir, {"QT_SCALE_FACTOR": "2"}, scale=2).start()
    try:
        game.wait_main_window()
        _, _, width2, height2 = game.client_geometry()
        menu2 = game.menu_height
        log(f"scale 2: window {width2}x{height2}, menu bar {menu2}, "
            f"client {width2}x{height2 - menu2}")
        check((width2, height2 - menu2) == (2 * e2e.CLIENT_WIDTH, 2 * e2e.CLIENT_HEIGHT),
              f"client area {width2}x{height2 - menu2} at scale 2")
        check((width2, height2, menu2) == (2 * width1, 2 * height1, 2 * menu1),
              f"scale 2 gives {width2}x{height2} with a {menu2} px menu bar; scale 1 gave "
              f"{width1}x{height1} with {menu1} px")
        check_doubled_board(game, game.x.screenshot())

        game.choose_level("e", 8)
        game.hide()
        col, row = 3, 4
        game.press_cell(col, row)
        game.wait_title(e2e.digs_left_title(7))
        # Every picture pixel is a 2 × 2 block of the picture's colour (or lime where the picture
        # is transparent); cell_look compares each of the four device pixels.
        look, shot = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
        neighbours = {cell: game.cell_look(shot, *cell, pictures)
                      for cell in ((2, 4), (4, 4), (3, 3), (3, 5))}
        check(set(neighbours.values()) == {"plain"}, f"neighbours of the dug cell: {neighbours}")
        log(f"dig at the doubled position of ({col},{row}): {look}, title {game.title()!r}")
        if args.artifacts:
            game.save_window(shot, os.path.join(args.artifacts, "scale2.png"))
    except BaseException:
        e2e.save_failure_screen(x, args.artifacts)
        raise
    finally:
        game.stop()


def test(scratch):
    args = e2e.arguments()
    x = e2e.XSession(scratch, 1600, 1200)
    try:
        x.start()
        play(x, args, scratch)
    finally:
        x.stop()


if __name__ == "__main__":
    sys.exit(e2e.main(test))
