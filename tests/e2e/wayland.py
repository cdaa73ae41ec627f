"""Drives the real VarudovAdure on a real Wayland compositor, the way a player does.

Every test starts its own Xvfb (without a window manager) and in it weston with its X11
backend: xdotool moves the X pointer and types on the Xvfb display, which weston turns into
Wayland input for the program, and a screenshot of the Xvfb display is weston's output.
(weston's headless backend gives its clients no pointer and no keyboard.) The program runs
with QT_QPA_PLATFORM=wayland and WAYLAND_DEBUG=client: what it asks of the compositor (its
toplevels, their titles and parents, its popups) and what the compositor tells it (keyboard
focus, where the pointer is, protocol errors) are read from that log. weston places windows
where it likes, so the board is found on screen by its pixels.

weston learns the pointer's place from the X server's motion events, and a button pressed at
once can reach it before the motion does: the press then lands at the pointer's old place. So
every click first moves the pointer and waits until weston has told the program that the
pointer is on the aimed-at surface at the aimed-at surface-local position.
"""

import os
import re
import subprocess
import time

import e2e
from e2e import check, log

PROTOCOL_LINE = re.compile(r"^\[\s*([\d.]+)\]\s+(->\s+)?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")
NEW_ID = re.compile(r"new id (\w+)@(\d+)")
OBJECT = re.compile(r"(\w+)@(\d+)")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")

# Qt's own title bar on Wayland, drawn into the window's surface: 3 px borders and a 30 px bar.
DECORATION = (3, 30, 3, 3)  # left, top, right, bottom

# weston.ini for the tests: no panel, whose launchers a stray click would start (a terminal over
# the game); the desktop in one colour, which tells free places on the screen from windows; no
# fading, so that a screenshot shows what is there; and no key repeat (a test holds an access key
# down until its menu is asked for).
BACKGROUND = (0x00, 0x22, 0x44)
WESTON_INI = f"""[shell]
panel-position=none
background-color=0xff{BACKGROUND[0]:02x}{BACKGROUND[1]:02x}{BACKGROUND[2]:02x}
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[keyboard]
repeat-delay=3600000
"""


# The log's clock: the wall clock's microseconds in 32 bits, printed in milliseconds.
LOG_CLOCK_WRAP = 2**32 / 1000


def log_clock():
    """Now, on the clock of the program's protocol log."""
    return (time.time_ns() // 1000 % 2**32) / 1000


def log_interval(start, end):
    """Seconds from one log time to a later one."""
    return (end - start) % LOG_CLOCK_WRAP / 1000


def overlap(a, b):
    """Whether two rectangles (x, y, width, height) share a pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def surface_named(args):
    """The wl_surface id in an event's arguments; None for "nil", a surface the program has
    destroyed meanwhile."""
    named = OBJECT.search(args)
    return int(named.group(2)) if named else None


class Toplevel:
    """One xdg_toplevel the program created, as its requests describe it."""

    def __init__(self, object_id, surface):
        self.object_id = object_id
        self.surface = surface  # the wl_surface id
        self.title = None
        self.parent = None  # the Toplevel named by set_parent
        self.alive = True
        self.geometry = None  # the last set_window_geometry (x, y, width, height)
        self.min_size = None
        self.max_size = None
        self.maximize_requests = 0

    def __repr__(self):
        parent = self.parent.title if self.parent else None
        return f"<toplevel {self.title!r} parent {parent!r}{'' if self.alive else ' gone'}>"


class Protocol:
    """Follows the program's WAYLAND_DEBUG=client log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.toplevels = []  # every toplevel, in the order of creation
        self.alive = {}  # object id -> Toplevel
        self.xdg_surfaces = {}  # xdg_surface id -> wl_surface id
        self.popups = set()
        self.popups_refused = 0  # popup_done before the popup was shown
        self.popups_granted = set()  # popups weston configured: it took their grab
        self.keyboard_surface = None
        self.pointer_surface = None  # the wl_surface id the pointer is on, None off the program
        self.pointer_at = None  # the surface-local (x, y) of the last enter or motion
        self.pointer_left_at = None  # the log time of the last leave
        self.pointer_events = 0  # enters and motions heard so far
        self.pending_damage = {}  # wl_surface id -> rects damaged since its last commit
        self.commits = []  # (log time, wl_surface id, damaged rects) of every commit
        self.errors = []

    def update(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            chunk = f.read()
        self.offset += len(chunk)
        lines = (self.partial + chunk).split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            self._handle(line.decode("utf-8", "replace"))
        return self

    def _handle(self, line):
        if "fatal error" in line or "Wayland connection" in line:
            self.errors.append(line.strip())
        match = PROTOCOL_LINE.match(line)
        if not match:
            return
        stamp, request, interface, object_id, message, args = match.groups()
        stamp, object_id = float(stamp), int(object_id)
        if interface == "wl_display" and message == "error":
            self.errors.append(line.strip())
        elif request and interface == "xdg_wm_base" and message == "get_xdg_surface":
            (_, new), (_, surface) = NEW_ID.findall(args)[0], OBJECT.findall(args)[1]
            self.xdg_surfaces[int(new)] = int(surface)
        elif request and interface == "xdg_surface" and message == "get_toplevel":
            toplevel = Toplevel(int(NEW_ID.search(args).group(2)), self.xdg_surfaces.get(object_id))
            self.toplevels.append(toplevel)
            self.alive[toplevel.object_id] = toplevel
        elif request and interface == "xdg_surface" and message == "get_popup":
            self.popups.add(int(NEW_ID.search(args).group(2)))
        elif request and interface == "xdg_popup" and message == "destroy":
            self.popups.discard(object_id)
            self.popups_granted.discard(object_id)
        elif not request and interface == "xdg_popup" and message == "configure":
            self.popups_granted.add(object_id)
        elif not request and interface == "xdg_popup" and message == "popup_done":
            self.popups_refused += 1
        elif request and interface == "xdg_surface" and message == "set_window_geometry":
            owner = self._toplevel_of_xdg_surface(object_id)
            if owner:
                owner.geometry = tuple(int(v) for v in args.split(","))
        elif request and interface == "xdg_toplevel" and object_id in self.alive:
            self._handle_toplevel(self.alive[object_id], message, args)
        elif not request and interface == "wl_keyboard" and message == "enter":
            self.keyboard_surface = surface_named(args)
        elif not request and interface == "wl_keyboard" and message == "leave":
            self.keyboard_surface = None
        elif not request and interface == "wl_pointer":
            self._handle_pointer(message, args, stamp)
        elif request and interface == "wl_surface" and message in ("damage", "damage_buffer"):
            rect = tuple(int(v) for v in args.split(","))
            self.pending_damage.setdefault(object_id, []).append(rect)
        elif request and interface == "wl_surface" and message == "commit":
            self.commits.append((stamp, object_id, self.pending_damage.pop(object_id, [])))

    def _handle_pointer(self, message, args, stamp):
        # The program holds two wl_pointers (Qt's and the title bar's); both hear every event.
        if message in ("enter", "motion"):
            self.pointer_events += 1
        if message == "enter":
            self.pointer_surface = surface_named(args)
            self.pointer_at = tuple(float(v) for v in NUMBER.findall(OBJECT.sub("", args))[-2:])
        elif message == "motion":
            self.pointer_at = tuple(float(v) for v in NUMBER.findall(args)[-2:])
        elif message == "leave":
            self.pointer_surface = None
            self.pointer_at = None
            self.pointer_left_at = stamp

    def last_commit(self, surface, rect, after, before):
        """The log time of the surface's last commit between the two log times that repaints
        part of rect (x, y, width, height, surface-local), or None."""
        found = None
        for stamp, committed, damage in self.commits:
            if (committed == surface and log_interval(after, stamp) <= log_interval(after, before)
                    and any(overlap(rect, d) for d in damage)):
                found = stamp
        return found

    def _handle_toplevel(self, toplevel, message, args):
        if message == "set_title":
            toplevel.title = args[1:-1]
        elif message == "set_parent":
            parent = OBJECT.search(args)
            toplevel.parent = self.alive.get(int(parent.group(2))) if parent else None
        elif message in ("set_min_size", "set_max_size"):
            size = tuple(int(v) for v in args.split(","))
            setattr(toplevel, message[4:], size)
        elif message == "set_maximized":
            toplevel.maximize_requests += 1
        elif message == "destroy":
            toplevel.alive = False
            del self.alive[toplevel.object_id]

    def _toplevel_of_xdg_surface(self, xdg_surface):
        surface = self.xdg_surfaces.get(xdg_surface)
        for toplevel in self.alive.values():
            if toplevel.surface == surface:
                return toplevel
        return None

    def open_toplevels(self):
        return list(self.alive.values())


class Weston:
    """weston with its X11 backend filling a window-manager-less Xvfb, and the environment
    for a Wayland client of it."""

    SOCKET = "wayland-varudov"

    def __init__(self, scratch, width=1024, height=768):
        self.x = e2e.XSession(scratch, width, height, window_manager=False)
        self.process = None
        self.env = None

    def start(self):
        self.x.start()
        runtime = self.x.env["XDG_RUNTIME_DIR"]
        log_path = os.path.join(self.x.scratch, "weston.log")
        config = os.path.join(self.x.scratch, "weston.ini")
        with open(config, "w", encoding="utf-8") as ini:
            ini.write(WESTON_INI)
        width, height = self.x.size
        self.process = e2e.start_process(
            ["weston", "--backend=x11-backend.so", f"--socket={self.SOCKET}", "--idle-time=0",
             f"--config={config}", "--use-pixman", f"--width={width}", f"--height={height}",
             f"--log={log_path}"],
            env=self.x.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        socket = os.path.join(runtime, self.SOCKET)
        e2e.wait_until(lambda: self._check_running() and os.path.exists(socket),
                       "weston's socket")
        # The desktop shell paints the background once it is up (the pointer starts in the
        # middle of the screen).
        e2e.wait_until(lambda: self.x.screenshot().pixel(width // 2, 4) == BACKGROUND,
                       "weston's desktop shell")
        self.env = {k: v for k, v in self.x.env.items() if k != "DISPLAY"}
        self.env["WAYLAND_DISPLAY"] = self.SOCKET
        self.env["QT_QPA_PLATFORM"] = "wayland"
        log(f"weston on {self.SOCKET} in Xvfb {self.x.display}")
        return self

    def _check_running(self):
        code = self.process.poll()
        check(code is None, f"weston ended with exit code {code}")
        return True

    def stop(self):
        e2e.end_process_group(self.process)
        self.x.stop()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class WaylandGame(e2e.Game):
    """One running VarudovAdure on weston. The geometry helpers of e2e.Game (cells, looks)
    work unchanged once the client area is found on screen."""

    def __init__(self, weston, program, workdir):
        super().__init__(weston.x, program, workdir)
        self.env = dict(weston.env)
        self.env["WAYLAND_DEBUG"] = "client"
        self.protocol = Protocol(self.stderr_path)
        self.main_toplevel = None

    # -- windows

    def windows(self):
        self.check_running()
        return self.protocol.update().open_toplevels()

    def dialogs(self):
        return [t for t in self.windows() if t is not self.main_toplevel]

    def protocol_errors(self):
        return self.protocol.update().errors

    def wait_main_window(self):
        def main_window():
            for toplevel in self.windows():
                if toplevel.parent is None and (toplevel.title or "").startswith(e2e.TITLE):
                    return toplevel
            return None

        self.main_toplevel = e2e.wait_until(main_window, "the main window's toplevel")
        self.main = self.main_toplevel.object_id
        self.wait_keyboard(self.main_toplevel)
        self.find_client_area()
        # The window's fixed height holds the menu bar (a maximize request lifts the limits).
        fixed = self.main_toplevel.max_size
        check(fixed and fixed[1] > e2e.CLIENT_HEIGHT, f"the main window's fixed size is {fixed}")
        self.menu_height = fixed[1] - e2e.CLIENT_HEIGHT
        return self.main_toplevel

    def find_client_area(self):
        """The board's first cell is the first run of 30 lime pixels on the screen; the client
        area starts 18 pixels above and left of it."""
        run = bytes(e2e.LIME) * e2e.CELL_SIZE

        def board():
            shot = self.x.screenshot()
            at = shot.data.find(run)
            while at >= 0 and at % 3:
                at = shot.data.find(run, at + 1)
            if at < 0:
                return None
            x, y = (at // 3) % shot.width, (at // 3) // shot.width
            origin = (x - e2e.CELL_AREA_ORIGIN, y - e2e.CELL_AREA_ORIGIN)
            # Painted whole: the last cell is lime, too.
            last = (x + e2e.CELL_PITCH * 9 + 15, y + e2e.CELL_PITCH * 9 + 15)
            return origin if shot.pixel(*last) == e2e.LIME else None

        self.origin = e2e.wait_until(board, "the board on the screen")
        log(f"client area at {self.origin}")
        return self.origin

    def title(self):
        self.protocol.update()
        return self.main_toplevel.title

    def wait_keyboard(self, toplevel):
        def has_keyboard():
            self.windows()
            return self.protocol.keyboard_surface == toplevel.surface

        e2e.wait_until(has_keyboard, f"{toplevel} to have the keyboard")

    def wait_active(self, window):
        self.wait_keyboard(self.main_toplevel if window == self.main else window)

    def wait_box(self, caption, text=None):
        """Waits for a toplevel with this title besides the main window, holding the keyboard;
        returns it. The text is not read on Wayland."""
        def box():
            for toplevel in self.dialogs():
                if toplevel.title == caption:
                    return toplevel
            return None

        try:
            found = e2e.wait_until(box, f"a window titled {caption!r}")
        except e2e.TestFailure as failure:
            raise e2e.TestFailure(f"{failure}; open: {self.dialogs()}") from None
        self.wait_keyboard(found)
        return found

    def wait_box_gone(self, box):
        e2e.wait_until(lambda: box not in self.windows(), f"{box} to close")

    def answer(self, box, key="Return", attempts=3, patience=3.0):
        """Presses `key` in a box until it closes; returns the time of the press that closed
        it. weston hands a new box the keyboard a moment before the box can take a key (on a
        loaded machine or a sanitizer build the key is then lost), so a box still open after
        `patience` seconds gets the key again."""
        for attempt in range(1, attempts + 1):
            pressed = time.monotonic()
            self.x.key(key)
            try:
                e2e.wait_until(lambda: self.process.poll() is not None or box not in self.windows(),
                               f"{box} to close", timeout=patience)
                return pressed
            except e2e.TestFailure:
                e2e.log(f"{box} still open after {key} (attempt {attempt})")
        raise e2e.TestFailure(f"{box} did not close after {attempts} presses of {key}")

    # -- the pointer

    def main_surface_origin(self):
        """The screen position of the main window's surface: Qt's title bar and the menu bar lie
        above the client area."""
        ox, oy = self.origin
        return ox - DECORATION[0], oy - self.menu_height - DECORATION[1]

    @staticmethod
    def box_surface_origin(client_origin):
        """The screen position of a box's surface, from its client area's (no menu bar)."""
        return client_origin[0] - DECORATION[0], client_origin[1] - DECORATION[1]

    def point(self, x, y, toplevel=None, surface_origin=None, attempts=3):
        """Moves the pointer to (x, y) on the screen and returns once the program has been told
        that it is there: on the surface of `toplevel` (the main window by default) at the
        surface-local position that `surface_origin` (the main window's by default) gives.
        A move that weston has not passed on within a few seconds is made again from a pixel
        aside, as a player's hand would wiggle."""
        toplevel = toplevel or self.main_toplevel
        left, top = surface_origin or self.main_surface_origin()
        expected = (x - left, y - top)

        def arrived():
            self.windows()
            at = self.protocol.pointer_at
            return (self.protocol.pointer_surface == toplevel.surface and at is not None and
                    abs(at[0] - expected[0]) <= 1 and abs(at[1] - expected[1]) <= 1)

        self._move_until(x, y, arrived, f"the pointer at {expected} on {toplevel}", attempts)

    def park_pointer(self, attempts=3):
        """Moves the pointer onto the bare desktop, away from the main window and out of the
        way of its menus, and returns once the program has no pointer on any of its surfaces."""
        shot = self.x.screenshot()
        width, height = self.x.size
        ox, oy = self.origin
        # The main window with room for its menus below and right of the menu bar.
        reach = (ox - 20, oy - 80, ox + e2e.CLIENT_WIDTH + 250, oy + e2e.CLIENT_HEIGHT + 250)

        def free(px, py):
            inside_reach = reach[0] <= px <= reach[2] and reach[1] <= py <= reach[3]
            # The pointer's own picture hangs below and right of its hot spot: look above it.
            return not inside_reach and all(
                self.is_desktop(shot, px + dx, py - dy) for dx in (-6, 0, 6) for dy in (3, 9))

        candidates = [(x, y) for y in (12, height // 2, height - 40)
                      for x in (12, width // 2, width - 40)]
        spot = next((c for c in candidates if free(*c)), None)
        check(spot is not None, f"no free place on the desktop to park the pointer ({reach})")

        def off_the_program():
            self.windows()
            return self.protocol.pointer_surface is None

        self._move_until(*spot, off_the_program, f"the pointer off the program at {spot}",
                         attempts)
        return spot

    def is_desktop(self, shot, x, y):
        """Whether the screen shows the bare desktop at (x, y)."""
        return shot.pixel(x, y) == BACKGROUND

    compositor_name = "weston"

    def _aim(self, x, y, attempt):
        """Moves the X pointer to (x, y); a later attempt comes from a pixel aside, so that the
        compositor sees a move. weston's X11 backend moves its own pointer by the X pointer's
        steps, clamped to the screen, so a step it missed leaves its pointer off the X one for
        good (seen: 510 px); before a later attempt the pointer is pressed into two opposite
        corners, where the clamping brings both pointers together again."""
        if attempt > 1:
            width, height = self.x.size
            self.x.xdotool("mousemove", "0", "0")
            self.x.xdotool("mousemove", str(width - 1), str(height - 1))
            self.x.xdotool("mousemove", str(x + 1), str(y))
        self.x.xdotool("mousemove", str(x), str(y))

    def _move_until(self, x, y, arrived, what, attempts):
        for attempt in range(1, attempts + 1):
            if attempt > 1:
                log(f"{what}: no word from {self.compositor_name}, moving again "
                    f"(attempt {attempt})")
            self._aim(x, y, attempt)
            try:
                e2e.wait_until(arrived, what, timeout=e2e.DEADLINE / attempts)
                return
            except e2e.TestFailure:
                pass
        raise e2e.TestFailure(
            f"timed out waiting for {what}; the program last saw the pointer on surface "
            f"{self.protocol.pointer_surface} at {self.protocol.pointer_at}")

    def click(self, x, y, toplevel=None, surface_origin=None, button=1):
        """Clicks at (x, y) on the screen once the pointer is there (see point)."""
        self.point(x, y, toplevel, surface_origin)
        self.x.xdotool("click", str(button))

    def open_menu(self, menu_key):
        """Opens a menu by Alt and its access key. weston grants a popup only if its grab names
        the latest input event, and every key event, a release too, is a new one: a program
        slower than the release (a sanitizer build, a loaded machine) would be refused. So the
        keys stay down until weston has answered the popup's grab. The pointer is parked on the
        desktop first, so that no pointer entering a window makes a newer event; a
        refused menu is asked for again, as a player would."""
        self.park_pointer()
        for attempt in range(3):
            self.wait_keyboard(self.main_toplevel)
            refused = self.protocol.popups_refused
            self.x.xdotool("keydown", "alt", "keydown", menu_key)
            try:
                e2e.wait_until(lambda: self.windows() is not None and
                               (self.protocol.popups_granted or
                                self.protocol.popups_refused > refused),
                               f"the menu of Alt+{menu_key.upper()} to open")
            finally:
                self.x.xdotool("keyup", menu_key, "keyup", "alt")
            if self.protocol.popups_granted and self.protocol.popups_refused == refused:
                return
            log(f"weston refused the menu of Alt+{menu_key.upper()} (attempt {attempt + 1})")
        raise e2e.TestFailure(f"weston refused the menu of Alt+{menu_key.upper()} three times")

    def menu(self, menu_key, item_key):
        """Opens a menu by Alt and its access key, then chooses an item by its access key."""
        self.open_menu(menu_key)
        self.x.key(item_key)
        e2e.wait_until(lambda: self.windows() is not None and not self.protocol.popups,
                       "the menu to close")

    def press_cell(self, col, row, button=1):
        """Clicks the cell, then moves the pointer onto the margin: weston draws the pointer into
        its output, where it would cover the cell's picture."""
        self.click(*self.cell_centre(col, row), button=button)
        ox, oy = self.origin
        self.point(ox + 4, oy + 4)

    # -- the status bar

    def koordinaten_ink_end(self, shot=None):
        """The rightmost column of text in status panel 1 (dark on the red bar), relative to the
        panel's text start: " Koordinaten: " ends well left of " Koordinaten: (c,r)"."""
        shot = shot or self.x.screenshot()
        left, top, width, height = self.koordinaten_rect()
        rightmost = 0
        for x in range(left, left + width):
            if any(shot.pixel(x, y)[0] < 160 for y in range(top, top + height)):
                rightmost = x - left
        return rightmost

    def koordinaten_rect(self):
        """The text of status panel 1 on the screen: (x, y, width, height)."""
        ox, oy = self.origin
        top = oy + e2e.CLIENT_HEIGHT - e2e.STATUS_BAR_HEIGHT
        return ox + 233, top + 5, e2e.CLIENT_WIDTH - 3 - 233, 17


def run_on_weston(args, scratch, body, pictures=e2e.PICTURES, env=None):
    """Starts weston, then the program in a scratch directory (with `env` added to its
    environment), and runs `body(game, pictures)`; on failure the screen and the program's
    output are kept."""
    weston = Weston(scratch)
    game = None
    try:
        weston.start()
        workdir = e2e.scratch_workdir(scratch, args.program, pictures)
        loaded = e2e.load_pictures(os.path.dirname(os.path.abspath(args.program)))
        game = start_game(weston, args.program, workdir, env)
        body(game, loaded)
    except BaseException:
        e2e.save_failure_screen(weston.x, args.artifacts)
        if game is not None and game.process is not None:
            print("program output (protocol lines left out):\n" + without_protocol(game))
        raise
    finally:
        if game is not None:
            game.stop()
        weston.stop()


def start_game(weston, program, workdir, env=None):
    game = WaylandGame(weston, program, workdir)
    game.env.update(env or {})
    game.start()
    game.wait_main_window()
    return game


def without_protocol(game):
    return "\n".join(line for line in game.output_text().splitlines()
                     if not PROTOCOL_LINE.match(line))[-4000:]


if __name__ == "__main__":
    raise SystemExit("wayland.py is the library of the Wayland tests; run a test_wayland_*.py")
