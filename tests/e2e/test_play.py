"""A player's first minutes: the window as it comes up, choosing a level, hiding the chests,
digging, digging the same cell again, and a drag off the board."""

import os
import sys

import e2e
from e2e import check, log


def check_layout(game):
    """The client area, the colours of margin, board, grid lines and status bar."""
    x, y, width, height = game.client_geometry()
    check((width, height - game.menu_height) == (e2e.CLIENT_WIDTH, e2e.CLIENT_HEIGHT),
          f"client area {width}x{height - game.menu_height} below a {game.menu_height} px menu bar,"
          f" expected {e2e.CLIENT_WIDTH}x{e2e.CLIENT_HEIGHT}")
    shot = game.x.screenshot()
    ox, oy = game.client_origin()
    expectations = [
        ("margin left of the board", (ox + 8, oy + 100), e2e.GREEN),
        ("margin right of the board", (ox + e2e.CLIENT_WIDTH - 8, oy + 100), e2e.GREEN),
        ("margin between board and status bar", (ox + 100, oy + 336), e2e.GREEN),
        ("status bar", (ox + 2, oy + e2e.CLIENT_HEIGHT - 13), e2e.RED),
        ("status bar's right end", (ox + e2e.CLIENT_WIDTH - 2, oy + e2e.CLIENT_HEIGHT - 3), e2e.RED),
    ]
    for col in range(10):
        centre = e2e.CELL_AREA_ORIGIN + e2e.CELL_PITCH * col + e2e.CELL_SIZE // 2
        expectations.append((f"cell ({col},{col})", (ox + centre, oy + centre), e2e.LIME))
    for line in range(9):
        at = e2e.CELL_AREA_ORIGIN + e2e.CELL_PITCH * line + e2e.CELL_SIZE
        expectations.append((f"grid line after column {line}", (ox + at, oy + 33), e2e.SILVER))
        expectations.append((f"grid line after row {line}", (ox + 33, oy + at), e2e.SILVER))
        # One pixel wide: the pixels on both sides are cell colour.
        expectations.append((f"left of line {line}", (ox + at - 1, oy + 33), e2e.LIME))
        expectations.append((f"right of line {line}", (ox + at + 1, oy + 33), e2e.LIME))
    wrong = [(what, shot.pixel(*at), colour) for what, at, colour in expectations
             if shot.pixel(*at) != colour]
    check(not wrong, f"wrong colours (what, seen, expected): {wrong}")
    check(game.cell_look(shot, 0, 0, []) == "plain", "cell (0,0) is not plain lime at start")
    log(f"layout: client {width}x{height - game.menu_height}, menu bar {game.menu_height} px, "
        f"{len(expectations)} pixels right")
    return shot


def play(game, pictures, artifacts):
    info = game.x.window_info(game.main)
    check(info["name"] == e2e.TITLE, f"title at start {info['name']!r}")
    check(info["class"] == ("VarudovAdure", "VarudovAdure"), f"WM_CLASS {info['class']}")
    start_shot = check_layout(game)
    if artifacts:
        game.save_window(start_shot, os.path.join(artifacts, "start.png"))

    # The board takes no presses before the first hiding; the press is handled before the keys
    # that follow it, so the level's title proves it was seen and ignored.
    game.press_cell(4, 4)
    game.choose_level("e", 8)  # "&Experte"
    check(not game.dialogs(), "a box opened after a press before the first hiding")
    check(game.cell_look(game.x.screenshot(), 4, 4, pictures) == "plain",
          "a press before the first hiding changed the cell")

    game.hide()
    board = game.board_looks(game.x.screenshot(), pictures)
    check(set(board.values()) == {"plain"}, "the board is not plain after hiding")

    game.press_cell(3, 4)
    game.wait_title(e2e.digs_left_title(7))
    look, shot = game.wait_cell_look(3, 4, pictures, ("Maulwurf", "Truhe"))
    log(f"dig (3,4): title {game.title()!r}, the cell shows {look}")
    if artifacts:
        game.save_window(shot, os.path.join(artifacts, "first-dig.png"))
    neighbours = {(c, r): game.cell_look(shot, c, r, pictures)
                  for c, r in ((2, 4), (4, 4), (3, 3), (3, 5))}
    check(set(neighbours.values()) == {"plain"}, f"neighbours of the dug cell: {neighbours}")

    # The same cell again costs nothing; the next dig elsewhere counts one.
    game.press_cell(3, 4)
    game.press_cell(8, 1)
    game.wait_title(e2e.digs_left_title(6))
    game.wait_cell_look(8, 1, pictures, ("Maulwurf", "Truhe"))

    # A drag from a cell onto the green margin: the press digs, the move off the board brings
    # the error box with only "Wiederholen"; Enter answers it, and the game goes on.
    x, y = game.cell_centre(0, 6)
    ox, oy = game.client_origin()
    game.x.xdotool("mousemove", str(x), str(y), "mousedown", "1")
    game.wait_title(e2e.digs_left_title(5))
    game.x.xdotool("mousemove", str(ox + 6), str(y))
    game.answer("Fehler", "Return", "Was willst Du außerhalb des Spielfeldes?!")
    game.x.xdotool("mouseup", "1")
    game.press_cell(9, 9)
    game.wait_title(e2e.digs_left_title(4))
    check(not game.dialogs(), "a box is open after the drag was answered")


def test(scratch):
    args = e2e.arguments()
    e2e.run_in_session(args, scratch, lambda game, pictures: play(game, pictures, args.artifacts))


if __name__ == "__main__":
    sys.exit(e2e.main(test))
