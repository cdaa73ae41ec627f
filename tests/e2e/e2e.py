"""Drives the real VarudovAdure on a real X server, the way a player does.

Every test starts its own Xvfb (scripts/xvfb.py: a free display number from -displayfd) with
openbox as window manager, starts the program from a scratch working directory, and talks to it
only through the X server: xdotool for keys and the mouse, xprop and xwininfo for windows and
titles, ImageMagick's import for screenshots. Waits poll a condition with short sleeps up to a
generous deadline, so the tests hold on a loaded machine. Every process a test starts runs in its
own process group, which is ended in a finally block, and dies with the test process if that is
killed.
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "resources", "tools"))
import imagefiles  # noqa: E402  (the picture file formats, shared with the picture tools)

# The one Xvfb starter of the tests and the benchmark (scripts/with-xvfb is its command face).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "scripts"))
import xvfb  # noqa: E402

DEADLINE = 20.0  # seconds for any single condition
POLL = 0.05

TITLE = "Varudovadure"
PICTURES = ("Truhe.bmp", "Maulwurf.bmp")

# The main window's layout, in logical pixels.
CLIENT_WIDTH = 345
CLIENT_HEIGHT = 373
CELL_AREA_ORIGIN = 18  # the board's cell area starts at client (18, 18)
CELL_PITCH = 31  # column c spans 31·c .. 31·c + 29, the grid line lies at 31·c + 30
CELL_SIZE = 30
STATUS_BAR_HEIGHT = 26

GREEN = (0, 128, 0)
LIME = (0, 255, 0)
SILVER = (192, 192, 192)
RED = (255, 0, 0)


# The lines that open or sum up a report of AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer. A program built with them (`make sanitize`) fails its test with
# any of these in its output.
SANITIZER_REPORT = re.compile(
    r"^==\d+==ERROR: \w+Sanitizer|^SUMMARY: \w+Sanitizer|: runtime error: ", re.M)


class TestFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def level_title(digs):
    return f"{TITLE}     {digs} Versuche"


def digs_left_title(left):
    return f"{TITLE}     {left} Versuch" + ("" if left == 1 else "e")


def check_no_sanitizer_report(output, who="the program"):
    reports = [line for line in output.splitlines() if SANITIZER_REPORT.search(line)]
    check(not reports, f"{who} wrote a sanitizer report:\n" + "\n".join(reports[:5]) +
          f"\n--- its whole output:\n{output}")


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


def wait_until(condition, what, timeout=DEADLINE):
    """Polls `condition` until it returns something truthy and returns that."""
    end = time.monotonic() + timeout
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > end:
            raise TestFailure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL)


# ---------------------------------------------------------------------------------------------
# Processes

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _own_group_dying_with_parent():
    # A new session (and so a process group of its own), killed when the test process dies.
    os.setsid()
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start_process(argv, **kwargs):
    return subprocess.Popen(argv, preexec_fn=_own_group_dying_with_parent, **kwargs)


# Ends a process and everything in its group: TERM, then KILL.
end_process_group = xvfb.stop


def run_command(argv, timeout=240, **kwargs):
    """Runs a command to its end in a process group of its own, which is ended however the run
    ends; returns (exit code, stdout, stderr) as text."""
    process = start_process(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, **kwargs)
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise TestFailure(f"{' '.join(argv)} did not end within {timeout} s") from None
    finally:
        end_process_group(process)
    return (process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace"))


# ---------------------------------------------------------------------------------------------
# Images

class Image:
    """An RGB image: width, height and 3 bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        check(0 <= x < self.width and 0 <= y < self.height,
              f"pixel ({x},{y}) outside the {self.width}x{self.height} image")
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, width, height):
        rows = bytearray()
        for row in range(y, y + height):
            start = 3 * (row * self.width + x)
            rows += self.data[start:start + 3 * width]
        return Image(width, height, bytes(rows))

    def save_png(self, path):
        stride = 3 * self.width
        rows = [self.data[r * stride:(r + 1) * stride] for r in range(self.height)]
        with open(path, "wb") as out:
            out.write(imagefiles.png_bytes(self.width, self.height, 3, rows))


def parse_ppm(blob):
    tokens = []
    pos = 0
    while len(tokens) < 4:
        match = re.compile(rb"\s*(?:#[^\n]*\n\s*)*(\S+)").match(blob, pos)
        check(match is not None, "screenshot is not a PPM file")
        tokens.append(match.group(1))
        pos = match.end()
    check(tokens[0] == b"P6" and tokens[3] == b"255", f"unexpected PPM header {tokens}")
    width, height = int(tokens[1]), int(tokens[2])
    data = blob[pos + 1:pos + 1 + 3 * width * height]
    check(len(data) == 3 * width * height, "screenshot cut short")
    return Image(width, height, data)


def read_bmp(path):
    """The pixels of an uncompressed Windows bitmap: rows of (r, g, b), top row first."""
    with open(path, "rb") as f:
        blob = f.read()
    try:
        return imagefiles.read_bmp(blob).rows
    except imagefiles.ImageFileError as error:
        raise TestFailure(f"{path}: {error}") from None


class Picture:
    """A picture as the board draws it: transparent where it has its bottom-left colour."""

    def __init__(self, name, path):
        self.name = name
        self.rows = read_bmp(path)
        self.transparent = self.rows[-1][0]

    @property
    def width(self):
        return len(self.rows[0])

    @property
    def height(self):
        return len(self.rows)

    def expected(self, x, y, background=LIME):
        colour = self.rows[y][x]
        return background if colour == self.transparent else colour


# ---------------------------------------------------------------------------------------------
# The X session

class XSession:
    """Xvfb on a free display with openbox (unless told to run without a window manager), and
    the X tools pointed at it."""

    def __init__(self, scratch, width=1024, height=768, window_manager=True):
        self.scratch = scratch
        self.size = (width, height)
        self.window_manager = window_manager
        self.xvfb = None
        self.openbox = None
        self.display = None
        self.env = None

    def start(self):
        with open(os.path.join(self.scratch, "xvfb.log"), "wb") as xvfb_log:
            try:
                self.xvfb, self.display = xvfb.start(f"{self.size[0]}x{self.size[1]}x24",
                                                     xvfb_log, timeout=DEADLINE)
            except xvfb.StartError as error:
                raise TestFailure(str(error)) from None
        self.env = clean_environment()
        self.env["DISPLAY"] = self.display
        self.env["XDG_RUNTIME_DIR"] = make_dir(self.scratch, "runtime", mode=0o700)
        self.env["HOME"] = make_dir(self.scratch, "home")
        log(f"Xvfb on {self.display}")
        if not self.window_manager:
            return self

        self.openbox = start_process(["openbox", "--sm-disable"], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   "openbox to manage the screen")
        return self

    def stop(self):
        end_process_group(self.openbox)
        end_process_group(self.xvfb)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # -- X tools

    def run(self, argv, timeout=15):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        return result

    def output(self, argv):
        result = self.run(argv)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""

    def xprop_root(self, prop):
        return self.output(["xprop", "-root", prop])

    def xdotool(self, *args):
        result = self.run(["xdotool", *args])
        check(result.returncode == 0, f"xdotool {' '.join(args)} failed: {result.stderr!r}")

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    def screenshot(self):
        result = self.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], timeout=30)
        check(result.returncode == 0, f"import failed: {result.stderr!r}")
        return parse_ppm(result.stdout)

    def client_windows(self):
        text = self.xprop_root("_NET_CLIENT_LIST")
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", text)]

    def active_window(self):
        match = re.search(r"0x[0-9a-fA-F]+", self.xprop_root("_NET_ACTIVE_WINDOW"))
        return int(match.group(0), 16) if match else None

    def window_info(self, window):
        """The window's name, pid, class, type and transient-for, as far as it has them."""
        text = self.output(["xprop", "-id", str(window), "_NET_WM_NAME", "_NET_WM_PID",
                            "WM_CLASS", "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"])
        info = {"id": window}
        name = re.search(r'^_NET_WM_NAME\(UTF8_STRING\) = "(.*)"$', text, re.M)
        info["name"] = decode_xprop_string(name.group(1)) if name else None
        pid = re.search(r"^_NET_WM_PID\(CARDINAL\) = (\d+)", text, re.M)
        info["pid"] = int(pid.group(1)) if pid else None
        wm_class = re.search(r'^WM_CLASS\(STRING\) = "(.*)", "(.*)"$', text, re.M)
        info["class"] = wm_class.groups() if wm_class else None
        kind = re.search(r"^_NET_WM_WINDOW_TYPE\(ATOM\) = (\S+?)(,|$)", text, re.M)
        info["type"] = kind.group(1) if kind else None
        transient = re.search(r"^WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)", text,
                              re.M)
        info["transient_for"] = int(transient.group(1), 16) if transient else None
        return info

    def geometry(self, window):
        """The client window's screen rectangle (x, y, width, height), frame excluded."""
        text = self.output(["xwininfo", "-id", str(window)])
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            match = re.search(rf"^\s*{label}:\s+(-?\d+)", text, re.M)
            check(match is not None, f"xwininfo gave no {label} for window {window:#x}")
            values[key] = int(match.group(1))
        return values["x"], values["y"], values["width"], values["height"]

    def frame_extents(self, window):
        text = self.output(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", text)
        check(match is not None, f"window {window:#x} has no frame extents")
        return tuple(int(v) for v in match.groups())  # left, right, top, bottom

    def visible_windows_of(self, pid):
        result = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)])
        return [int(w) for w in result.stdout.split()]


def decode_xprop_string(text):
    # xprop writes non-ASCII bytes of UTF8_STRING values as they are, and escapes quotes.
    return text.replace('\\"', '"').replace("\\\\", "\\")


def clean_environment():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                        "QT_SCALE_FACTOR", "SESSION_MANAGER", "DESKTOP_STARTUP_ID")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


def make_dir(parent, name, mode=0o755):
    path = os.path.join(parent, name)
    os.makedirs(path, mode=mode, exist_ok=True)
    return path


# ---------------------------------------------------------------------------------------------
# The program

class Game:
    """One running VarudovAdure, seen through the X server."""

    def __init__(self, x, program, workdir, extra_env=None, scale=1, texts=None):
        self.x = x
        self.texts = texts  # a TextFinder, to read the texts of boxes
        self.program = program
        self.workdir = workdir
        self.scale = scale
        self.env = dict(x.env)
        self.env.update(extra_env or {})
        self.process = None
        self.stderr_path = os.path.join(x.scratch, f"program-{time.monotonic_ns()}.stderr")
        self.main = None
        self.menu_height = None
        self.origin = None  # the client area's screen position, below the menu bar

    def start(self):
        self.stderr_file = open(self.stderr_path, "wb")
        self.process = start_process([self.program], cwd=self.workdir, env=self.env,
                                     stdin=subprocess.DEVNULL, stdout=self.stderr_file,
                                     stderr=subprocess.STDOUT)
        log(f"started {self.program} (pid {self.process.pid}) in {self.workdir}")
        return self

    def stop(self):
        """Ends the program; after a test that went well, its output must hold no sanitizer
        report (while a failure is on its way out, that failure is the one to tell)."""
        end_process_group(self.process)
        if self.process is not None and sys.exc_info()[0] is None:
            check_no_sanitizer_report(self.output_text())

    def failure_output(self):
        """What the program wrote, as a failure shows it."""
        return "program output:\n" + self.output_text()

    def output_text(self):
        self.stderr_file.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # -- windows

    def windows(self):
        """Every managed window of this process, with its properties."""
        found = []
        for window in self.x.client_windows():
            info = self.x.window_info(window)
            if info["pid"] == self.process.pid:
                found.append(info)
        return found

    def check_running(self):
        code = self.process.poll()
        check(code is None, f"the program ended with exit code {code}:\n{self.output_text()}")

    def wait_main_window(self):
        def main_window():
            self.check_running()
            for info in self.windows():
                if info["type"] == "_NET_WM_WINDOW_TYPE_NORMAL" and info["transient_for"] is None:
                    return info
            return None

        info = wait_until(main_window, "the main window")
        self.main = info["id"]
        self.wait_active(self.main)
        self.measure_menu_bar()
        return info

    def title(self):
        return self.x.window_info(self.main)["name"]

    def wait_title(self, expected):
        def has_title():
            self.check_running()
            return self.title() == expected

        try:
            wait_until(has_title, f"the title {expected!r}")
        except TestFailure as failure:
            raise TestFailure(f"{failure}; the title is {self.title()!r}") from None

    def wait_active(self, window):
        wait_until(lambda: self.x.active_window() == window, f"window {window:#x} to be active")

    def dialogs(self):
        return [info for info in self.windows() if info["id"] != self.main]

    def wait_box(self, caption, text=None):
        """Waits for a message box with this caption to be open and active, and showing the
        text when one is given; returns its properties."""
        if text is not None:
            check(self.texts is not None, "reading a box's text needs --render-text")
            self.texts.ink(text)  # rendered before the box is looked for
        def box():
            self.check_running()
            for info in self.dialogs():
                if info["name"] == caption:
                    return info
            return None

        try:
            info = wait_until(box, f"a box captioned {caption!r}")
        except TestFailure as failure:
            open_boxes = [info["name"] for info in self.dialogs()]
            raise TestFailure(f"{failure}; open: {open_boxes}") from None
        self.wait_active(info["id"])
        if text is not None:
            rect = self.x.geometry(info["id"])
            try:
                at = wait_until(lambda: self.texts.find(self.x.screenshot(), rect, text),
                                f"the box {caption!r} to show {text!r}")
            except TestFailure as failure:
                raise TestFailure(f"{failure}: its pixels do not show that text") from None
            log(f"box {caption!r} shows {text!r} at {at}")
        return info

    def wait_box_gone(self, box):
        wait_until(lambda: all(info["id"] != box["id"] for info in self.windows()),
                   f"the box {box['name']!r} to close")

    def answer(self, caption, key, text=None):
        """Answers the box with this caption (and text) by a key and waits until it is gone."""
        box = self.wait_box(caption, text)
        log(f"box {caption!r} open, answering with {key}")
        self.x.key(key)
        self.wait_box_gone(box)
        return box

    def wait_no_box(self):
        wait_until(lambda: not self.dialogs(), "no box to be open")

    # -- geometry

    def client_geometry(self):
        return self.x.geometry(self.main)

    def measure_menu_bar(self):
        """Finds the menu bar's height: the first green row below the window's top edge. The
        window must stand still once it shows: a window that moves after it was painted (one
        centred again when its frame is known) is seen jumping."""
        x, y, width, height = self.client_geometry()
        shot = wait_until(lambda: self._painted(x, y), "the window to be painted")
        moved_to = self.client_geometry()
        check(moved_to == (x, y, width, height),
              f"the main window moved after it was painted: from {(x, y, width, height)} to "
              f"{moved_to}")
        column = x + 4 * self.scale
        for dy in range(height):
            if shot.pixel(column, y + dy) == GREEN:
                self.menu_height = dy
                break
        check(self.menu_height is not None, "no green margin found below the menu bar")
        self.origin = (x, y + self.menu_height)
        log(f"window at {x},{y} size {width}x{height}, menu bar {self.menu_height} px")
        return self.menu_height

    def _painted(self, x, y):
        shot = self.x.screenshot()
        # The green margin to the left of the board, half-way down.
        return shot if shot.pixel(x + 4 * self.scale, y + 200 * self.scale) == GREEN else None

    def client_origin(self):
        """The screen position of the client area's top-left pixel (below the menu bar); the
        window has a fixed size and is not moved, so the position measured at start holds."""
        return self.origin

    def cell_rect(self, col, row):
        """The screen rectangle of a cell's 30 × 30 logical pixels, in device pixels."""
        ox, oy = self.client_origin()
        s = self.scale
        return (ox + s * (CELL_AREA_ORIGIN + CELL_PITCH * col),
                oy + s * (CELL_AREA_ORIGIN + CELL_PITCH * row), s * CELL_SIZE, s * CELL_SIZE)

    def cell_centre(self, col, row):
        left, top, width, height = self.cell_rect(col, row)
        return left + width // 2, top + height // 2

    # -- input

    def menu(self, menu_key, item_key):
        """Opens a menu by Alt and its access key, then chooses an item by its access key."""
        self.wait_active(self.main)
        self.x.key(f"alt+{menu_key}")
        wait_until(self._menu_open, f"the menu of Alt+{menu_key.upper()} to open")
        self.x.key(item_key)
        wait_until(lambda: not self._menu_open(), "the menu to close")

    def _menu_open(self):
        # A menu is a mapped override-redirect window of the program; Qt reuses such windows,
        # so their window type is not to be relied on.
        for window in self.x.visible_windows_of(self.process.pid):
            if window != self.main and "Override Redirect State: yes" in self.x.output(
                    ["xwininfo", "-id", str(window)]):
                return True
        return False

    def choose_level(self, key, digs):
        self.menu("l", key)
        self.wait_title(level_title(digs))

    def hide(self):
        self.menu("s", "q")
        self.wait_title(TITLE)

    def press_cell(self, col, row, button=1):
        x, y = self.cell_centre(col, row)
        self.x.click(x, y, button)

    # -- looks

    def cell_look(self, shot, col, row, pictures):
        """'plain' for a lime cell, a picture's name when the cell shows exactly that picture,
        or None. Every device pixel is compared, so at a scale of 2 each picture pixel has to
        be a 2 × 2 block of its colour. The cell's edge is left out: the focus frame is drawn
        there with a pen of one logical pixel, which at scale 2 reaches one device pixel further
        in on the right and bottom sides."""
        left, top, _, _ = self.cell_rect(col, row)
        s = self.scale
        inner = range(s, CELL_SIZE * s - s - (1 if s > 1 else 0))
        candidates = {"plain": None}
        candidates.update({p.name: p for p in pictures})
        for name, picture in candidates.items():
            if all(shot.pixel(left + dx, top + dy) ==
                   (LIME if picture is None else picture.expected(dx // s, dy // s))
                   for dy in inner for dx in inner):
                return name
        return None

    def wait_cell_look(self, col, row, pictures, wanted):
        """Waits until the cell shows one of the wanted looks; returns (look, screenshot)."""
        def look():
            shot = self.x.screenshot()
            seen = self.cell_look(shot, col, row, pictures)
            return (seen, shot) if seen in wanted else None

        try:
            return wait_until(look, f"cell ({col},{row}) to show one of {wanted}")
        except TestFailure as failure:
            raise TestFailure(f"{failure}; it shows "
                              f"{self.cell_look(self.x.screenshot(), col, row, pictures)}: "
                              f"{self.describe_cell(self.x.screenshot(), col, row)}") from None

    def describe_cell(self, shot, col, row):
        """The colours a cell shows, most frequent first, for failure messages."""
        left, top, width, height = self.cell_rect(col, row)
        counts = {}
        for y in range(top, top + height):
            for x in range(left, left + width):
                colour = shot.pixel(x, y)
                counts[colour] = counts.get(colour, 0) + 1
        return sorted(counts.items(), key=lambda item: -item[1])[:6]

    def board_looks(self, shot, pictures):
        return {(c, r): self.cell_look(shot, c, r, pictures) for c in range(10) for r in range(10)}

    def save_window(self, shot, path):
        """Saves the window with its frame from a screenshot as a PNG."""
        x, y, width, height = self.client_geometry()
        left, right, top, bottom = self.x.frame_extents(self.main)
        shot.crop(x - left, y - top, width + left + right, height + top + bottom).save_png(path)


# ---------------------------------------------------------------------------------------------
# Texts in boxes

class TextFinder:
    """Finds a text in a screenshot by its pixels: a helper program renders the text as a
    plain label with the default font and palette on the same X server, and the test looks
    for exactly that ink in the box."""

    def __init__(self, x, helper):
        self.x = x
        self.helper = helper
        self.cache = {}

    def ink(self, text):
        if text not in self.cache:
            self.cache[text] = self._render(text)
        return self.cache[text]

    def _render(self, text):
        process = start_process([self.helper, text], env=self.x.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            def window():
                check(process.poll() is None, "the text helper ended")
                shown = self.x.visible_windows_of(process.pid)
                return shown[0] if shown else None

            rect = self.x.geometry(wait_until(window, "the text helper's window"))

            def painted():
                # Two equal screenshots with ink in them: the label has been painted.
                first = self.x.screenshot().crop(*rect)
                second = self.x.screenshot().crop(*rect)
                return first if first.data == second.data and ink_box(first) else None

            picture = wait_until(painted, f"the text {text!r} to be rendered")
            return picture.crop(*ink_box(picture)), picture.pixel(0, 0)
        finally:
            end_process_group(process)

    def find(self, shot, rect, text):
        """The position of the text's ink inside rect (x, y, width, height) of the shot, with
        nothing but background for a few pixels before and after it on its rows."""
        patch, background = self.ink(text)
        left, top, width, height = rect
        region = shot.crop(left, top, width, height)
        first_row = patch.data[:3 * patch.width]
        stride = 3 * region.width
        for y in range(region.height - patch.height + 1):
            row = region.data[y * stride:(y + 1) * stride]
            at = row.find(first_row)
            while at >= 0:
                if (at % 3 == 0 and self._matches(region, patch, at // 3, y) and
                        self._alone(region, patch, at // 3, y, background)):
                    return left + at // 3, top + y
                at = row.find(first_row, at + 1)
        return None

    @staticmethod
    def _alone(region, patch, x, y, background, margin=6):
        columns = [c for c in list(range(x - margin, x)) +
                   list(range(x + patch.width, x + patch.width + margin))
                   if 0 <= c < region.width]
        return all(region.pixel(c, y + r) == background
                   for r in range(patch.height) for c in columns)

    @staticmethod
    def _matches(region, patch, x, y):
        stride = 3 * region.width
        width = 3 * patch.width
        return all(region.data[(y + r) * stride + 3 * x:(y + r) * stride + 3 * x + width] ==
                   patch.data[r * width:(r + 1) * width] for r in range(patch.height))


def ink_box(picture):
    """The bounding box (x, y, width, height) of the pixels that differ from the top-left one."""
    background = picture.pixel(0, 0)
    xs, ys = [], []
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.pixel(x, y) != background:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


# ---------------------------------------------------------------------------------------------
# The session bus

class SessionBus:
    """A private D-Bus session bus in a process group of its own, for the environment `env`
    (the test's own by default). With accessibility, the accessibility bus (and its registry)
    is started on it, so that Qt's bridge finds it when the program starts."""

    def __init__(self, env=None, accessibility=False):
        self.env = env
        self.accessibility = accessibility
        self.process = None
        self.address = None

    def start(self):
        try:
            self.process, self.address = xvfb.start_announcing(
                lambda fd: ["dbus-daemon", "--session", "--nofork", f"--print-address={fd}"],
                "the session bus's address", DEADLINE, env=self.env, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except xvfb.StartError as error:
            raise TestFailure(f"the session bus did not start: {error}") from None
        if self.accessibility:
            env = dict(self.env or os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
            result = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus",
                                     "--print-reply", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                    env=env, capture_output=True, text=True, timeout=DEADLINE)
            check(result.returncode == 0,
                  f"the accessibility bus did not start: {result.stderr.strip()}")
        log(f"session bus {self.address}")
        return self

    def stop(self):
        end_process_group(self.process)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


# ---------------------------------------------------------------------------------------------
# Outcomes

class Findings:
    """The outcome of each check of a run, with its figures: every check prints a line
    "CHECK where name: PASS|FAIL|OPEN: figures", and the run fails at its end with every check
    that failed, so that one run shows each point. `known_open(name)` tells why a check is known
    not to pass yet here (or None): such a check still runs and prints its figures, as OPEN
    instead of FAIL, and does not fail the run; one that passes says that its row can go."""

    def __init__(self, where, known_open=lambda name: None):
        self.where = where
        self.known_open = known_open
        self.failed = []

    def record(self, name, passed, figures):
        verdict = "PASS" if passed else "FAIL"
        why_open = self.known_open(name)
        if why_open and passed:
            figures += " (listed in KNOWN_OPEN: its row can go)"
        elif why_open:
            verdict = "OPEN"
            figures += f" (known: {why_open})"
        elif not passed:
            self.failed.append(f"{name}: {figures}")
        print(f"CHECK {self.where} {name}: {verdict}: {figures}", flush=True)
        return passed

    def step(self, name, body, *args):
        """Runs body(*args), a step written with check(): it passes with the figures it
        returns, or fails with its message; returns whether it passed."""
        try:
            figures = body(*args)
        except TestFailure as failure:
            return self.record(name, False, str(failure))
        return self.record(name, True, figures or "as expected")

    def finish(self):
        check(not self.failed, "failed checks:\n  " + "\n  ".join(self.failed))


# ---------------------------------------------------------------------------------------------
# Test scaffolding

def recording_opener(scratch, what='"$@"', name="opened.txt"):
    """A folder holding an xdg-open that only appends `what` (a shell word: its arguments by
    default) to a file, for the program's web and mail links; returns the folder and the file.
    The folder goes first in the program's PATH."""
    folder = make_dir(scratch, "opener")
    record = os.path.join(scratch, name)
    script = os.path.join(folder, "xdg-open")
    with open(script, "w", encoding="utf-8") as out:
        out.write(f"#!/bin/sh\nprintf '%s\\n' {what} >> '{record}'\n")
    os.chmod(script, 0o755)
    return folder, record


def scratch_workdir(scratch, program, pictures=PICTURES):
    """A working directory holding copies of the named picture files from beside the program."""
    workdir = make_dir(scratch, "work")
    source = os.path.dirname(os.path.abspath(program))
    for name in pictures:
        shutil.copy(os.path.join(source, name), workdir)
    return workdir


def load_pictures(directory):
    return [Picture("Truhe", os.path.join(directory, "Truhe.bmp")),
            Picture("Maulwurf", os.path.join(directory, "Maulwurf.bmp"))]


def arguments(extra=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", help="the built VarudovAdure")
    parser.add_argument("--artifacts", help="where screenshots and logs are kept")
    parser.add_argument("--render-text", help="the helper that renders a text as a label")
    if extra:
        extra(parser)
    args = parser.parse_args()
    if args.program:
        args.program = os.path.abspath(args.program)  # the program starts in another folder
    if args.artifacts:
        os.makedirs(args.artifacts, exist_ok=True)
    return args


def main(test):
    """Runs `test(args, scratch)` and turns its outcome into an exit code. SIGTERM (a CTest
    timeout) unwinds through the finally blocks that end the started processes."""
    def terminate(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")

    signal.signal(signal.SIGTERM, terminate)
    signal.signal(signal.SIGINT, terminate)
    scratch = tempfile.mkdtemp(prefix="varudov-e2e-")
    try:
        test(scratch)
    except TestFailure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    except Exception:  # noqa: BLE001 - any other error is a failure of the test, too
        traceback.print_exc()
        print("FAIL: the test stopped with an error", flush=True)
        return 1
    else:
        print("PASS", flush=True)
        return 0
    finally:
        if os.environ.get("VARUDOV_E2E_KEEP"):
            print(f"scratch kept in {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)


def save_failure_screen(x, artifacts, name="failure.png"):
    """After a failure: the screen of the session `x` as `name` among the artifacts, if the
    session is up and the run keeps artifacts."""
    if x.env is None or not artifacts:
        return
    try:
        x.screenshot().save_png(os.path.join(artifacts, name))
        print(f"screen at failure: {os.path.join(artifacts, name)}")
    except Exception:  # noqa: BLE001 - the failure itself matters more
        pass


# The cells the tests dig, in turn: spread over the board so that every dig needs moves in both
# directions, in the top and bottom rows, which a box in the middle of the screen leaves
# uncovered, so that the last dig's picture can be seen under it.
DIG_ORDER = [(1, 1), (8, 0), (4, 9), (2, 8), (7, 8), (5, 1), (0, 9), (9, 0)]


class Run:
    """The games of a test on one session (an XSession, or anything with .x and .stop()): on a
    failure inside `with`, the screen and the output of the game started last are kept
    (keep_failure, with the named logs that `logs()` gives); at the end every game and the
    session are stopped.

        with e2e.Run(session, args.artifacts) as run:
            session.start()
            game = run.add(e2e.Game(...).start())
    """

    def __init__(self, session, artifacts, logs=lambda: ()):
        self.session = session
        self.x = getattr(session, "x", session)
        self.artifacts = artifacts
        self.logs = logs
        self.games = []

    def add(self, game):
        self.games.append(game)
        return game

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback_):
        try:
            if kind is not None:
                keep_failure(self.x, self.artifacts, self.games[-1] if self.games else None,
                             self.logs())
        finally:
            for game in self.games:
                game.stop()
            self.session.stop()
        return False


def keep_failure(x, artifacts, game=None, logs=(), name="failure.png"):
    """After a failure: the screen of the session `x` among the artifacts (save_failure_screen),
    the output of the game that ran last, and the named logs [(name, text)], printed."""
    save_failure_screen(x, artifacts, name)
    if game is not None and game.process is not None:
        print(game.failure_output())
    for name, text in logs:
        print(f"--- {name}:\n{text}")


def dig_until_end(game, pictures, cells, digs):
    """Digs the cells in turn until the digs are used up or all four chests are found, each
    dig confirmed by the title and the cell's picture; returns (chests found, digs made)."""
    found = dug = 0
    for col, row in cells:
        game.press_cell(col, row)
        dug += 1
        if dug < digs and found < 4:
            game.wait_title(digs_left_title(digs - dug))
        look, _ = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
        found += look == "Truhe"
        log(f"dig {dug} at ({col},{row}): {look}")
        if dug == digs or found == 4:
            break
    return found, dug


def run_in_session(args, scratch, body, size=(1024, 768), pictures=PICTURES, extra_env=None,
                   scale=1, expect_main=True):
    """Starts Xvfb and openbox, then the program in a scratch directory, and runs
    `body(game, pictures)`; on failure the screen and the program's output are kept."""
    x = XSession(scratch, *size)
    with Run(x, args.artifacts) as run:
        x.start()
        workdir = scratch_workdir(scratch, args.program, pictures)
        loaded = load_pictures(os.path.dirname(os.path.abspath(args.program)))
        texts = TextFinder(x, args.render_text) if getattr(args, "render_text", None) else None
        game = run.add(Game(x, args.program, workdir, extra_env, scale, texts).start())
        if expect_main:
            game.wait_main_window()
        body(game, loaded)


if __name__ == "__main__":
    sys.exit("e2e.py is the library of the end-to-end tests; run a test_*.py")
