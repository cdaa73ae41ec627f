"""A start in a directory without "Truhe.bmp": the error box captioned with the application
title comes first, then the window, which plays without pictures."""

import sys

import e2e
from e2e import check, log


def play(game, pictures):
    # The error box comes before the main window, captioned with the application title.
    box = game.wait_box(e2e.TITLE, "Datei Truhe.bmp kann nicht geöffnet werden.")
    x, y, width, height = game.x.geometry(box["id"])
    check(width < e2e.CLIENT_WIDTH or height < e2e.CLIENT_HEIGHT,
          f"the first window ({width}x{height}) is not a box")
    check(len(game.windows()) == 1, "the main window is shown while the error box is open")
    log(f"error box {box['name']!r} {width}x{height} at {x},{y}")
    game.x.key("Return")
    game.wait_box_gone(box)

    game.wait_main_window()
    check(game.title() == e2e.TITLE, f"title {game.title()!r}")
    game.choose_level("e", 8)
    game.hide()
    for dig, (col, row) in enumerate(((3, 3), (6, 2), (1, 8)), start=1):
        game.press_cell(col, row)
        game.wait_title(e2e.digs_left_title(8 - dig))
        # Neither picture was loaded: a dug cell looks like any other.
        look = game.cell_look(game.x.screenshot(), col, row, pictures)
        check(look == "plain", f"dug cell ({col},{row}) shows {look}")
    check(not game.dialogs(), "a box is open")


def test(scratch):
    args = e2e.arguments()
    e2e.run_in_session(args, scratch, play, pictures=("Maulwurf.bmp",), expect_main=False)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
