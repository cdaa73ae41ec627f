"""The windows at the scales a player sets with QT_SCALE_FACTOR: 2, and the fractional 1.25, 1.5
and 1.75 where a logical pixel is no whole number of device pixels. At every scale, measured from
screenshots: each line of the board, each ring of its sunken edge and of the status panels' and
the Info panel's bevels one width on all four sides and unbroken, the cells within one device
pixel of each other; two moles dug in two cells the same pixels, each the mole picture scaled by
the nearest pixel; a click on the middle and on the last device pixel of a cell digs that cell; and every
window (the main window, the rules window and the error box of a click on its margin, Info and
the author window, the quit question and the farewell) is as large as the program asked for and
painted to its last device column and row. At scale 2 everything is twice as large, board lines
two device pixels wide and every picture pixel a 2 × 2 block."""

import math
import os
import re
import sys

import e2e
from e2e import check, log

SCALES = (2, 1.25, 1.5, 1.75)

SHADOW = (128, 128, 128)
HIGHLIGHT = (255, 255, 255)
DARK_SHADOW = (64, 64, 64)
LIGHT = (212, 208, 200)

# Digs in turn until two moles lie in cells the pointer has left: the place clicked in each
# cell, its middle or its last device pixel (bottom right). Seven digs of the level's eight, so
# that no end box comes.
DIGS = (((3, 4), "middle"), ((6, 2), "last"), ((1, 7), "last"), ((8, 8), "middle"),
        ((5, 0), "last"), ((0, 3), "middle"), ((9, 5), "last"))


def qround(value):
    """Rounds as Qt's qRound does: halves up."""
    return math.floor(value + 0.5)


def runs(pixels):
    """(first index, length, colour) of each run of one colour."""
    found = []
    for i, colour in enumerate(pixels):
        if found and found[-1][2] == colour:
            found[-1][1] += 1
        else:
            found.append([i, 1, colour])
    return [tuple(run) for run in found]


def row_runs(shot, y, left, right):
    return [(left + at, n, c) for at, n, c in runs([shot.pixel(x, y) for x in range(left, right)])]


def column_runs(shot, x, top, bottom):
    return [(top + at, n, c) for at, n, c in runs([shot.pixel(x, y) for y in range(top, bottom)])]


def inside(found, outside):
    """The runs between the leading and trailing runs of the colour `outside`."""
    check(len(found) > 2 and found[0][2] == outside and found[-1][2] == outside,
          f"expected {outside} around {found}")
    return found[1:-1]


def check_one_width(widths, what):
    check(len(set(widths)) == 1, f"{what}: not one width: {widths}")
    return widths[0]


class Board:
    """The board as a screenshot shows it, across the first row and down the first column of
    cells: the rings of the sunken edge, then cell, line, cell, ... cell, then the rings."""

    def __init__(self, shot, origin, scale):
        ox, oy = origin
        through = qround(33 * scale)  # the middle of the first row and column of cells
        across = inside(row_runs(shot, oy + through, ox, ox + qround(345 * scale)), e2e.GREEN)
        down = inside(column_runs(shot, ox + through, oy, oy + qround(345 * scale)), e2e.GREEN)
        expected = [SHADOW, DARK_SHADOW] + [e2e.LIME, e2e.SILVER] * 9 + [e2e.LIME, LIGHT, HIGHLIGHT]
        for name, found in (("across", across), ("down", down)):
            check([c for _, _, c in found] == expected,
                  f"the board {name} at scale {scale}: colours {[(a, n, c) for a, n, c in found]}")
        self.columns = [(at, n) for at, n, _ in across[2:-2:2]]
        self.rows = [(at, n) for at, n, _ in down[2:-2:2]]
        self.lines = [n for _, n, _ in across[3:-2:2]] + [n for _, n, _ in down[3:-2:2]]
        self.edge = {"left": [n for _, n, _ in across[:2]], "right": [n for _, n, _ in across[-2:]],
                     "top": [n for _, n, _ in down[:2]], "bottom": [n for _, n, _ in down[-2:]]}

    def cell(self, col, row):
        """The cell's screen rectangle (x, y, width, height)."""
        (x, width), (y, height) = self.columns[col], self.rows[row]
        return x, y, width, height

    def check_even(self, scale):
        line = check_one_width(self.lines, f"the board's lines at scale {scale}")
        for side, rings in self.edge.items():
            check(rings == [line, line],
                  f"the board's edge at scale {scale}: {side} {rings}, lines {line}")
        for name, cells in (("columns", self.columns), ("rows", self.rows)):
            sizes = [n for _, n in cells]
            check(max(sizes) - min(sizes) <= 1, f"{name} at scale {scale}: {sizes}")
        log(f"scale {scale}: board lines {line}, edge {self.edge['left']}, cells "
            f"{sorted(set(n for _, n in self.columns))} across, "
            f"{sorted(set(n for _, n in self.rows))} down")
        return line


def check_bevel(shot, left, top, right, bottom, line, what):
    """A lowered one-ring bevel from (left, top) to (right, bottom), inclusive: shadow along the
    top and left, highlight along the bottom and right and in the top-right and bottom-left
    corners, each `line` pixels thick and unbroken."""
    width, height = right - left + 1, bottom - top + 1
    # Each edge's outermost row or column, end to end.
    for name, found, expected in (
            ("top", row_runs(shot, top, left, right + 1),
             [(SHADOW, width - line), (HIGHLIGHT, line)]),
            ("bottom", row_runs(shot, bottom, left, right + 1), [(HIGHLIGHT, width)]),
            ("left", column_runs(shot, left, top, bottom + 1),
             [(SHADOW, height - line), (HIGHLIGHT, line)]),
            ("right", column_runs(shot, right, top, bottom + 1), [(HIGHLIGHT, height)])):
        check([(c, n) for _, n, c in found] == expected,
              f"{what}, {name} edge: {[(n, c) for _, n, c in found]}, expected {expected}")
    # Each strip's thickness, across it past the corners.
    down = column_runs(shot, left + 2 * line, top, bottom + 1)
    across = row_runs(shot, top + 2 * line, left, right + 1)
    for name, found in (("down", down), ("across", across)):
        ends = [(found[0][2], found[0][1]), (found[-1][2], found[-1][1])]
        check(ends == [(SHADOW, line), (HIGHLIGHT, line)], f"{what}, {name}: {ends}, lines {line}")


def check_status_panels(game, shot, scale, line):
    """Both status panels' bevels: found from the bar's bottom row and from the row just
    below their top strip, which no text reaches."""
    ox, _ = game.client_origin()
    x, y, width, height = game.client_geometry()
    bottom = y + height - 1
    up = column_runs(shot, ox + qround(3 * scale), y + height - qround(40 * scale), bottom + 1)
    top = next(at for at, _, c in up if c == SHADOW)
    across = row_runs(shot, top + line, ox, x + width)
    lefts = [at for at, _, c in across if c == SHADOW]
    rights = [at + n - 1 for at, n, c in across if c == HIGHLIGHT]
    check(len(lefts) == 2 and len(rights) == 2, f"status panels at scale {scale}: {across}")
    for panel in range(2):
        check_bevel(shot, lefts[panel], top, rights[panel], bottom, line,
                    f"status panel {panel} at scale {scale}")


def asked_size(x, window):
    """The fixed size the program asked the window manager for (WM_NORMAL_HINTS: its minimum,
    equal to its maximum), in device pixels."""
    text = x.output(["xprop", "-id", str(window), "WM_NORMAL_HINTS"])
    sizes = {kind: re.search(rf"program specified {kind} size: (\d+) by (\d+)", text)
             for kind in ("minimum", "maximum")}
    check(all(sizes.values()) and sizes["minimum"].groups() == sizes["maximum"].groups(),
          f"window {window:#x} asks for no fixed size: {text!r}")
    return tuple(int(v) for v in sizes["minimum"].groups())


def check_whole_window(game, window, what, scale):
    """The window is as large as the program asked for, and painted to its edge: its last
    column and last row show no colour that the two columns or rows inside them do not (a
    window painted a pixel short shows what lies below it there)."""
    asked = asked_size(game.x, window)
    x, y, width, height = game.x.geometry(window)
    check((width, height) == asked, f"{what} at scale {scale}: {width}x{height}, the program "
                                    f"asked for {asked[0]}x{asked[1]}")

    def stray():
        shot = game.x.screenshot()
        column = {shot.pixel(x + width - 1, at) for at in range(y, y + height)}
        inside = {shot.pixel(x + width - d, at) for d in (2, 3) for at in range(y, y + height)}
        row = {shot.pixel(at, y + height - 1) for at in range(x, x + width)}
        above = {shot.pixel(at, y + height - d) for d in (2, 3) for at in range(x, x + width)}
        return (column - inside) | (row - above)

    try:
        e2e.wait_until(lambda: not stray(), f"{what} to be painted to its edge")
    except e2e.TestFailure:
        raise e2e.TestFailure(f"{what} at scale {scale} ({width}x{height}): its last column or "
                              f"row shows {sorted(stray())}, which the window does not") from None
    log(f"scale {scale}: {what} {width}x{height}, painted to its edge")


def open_window(game, caption, owner=None):
    """Waits for the program's window of this caption, active; returns its properties."""
    found = e2e.wait_until(lambda: next((w for w in game.dialogs() if w["name"] == caption and
                                         (owner is None or w["transient_for"] == owner)), None),
                           f"the window {caption!r}")
    game.wait_active(found["id"])
    return found


def check_windows_whole(game, scale):
    """The rules window and the error box of a click on its margin, the author window of
    Info's credit line, each whole; Info itself is checked with its panel."""
    game.menu("h", "r")
    regeln = open_window(game, "Regeln")
    check_whole_window(game, regeln["id"], "the rules window", scale)
    x, y, _, _ = game.x.geometry(regeln["id"])
    game.x.click(x + qround(8 * scale), y + qround(150 * scale))
    error = open_window(game, e2e.TITLE, owner=regeln["id"])
    check_whole_window(game, error["id"], "the error box", scale)
    game.x.key("Return")
    game.wait_box_gone(error)
    game.wait_active(regeln["id"])
    game.x.key("alt+F4")
    game.wait_box_gone(regeln)

    game.menu("h", "i")
    info = open_window(game, "Über das Programm")
    x, y, _, _ = game.x.geometry(info["id"])
    game.x.click(x + qround((16 + 144 + 44) * scale), y + qround((16 + 72 + 6) * scale))
    autor = open_window(game, "Der Autor", owner=info["id"])
    check_whole_window(game, autor["id"], "the author window", scale)
    game.x.key("alt+F4")
    game.wait_box_gone(autor)
    game.wait_active(info["id"])
    game.x.key("alt+F4")
    game.wait_box_gone(info)
    game.wait_active(game.main)


def quit_through_the_boxes(game, scale):
    """Beenden: the question and the farewell, each whole; then the program ends."""
    game.menu("s", "b")
    box = game.wait_box("Bestätigung")
    check_whole_window(game, box["id"], "the quit question", scale)
    game.x.key("Return")
    box = game.wait_box("Warnung")
    check_whole_window(game, box["id"], "the farewell", scale)
    game.x.key("Return")
    code = game.process.wait(timeout=e2e.DEADLINE)
    check(code == 0, f"exit code {code} after Beenden at scale {scale}")


def check_info_panel(game, scale, line):
    """The Info window's panel: a lowered ring outside a raised one, measured across and down
    through a margin that holds no text."""
    game.menu("h", "i")
    info = e2e.wait_until(lambda: next((w for w in game.dialogs()
                                        if w["name"] == "Über das Programm"), None),
                          "the Info window")
    game.wait_active(info["id"])
    check_whole_window(game, info["id"], "Info", scale)
    x, y, width, height = game.x.geometry(info["id"])

    def measure():
        shot = game.x.screenshot()
        across = row_runs(shot, y + qround(24 * scale), x, x + width)
        down = column_runs(shot, x + qround(24 * scale), y, y + height)
        return (across, down) if len(across) == 7 and len(down) == 7 else None

    across, down = e2e.wait_until(measure, "the Info window to be painted")
    for name, found in (("across", across), ("down", down)):
        strips = [n for _, n, _ in found[1:3] + found[4:6]]
        check(strips == [line] * 4 and found[3][2] == e2e.LIME,
              f"Info's panel {name} at scale {scale}: {[(n, c) for _, n, c in found]}, "
              f"lines {line}")
    game.x.key("alt+F4")
    game.wait_box_gone(info)


class PictureLooks:
    """The looks of a cell at a scale: 'plain' or a picture scaled to its device size (the
    logical size times the scale, rounded down) by the nearest pixel, the rest of the cell lime.
    A device pixel shows the picture pixel under its middle, or where that middle lies within
    1/32 of a picture pixel of the border between two (Qt steps through the picture in fixed
    point), either. The edge of `margin` pixels is left out: the focus frame is drawn there."""

    SLACK = 1 / 32

    def __init__(self, pictures, scale):
        self.pictures = pictures
        self.size = math.floor(e2e.CELL_SIZE * scale + 1e-6)
        self.sources = []
        for device in range(self.size):
            middle = (device + 0.5) * e2e.CELL_SIZE / self.size
            self.sources.append(sorted({min(e2e.CELL_SIZE - 1, math.floor(middle + d))
                                        for d in (-self.SLACK, self.SLACK)}))

    def shows(self, picture, colour, dx, dy):
        if picture is None or dx >= self.size or dy >= self.size:
            return colour == e2e.LIME
        return any(colour == picture.expected(sx, sy)
                   for sx in self.sources[dx] for sy in self.sources[dy])

    def look(self, shot, rect, margin):
        left, top, width, height = rect
        for picture in [None] + self.pictures:
            if all(self.shows(picture, shot.pixel(left + dx, top + dy), dx, dy)
                   for dy in range(margin, height - margin)
                   for dx in range(margin, width - margin)):
                return picture.name if picture else "plain"
        return None


def dig_two_moles(game, board, looks, scale, line, click=None):
    """Digs DIGS in turn, each click at its cell's middle or last device pixel, until two moles
    lie in cells that are not the current one; checks that each click dug its own cell and no
    neighbour. Returns the two mole cells. `click` clicks at a screen position (the X
    server's pointer by default)."""
    moles = []
    dug_cells = set()
    for dug, ((col, row), where) in enumerate(DIGS, start=1):
        left, top, width, height = board.cell(col, row)
        at = (left + width // 2, top + height // 2) if where == "middle" else \
            (left + width - 1, top + height - 1)
        (click or game.x.click)(*at)
        game.wait_title(e2e.digs_left_title(8 - dug))

        def dug_look():
            shot = game.x.screenshot()
            seen = looks.look(shot, board.cell(col, row), line + 1)
            return (seen, shot) if seen in ("Maulwurf", "Truhe") else None

        seen, shot = e2e.wait_until(dug_look,
                                    f"cell ({col},{row}) to show its picture at scale {scale}")
        neighbours = [(c, r) for c, r in
                      ((col - 1, row), (col + 1, row), (col, row - 1), (col, row + 1))
                      if 0 <= c < 10 and 0 <= r < 10 and (c, r) not in dug_cells]
        plain = {cell: looks.look(shot, board.cell(*cell), line + 1) for cell in neighbours}
        check(set(plain.values()) <= {"plain"}, f"a click on {where} of ({col},{row}) at scale "
              f"{scale} ({at}) also changed {plain}")
        log(f"scale {scale}: a click on the {where} pixel of ({col},{row}) at {at} dug {seen}")
        dug_cells.add((col, row))
        if len(moles) == 2:
            return moles, shot
        if seen == "Maulwurf":
            moles.append((col, row))
    raise e2e.TestFailure(f"fewer than two moles in {len(DIGS)} digs at scale {scale}: {moles}")


def check_same_moles(shot, board, moles, scale):
    (a, b) = (board.cell(*cell) for cell in moles)
    width, height = min(a[2], b[2]), min(a[3], b[3])
    differ = [(dx, dy) for dy in range(height) for dx in range(width)
              if shot.pixel(a[0] + dx, a[1] + dy) != shot.pixel(b[0] + dx, b[1] + dy)]
    check(not differ, f"the moles of {moles[0]} and {moles[1]} at scale {scale} differ in "
          f"{len(differ)} pixels, first {differ[:5]}")


def check_doubled(game, shot, width1, height1, menu1):
    """Scale 2: twice the size of scale 1, every board line two device pixels wide."""
    _, _, width2, height2 = game.client_geometry()
    menu2 = game.menu_height
    log(f"scale 2: window {width2}x{height2}, menu bar {menu2}, client {width2}x{height2 - menu2}")
    check((width2, height2 - menu2) == (2 * e2e.CLIENT_WIDTH, 2 * e2e.CLIENT_HEIGHT),
          f"client area {width2}x{height2 - menu2} at scale 2")
    check((width2, height2, menu2) == (2 * width1, 2 * height1, 2 * menu1),
          f"scale 2 gives {width2}x{height2} with a {menu2} px menu bar; scale 1 gave "
          f"{width1}x{height1} with {menu1} px")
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


def measure(x, args, workdir, scale):
    env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    game = e2e.Game(x, args.program, workdir, env, scale).start()
    try:
        game.wait_main_window()
        _, _, width, height = game.client_geometry()
        return width, height, game.menu_height
    finally:
        game.stop()


def play_at(x, args, workdir, pictures, scale, at_scale_1):
    # The helpers' own scale places their probes of the green margin and, at a whole scale, the
    # cells; at the other scales the cells are measured from the screen.
    game = e2e.Game(x, args.program, workdir, {"QT_SCALE_FACTOR": str(scale)},
                    scale=scale if scale == int(scale) else 1).start()
    try:
        game.wait_main_window()
        shot = game.x.screenshot()
        if scale == 2:
            check_doubled(game, shot, *at_scale_1)
        board = Board(shot, game.client_origin(), scale)
        line = board.check_even(scale)
        check_status_panels(game, shot, scale, line)
        check_whole_window(game, game.main, "the main window", scale)
        check_info_panel(game, scale, line)
        check_windows_whole(game, scale)

        game.choose_level("e", 8)
        game.hide()
        looks = PictureLooks(pictures, scale)
        moles, shot = dig_two_moles(game, board, looks, scale, line)
        check_same_moles(shot, board, moles, scale)
        if scale == 2:
            # The helpers' own look of a cell at a whole scale: each picture pixel a 2 × 2 block.
            check(game.cell_look(shot, *moles[0], pictures) == "Maulwurf",
                  f"the mole at {moles[0]} is not drawn in 2 × 2 blocks")
        if args.artifacts:
            game.save_window(shot, os.path.join(args.artifacts, f"scale{scale}.png"))
        quit_through_the_boxes(game, scale)
    except BaseException:
        e2e.save_failure_screen(x, args.artifacts)
        raise
    finally:
        game.stop()


def play(x, args, scratch):
    workdir = e2e.scratch_workdir(scratch, args.program)
    pictures = e2e.load_pictures(os.path.dirname(os.path.abspath(args.program)))
    at_scale_1 = measure(x, args, workdir, 1)
    log(f"scale 1: window {at_scale_1[0]}x{at_scale_1[1]}, menu bar {at_scale_1[2]}")
    for scale in SCALES:
        play_at(x, args, workdir, pictures, scale, at_scale_1)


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
