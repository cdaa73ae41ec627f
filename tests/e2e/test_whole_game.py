"""A whole game at "&Vorwitziger" (5 digs), played to its end, and what comes after it: the end
message, the title, the shown chests, the message for a press after the end, a new level and a
new hiding on the old board."""

import os
import sys

import e2e
from e2e import check, log


def count(looks, kind):
    return sum(1 for look in looks.values() if look == kind)


def play(game, pictures, artifacts):
    game.choose_level("v", 5)
    game.hide()

    found = 0
    dug = []
    for col, row in e2e.DIG_ORDER:
        game.press_cell(col, row)
        dug.append((col, row))
        left = 5 - len(dug)
        game.wait_title(e2e.digs_left_title(left))
        look, shot = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
        found += look == "Truhe"
        log(f"dig {len(dug)} at ({col},{row}): {look}; title {game.title()!r}")
        if left == 0 or found == 4:
            break

    # The end message is shown over the board as the last dig left it: on a loss the chests not
    # found are still hidden.
    won = found == 4
    if won:
        # Two lines; each is looked for on its own.
        box = game.wait_box("Information", "Du bist ein guter Quinseljäger!")
        game.wait_box("Information", f"Du brauchtest nur {len(dug)} Versuche!")
    else:
        box = game.wait_box("Information", "Du bist ein VERSAGER!")
    shot = game.x.screenshot()
    looks = game.board_looks(shot, pictures)
    check(count(looks, "Truhe") == found and count(looks, "Maulwurf") == len(dug) - found,
          f"under the end message the board shows {count(looks, 'Truhe')} chests and "
          f"{count(looks, 'Maulwurf')} moles after {len(dug)} digs with {found} chests")
    if artifacts:
        shot.save_png(os.path.join(artifacts, "end-message.png"))
    game.x.key("Return")
    game.wait_box_gone(box)

    if won:
        game.wait_title(f"{e2e.TITLE} war erfolgreich!")
        log(f"won with {len(dug)} digs")
    else:
        # The title stays as the last dig wrote it; the chests not found appear.
        check(game.title() == e2e.digs_left_title(0), f"title after the loss {game.title()!r}")

        def all_chests_shown():
            shown = game.board_looks(game.x.screenshot(), pictures)
            return shown if count(shown, "Truhe") == 4 else None

        looks = e2e.wait_until(all_chests_shown, "the four chests to be shown after the loss")
        check(count(looks, "Maulwurf") == len(dug) - found,
              f"{count(looks, 'Maulwurf')} moles after the loss, expected {len(dug) - found}")
        check(all(looks[cell] in ("Maulwurf", "Truhe") for cell in dug),
              "a dug cell lost its picture")
        log(f"lost with {found} chests found; chests shown at "
            f"{sorted(cell for cell, look in looks.items() if look == 'Truhe')}")
    end_title = game.title()
    end_looks = game.board_looks(game.x.screenshot(), pictures)
    if artifacts:
        game.save_window(game.x.screenshot(), os.path.join(artifacts, "after-the-end.png"))

    # Any press after the end, left or right, is answered with the error box; Escape presses
    # its only button, and nothing else changes.
    for button, key in ((1, "Escape"), (3, "Return")):
        game.press_cell(5, 5, button)
        game.answer("Fehler", key, "Das Spiel ist schon zu Ende!")
        check(game.title() == end_title, f"the title changed to {game.title()!r}")
    check(game.board_looks(game.x.screenshot(), pictures) == end_looks,
          "a press after the end changed the board")

    # A new level keeps the old board on view; hiding clears it.
    game.choose_level("a", 10)  # "&Anfänger"
    check(game.board_looks(game.x.screenshot(), pictures) == end_looks,
          "choosing a level changed the board")
    game.hide()

    def cleared():
        return set(game.board_looks(game.x.screenshot(), pictures).values()) == {"plain"}

    e2e.wait_until(cleared, "the board to be plain after hiding again")
    game.press_cell(0, 0)
    game.wait_title(e2e.digs_left_title(9))


def test(scratch):
    args = e2e.arguments()
    e2e.run_in_session(args, scratch, lambda game, pictures: play(game, pictures, args.artifacts))


if __name__ == "__main__":
    sys.exit(e2e.main(test))
