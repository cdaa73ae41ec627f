"""The Debian package from CPack passes lintian at its strictest (--pedantic, info and
experimental tags shown): every tag that remains is overridden in the package with its reason."""

import os
import sys

import e2e
from e2e import check, log
from test_package import build_package


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--cpack", required=True),
                                         parser.add_argument("--build-dir", required=True)))
    deb = build_package(args, scratch)
    code, out, err = e2e.run_command(
        ["lintian", "--pedantic", "-I", "-E", "--fail-on", "error,warning,info,pedantic",
         "--tag-display-limit", "0", deb], timeout=280)
    check(code == 0 and not out.strip(), f"lintian {os.path.basename(deb)}:\n{out}{err}")
    log(f"lintian --pedantic -I -E: clean ({os.path.basename(deb)})")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
