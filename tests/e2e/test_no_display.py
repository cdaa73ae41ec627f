"""A start without any display ends cleanly: exit code 1 (not an abort) and a clear message on
stderr."""

import sys

import e2e
from e2e import check, log


def test(scratch):
    args = e2e.arguments()
    workdir = e2e.scratch_workdir(scratch, args.program)
    env = e2e.clean_environment()  # no DISPLAY, no WAYLAND_DISPLAY; QT_QPA_PLATFORM=xcb
    env["XDG_RUNTIME_DIR"] = e2e.make_dir(scratch, "runtime", mode=0o700)
    code, _, stderr = e2e.run_command([args.program], timeout=e2e.DEADLINE, cwd=workdir, env=env)
    log(f"exit code {code}; stderr: {stderr.strip()!r}")
    check(code == 1, f"exit code {code}, expected 1 (134 would be an abort)")
    check("Anwendungsfehler" in stderr, "stderr does not say \"Anwendungsfehler\"")
    e2e.check_no_sanitizer_report(stderr)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
