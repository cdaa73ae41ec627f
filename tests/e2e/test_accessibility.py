"""What a screen reader meets, read through AT-SPI the way Orca reads it: the board as a table
whose cells read their position and content, the status bar whose first label reads the
distances after a dig, a message box that is an alert with its text, and the Info window's
links, whose press action hands the address to the desktop's opener.

The test runs its own session bus with the accessibility bus on it, and puts a recording
stand-in for xdg-open first on the program's PATH."""

import os
import re
import sys

import e2e
from e2e import check, log, wait_until

DISTANCES = re.compile(r"^ Entfernungen: (\(\d+[.,]\d\d\)  ){3,4}$")


def opened(record):
    if not os.path.exists(record):
        return []
    with open(record) as f:
        return f.read().split()


class Reader:
    """The program's tree as AT-SPI shows it."""

    def __init__(self, pid):
        import pyatspi  # after the session bus is set: it connects on import
        self.pyatspi = pyatspi
        self.pid = pid
        self.app = wait_until(self._find_app, "the program on the accessibility bus")

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    @staticmethod
    def fresh(acc):
        # AT-SPI caches names; a screen reader hears the change events, we read anew.
        acc.clear_cache()
        return acc

    def name(self, acc):
        return self.fresh(acc).name

    def find(self, role, name=None, root=None):
        """The first descendant with this role (and name), depth first."""
        def walk(acc):
            if acc is None:
                return None
            if ((role is None or acc.getRoleName() == role) and
                    (name is None or self.name(acc) == name)):
                return acc
            for i in range(self.fresh(acc).childCount):
                found = walk(acc.getChildAtIndex(i))
                if found is not None:
                    return found
            return None
        return walk(self.app if root is None else root)

    def wait_find(self, role, name=None, root=None):
        return wait_until(lambda: self.find(role, name, root),
                          f"a {role or 'child'!r}" + (f" named {name!r}" if name else ""))

    def labels(self, root):
        found = []

        def walk(acc):
            if acc.getRoleName() == "label":
                found.append(self.name(acc))
            for i in range(self.fresh(acc).childCount):
                walk(acc.getChildAtIndex(i))
        walk(root)
        return found

    def dump(self, acc=None, depth=0, lines=None):
        """The tree, shortened: the board shows its first cells and the dug ones."""
        acc = self.app if acc is None else acc
        lines = [] if lines is None else lines
        role = acc.getRoleName()
        states = [s for s in (self.pyatspi.STATE_FOCUSED, self.pyatspi.STATE_FOCUSABLE)
                  if acc.getState().contains(s)]
        marks = "".join(f" {self.pyatspi.stateToString(s)}" for s in states)
        lines.append(f"{'  ' * depth}[{role}] {self.name(acc)!r}{marks}")
        count = self.fresh(acc).childCount
        if role in ("popup menu", "menu bar") and depth > 2:
            return lines
        board = self.name(acc) == "Spielfeld"
        for i in range(count):
            child = acc.getChildAtIndex(i)
            if board and i >= 3 and "nicht gegraben" in self.name(child):
                continue
            self.dump(child, depth + 1, lines)
        if board:
            lines.append(f"{'  ' * (depth + 1)}... {count} cells in all")
        return lines


def check_board_and_status_bar(game, reader):
    # A panel that offers the table, read cell by cell by Orca (work-around BoardReadByCell).
    table = reader.wait_find("panel", "Spielfeld")
    check(table.childCount == 100, f"the board has {table.childCount} cells")
    grid = table.queryTable()
    check((grid.nRows, grid.nColumns) == (10, 10), f"{grid.nRows} x {grid.nColumns} cells")
    cell = grid.getAccessibleAt(4, 3)  # row 4, column 3
    check(cell.getRoleName() == "table cell", f"a cell's role is {cell.getRoleName()!r}")
    check(reader.name(cell) == "Spalte 3, Zeile 4: nicht gegraben",
          f"the cell reads {reader.name(cell)!r}")

    bar = reader.wait_find("status bar")
    panels = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
    check([p.getRoleName() for p in panels] == ["label", "label"],
          f"the status bar holds {[p.getRoleName() for p in panels]}")
    check(reader.name(panels[0]) == " Entfernung", f"at start {reader.name(panels[0])!r}")

    game.choose_level("a", 10)
    game.hide()
    game.press_cell(3, 4)
    game.wait_title(e2e.digs_left_title(9))
    distances = wait_until(lambda: DISTANCES.match(reader.name(panels[0])) and
                           reader.name(panels[0]), "the first label to read the distances")
    log(f"status bar, first label: {distances!r}")
    content = wait_until(lambda: re.fullmatch(r"Spalte 3, Zeile 4: (Maulwurf|Truhe)",
                                              reader.name(cell)), "the dug cell's new content")
    log(f"dug cell: {content.group(0)!r}")
    coordinates = reader.name(panels[1])
    check(coordinates == " Koordinaten: (3,4)", f"the second label reads {coordinates!r}")


def check_box_is_an_alert(game, reader):
    game.menu("s", "b")  # Beenden asks first
    alert = reader.wait_find("alert", "Bestätigung")
    texts = reader.labels(alert)
    check("Willst du das Programm beenden?" in texts, f"the alert's labels read {texts}")
    icon = reader.find("image", root=alert) or reader.find("icon", root=alert)
    check(icon is not None and reader.name(icon) == "Bestätigung",
          f"the alert's icon is named {reader.name(icon) if icon else None!r}")
    log(f"alert 'Bestätigung': {texts}, icon {reader.name(icon)!r}")
    game.answer("Bestätigung", "Escape")  # No: the game goes on


def check_links(game, reader, record):
    game.menu("h", "i")
    info = reader.wait_find("dialog", "Über das Programm")
    expected = {
        "www.varudov.example": "http://www.varudov.example",
        "spiel@varudov.example": "mailto:spiel@varudov.example?subject=Probieren",
    }
    for text, address in expected.items():
        link = reader.wait_find("link", text, root=info)
        action = link.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, f"the link {text!r} offers {names}")
        before = len(opened(record))
        action.doAction(names.index("Press"))
        wait_until(lambda: len(opened(record)) > before, f"the opener to be run for {text!r}")
        check(opened(record)[-1] == address, f"the opener got {opened(record)[-1]!r}")
        log(f"link {text!r}: Press opened {address!r}")
    # The credit line's press opens the author window, whose picture is named by its hint.
    credit = reader.find("link", root=info)
    check(credit is not None and reader.name(credit).startswith("©"),
          "the credit line is the first link")
    credit.queryAction().doAction(0)
    autor = reader.wait_find("dialog", "Der Autor")
    picture = reader.wait_find(None, "Altmeister", root=autor)
    log(f"credit line: Press opened 'Der Autor', its picture is a {picture.getRoleName()!r}"
        " named 'Altmeister'")


def play(game, reader, record, artifacts):
    check_board_and_status_bar(game, reader)
    tree = "\n".join(reader.dump())
    log("the tree of a game in play:\n" + tree)
    if artifacts:
        with open(os.path.join(artifacts, "tree.txt"), "w") as out:
            out.write(tree + "\n")
    check_box_is_an_alert(game, reader)
    check_links(game, reader, record)


def test(scratch):
    args = e2e.arguments()
    with e2e.SessionBus(accessibility=True) as bus:
        address = bus.address
        opener_dir, record = e2e.recording_opener(scratch)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        extra_env = {
            "DBUS_SESSION_BUS_ADDRESS": address,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "PATH": opener_dir + os.pathsep + os.environ.get("PATH", ""),
        }

        def body(game, _pictures):
            reader = Reader(game.process.pid)
            play(game, reader, record, args.artifacts)

        e2e.run_in_session(args, scratch, body, extra_env=extra_env)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
