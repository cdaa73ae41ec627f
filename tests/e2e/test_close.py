"""Ending the program: Alt+F4, "&Beenden" and the close box all ask first; No keeps the game as
it was, Yes shows the farewell warning and the program ends with exit code 0."""

import sys

import e2e
from e2e import check, log

QUESTION = "Willst du das Programm beenden?"


def refuse(game, how, request, pictures, dug):
    title = game.title()
    request()
    game.answer("Bestätigung", "Escape", QUESTION)
    check(game.process.poll() is None, f"the program ended after No ({how})")
    check(game.title() == title, f"the title changed to {game.title()!r} after No ({how})")
    look = game.cell_look(game.x.screenshot(), *dug, pictures)
    check(look in ("Maulwurf", "Truhe"), f"the dug cell shows {look} after No ({how})")
    log(f"{how}: No keeps {title!r}")


def play(game, pictures):
    game.choose_level("e", 8)
    game.hide()
    game.press_cell(2, 1)
    game.wait_title(e2e.digs_left_title(7))
    game.wait_cell_look(2, 1, pictures, ("Maulwurf", "Truhe"))

    refuse(game, "Alt+F4", lambda: game.x.key("alt+F4"), pictures, (2, 1))
    refuse(game, "Beenden", lambda: game.menu("s", "b"), pictures, (2, 1))

    # The game goes on after both refusals.
    game.wait_active(game.main)
    game.press_cell(6, 1)
    game.wait_title(e2e.digs_left_title(6))

    # The close box in openbox's title bar, the rightmost button: from the frame extents.
    x, y, width, _ = game.client_geometry()
    _, right, top, _ = game.x.frame_extents(game.main)
    close_box = (x + width + right - 11, y - top + top // 2)
    log(f"close box at {close_box}")
    game.x.click(*close_box)
    game.answer("Bestätigung", "Return", QUESTION)
    game.answer("Warnung", "Return", "Die Varudovadure wird eingestellt!")
    try:
        code = game.process.wait(timeout=e2e.DEADLINE)
    except Exception:  # noqa: BLE001 - reported as the failure it is
        raise e2e.TestFailure("the program did not end after Yes and OK") from None
    check(code == 0, f"exit code {code} after Yes, expected 0")
    log("ended with exit code 0")


def test(scratch):
    args = e2e.arguments()
    e2e.run_in_session(args, scratch, play)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
