"""Drives the real VarudovAdure natively on a Wayland compositor, the way a player does
(desktops.py starts weston, mutter or KWin nested in the tests' Xvfb).

xdotool moves the X pointer and types on the Xvfb display, which the compositor turns into
Wayland input for the program, and a screenshot of the Xvfb display is the compositor's output.
(weston's headless backend gives its clients no pointer and no keyboard.) The program runs
with QT_QPA_PLATFORM=wayland and WAYLAND_DEBUG=client: what it asks of the compositor (its
toplevels, their titles and parents, its popups) and what the compositor tells it (keyboard
focus, where the pointer is, protocol errors) are read from that log. A compositor places windows
where it likes, so the board is found on screen by its pixels; where a window's client area lies
inside its surface (below the title bar and borders that the program draws, and the menu bar)
is what the program itself tells in that log (Frame), whichever Qt draws the title bar.

The compositor learns the pointer's place from the X server's motion events, and a button
pressed at once can reach it before the motion does: the press then lands at the pointer's old
place. So every click first moves the pointer and waits until the compositor has told the
program that the pointer is on the aimed-at surface at the aimed-at surface-local position.
"""

import os
import re
import time
from collections import namedtuple

import e2e
from e2e import check, log

# The lines of libwayland's debug log (WAYLAND_DEBUG=client), as the two libwayland versions of
# Debian 12 (1.21) and Debian 13 (1.23) write them:
#
#   1.21  [ 978962.901]  -> xdg_toplevel@17.set_title("Varudovadure")
#         [ 978963.120] wl_pointer@3.enter(6, wl_surface@18, 5.00000000, 53.00000000)
#   1.23  [ 978962.901] {Default Queue}  -> xdg_toplevel#17.set_title("Varudovadure")
#         [ 978963.120] {Default Queue} wl_keyboard#16.enter(7, wl_surface#18, array[0])
#
# A request has "->" before the object, an event has not. 1.23 writes objects as interface#id
# instead of interface@id and names the event queue of the object in braces where the queue has
# a name ("Default Queue", "Display Queue"; a queue without a name is left out, as in 1.21). An
# object argument is interface@id or interface#id, a missing one "nil", a created one
# "new id interface@id" ("new id [unknown]@id" for wl_registry.bind). An event for an object that
# the program destroyed meanwhile is written with "discarded " before it: it never reached the
# program, and the parser leaves it out.
PROTOCOL_LINE = re.compile(
    r"^\[\s*(?P<stamp>\d+(?:\.\d+)?|\d\d:\d\d:\d\d\.\d+)\]\s"
    r"(?:\{(?P<queue>[^}]*)\}\s)?"
    r"\s*(?P<discarded>discarded\s+)?"
    r"(?P<sent>->\s+)?"
    r"(?P<interface>\[?[\w.]+\]?)[@#](?P<object>\d+)\.(?P<message>\[?[\w ]+\]?)"
    r"\((?P<args>.*)\)\s*$")
ARGUMENT = re.compile(
    r'\s*(?:"(?P<string>.*?)"(?=\s*(?:,|$))'
    r"|new id (?P<new_interface>\[?\w+\]?)[@#](?P<new_id>\d+)"
    r"|(?P<nil>nil)"
    r"|fd (?P<fd>-?\d+)"
    r"|array\[(?P<array>\d+)\]"
    r"|(?P<interface>\[?\w+\]?)[@#](?P<object>\d+)"
    r"|(?P<number>[-+]?\d+(?:\.\d+)?)"
    r"|(?P<other>[^,]*))"
    r"\s*(?:,|$)")


class Ref(namedtuple("Ref", "interface id new")):
    """An object argument: interface and id; new for the object a request creates."""


class Fd(namedtuple("Fd", "number")):
    """A file descriptor argument."""


class Array(namedtuple("Array", "size")):
    """An array argument; the log gives its size in bytes only."""


class Message(namedtuple("Message", "stamp queue sent interface object name args")):
    """One request (sent) or event of the log: the log time in milliseconds, the queue's name or
    None, the object's interface and id, the message's name and its arguments (int, float, str,
    Ref, None for nil, Fd, Array)."""


def parse_arguments(text):
    """The arguments of a logged message: integers, fixed-point numbers as floats, strings,
    Ref for objects (None for nil), Fd and Array."""
    values = []
    pos = 0
    text = text.strip()
    while pos < len(text):
        match = ARGUMENT.match(text, pos)
        if match is None or match.end() == pos:
            raise ValueError(f"cannot read the arguments {text!r} at {pos}")
        pos = match.end()
        if match.group("string") is not None:
            values.append(match.group("string"))
        elif match.group("new_id") is not None:
            values.append(Ref(match.group("new_interface"), int(match.group("new_id")), True))
        elif match.group("nil") is not None:
            values.append(None)
        elif match.group("fd") is not None:
            values.append(Fd(int(match.group("fd"))))
        elif match.group("array") is not None:
            values.append(Array(int(match.group("array"))))
        elif match.group("object") is not None:
            values.append(Ref(match.group("interface"), int(match.group("object")), False))
        elif match.group("number") is not None:
            number = match.group("number")
            values.append(float(number) if "." in number else int(number))
        else:
            values.append(match.group("other").strip())
    return values


def log_time(stamp):
    """A line's time in milliseconds: libwayland 1.21 and 1.23 write milliseconds of a clock of
    their own, 1.26 the time of day ("00:53:43.526590")."""
    if ":" not in stamp:
        return float(stamp)
    hours, minutes, seconds = stamp.split(":")
    return round((int(hours) * 3600 + int(minutes) * 60 + float(seconds)) * 1000, 3)


def parse_line(line):
    """The Message of one line of the log, or None for a line that is no message the program
    sent or received (its own output, a discarded event)."""
    match = PROTOCOL_LINE.match(line)
    if not match or match.group("discarded"):
        return None
    try:
        args = parse_arguments(match.group("args"))
    except ValueError:
        return None
    return Message(log_time(match.group("stamp")), match.group("queue"), bool(match.group("sent")),
                   match.group("interface"), int(match.group("object")), match.group("message"),
                   args)


def objects(args, interface=None, new=None):
    """The object arguments (Ref) among args, of the interface and kind asked for."""
    return [a for a in args if isinstance(a, Ref) and
            (interface is None or a.interface == interface) and (new is None or a.new == new)]


def numbers(args):
    return [a for a in args if isinstance(a, (int, float)) and not isinstance(a, bool)]


def rect_of(args):
    """(x, y, width, height) from a message's four integer arguments."""
    values = numbers(args)
    if len(values) != 4:
        raise ValueError(f"not a rectangle: {args}")
    return tuple(int(v) for v in values)


# The colour of weston's desktop (desktops.Weston), which tells free places on the screen from
# windows.
BACKGROUND = (0x00, 0x22, 0x44)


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


# The title bar and borders that the program's windows carry inside their surface where the
# compositor draws no title bar (weston, mutter): the program's own title bar on Qt 6.4, Qt's own
# on later Qt, both with 3 px borders and a 30 px bar (left, top, right, bottom). The tests check
# the windows against it; where a window's parts lie is read from the program's log (Frame).
DECORATION = (3, 30, 3, 3)


class Frame(namedtuple("Frame", "surface geometry content")):
    """Where a toplevel's parts lie in its surface, in surface-local pixels (x, y, width,
    height), as the program told the compositor:

    surface   the surface, by the size of its buffers (or of its viewport) at the last commit;
              None before the first
    geometry  the window geometry (xdg_surface.set_window_geometry): the window with the title
              bar and borders the program draws, without shadows
    content   the window itself (for the main window its menu bar and client area): its top-left
              corner is where the program's opaque region starts (Qt marks the window opaque and
              leaves its own title bar and borders out), its size the fixed size that the
              program asked for before it had a title bar. Qt 6.4 asks for that size alone; Qt
              6.8 asks again once it has a title bar, then with the title bar counted in (the
              window geometry's size, as xdg-shell reads the sizes)."""

    @property
    def decoration(self):
        """(left, top, right, bottom): the title bar and borders that the program draws around
        the content inside the window geometry; all 0 where the compositor draws them outside
        the surface (KWin's server-side decoration)."""
        gx, gy, gw, gh = self.geometry
        cx, cy, cw, ch = self.content
        return cx - gx, cy - gy, gx + gw - cx - cw, gy + gh - cy - ch


class Toplevel:
    """One xdg_toplevel the program created, as its requests describe it."""

    def __init__(self, object_id, surface):
        self.object_id = object_id
        self.surface = surface  # the wl_surface id
        self.title = None
        self.parent = None  # the Toplevel named by set_parent
        self.alive = True
        self.geometry = None  # the last set_window_geometry (x, y, width, height)
        self.min_size = None  # the last set_min_size and set_max_size
        self.max_size = None
        self.first_sizes = {}  # "min_size", "max_size" -> the first one asked for
        self.maximize_requests = 0

    @property
    def fixed_size(self):
        """The size the window was first fixed at (the first equal minimum and maximum), or
        None."""
        first = self.first_sizes.get("min_size")
        return first if first and first == self.first_sizes.get("max_size") and all(first) \
            else None

    def __repr__(self):
        parent = self.parent.title if self.parent else None
        return f"<toplevel {self.title!r} parent {parent!r}{'' if self.alive else ' gone'}>"


class SurfaceState:
    """What the log tells of one wl_surface: its opaque region and its size."""

    def __init__(self):
        self.opaque = None  # the bounding rectangle of the last opaque region, None for none
        self.size = None  # (width, height) in surface-local pixels at the last commit
        self.pending_buffer = None  # (width, height) of the buffer attached since the commit
        self.scale = 1
        self.pending_scale = None
        self.destination = None  # the viewport's destination size, None while unset
        self.pending_destination = None

    def commit(self):
        if self.pending_scale is not None:
            self.scale, self.pending_scale = self.pending_scale, None
        if self.pending_destination is not None:
            self.destination = (None if self.pending_destination == (-1, -1)
                                else self.pending_destination)
            self.pending_destination = None
        if self.pending_buffer is not None:
            width, height = self.pending_buffer
            self.size = (width // self.scale, height // self.scale)
            self.pending_buffer = None
        if self.destination and self.size:
            self.size = self.destination


class Protocol:
    """Follows the program's WAYLAND_DEBUG=client log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.toplevels = []  # every toplevel, in the order of creation
        self.alive = {}  # object id -> Toplevel
        self.xdg_surfaces = {}  # xdg_surface id -> wl_surface id
        self.surfaces = {}  # wl_surface id -> SurfaceState
        self.regions = {}  # wl_region id -> the rectangles added to it
        self.buffers = {}  # wl_buffer id -> (width, height)
        self.viewports = {}  # wp_viewport id -> wl_surface id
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
            self.handle(line.decode("utf-8", "replace"))
        return self

    def surface(self, surface_id):
        return self.surfaces.setdefault(surface_id, SurfaceState())

    def handle(self, line):
        """Takes one line of the log into account."""
        if "fatal error" in line or "Wayland connection" in line:
            self.errors.append(line.strip())
        message = parse_line(line)
        if message is None:
            return
        handler = getattr(self, f"_{'request' if message.sent else 'event'}_"
                                f"{message.interface}_{message.name}", None)
        if handler is not None:
            handler(message, message.args)
        elif message.sent and message.interface == "xdg_toplevel" and \
                message.object in self.alive:
            self._handle_toplevel(self.alive[message.object], message.name, message.args)

    # -- requests

    def _request_wl_compositor_create_surface(self, message, args):
        self.surfaces[objects(args, new=True)[0].id] = SurfaceState()

    def _request_wl_compositor_create_region(self, message, args):
        self.regions[objects(args, new=True)[0].id] = []

    def _request_wl_region_add(self, message, args):
        self.regions.setdefault(message.object, []).append(rect_of(args))

    def _request_wl_surface_set_opaque_region(self, message, args):
        region = objects(args)
        rects = self.regions.get(region[0].id) if region else None
        self.surface(message.object).opaque = bounding(rects) if rects else None

    def _request_wl_shm_pool_create_buffer(self, message, args):
        _, width, height, _, _ = numbers(args)
        self.buffers[objects(args, new=True)[0].id] = (width, height)

    def _request_zwp_linux_buffer_params_v1_create_immed(self, message, args):
        width, height = numbers(args)[:2]
        self.buffers[objects(args, new=True)[0].id] = (width, height)

    def _request_wl_surface_attach(self, message, args):
        buffer = objects(args)
        if buffer and buffer[0].id in self.buffers:
            self.surface(message.object).pending_buffer = self.buffers[buffer[0].id]

    def _request_wl_surface_set_buffer_scale(self, message, args):
        self.surface(message.object).pending_scale = max(1, numbers(args)[0])

    def _request_wp_viewporter_get_viewport(self, message, args):
        self.viewports[objects(args, new=True)[0].id] = objects(args, new=False)[0].id

    def _request_wp_viewport_set_destination(self, message, args):
        surface = self.viewports.get(message.object)
        if surface is not None:
            self.surface(surface).pending_destination = tuple(numbers(args))

    def _request_wl_surface_damage(self, message, args):
        self.pending_damage.setdefault(message.object, []).append(rect_of(args))

    _request_wl_surface_damage_buffer = _request_wl_surface_damage

    def _request_wl_surface_commit(self, message, args):
        self.surface(message.object).commit()
        self.commits.append((message.stamp, message.object,
                             self.pending_damage.pop(message.object, [])))

    def _request_xdg_wm_base_get_xdg_surface(self, message, args):
        new, = objects(args, new=True)
        surface, = objects(args, new=False)
        self.xdg_surfaces[new.id] = surface.id

    def _request_xdg_surface_get_toplevel(self, message, args):
        toplevel = Toplevel(objects(args, new=True)[0].id, self.xdg_surfaces.get(message.object))
        self.toplevels.append(toplevel)
        self.alive[toplevel.object_id] = toplevel

    def _request_xdg_surface_get_popup(self, message, args):
        self.popups.add(objects(args, new=True)[0].id)

    def _request_xdg_popup_destroy(self, message, args):
        self.popups.discard(message.object)
        self.popups_granted.discard(message.object)

    def _request_xdg_surface_set_window_geometry(self, message, args):
        owner = self._toplevel_of_xdg_surface(message.object)
        if owner:
            owner.geometry = rect_of(args)

    def _handle_toplevel(self, toplevel, name, args):
        if name == "set_title":
            toplevel.title = args[0]
        elif name == "set_parent":
            parent = objects(args)
            toplevel.parent = self.alive.get(parent[0].id) if parent else None
        elif name in ("set_min_size", "set_max_size"):
            size = tuple(numbers(args))
            setattr(toplevel, name[4:], size)
            toplevel.first_sizes.setdefault(name[4:], size)
        elif name == "set_maximized":
            toplevel.maximize_requests += 1
        elif name == "destroy":
            toplevel.alive = False
            del self.alive[toplevel.object_id]

    # -- events

    def _event_wl_display_error(self, message, args):
        self.errors.append(f"wl_display.error{tuple(args)}")

    def _event_xdg_popup_configure(self, message, args):
        self.popups_granted.add(message.object)

    def _event_xdg_popup_popup_done(self, message, args):
        self.popups_refused += 1

    def _event_wl_keyboard_enter(self, message, args):
        self.keyboard_surface = surface_named(args)

    def _event_wl_keyboard_leave(self, message, args):
        self.keyboard_surface = None

    # Qt's wl_pointer: every event the program hears of the pointer.
    def _event_wl_pointer_enter(self, message, args):
        self.pointer_events += 1
        self.pointer_surface = surface_named(args)
        self.pointer_at = tuple(float(v) for v in numbers(args)[-2:])

    def _event_wl_pointer_motion(self, message, args):
        self.pointer_events += 1
        self.pointer_at = tuple(float(v) for v in numbers(args)[-2:])

    def _event_wl_pointer_leave(self, message, args):
        self.pointer_surface = None
        self.pointer_at = None
        self.pointer_left_at = message.stamp

    # -- questions

    def last_commit(self, surface, rect, after, before):
        """The log time of the surface's last commit between the two log times that repaints
        part of rect (x, y, width, height, surface-local), or None."""
        found = None
        for stamp, committed, damage in self.commits:
            if (committed == surface and log_interval(after, stamp) <= log_interval(after, before)
                    and any(overlap(rect, d) for d in damage)):
                found = stamp
        return found

    def frame(self, toplevel):
        """The toplevel's Frame, from what the program has told of it so far; fails when the
        log does not tell where its content lies."""
        state = self.surfaces.get(toplevel.surface) or SurfaceState()
        surface = (0, 0, *state.size) if state.size else None
        geometry = toplevel.geometry or surface
        size = toplevel.fixed_size or (state.opaque[2:] if state.opaque else None)
        corner = state.opaque[:2] if state.opaque else (geometry[:2] if geometry else None)
        check(geometry is not None and size is not None and corner is not None,
              f"{toplevel}: the log does not tell where its content lies (window geometry "
              f"{toplevel.geometry}, surface {surface}, opaque region {state.opaque}, first "
              f"sizes {toplevel.first_sizes})")
        frame = Frame(surface, geometry, (*corner, *size))
        check(all(side >= 0 for side in frame.decoration) and
              (surface is None or contains(surface, geometry)),
              f"{toplevel}: its content {frame.content} does not lie in its window geometry "
              f"{geometry} inside its surface {surface}")
        return frame

    def _toplevel_of_xdg_surface(self, xdg_surface):
        surface = self.xdg_surfaces.get(xdg_surface)
        for toplevel in self.alive.values():
            if toplevel.surface == surface:
                return toplevel
        return None

    def open_toplevels(self):
        return list(self.alive.values())


def surface_named(args):
    """The wl_surface id in an event's arguments; None for "nil", a surface the program has
    destroyed meanwhile."""
    named = objects(args, "wl_surface")
    return named[0].id if named else None


def bounding(rects):
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[0] + r[2] for r in rects)
    bottom = max(r[1] + r[3] for r in rects)
    return left, top, right - left, bottom - top


def contains(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and
            inner[1] + inner[3] <= outer[1] + outer[3])


class WaylandGame(e2e.Game):
    """One running VarudovAdure natively on a Wayland compositor (desktops.py starts them). The
    geometry helpers of e2e.Game (cells, looks) work unchanged once the client area is found on
    screen."""

    def __init__(self, compositor, program, workdir):
        super().__init__(compositor.x, program, workdir)
        self.env = dict(compositor.env)
        self.env["WAYLAND_DEBUG"] = "client"
        self.protocol = Protocol(self.stderr_path)
        self.main_toplevel = None

    def failure_output(self):
        text = "\n".join(line for line in self.output_text().splitlines()
                         if not PROTOCOL_LINE.match(line))
        return "program output (protocol lines left out):\n" + text[-4000:]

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
        # The window's content holds the menu bar above the client area.
        frame = self.frame()
        height = frame.content[3]
        check(height > e2e.CLIENT_HEIGHT, f"the main window's content is {frame.content[2]} x "
                                          f"{height}, no room for a menu bar: {frame}")
        self.menu_height = self.menu_bar_height(frame)
        log(f"main window: {frame}, decoration {frame.decoration}, menu bar {self.menu_height} px")
        return self.main_toplevel

    def menu_bar_height(self, frame):
        """The menu bar's height in surface pixels: the content holds it above the client
        area."""
        return frame.content[3] - e2e.CLIENT_HEIGHT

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

    # -- where the windows lie

    def frame(self, toplevel=None):
        """Where the parts of the toplevel (the main window by default) lie in its surface, as
        the program's log tells (Frame)."""
        return self.protocol.update().frame(toplevel or self.main_toplevel)

    def surface_origin(self, toplevel, client_origin):
        """The screen position of the toplevel's surface, from the screen position of its
        client area: the content below the menu bar for the main window, the whole content for
        the others. The one place where screen and surface-local positions are tied together;
        the content's place in the surface is the program's own word (frame)."""
        cx, cy = self.frame(toplevel).content[:2]
        below = self.menu_height if toplevel is self.main_toplevel else 0
        return client_origin[0] - cx, client_origin[1] - cy - below

    def client_origin_of(self, toplevel, surface_origin):
        """The screen position of the toplevel's client area, from that of its surface (the
        reverse of surface_origin)."""
        left, top = self.surface_origin(toplevel, (0, 0))
        return surface_origin[0] - left, surface_origin[1] - top

    def main_surface_origin(self):
        """The screen position of the main window's surface: the title bar the program draws
        and the menu bar lie above the client area."""
        return self.surface_origin(self.main_toplevel, self.origin)

    def box_surface_origin(self, box, client_origin):
        """The screen position of a box's surface, from its client area's (no menu bar)."""
        return self.surface_origin(box, client_origin)

    # -- the pointer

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
        reach = self.menu_reach()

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

    def menu_reach(self):
        """The main window with room for its menus below and right of the menu bar, on the
        screen: (left, top, right, bottom)."""
        ox, oy = self.origin
        return ox - 20, oy - 80, ox + e2e.CLIENT_WIDTH + 250, oy + e2e.CLIENT_HEIGHT + 250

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
        """Clicks the cell, then moves the pointer onto the bare desktop: weston draws the
        pointer into its output, where it would cover the cell's picture, and a box the dig opens
        may stand over any part of the main window (weston 14 places a box over its parent's
        top-left corner, where the margin is)."""
        self.click(*self.cell_centre(col, row), button=button)
        self.park_pointer()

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


# The OpenGL driver and Qt's EGL integration. Qt's Gui library itself links the dispatch stubs
# (libEGL, libGLX, libOpenGL), so they are mapped on every platform and are not looked for.
GL_STACK = ("libEGL_mesa", "_dri.so", "libLLVM", "WaylandEglClient", "libqt-plugin-wayland-egl")


def gl_driver_files(pid):
    """The files of the OpenGL driver the process has mapped (their names), and all it has
    mapped."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        files = {line.split()[-1] for line in maps if "/" in line}
    gl = sorted({os.path.basename(f) for f in files
                 if any(part in os.path.basename(f) for part in GL_STACK)})
    return gl, files


if __name__ == "__main__":
    raise SystemExit("wayland.py is a library of the end-to-end tests; run test_desktop.py")
