"""The game on weston at the scales of test_scale.py (QT_SCALE_FACTOR 2, 1.25, 1.5 and 1.75), where
Qt draws the window larger than its logical size in surface pixels: the title bar and frame span
the whole surface (the title bar a run of the surface's width, the right and bottom borders
painted to the surface's edge), the board's lines, edge and cells are even as on X11, and a
click on the middle or on the last device pixel of a cell digs that cell, wherever it lies on
the board. A frame laid out in logical pixels would keep the pointer's presses on the right and
lower part of the board for itself."""

import math
import os
import sys

import e2e
import test_scale
import wayland
from e2e import check, log
from test_scale import qround
from test_wayland_title import BAR, find_bar

# Room on the screen for the main window at scale 2 with its menus.
SCREEN = (1600, 1200)


def device_line(scale):
    """The program's line width at a scale: the nearest whole number of device pixels, a half
    rounded down, never less than one."""
    return max(1, math.ceil(scale - 0.5))


class ScaledWaylandGame(wayland.WaylandGame):
    """The game with QT_SCALE_FACTOR: its client area and board found on the screen in device
    pixels, the pointer's targets in surface pixels (the window's logical pixels times the
    scale)."""

    def __init__(self, weston, program, workdir, scale):
        super().__init__(weston, program, workdir)
        self.env["QT_SCALE_FACTOR"] = str(scale)
        self.factor = scale
        self.board = None

    def find_client_area(self):
        """The board's first cell is the first run of lime pixels as wide as the smallest cell
        at the scale; the client area lies where the program's device layout puts that cell
        (the board at client (16, 16), its edge two lines wide)."""
        smallest = math.floor(e2e.CELL_SIZE * self.factor + 1e-6)
        run = bytes(e2e.LIME) * smallest

        def first_cell():
            shot = self.x.screenshot()
            at = shot.data.find(run)
            while at >= 0 and at % 3:
                at = shot.data.find(run, at + 1)
            return ((at // 3) % shot.width, (at // 3) // shot.width) if at >= 0 else None

        x, y = e2e.wait_until(first_cell, "the board on the screen")
        _, _, _, content_height = self.frame().content
        self.menu_logical = round(content_height / self.factor) - e2e.CLIENT_HEIGHT
        edge = 2 * device_line(self.factor)
        menu = qround(self.menu_logical * self.factor)
        self.origin = (x - qround(16 * self.factor) - edge,
                       y - (qround((self.menu_logical + 16) * self.factor) - menu) - edge)
        log(f"scale {self.factor}: client area at {self.origin}, menu bar {self.menu_logical} "
            f"logical px")
        return self.origin

    def menu_reach(self):
        ox, oy = self.origin
        s = self.factor
        return (ox - 20, oy - qround(80 * s), ox + qround((e2e.CLIENT_WIDTH + 250) * s),
                oy + qround((e2e.CLIENT_HEIGHT + 250) * s))

    def menu_bar_height(self, frame):
        return qround(self.menu_logical * self.factor)

    def click_and_park(self, x, y):
        """A click that leaves the pointer on the desktop: weston draws it into the output,
        over the cells right of and below a cell's last pixel."""
        self.click(x, y)
        self.park_pointer()


def check_frame(game, shot, scale):
    """The frame the program draws inside its surface reaches the surface's edges: the title bar
    is a run of the surface's width, and the last column and row of the surface are painted."""
    frame = game.frame()
    _, _, width, height = frame.surface
    left, top = game.main_surface_origin()
    bar = find_bar(shot, width)
    check(bar is not None and bar[0] == left and top <= bar[1] <= top + 3,
          f"scale {scale}: no title bar {width} px wide at the surface's top-left {left, top} "
          f"(found {bar}; the surface {frame.surface}, content {frame.content})")
    bare = [("right border", (left + width - 1, y)) for y in range(top + 30, top + height, 7)]
    bare += [("bottom border", (x, top + height - 1)) for x in range(left + 3, left + width, 7)]
    bare = [(what, at) for what, at in bare if game.is_desktop(shot, *at)]
    check(not bare, f"scale {scale}: the frame leaves the surface's edge bare at {bare[:6]} "
          f"({len(bare)} probes; surface {frame.surface} at {left, top})")
    log(f"scale {scale}: surface {width}x{height} at {left, top}, title bar {width} px wide, "
        f"frame painted to its edges")


def play_at(weston, args, workdir, pictures, scale):
    game = ScaledWaylandGame(weston, args.program, workdir, scale)
    try:
        game.start()
        game.wait_main_window()
        shot = game.x.screenshot()
        check_frame(game, shot, scale)
        board = test_scale.Board(shot, game.origin, scale)
        line = board.check_even(scale)
        check(line == device_line(scale), f"scale {scale}: board lines {line} px")

        game.choose_level("e", 8)
        game.hide()
        looks = test_scale.PictureLooks(pictures, scale)
        moles, shot = test_scale.dig_two_moles(game, board, looks, scale, line,
                                               click=game.click_and_park)
        test_scale.check_same_moles(shot, board, moles, scale)
        check(not game.protocol_errors(), f"protocol errors: {game.protocol_errors()}")
        if args.artifacts:
            shot.save_png(os.path.join(args.artifacts, f"weston-scale{scale}.png"))
    except BaseException:
        e2e.save_failure_screen(weston.x, args.artifacts)
        if game.process is not None:
            print("program output (protocol lines left out):\n" + wayland.without_protocol(game))
        raise
    finally:
        if game.process is not None:
            game.stop()


def test(scratch):
    args = e2e.arguments()
    weston = wayland.Weston(scratch, *SCREEN)
    try:
        weston.start()
        workdir = e2e.scratch_workdir(scratch, args.program)
        pictures = e2e.load_pictures(os.path.dirname(os.path.abspath(args.program)))
        for scale in test_scale.SCALES:
            play_at(weston, args, workdir, pictures, scale)
    finally:
        weston.stop()


if __name__ == "__main__":
    sys.exit(e2e.main(test))
