"""Makes the screenshot of a game in play (docs/screenshot.png): plays games at "&Experte" on
Xvfb until a dig finds a chest with some moles already on the board and digs still left, then
saves the window with its frame.

    python3 -B tests/e2e/make_screenshot.py --program build/app/VarudovAdure --output docs/screenshot.png
"""

import random
import sys

import e2e
from e2e import check, log

MAX_GAMES = 60
MIN_MOLES = 3
# Rows that a message box in the middle of the screen leaves uncovered.
ROWS = (0, 1, 7, 8, 9)


def play_until_found(game, pictures, output):
    order = random.Random(4).sample([(c, r) for c in range(10) for r in ROWS], 10 * len(ROWS))
    for number in range(1, MAX_GAMES + 1):
        game.choose_level("e", 8)
        game.hide()
        cells = order[(number * 8) % len(order):] + order[:(number * 8) % len(order)]
        moles = found = 0
        for dig, (col, row) in enumerate(cells[:8], start=1):
            game.press_cell(col, row)
            game.wait_title(e2e.digs_left_title(8 - dig))
            look, shot = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
            moles += look == "Maulwurf"
            found += look == "Truhe"
            if found and moles >= MIN_MOLES and dig < 8 and found < 4:
                # The pointer rests on the cell just dug: the status bar shows its distances
                # and its column and row.
                game.save_window(shot, output)
                log(f"game {number}: {moles} moles, {found} chest(s), "
                    f"title {game.title()!r}; saved {output}")
                return
        game.answer("Information", "Return")
    raise e2e.TestFailure(f"no chest found in {MAX_GAMES} games")


def main():
    args = e2e.arguments(lambda parser: parser.add_argument("--output", required=True))
    check(args.program, "--program is needed")

    def make(scratch):
        # German regional settings: the distances are written with a decimal comma.
        e2e.run_in_session(args, scratch,
                           lambda game, pictures: play_until_found(game, pictures, args.output),
                           extra_env={"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})

    return e2e.main(make)


if __name__ == "__main__":
    sys.exit(main())
