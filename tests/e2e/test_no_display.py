"""A start without any display ends cleanly: exit code 1 (not an abort) and a clear message on
stderr."""

import subprocess
import sys

import e2e
from e2e import check, log


def test(scratch):
    args = e2e.arguments()
    workdir = e2e.scratch_workdir(scratch, args.program)
    env = e2e.clean_environment()  # no DISPLAY, no WAYLAND_DISPLAY; QT_QPA_PLATFORM=xcb
    env["XDG_RUNTIME_DIR"] = e2e.make_dir(scratch, "runtime", mode=0o700)
    process = e2e.start_process([args.program], cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(timeout=e2e.DEADLINE)
    finally:
        e2e.end_process_group(process)
    stderr = err.decode("utf-8", "replace")
    log(f"exit code {process.returncode}; stderr: {stderr.strip()!r}")
    check(process.returncode == 1, f"exit code {process.returncode}, expected 1")
    check("Anwendungsfehler" in stderr, "stderr does not say \"Anwendungsfehler\"")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
