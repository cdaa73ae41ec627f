"""Windows hidden on weston just as their frame is presented. Qt 6.4's Wayland client then can
destroy the frame callback on two threads at once, and libwayland aborts the process
("wl_proxy_unref: Assertion `proxy->refcount > 0' failed", or a crash). The program lets Qt's
frame thread finish first (WaylandFrameSettle).

The window in which the two threads meet lasts microseconds; slow_frame_destroy.so, preloaded,
stretches it to 2 ms. Then the churn of hide_race ends a plain Qt program within a few hundred
hides (the control), and with the settling it hides its windows as often as asked and ends
cleanly."""

import os
import subprocess
import sys

import e2e
import wayland
from e2e import check, log

CONTROL_HIDES = 800
SETTLED_HIDES = 400
NO_SETTLING = 3  # hide_race's exit code where the toolkit needs no settling


def churn(weston, args, *options):
    env = dict(weston.env, LD_PRELOAD=os.path.abspath(args.shim))
    result = subprocess.run([args.hide_race, *options], env=env, capture_output=True,
                            text=True, timeout=300)
    return result.returncode, (result.stdout + result.stderr).strip()


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--hide-race", required=True),
                                         parser.add_argument("--shim", required=True)))
    with wayland.Weston(scratch) as weston:
        code, output = churn(weston, args, str(SETTLED_HIDES))
        if code == NO_SETTLING:
            log(f"nothing to settle here: {output}")
            return
        check(code == 0 and f"hides {SETTLED_HIDES}" in output,
              f"with the settling the churn ended with exit code {code}:\n{output[-2000:]}")
        log(f"settled: {SETTLED_HIDES} hides, ended cleanly")

        code, output = churn(weston, args, "--unsettled", str(CONTROL_HIDES))
        check(code != 0, f"without the settling {CONTROL_HIDES} hides passed too: the churn no "
                         f"longer shows the race, so the settled run proves nothing")
        last = output.splitlines()[-1] if output else ""
        log(f"control: without the settling the churn ended with exit code {code} ({last!r})")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
