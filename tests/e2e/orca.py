"""Orca, Debian's screen reader (43 on Debian 12, 48 on Debian 13), beside the program on the
tests' own X server, and what it spoke, read from its debug file.

A session of its own for each test: a private HOME with its XDG folders, a private session bus
with the accessibility bus on it, speech-dispatcher with its espeak-ng module speaking into
libao's null driver (its configuration written under the private XDG_CONFIG_HOME, libao's under
the private HOME), and `orca --debug-file FILE --user-prefs DIR` with Orca's default settings.
The one file in Orca's user folder is `orca-customizations.py`, which makes the debug file
line-buffered, so that the test reads each line as Orca writes it.

Orca refuses to start while another Orca of the same user runs (it asks pgrep), and only
`--replace` would end that one, which belongs to somebody else: never used here. Runs of this
harness on one machine take turns through a lock file instead, and a foreign Orca makes the test
fail with a message that names it.

What Orca speaks comes as "SPEECH OUTPUT: '...'" lines (orca/speech.py); SpeechLog reads them as
utterances, with marks to ask for the utterances since a point and waits for one that matches.
Orca's echo of a key is told apart by the line Orca writes just before it, the same in 43 and 48:
the line itself looks like any other utterance in 48.
"""

import datetime
import fcntl
import os
import re
import shutil
import subprocess
import time

import e2e
from e2e import TestFailure, check, log, wait_until

ORCA_PYTHON = "/usr/bin/python3"  # the interpreter Debian's orca runs with

# A line of Orca's debug output with a timestamp, "HH:MM:SS.ffffff - ...". Lines of a text with
# line breaks go on with 18 blanks.
_SPEECH_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*)$")
# What stands after the spoken text's closing quote: the voice's settings as a dict. Orca 43 puts
# the dict right after the quote, with the name of a voice other than the default between
# ("'Maulwurf.'{...}"), but a blank before it for a key ("'slash ' {...}"); Orca 48 puts a blank
# before it every time.
_SPEECH_TAIL = re.compile(r"^(.*)'(?: voice=\w+)? ?(\{.*\})?\s*$", re.S)
# Orca's default script writes this line as it echoes a key; the key's SPEECH OUTPUT is the next
# one (scripts/default.py: presentKeyboardEvent in 43, presentKeyboardEvent and speak_key_event
# in 48).
_KEY_PRESENTED = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - DEFAULT: Presenting keyboard event$")

LOCK_FILE = "/tmp/varudov-orca-test.lock"


class Utterance:
    def __init__(self, when, text, echo=False):
        self.when = when  # seconds since the epoch, from Orca's own timestamp
        self.text = text
        self.echo = echo  # Orca's echo of a key, not something the program told

    def __repr__(self):
        return repr(self.text)


def version():
    result = subprocess.run(["orca", "--version"], capture_output=True, text=True)
    return result.stdout.strip() or "orca (version unknown)"


def missing_tools():
    """What the Orca tests need and this machine lacks: a list of clear sentences."""
    missing = []
    for tool in ("orca", "speech-dispatcher", "spd-say", "dbus-daemon", "xdotool"):
        if shutil.which(tool) is None:
            missing.append(f"the command {tool!r}")
    if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
        missing.append("speech-dispatcher's espeak-ng module (speech-dispatcher-espeak-ng)")
    plugins = [p for p in ("/usr/lib/x86_64-linux-gnu/speech-dispatcher/spd_libao.so",
                           "/usr/lib/aarch64-linux-gnu/speech-dispatcher/spd_libao.so")
               if os.path.exists(p)]
    import glob
    plugins += glob.glob("/usr/lib/*/speech-dispatcher/spd_libao.so")
    if not plugins:
        missing.append("speech-dispatcher's libao output (speech-dispatcher-audio-plugins)")
    if not glob.glob("/usr/lib/*/libao.so.4*"):
        missing.append("libao (libao4)")
    result = subprocess.run([ORCA_PYTHON, "-c", "import pyatspi, speechd"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        missing.append(f"Python's pyatspi and speechd modules for {ORCA_PYTHON} "
                       f"(python3-pyatspi, python3-speechd): {result.stderr.strip()[-200:]}")
    return missing


def require_tools():
    missing = missing_tools()
    check(not missing, "the Orca test cannot run: missing " + "; ".join(missing) +
          ". scripts/install-deps test installs them (make test runs it).")


def other_orcas():
    """Orca processes of this user, as Orca itself looks for them: [(pid, command line)]."""
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True)
    found = []
    for pid in result.stdout.split():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue
        found.append((int(pid), command))
    return found


def wait_for_other_orcas(timeout):
    """Orca will not start beside another Orca of this user: waits for one to end, then names
    it."""
    if other_orcas():
        log(f"waiting for another Orca of this user to end: {other_orcas()}")
    try:
        wait_until(lambda: not other_orcas(), "other Orcas of this user to end", timeout)
    except TestFailure:
        raise TestFailure(
            "another Orca of this user is running, and Orca refuses to start beside it "
            f"(this test never uses --replace, which would end it): {other_orcas()}") from None


class TakeTurns:
    """Holds the machine-wide lock of the Orca tests: one Orca of this harness at a time."""

    def __init__(self, timeout=400.0, others_timeout=200.0):
        self.timeout = timeout
        self.others_timeout = others_timeout
        self.file = None

    def __enter__(self):
        self.file = open(LOCK_FILE, "a")
        end = time.monotonic() + self.timeout
        told = False
        while True:
            try:
                fcntl.flock(self.file, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if not told:
                    log(f"another Orca test holds {LOCK_FILE}; waiting for its end")
                    told = True
                if time.monotonic() > end:
                    raise TestFailure(f"another Orca test held {LOCK_FILE} for "
                                      f"{self.timeout:.0f} s") from None
                time.sleep(0.5)
        wait_for_other_orcas(self.others_timeout)
        return self

    def __exit__(self, *exc):
        fcntl.flock(self.file, fcntl.LOCK_UN)
        self.file.close()


class SpeechLog:
    """The utterances in Orca's debug file, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.utterances = []
        self._offset = 0
        self._partial = b""
        self._pending = None  # a SPEECH OUTPUT whose text goes on on the next lines
        self._key_presented = False  # the next SPEECH OUTPUT is Orca's echo of a key

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return self.utterances
        self._offset += len(data)
        data = self._partial + data
        lines = data.split(b"\n")
        self._partial = lines.pop()  # an unfinished last line waits for its end
        for raw in lines:
            self._line(raw.decode("utf-8", "replace"))
        return self.utterances

    def _line(self, line):
        if self._pending is not None:
            if line.startswith(" " * 18):
                self._pending[1].append(line[18:])
                self._finish_if_closed()
                return
            self._finish()
        if _KEY_PRESENTED.match(line):
            self._key_presented = True
            return
        match = _SPEECH_LINE.match(line)
        if match:
            hours, minutes, seconds, micros, rest = match.groups()
            today = datetime.datetime.now()
            when = today.replace(hour=int(hours), minute=int(minutes), second=int(seconds),
                                 microsecond=int(micros)).timestamp()
            self._pending = (when, [rest], self._key_presented)
            self._key_presented = False
            self._finish_if_closed()

    def _finish_if_closed(self):
        when, lines, echo = self._pending
        tail = _SPEECH_TAIL.match("\n".join(lines))
        if tail and tail.group(2) is not None:
            self.utterances.append(Utterance(when, tail.group(1), echo))
            self._pending = None

    def _finish(self):
        # A text whose voice never followed: taken as it stands.
        when, lines, echo = self._pending
        text = "\n".join(lines)
        tail = _SPEECH_TAIL.match(text)
        self.utterances.append(Utterance(when, tail.group(1) if tail else text, echo))
        self._pending = None

    def mark(self):
        return len(self.poll())

    def since(self, mark):
        return self.poll()[mark:]

    def wait_for(self, pattern, mark, timeout):
        """The first utterance since the mark that matches the pattern (a regular expression
        searched in it), waiting up to `timeout` seconds; None when none comes."""
        regex = re.compile(pattern) if isinstance(pattern, str) else pattern
        end = time.monotonic() + timeout
        while True:
            for utterance in self.since(mark):
                if regex.search(utterance.text):
                    return utterance
            if time.monotonic() > end:
                return None
            time.sleep(e2e.POLL)

    def quiet(self, mark, seconds=0.6, timeout=8.0):
        """Waits until nothing new has been spoken for `seconds` (at most `timeout`); returns
        the utterances since the mark."""
        end = time.monotonic() + timeout
        count = len(self.poll())
        still_since = time.monotonic()
        while time.monotonic() < end:
            time.sleep(e2e.POLL)
            now = len(self.poll())
            if now != count:
                count, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= seconds:
                break
        return self.since(mark)


# ---------------------------------------------------------------------------------------------
# The session

SPEECHD_CONF = """\
# The tests' own speech server: espeak-ng, its sound into libao's null driver.
LogLevel 3
LogDir "{log_dir}"
DefaultVolume 100
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "de"
"""

ESPEAK_NG_CONF = """\
# espeak-ng as speech-dispatcher's module, with its defaults.
EspeakPitchRange 0
"""

# Orca's debug file is a plain buffered file; line buffering lets the test follow it.
ORCA_CUSTOMIZATIONS = """\
# Written by the Varudovadure tests: the debug file line-buffered, so that it can be read while
# Orca runs. Nothing else differs from Orca's defaults.
from orca import debug

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)
"""


class OrcaSession:
    """The X session of e2e.XSession with a session bus, the accessibility bus, a speech server
    and Orca, all in one scratch folder; `env` is what the program is started with."""

    def __init__(self, scratch, artifacts=None):
        self.scratch = scratch
        self.artifacts = artifacts
        self.x = e2e.XSession(scratch)
        self.bus = None
        self.speechd = None
        self.orca = None
        self.env = None
        self.debug_file = os.path.join(scratch, "orca-debug.out")
        self.speech = SpeechLog(self.debug_file)
        self.turns = TakeTurns()
        self._turn_taken = False

    # -- start

    def start(self):
        require_tools()
        self.turns.__enter__()
        self._turn_taken = True
        self.x.start()
        env = dict(self.x.env)
        home = env["HOME"]
        for name, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                          ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state")):
            env[name] = e2e.make_dir(home, sub)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS",
                     "SPEECHD_SOCKET", "GTK_MODULES", "XDG_SESSION_ID"):
            env.pop(name, None)
        # GSettings in memory: Orca switches the desktop's accessibility setting on at start,
        # which must not reach any real user's settings.
        env["GSETTINGS_BACKEND"] = "memory"
        # One locale for Orca and the program, whatever the caller has: Orca speaks its own
        # messages in English, the program writes distances with a decimal point.
        for name in [k for k in env if k.startswith("LC_") or k == "LANGUAGE"]:
            del env[name]
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        # The program's links hand their addresses to xdg-open: a stand-in records them
        # instead of starting a browser or a mail program.
        opener, self.opened = e2e.recording_opener(self.scratch)
        env["PATH"] = opener + os.pathsep + env.get("PATH", "")
        self.env = env
        self._start_bus()
        self._start_speech_server()
        self._start_orca()
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return self

    def _start_bus(self):
        self.bus = e2e.SessionBus(self.env, accessibility=True).start()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address

    def _start_speech_server(self):
        home = self.env["HOME"]
        config = e2e.make_dir(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        modules = e2e.make_dir(config, "modules")
        log_dir = e2e.make_dir(self.scratch, "speechd-log")
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF.format(log_dir=log_dir))
        with open(os.path.join(modules, "espeak-ng.conf"), "w") as out:
            out.write(ESPEAK_NG_CONF)
        with open(os.path.join(home, ".libao"), "w") as out:
            out.write("default_driver=null\n")
        runtime = e2e.make_dir(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", mode=0o700)
        socket = os.path.join(runtime, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self.speechd_log = os.path.join(self.scratch, "speech-dispatcher.out")
        with open(self.speechd_log, "wb") as out:
            self.speechd = e2e.start_process(
                ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                 "--communication-method", "unix_socket", "--socket-path", socket,
                 "--pid-file", os.path.join(runtime, "pid"), "--log-dir", log_dir],
                env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

        def listening():
            code = self.speechd.poll()
            check(code is None, f"speech-dispatcher ended at start with {code}: "
                  f"{self._tail(self.speechd_log)}")
            return os.path.exists(socket)

        wait_until(listening, "speech-dispatcher's socket")
        # One sentence through the whole chain (espeak-ng into the null driver); -w waits until
        # it has been spoken.
        result = subprocess.run(["spd-say", "-w", "-l", "de", "Probe"], env=self.env,
                                capture_output=True, text=True, timeout=30)
        check(result.returncode == 0, "speech-dispatcher does not speak: spd-say -w said "
              f"{result.returncode} {result.stderr.strip()}; {self._tail(self.speechd_log)}")
        log("speech-dispatcher speaks with espeak-ng into libao's null driver")

    def _start_orca(self, tries=3):
        prefs = e2e.make_dir(self.env["XDG_DATA_HOME"], "orca")
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as out:
            out.write(ORCA_CUSTOMIZATIONS)
        self.orca_out = os.path.join(self.scratch, "orca.out")
        for attempt in range(1, tries + 1):
            self.speech = SpeechLog(self.debug_file)  # Orca starts its file anew
            with open(self.orca_out, "wb") as out:
                self.orca = e2e.start_process(
                    ["orca", "--debug-file", self.debug_file, "--user-prefs", prefs],
                    env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                    stderr=subprocess.STDOUT)
            try:
                wait_until(self._orca_ready, "Orca to say it is on", 60.0)
                break
            except TestFailure as failure:
                output = self._tail(self.orca_out)
                e2e.end_process_group(self.orca)
                # Another user's Orca that started between the look and ours: wait, try again.
                if "already running" in output and attempt < tries:
                    log(f"Orca found another Orca at start: {output}")
                    wait_for_other_orcas(120.0)
                    continue
                raise TestFailure(f"{failure}; its output: {output}; its debug file: "
                                  f"{self._tail(self.debug_file)}") from None
        log(f"Orca runs (pid {self.orca.pid}); debug file {self.debug_file}")

    def _orca_ready(self):
        code = self.orca.poll()
        check(code is None, f"Orca ended at start with exit code {code}")
        return self.speech.wait_for(r"^Screen reader on\.$|^Bildschirmleser ein", 0, 0)

    @staticmethod
    def _tail(path, lines=15):
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            return "(nothing)"
        return "\n".join(text.splitlines()[-lines:]) or "(nothing)"

    # -- stop

    def stop(self):
        try:
            e2e.end_process_group(self.orca)
            e2e.end_process_group(self.speechd)
            if self.bus:
                self.bus.stop()
            self.x.stop()
        finally:
            self.keep_logs()
            if self._turn_taken:
                self.turns.__exit__(None, None, None)
                self._turn_taken = False

    def keep_logs(self):
        if not self.artifacts:
            return
        for path in (self.debug_file, getattr(self, "orca_out", None),
                     getattr(self, "speechd_log", None)):
            if path and os.path.exists(path):
                shutil.copy(path, self.artifacts)

    # -- keys

    def xdotool(self, *args):
        self.x.xdotool(*args)

    def key(self, name, hold=0.08):
        """A key held about as long as a person's press. An instant press and release can stall
        Orca's own click (KP_Divide): the registry, still waiting for Orca to take the release,
        answers Orca's click request only after its 0.8 s timeout."""
        self.xdotool("keydown", name)
        time.sleep(hold)
        self.xdotool("keyup", name)

    def chord(self, modifier, name, hold=0.15):
        """A modifier held about `hold` seconds around the key: an instant chord lets the menu
        close again while Orca takes the key events in turn."""
        self.xdotool("keydown", modifier)
        time.sleep(hold)
        self.xdotool("key", name)
        time.sleep(hold)
        self.xdotool("keyup", modifier)


# ---------------------------------------------------------------------------------------------
# Orca's own clicks, from its debug file

_STAMP = r"^(\d\d:\d\d:\d\d\.\d{6}) - "
_GENERATING = re.compile(_STAMP + r"EVENT SYNTHESIZER: Generating (\w+) mouse event at (\d+),(\d+)")
_COORDINATES = re.compile(_STAMP + r"EVENT SYNTHESIZER: Mouse coordinates")
_NOT_MOVED = re.compile(_STAMP + r"EVENT SYNTHESIZER: Mouse event possible failure")
# Orca 48 has AT-SPI click the object itself ("new") and clicks at a screen position ("legacy")
# only after that failed (ax_event_synthesizer.py); it checks no pointer after either.
_GENERATING_ON_OBJECT = re.compile(_STAMP + r"AXEventSynthesizer: Attempting to generate "
                                   r"(new|legacy) mouse event on .* at \w+ coordinates (\S+)$")


def _seconds(stamp):
    hours, minutes, seconds = stamp.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def synthesized_clicks(path):
    """Each mouse event Orca synthesized: (time stamp, position, seconds the registry took to
    answer, whether Orca then found the pointer unmoved and called the click a failure). Orca 48
    tells neither of the last two: None and False."""
    clicks = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
    except OSError:
        return clicks
    current = None
    last_way = None  # how Orca 48 tried its last click
    for line in lines:
        match = _GENERATING_ON_OBJECT.match(line)
        if match:
            stamp, way, at = match.groups()
            if not (way == "legacy" and last_way == "new"):  # the same click, tried again
                clicks.append([stamp, at, _seconds(stamp), None, False])
            last_way, current = way, None
            continue
        match = _GENERATING.match(line)
        if match:
            current = [match.group(1), f"{match.group(3)},{match.group(4)}",
                       _seconds(match.group(1)), None, False]
            clicks.append(current)
            continue
        if current is None:
            continue
        match = _COORDINATES.match(line)
        if match and current[3] is None:
            current[3] = _seconds(match.group(1)) - current[2]
            continue
        if _NOT_MOVED.match(line):
            current[4] = True
            current = None
    return [(stamp, at, took, failed) for stamp, at, _, took, failed in clicks]
