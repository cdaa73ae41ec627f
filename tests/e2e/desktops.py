"""The compositors of Debian's desktops, GNOME's mutter and KDE's KWin, nested in the tests' Xvfb
like weston (wayland.py), each with its Xwayland: the program runs on them natively on Wayland
(wayland.WaylandGame, read through its protocol log) or as an X11 client of their Xwayland
(XwaylandGame, read through xprop and xwininfo on the Xwayland display).

Input always goes to the Xvfb display, where the compositor's window fills the screen at (0, 0)
with an output of the same size: screen positions on Xvfb, positions on the compositor's output
and root positions on its Xwayland are one and the same. Screenshots are taken of Xvfb.

Each compositor gets its own session bus, HOME and XDG_RUNTIME_DIR (the Xvfb session's). A
compositor that does not start fails the test with its log: the packages are installed by
scripts/install-deps.
"""

import glob
import os
import re
import shutil
import socket
import subprocess
import time

import e2e
import wayland
from e2e import check, log

SOCKET = "wayland-varudov"
DITHER = 2  # the steps of a channel that mutter's dithered background takes between frames


class Compositor:
    """The common part: Xvfb without a window manager, a session bus, the compositor's process
    and log, and a picture of the bare desktop, which tells free places on the screen from
    windows."""

    name = None
    # Per compositor: what it does that the program cannot change (see KNOWN in the tests).
    server_side_titles = False
    platforms = ("wayland", "xwayland")  # how the program runs on it: natively, through Xwayland
    # What the desktop's session sets for every program it starts.
    session_env = {}

    def __init__(self, scratch, width=1024, height=768):
        self.x = e2e.XSession(scratch, width, height, window_manager=False)
        self.scratch = scratch
        self.process = None
        self.bus = None
        self.env = None  # for a Wayland client
        self.x11_env = None  # for an X11 client of the compositor's Xwayland
        self.x11_display = None
        self.desktop = None
        self.log_path = os.path.join(scratch, f"{self.name}.log")

    def start(self):
        program = self.command_name()
        check(shutil.which(program), f"{program} is not installed (scripts/install-deps test "
                                     f"installs it)")
        xwayland = "xwayland" in self.platforms
        check(not xwayland or shutil.which("Xwayland"),
              "Xwayland is not installed (scripts/install-deps test installs it)")
        self.x.start()
        base = dict(self.x.env)
        base["XDG_CONFIG_HOME"] = e2e.make_dir(base["HOME"], ".config")
        self.bus = e2e.SessionBus(base).start()
        base["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        base.update(self.session_env)
        self.base_env = base
        with open(self.log_path, "wb") as out:
            self.process = e2e.start_process(self.command(), env=self.compositor_env(base),
                                             stdin=subprocess.DEVNULL, stdout=out,
                                             stderr=subprocess.STDOUT, **self.popen_extra())
        try:
            socket_path = os.path.join(base["XDG_RUNTIME_DIR"], SOCKET)
            e2e.wait_until(lambda: self._check_running() and os.path.exists(socket_path),
                           f"{self.name}'s Wayland socket")
            self.env = {k: v for k, v in base.items() if k != "DISPLAY"}
            self.env["WAYLAND_DISPLAY"] = SOCKET
            self.env["QT_QPA_PLATFORM"] = "wayland"
            if xwayland:
                self.start_xwayland_clients(base)
            e2e.wait_until(lambda: self._check_running() and self.painted(),
                           f"{self.name} to paint its desktop")
            time.sleep(0.5)
            self.desktop = self.x.screenshot()
        except e2e.TestFailure as failure:
            raise e2e.TestFailure(f"{failure}\n--- {self.name}'s log:\n{self.log_tail()}") from None
        log(f"{self.name} on {SOCKET}" +
            (f" with Xwayland {self.x11_display}" if xwayland else "") + f" in Xvfb {self.x.display}")
        return self

    def start_xwayland_clients(self, base):
        """Waits for the compositor's Xwayland and sets the environment of its X11 clients."""
        self.x11_display = e2e.wait_until(
            lambda: self._check_running() and self.xwayland_display(),
            f"{self.name}'s Xwayland display")
        self.x11_env = {k: v for k, v in base.items() if k != "WAYLAND_DISPLAY"}
        self.x11_env["DISPLAY"] = self.x11_display
        self.x11_env["QT_QPA_PLATFORM"] = "xcb"
        auth = self.xauthority()
        if auth:
            self.x11_env["XAUTHORITY"] = auth
        e2e.wait_until(lambda: self._check_running() and self.x11_run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).returncode == 0,
            f"{self.name}'s Xwayland to accept clients")

    def versions(self):
        """The versions of the compositor and of its Xwayland: {name: "6.3.6", "xwayland":
        "24.1.6"}, None for one that does not tell."""
        found = {self.name: version_of([self.version_command(), "--version"])}
        if "xwayland" in self.platforms:
            found["xwayland"] = version_of(["Xwayland", "-version"])
        return found

    def version_command(self):
        return self.command_name()

    def painted(self):
        # The compositor's window covers the screen once it has shown its first frame: Xvfb's
        # root alone is black.
        shot = self.x.screenshot()
        width, height = self.x.size
        return shot.pixel(width // 2, height // 2) != (0, 0, 0)

    def x11_run(self, argv, timeout=15):
        return subprocess.run(argv, env=self.x11_env, capture_output=True, timeout=timeout)

    def is_desktop(self, shot, x, y):
        """Whether the screen shows the bare desktop at (x, y). mutter dithers its background
        anew when windows come and go: a step of 1 in a channel is still the desktop."""
        return near(shot.pixel(x, y), self.desktop.pixel(x, y))

    def _check_running(self):
        code = self.process.poll()
        check(code is None, f"{self.name} ended with exit code {code}:\n{self.log_tail()}")
        return True

    def log_tail(self, size=3000):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")[-size:]
        except OSError:
            return "(no log)"

    def popen_extra(self):
        return {}

    def compositor_env(self, base):
        return dict(base)

    def xauthority(self):
        return None

    def stop(self):
        e2e.end_process_group(self.process)
        if self.bus:
            self.bus.stop()
        self.x.stop()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class Mutter(Compositor):
    """GNOME's compositor, nested (its X11 backend) in Xvfb: the output takes the size of the
    nested window from MUTTER_DEBUG_DUMMY_MODE_SPECS. It starts Xwayland itself on the first free
    display number and names it in its log. GNOME's own settings for mutter (gnome-shell's
    override of org.gnome.mutter) are given through a keyfile: modal dialogs attached to their
    parent, as on a player's GNOME."""

    name = "mutter"
    # A GNOME session's: Qt 6.8 then takes its Adwaita title bar unless the program names one.
    session_env = {"XDG_CURRENT_DESKTOP": "GNOME"}

    @staticmethod
    def command_name():
        return "mutter"
    GNOME_SETTINGS = "[org/gnome/mutter]\nattach-modal-dialogs=true\n"

    def command(self):
        return ["mutter", "--nested", "--wayland", f"--wayland-display={SOCKET}", "--sm-disable"]

    def compositor_env(self, base):
        env = dict(base)
        width, height = self.x.size
        env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{width}x{height}"
        settings = e2e.make_dir(e2e.make_dir(base["XDG_CONFIG_HOME"], "glib-2.0"), "settings")
        with open(os.path.join(settings, "keyfile"), "w", encoding="utf-8") as keyfile:
            keyfile.write(self.GNOME_SETTINGS)
        env["GSETTINGS_BACKEND"] = "keyfile"
        return env

    def xwayland_display(self):
        match = re.search(r"Using public X11 display (:\d+)", self.log_tail(100000))
        return match.group(1) if match else None

    def xauthority(self):
        found = glob.glob(os.path.join(self.base_env["XDG_RUNTIME_DIR"], ".mutter-Xwaylandauth.*"))
        return found[0] if found else None


class KWin(Compositor):
    """KDE's compositor with its X11 backend in Xvfb. The installed kwin_wayland carries a file
    capability that a sandbox may refuse to execute; a copy of it (named kwin_wayland, which its
    platform plugin asks for) has none. Its Xwayland listens on sockets handed over by the
    caller, as kwin_wayland_wrapper does: a display number's lock file, its socket in
    /tmp/.X11-unix and the abstract one."""

    name = "kwin"

    @staticmethod
    def command_name():
        return "kwin_wayland"
    server_side_titles = True

    def __init__(self, scratch, width=1024, height=768):
        super().__init__(scratch, width, height)
        self.sockets = []
        self.claimed = []  # the lock file and socket path to remove at the end
        self.number = None

    def command(self):
        binary_dir = e2e.make_dir(self.scratch, "kwin-bin")
        binary = os.path.join(binary_dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)  # a plain copy: no capability
        self.claim_display()
        width, height = self.x.size
        argv = [binary, "--no-lockscreen", "--x11-display", self.x.display,
                "--socket", SOCKET, "--width", str(width), "--height", str(height),
                "--xwayland", "--xwayland-display", f":{self.number}"]
        for s in self.sockets:
            argv += ["--xwayland-fd", str(s.fileno())]
        return argv

    def version_command(self):
        # The copy without the file capability (command).
        return os.path.join(self.scratch, "kwin-bin", "kwin_wayland")

    def popen_extra(self):
        return {"pass_fds": tuple(s.fileno() for s in self.sockets)}

    def compositor_env(self, base):
        return {k: v for k, v in base.items() if k != "QT_QPA_PLATFORM"}

    def claim_display(self):
        os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
        for number in range(40, 200):
            lock = f"/tmp/.X{number}-lock"
            path = f"/tmp/.X11-unix/X{number}"
            if os.path.exists(path):
                continue
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(fd, f"{os.getpid():10d}\n".encode())
            os.close(fd)
            self.claimed.append(lock)
            unix = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            unix.bind(path)
            unix.listen(16)
            self.claimed.append(path)
            self.sockets.append(unix)
            abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                abstract.bind("\0" + path)
                abstract.listen(16)
                self.sockets.append(abstract)
            except OSError:
                abstract.close()
            for s in self.sockets:
                os.set_inheritable(s.fileno(), True)
            self.number = number
            return
        raise e2e.TestFailure("no free X display number for KWin's Xwayland")

    def xwayland_display(self):
        return f":{self.number}"

    def painted(self):
        # KWin without a Plasma shell shows a black desktop: its window on Xvfb is the sign.
        return "KDE Wayland Compositor" in self.x.output(["xwininfo", "-root", "-children"])

    def stop(self):
        super().stop()
        for s in self.sockets:
            s.close()
        for path in self.claimed:
            try:
                os.unlink(path)
            except OSError:
                pass


class Weston(Compositor):
    """weston with its X11 backend filling the Xvfb, natively on Wayland only: the reference
    compositor of Wayland, without a desktop's own policies. Its desktop shell paints the
    background in one colour (wayland.BACKGROUND), with no panel, whose launchers a stray
    click would start (a terminal over the game), no fading, so that a screenshot shows what is
    there, and no key repeat (a test holds an access key down until its menu is asked for)."""

    name = "weston"
    platforms = ("wayland",)
    INI = f"""[shell]
panel-position=none
background-color=0xff{wayland.BACKGROUND[0]:02x}{wayland.BACKGROUND[1]:02x}{wayland.BACKGROUND[2]:02x}
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[keyboard]
repeat-delay=3600000
"""

    @staticmethod
    def command_name():
        return "weston"

    def command(self):
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w", encoding="utf-8") as ini:
            ini.write(self.INI)
        width, height = self.x.size
        return ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", "--idle-time=0",
                f"--config={config}", "--use-pixman", f"--width={width}", f"--height={height}"]

    def painted(self):
        # The desktop shell paints the background once it is up (the pointer starts in the
        # middle of the screen).
        width, _ = self.x.size
        return self.x.screenshot().pixel(width // 2, 4) == wayland.BACKGROUND


def version_of(argv):
    """The first version number (1.2 or 1.2.3) in what argv prints, or None."""
    try:
        result = subprocess.run(argv, capture_output=True, text=True, timeout=15)
    except (OSError, subprocess.TimeoutExpired):
        return None
    match = re.search(r"\b(\d+\.\d+(?:\.\d+)?)\b", result.stdout + result.stderr)
    return match.group(1) if match else None


COMPOSITORS = {"weston": Weston, "mutter": Mutter, "kwin": KWin}


# ---------------------------------------------------------------------------------------------
# The program natively on Wayland

class DesktopWaylandGame(wayland.WaylandGame):
    """wayland.WaylandGame on mutter or KWin: the pointer moves in steps, free places on the
    screen are told by the picture of the bare desktop, and the title bar is the one drawn in
    the surface where the compositor draws none (mutter) or the compositor's above the surface
    (KWin's server-side decoration); the program's log tells which (wayland.Frame). Window
    rectangles on the screen come from the pointer: the surface-local position of a
    wl_pointer.enter or motion at a known screen position gives a surface's place."""

    platform = "wayland"

    def __init__(self, compositor, program, workdir):
        super().__init__(compositor, program, workdir)
        self.compositor = compositor
        self.rects = {}  # toplevel -> its window rectangle on the screen, once found

    def find_client_area(self):
        """As on weston, once the screen stands still: mutter zooms a new window in."""
        self.settle()
        return super().find_client_area()

    def decoration(self, toplevel=None):
        """The title bar and borders in the toplevel's surface (left, top, right, bottom); all 0
        where the compositor draws them."""
        return self.frame(toplevel).decoration

    def is_desktop(self, shot, x, y):
        return self.compositor.is_desktop(shot, x, y)

    @property
    def compositor_name(self):
        return self.compositor.name

    def _aim(self, x, y, attempt):
        aim(self.x, x, y, side=2 if attempt % 2 == 0 else -2)

    # -- what the tests ask of either platform

    def main_box(self):
        return self.main_toplevel

    def find_box(self, caption):
        return self.wait_box(caption)

    def close_with(self, box, key):
        return self.answer(box, key)

    def box_title(self, box):
        self.protocol.update()
        return box.title

    def box_parent_title(self, box):
        self.protocol.update()
        return box.parent.title if box.parent else None

    def is_open(self, box):
        return box in self.windows()

    def has_keyboard(self, box):
        self.windows()
        return self.protocol.keyboard_surface == box.surface

    def window_rect(self, toplevel, hint=None):
        """The window's rectangle on the screen as the player sees it (with Qt's title bar),
        found by pointing at `hint` (a screen position on the window) or, without one, at the
        middle of what changed on the screen outside the main window."""
        if toplevel is self.main_toplevel:
            left, top = self.main_surface_origin()
        elif toplevel in self.rects:
            return self.rects[toplevel]
        else:
            left, top = self.probe(toplevel, hint)
        gx, gy, gw, gh = self.frame(toplevel).geometry
        rect = left + gx, top + gy, gw, gh
        if toplevel is not self.main_toplevel:
            self.rects[toplevel] = rect  # the program moves none of its windows
        return rect

    def probe(self, toplevel, hint=None):
        """The screen position of the toplevel's surface."""
        self.settle()
        candidates = [hint] if hint else []
        candidates += self.changed_places()
        for sx, sy in candidates:
            seen = self.protocol.update().pointer_events
            aim(self.x, sx, sy)

            def heard():
                self.windows()
                return self.protocol.pointer_events > seen and self.protocol.pointer_at

            try:
                e2e.wait_until(heard, f"the pointer at {(sx, sy)}", timeout=4)
            except e2e.TestFailure:
                continue
            time.sleep(0.2)
            self.windows()
            if self.protocol.pointer_surface == toplevel.surface and self.protocol.pointer_at:
                lx, ly = self.protocol.pointer_at
                return round(sx - lx), round(sy - ly)
        raise e2e.TestFailure(f"{toplevel} not found on the screen (tried {candidates})")

    def settle(self):
        settle(self.x)

    def changed_places(self):
        """Screen positions where something wide shows that is neither the bare desktop nor the
        main window with its shadow: the middle and a corner of the largest such region, and the
        main window's middle (a window over it changes nothing outside)."""
        shot = self.x.screenshot()
        open_now = self.windows()
        known = [self.rects[t] for t in open_now if t in self.rects]
        known.append(self.window_rect(self.main_toplevel))
        shadow = 40
        masks = [(x - shadow, y - shadow, w + 2 * shadow, h + 2 * shadow) for x, y, w, h in known]
        places = []
        block = largest_block(changed_rows(shot, self.compositor.desktop, masks))
        if block:
            top, bottom, left, right = block
            places.append(((left + right) // 2, (top + bottom) // 2))
            places.append((left + 30, top + 40))
        # The latest window first: a box opened from it stands over it.
        places += [(x + w // 2, y + h // 2) for x, y, w, h in reversed(known)]
        return places

    def point_on_main(self, x, y):
        self.point(x, y)

    def click_on_blocked(self, x, y):
        """Clicks at (x, y) on the main window while a modal window is open, as a player does,
        also when the compositor passes no pointer to the blocked window (mutter, for a modal
        window it knows of); returns whether the program heard the pointer arrive."""
        left, top = self.main_surface_origin()
        expected = (x - left, y - top)
        aim(self.x, x, y)

        def arrived():
            self.windows()
            at = self.protocol.pointer_at
            return (self.protocol.pointer_surface == self.main_toplevel.surface and at and
                    abs(at[0] - expected[0]) <= 1 and abs(at[1] - expected[1]) <= 1)

        try:
            e2e.wait_until(arrived, "the pointer on the main window", timeout=3)
            heard = True
        except e2e.TestFailure:
            heard = False
        self.x.xdotool("click", "1")
        return heard

    def move_main(self, dx, dy, steps=10):
        """Drags the main window by its title bar by about (dx, dy) in small steps, which every
        compositor passes on; returns whether it moved. The title bar is Qt's own, or the
        compositor's above the surface (KWin draws none without its decoration installed)."""
        before = self.origin
        left, top = self.main_surface_origin()
        frame = self.frame()
        bar = frame.decoration[1]
        if bar:
            self.point(left + frame.geometry[0] + 60, top + frame.geometry[1] + bar // 2)
        else:
            aim(self.x, left + 60, top - 12)
            time.sleep(0.3)
        self.x.xdotool("mousedown", "1")
        for _ in range(steps):
            self.x.xdotool("mousemove_relative", "--", str(dx // steps), str(dy // steps))
            time.sleep(0.05)
        self.x.xdotool("mouseup", "1")
        self.leave_to(*desktop_spot(self))
        self.find_client_area()
        return self.origin != before

    def press_cell(self, col, row, button=1):
        """Clicks the cell, then moves the pointer onto the desktop: the compositor draws the
        pointer into its output, where it would cover the cell's picture, and a box the dig
        opens may keep the pointer from the main window."""
        self.click(*self.cell_centre(col, row), button=button)
        self.leave_to(*desktop_spot(self))

    def leave_to(self, x, y):
        """Moves the pointer at once (no steps) to (x, y) off the program; returns once the
        program has heard the leave."""
        self.x.xdotool("mousemove", str(x), str(y))
        e2e.wait_until(lambda: self.windows() is not None and self.protocol.pointer_surface is None,
                       f"the pointer to leave the program at {(x, y)}")


class WestonGame(DesktopWaylandGame):
    """DesktopWaylandGame on weston, whose X11 backend follows the X pointer by its steps
    (wayland.WaylandGame._aim): every move, one off the program too, is made that way until
    weston has passed it on."""

    _aim = wayland.WaylandGame._aim

    def leave_to(self, x, y):
        self._move_until(x, y, lambda: self.windows() is not None and
                         self.protocol.pointer_surface is None,
                         f"the pointer to leave the program at {(x, y)}", 3)


# ---------------------------------------------------------------------------------------------
# What the checks of every compositor read from the screen

BLANKED_WITHIN = 1.0  # s from the pointer's leave to the blank readout
TEXT_STEP = 10  # px: " Koordinaten: (c,r)" ends at least this far right of " Koordinaten: "


def client_area_wrong(shot, origin):
    """What is wrong with the client area (345 × 373 at `origin` on the screen): the green
    margin and the red status bar at its edges, neither just outside them; [] when it is
    right."""
    ox, oy = origin
    width, height = e2e.CLIENT_WIDTH, e2e.CLIENT_HEIGHT
    inside = [("margin, top left", (ox, oy), e2e.GREEN),
              ("margin, top right", (ox + width - 1, oy), e2e.GREEN),
              ("margin, right", (ox + width - 1, oy + 200), e2e.GREEN),
              ("status bar, bottom left", (ox + 2, oy + height - 2), e2e.RED),
              ("status bar, bottom right", (ox + width - 2, oy + height - 3), e2e.RED)]
    outside = [("left of the margin", (ox - 1, oy + 200), e2e.GREEN),
               ("right of the margin", (ox + width, oy + 200), e2e.GREEN),
               ("above the margin", (ox + 4, oy - 1), e2e.GREEN),
               ("below the status bar", (ox + 2, oy + height), e2e.RED)]
    wrong = [(what, shot.pixel(*at)) for what, at, colour in inside if shot.pixel(*at) != colour]
    wrong += [(what, shot.pixel(*at)) for what, at, colour in outside if shot.pixel(*at) == colour]
    return wrong


# The program's title bar on Wayland (wayland.DECORATION, its height the window's own as its log
# tells): the title is drawn in the middle of the bar, or moved left of the buttons where the
# middle has no room; the buttons the window offers (close and minimize on the main window, close
# alone on the others; 18 px each, 5 px apart, 8 px from the edge) take the right of the bar, the
# icon the left 32 px. Qt's own bar has close, maximize and minimize there.
BUTTON, BUTTON_GAP, BUTTONS_FROM_RIGHT = 18, 5, 8
TITLE_BAR_ICON = 32
TITLE_CENTRED_WITHIN = 3  # px between the title's middle and the bar's
CLEAR_OF_BUTTONS = 4  # px of bare bar at least between the title and the buttons
TITLE_INK = 225  # the bar is (239, 239, 239); the title black, or (190, 190, 190) when inactive


def button_zone(buttons):
    """The px at the right of the title bar that its buttons take."""
    return BUTTONS_FROM_RIGHT + buttons * BUTTON + (buttons - 1) * BUTTON_GAP


def title_ink(shot, rect, bar, buttons, top=5, bottom=3):
    """The columns (first, last) of dark ink in the title bar, `bar` px high, between the icon
    and the buttons of the window at rect (x, y, width, ...), or None."""
    x, y, width = rect[:3]
    rows = range(y + top, y + bar - bottom)
    columns = [c for c in range(x + TITLE_BAR_ICON, x + width - button_zone(buttons))
               if any(max(shot.pixel(c, r)) < TITLE_INK for r in rows)]
    return (columns[0], columns[-1]) if columns else None


def title_placed(ink, rect, buttons):
    """(off, room, whole) of the title's ink in the bar of the window at rect: its middle's px
    from the bar's, the px of bare bar left of the buttons, and whether both are as they
    should."""
    off = (ink[0] + ink[1]) / 2 - (rect[0] + rect[2] / 2)
    room = rect[0] + rect[2] - button_zone(buttons) - ink[1]
    return off, room, abs(off) <= TITLE_CENTRED_WITHIN and room >= CLEAR_OF_BUTTONS


def settle(x_session):
    """Waits until the screen stands still: compositors animate a window as it opens (mutter
    zooms it in), and the pointer's position on it is scaled meanwhile."""
    last = x_session.screenshot().data
    for _ in range(20):
        time.sleep(0.15)
        shot = x_session.screenshot().data
        if shot == last:
            return
        last = shot


def aim(x_session, x, y, side=-2):
    """Moves the Xvfb pointer to (x, y): a jump to a pixel or two aside, then a step onto the
    place. mutter hears a jump (xdotool warps the pointer) only as far as it crosses onto
    another surface and passes on no motion within one; a step (a relative move, too small
    for the pointer's acceleration) it passes on as a motion."""
    x_session.xdotool("mousemove", str(x + side), str(y))
    x_session.xdotool("mousemove_relative", "--", str(-side), "0")


def desktop_spot(game):
    """A place on the bare desktop, well away from the main window and from every other
    window on the screen."""
    shot = game.x.screenshot()
    main = game.window_rect(game.main_box())
    width, height = game.x.size
    for y in (40, height // 2, height - 60, height // 4, 3 * height // 4):
        for x in (40, width // 2, width - 60, width // 4, 3 * width // 4):
            away = not (main[0] - 60 <= x <= main[0] + main[2] + 60 and
                        main[1] - 60 <= y <= main[1] + main[3] + 60)
            if away and all(game.compositor.is_desktop(shot, x + dx, y + dy)
                            for dx in (-12, 0, 12) for dy in (-12, 0, 12)):
                return x, y
    raise e2e.TestFailure(f"no free place on the desktop away from the main window at {main}")


def near(a, b, step=DITHER):
    return all(abs(i - j) <= step for i, j in zip(a, b))


def largest_block(rows):
    """Of runs of changed rows (gaps of up to 2 rows), the one with the most changed pixels:
    (top, bottom, left, right), or None."""
    blocks = []
    for y, first, last, count in rows:
        if blocks and y - blocks[-1][1] <= 3:
            top, _, left, right, total = blocks[-1]
            blocks[-1] = (top, y, min(left, first), max(right, last), total + count)
        else:
            blocks.append((y, y, first, last, count))
    if not blocks:
        return None
    return max(blocks, key=lambda b: b[4])[:4]


def changed_rows(shot, desktop, masks, least=40):
    """The rows of the shot that differ from the desktop in at least `least` pixels outside the
    mask rectangles: (y, leftmost, rightmost, count) each. The pointer's picture changes fewer."""
    found = []
    stride = 3 * shot.width
    for y in range(shot.height):
        row = shot.data[y * stride:(y + 1) * stride]
        old = desktop.data[y * stride:(y + 1) * stride]
        if row == old:
            continue
        hidden = [(mx, mx + mw) for mx, my, mw, mh in masks if my <= y < my + mh]
        xs = [x for x in range(shot.width)
              if not any(a <= x < b for a, b in hidden) and
              not near(row[3 * x:3 * x + 3], old[3 * x:3 * x + 3])]
        if len(xs) >= least:
            found.append((y, xs[0], xs[-1], len(xs)))
    return found


# ---------------------------------------------------------------------------------------------
# The program as an X11 client of the compositor's Xwayland

class XwaylandView(e2e.XSession):
    """The X tools of e2e.XSession pointed at the compositor's Xwayland for what they read
    (xprop, xwininfo, xdotool's searches and its pointer location), and at Xvfb for input and
    screenshots."""

    READERS = ("xprop", "xwininfo")

    def __init__(self, compositor):
        super().__init__(compositor.scratch, *compositor.x.size, window_manager=False)
        self.compositor = compositor
        self.display = compositor.x11_display
        self.env = compositor.x11_env
        self.input_env = compositor.x.env

    def run(self, argv, timeout=15):
        reads = argv[0] in self.READERS or (argv[0] == "xdotool" and argv[1] in (
            "search", "getmouselocation", "getactivewindow", "getwindowgeometry", "windowmove"))
        env = self.env if reads else self.input_env
        return subprocess.run(argv, env=env, capture_output=True, timeout=timeout)

    def screenshot(self):
        return self.compositor.x.screenshot()

    def pointer(self):
        """Where Xwayland last saw the pointer, in root coordinates."""
        text = self.output(["xdotool", "getmouselocation"])
        match = re.search(r"x:(-?\d+) y:(-?\d+)", text)
        return (int(match.group(1)), int(match.group(2))) if match else None

    def start(self):
        return self

    def stop(self):
        pass


class XwaylandGame(e2e.Game):
    """One running VarudovAdure on the compositor's Xwayland. Clicks wait until Xwayland has the
    pointer at the aimed-at place: on mutter a click right after a jump can reach the window
    before the pointer does."""

    def __init__(self, compositor, program, workdir):
        self.view = XwaylandView(compositor)
        super().__init__(self.view, program, workdir)
        self.compositor = compositor

    platform = "xwayland"

    # The readout's panel, read from the screen as on Wayland.
    koordinaten_ink_end = wayland.WaylandGame.koordinaten_ink_end
    koordinaten_rect = wayland.WaylandGame.koordinaten_rect

    def point(self, x, y):
        """Moves the pointer to (x, y) (see aim) until Xwayland has it there."""
        for attempt in range(3):
            aim(self.compositor.x, x, y, side=2 if attempt % 2 else -2)
            try:
                e2e.wait_until(lambda: self.view.pointer() == (x, y),
                               f"Xwayland to have the pointer at {(x, y)}", timeout=5)
                return
            except e2e.TestFailure:
                log(f"Xwayland has the pointer at {self.view.pointer()}, not at {(x, y)} "
                    f"(attempt {attempt + 1})")
        raise e2e.TestFailure(f"Xwayland has the pointer at {self.view.pointer()}, not at {(x, y)}")

    def click_at(self, x, y, button=1):
        self.point(x, y)
        self.compositor.x.xdotool("click", str(button))

    def move_main(self, dx, dy):
        """Moves the main window by (dx, dy) through the window manager; returns whether it
        moved."""
        x, y, _, _ = self.x.geometry(self.main)
        self.x.xdotool("windowmove", str(self.main), str(x + dx), str(y + dy))
        try:
            e2e.wait_until(lambda: self.x.geometry(self.main)[:2] != (x, y), "the window to move",
                           timeout=5)
        except e2e.TestFailure:
            return False
        settle(self.compositor.x)
        nx, ny, _, _ = self.x.geometry(self.main)
        self.origin = (nx, ny + self.menu_height)
        return True

    def press_cell(self, col, row, button=1):
        """Clicks the cell, then moves the pointer onto the desktop (see
        DesktopWaylandGame.press_cell)."""
        self.click_at(*self.cell_centre(col, row), button=button)
        self.leave_to(*desktop_spot(self))

    def measure_menu_bar(self):
        settle(self.compositor.x)
        return super().measure_menu_bar()

    # -- what the tests ask of either platform

    def main_box(self):
        return self.x.window_info(self.main)

    def find_box(self, caption):
        return self.wait_box(caption)

    def box_title(self, box):
        return self.x.window_info(box["id"])["name"]

    def box_parent_title(self, box):
        parent = self.x.window_info(box["id"])["transient_for"]
        return self.x.window_info(parent)["name"] if parent else None

    def is_open(self, box):
        self.check_running()
        return any(info["id"] == box["id"] for info in self.windows())

    def has_keyboard(self, box):
        return self.x.active_window() == box["id"]

    def wait_keyboard(self, box):
        self.wait_active(box["id"])

    def close_with(self, box, key):
        self.x.key(key)
        self.wait_box_gone(box)

    def window_rect(self, box, hint=None):
        """The window's rectangle on the screen with the compositor's frame."""
        x, y, width, height = self.x.geometry(box["id"])
        text = self.x.output(["xprop", "-id", str(box["id"]), "_NET_FRAME_EXTENTS"])
        match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", text)
        left, right, top, bottom = (int(v) for v in match.groups()) if match else (0, 0, 0, 0)
        return x - left, y - top, width + left + right, height + top + bottom

    def point_on_main(self, x, y):
        self.point(x, y)

    def click_on_blocked(self, x, y):
        """See DesktopWaylandGame.click_on_blocked."""
        aim(self.compositor.x, x, y)
        try:
            e2e.wait_until(lambda: self.view.pointer() == (x, y), "the pointer", timeout=3)
            heard = True
        except e2e.TestFailure:
            heard = False
        self.compositor.x.xdotool("click", "1")
        return heard

    def leave_to(self, x, y):
        """Moves the pointer at once (no steps) to (x, y) off the program."""
        self.compositor.x.xdotool("mousemove", str(x), str(y))


def game_kind(compositor, platform):
    """The class of a game on the compositor natively ("wayland") or through its Xwayland."""
    if platform == "xwayland":
        return XwaylandGame
    return WestonGame if isinstance(compositor, Weston) else DesktopWaylandGame


if __name__ == "__main__":
    raise SystemExit("desktops.py is a library of the end-to-end tests; run test_desktop.py")
