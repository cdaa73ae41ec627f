"""Xvfb on a display number that Xvfb picks itself (-displayfd), without a window manager and
without listening on TCP: the one way the tests and the benchmark start an X server.

As a module (the end-to-end tests, tests/e2e/e2e.py): start() returns the server's process and
display. As a command (scripts/with-xvfb, the accessibility tests, the benchmark): runs a command
on a server of its own, with DISPLAY and VARUDOV_XVFB_DISPLAY naming it; the server ends with
the command, whose exit code it returns.

    scripts/with-xvfb [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_SCREEN = "1280x1024x24"

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


class StartError(RuntimeError):
    pass


def _own_group_dying_with_parent():
    # A session (and so a process group) of its own, killed when the starting process dies.
    os.setsid()
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start_announcing(argv_for, what, timeout=20.0, **popen):
    """Starts the command argv_for(fd) in a process group of its own that dies with its
    starter, and returns (process, line) once the command has written a line on the file
    descriptor fd: the way Xvfb (-displayfd) and dbus-daemon (--print-address) tell that they
    accept connections, and where. Raises StartError when no line comes within `timeout`
    seconds or the command ends first; `what` names the command and its line there."""
    read_end, write_end = os.pipe()
    try:
        process = subprocess.Popen(argv_for(write_end), pass_fds=(write_end,),
                                   preexec_fn=_own_group_dying_with_parent, **popen)
    finally:
        os.close(write_end)
    line = b""
    end = time.monotonic() + timeout
    try:
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                stop(process)
                raise StartError(f"{what} did not come within {timeout:.0f} s")
            chunk = os.read(read_end, 256)
            if not chunk:
                stop(process)
                raise StartError(f"the command ended before {what} came")
            line += chunk
    finally:
        os.close(read_end)
    return process, line.decode().strip()


def start(screen=DEFAULT_SCREEN, log=subprocess.DEVNULL, timeout=20.0):
    """Starts Xvfb with one screen of WIDTHxHEIGHTxDEPTH and returns (process, display) once it
    accepts connections; raises StartError when it does not report a display in `timeout`
    seconds. The server runs in a process group of its own and dies with its starter."""
    process, number = start_announcing(
        lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", screen, "-nolisten", "tcp",
                    "-noreset"],
        "Xvfb's display number", timeout, stdin=subprocess.DEVNULL, stdout=log,
        stderr=subprocess.STDOUT)
    return process, ":" + number


def stop(process, grace=5.0):
    """Ends the process and everything in its group: TERM, then KILL after `grace` seconds."""
    if process is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            continue
        # The leader is gone; make sure nothing of its group lingers.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        return


def _raise_exit(signum, _frame):
    # TERM and INT end the command's wait like an exit, so that the server is stopped.
    raise SystemExit(128 + signum)


def main(argv):
    screen = DEFAULT_SCREEN
    if argv[:1] == ["--screen"]:
        if len(argv) < 2:
            sys.exit("with-xvfb: --screen needs WIDTHxHEIGHTxDEPTH")
        screen, argv = argv[1], argv[2:]
    if not argv:
        sys.exit("usage: with-xvfb [--screen WxHxD] COMMAND [ARGUMENT...]")

    signal.signal(signal.SIGTERM, _raise_exit)
    signal.signal(signal.SIGINT, _raise_exit)
    with tempfile.TemporaryFile() as log:
        try:
            server, display = start(screen, log)
        except StartError as error:
            log.seek(0)
            sys.stderr.write(f"with-xvfb: {error}\n{log.read().decode('utf-8', 'replace')}")
            return 1
        try:
            env = dict(os.environ, DISPLAY=display, VARUDOV_XVFB_DISPLAY=display)
            status = subprocess.run(argv, env=env).returncode
            return 128 - status if status < 0 else status  # killed by a signal: as a shell
        finally:
            stop(server)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
