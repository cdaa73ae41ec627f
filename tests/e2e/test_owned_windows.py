"""Every box and help window belongs to the window it was opened from on X11: WM_TRANSIENT_FOR
names it (the main window, or the rules window for the error box of a click on its margin, or
the information window for the author window), so the window manager keeps them over it; after
each closes, the window that was active has the keyboard again."""

import sys

import e2e
from e2e import check, log


class Owned:
    def __init__(self, game):
        self.game = game
        self.seen = []

    def box(self, caption, owner=None):
        """The box or help window of this caption, once it has the keyboard; it belongs to
        `owner` (an X window; the main window by default)."""
        owner = owner or self.game.main
        info = self.game.wait_box(caption)
        check(info["transient_for"] == owner,
              f"{caption!r}: WM_TRANSIENT_FOR is {info['transient_for']}, the window it was "
              f"opened from is {owner:#x} (the main window {self.game.main:#x})")
        self.seen.append(caption)
        return info

    def closed(self, info, active_after):
        """The box is gone and `active_after` is active again; keys reach it at once."""
        game = self.game
        game.wait_box_gone(info)
        game.wait_active(active_after)
        if active_after == game.main:
            game.x.key("alt+s")
            e2e.wait_until(game._menu_open, f"Alt+S to open the menu after {info['name']!r}")
            game.x.key("Escape")
            e2e.wait_until(lambda: not game._menu_open(), "the menu to close")
        log(f"{info['name']!r} closed; the keyboard is back")


def play(game, pictures):
    owned = Owned(game)

    game.menu("s", "b")
    box = owned.box("Bestätigung")
    game.x.key("Escape")
    owned.closed(box, game.main)

    # The rules window, and the error box of a click on its margin.
    game.menu("h", "r")
    regeln = owned.box("Regeln")
    x, y, _, _ = game.x.geometry(regeln["id"])
    game.x.click(x + 8, y + 150)
    error = owned.box(e2e.TITLE, owner=regeln["id"])
    game.x.key("Return")
    owned.closed(error, regeln["id"])
    game.x.key("alt+F4")
    owned.closed(regeln, game.main)

    # The information window, and the author window of its credit line.
    game.menu("h", "i")
    info = owned.box("Über das Programm")
    x, y, _, _ = game.x.geometry(info["id"])
    game.x.click(x + 16 + 144 + 44, y + 16 + 72 + 6)
    autor = owned.box("Der Autor", owner=info["id"])
    game.x.key("alt+F4")
    owned.closed(autor, info["id"])
    game.x.key("alt+F4")
    owned.closed(info, game.main)

    # A drag off the board, and a whole game to its end message.
    game.choose_level("v", 5)
    game.hide()
    cx, cy = game.cell_centre(0, 6)
    ox, _ = game.client_origin()
    game.x.xdotool("mousemove", str(cx), str(cy), "mousedown", "1")
    game.wait_title(e2e.digs_left_title(4))
    game.x.xdotool("mousemove", str(ox + 6), str(cy))
    box = owned.box("Fehler")
    game.x.key("Return")
    game.x.xdotool("mouseup", "1")
    owned.closed(box, game.main)
    found = 0
    for dug, (col, row) in enumerate(e2e.DIG_ORDER, start=2):
        game.press_cell(col, row)
        look, _ = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
        found += look == "Truhe"
        if dug == 5 or found == 4:
            break
    box = owned.box("Information")
    game.x.key("Return")
    owned.closed(box, game.main)

    # Beenden, Ja, OK.
    game.menu("s", "b")
    owned.box("Bestätigung")
    game.x.key("Return")
    owned.box("Warnung")
    game.x.key("Return")
    code = game.process.wait(timeout=e2e.DEADLINE)
    check(code == 0, f"exit code {code}")
    log(f"transient for the window each was opened from: {owned.seen}")


def test(scratch):
    args = e2e.arguments()
    e2e.run_in_session(args, scratch, play)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
