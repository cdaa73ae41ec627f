"""`cmake --install` into a scratch prefix: the program, the pictures beside the desktop entry's
working directory, the icons, the metainfo and the manual page, each checked by the tool that
a desktop or a distribution checks it with."""

import filecmp
import gzip
import os
import shutil
import sys

import e2e
from desktop_entry import png_size, read_desktop_entry
from e2e import check, log

APP_ID = "io.example.Varudovadure"
ICON_SIZES = (16, 32, 48, 64, 128)


run = e2e.run_command


def check_desktop_entry(prefix):
    path = os.path.join(prefix, "share", "applications", f"{APP_ID}.desktop")
    check(os.path.isfile(path), f"no desktop entry at {path}")
    code, out, err = run(["desktop-file-validate", path])
    check(code == 0 and not (out + err).strip(), f"desktop-file-validate: {out}{err}")
    entry = read_desktop_entry(path)
    expected = {
        "Type": "Application", "Name": "Varudovadure", "GenericName": "Schatzsuche",
        "Exec": "VarudovAdure", "TryExec": "VarudovAdure", "Icon": APP_ID, "Terminal": "false",
        "Categories": "Game;LogicGame;", "Keywords": "Schatz;Truhe;Suche;Spiel;",
        "StartupNotify": "true", "StartupWMClass": "VarudovAdure",
        "Path": os.path.join(prefix, "share", "varudovadure"),
    }
    wrong = {key: (entry.get(key), value) for key, value in expected.items()
             if entry.get(key) != value}
    check(not wrong, f"desktop entry keys (seen, expected): {wrong}")
    check(entry.get("Comment"), "the desktop entry has no Comment")
    return entry


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--cmake", required=True),
                                         parser.add_argument("--build-dir", required=True)))
    prefix = os.path.join(scratch, "prefix")
    code, out, err = run([args.cmake, "--install", args.build_dir, "--prefix", prefix])
    check(code == 0, f"cmake --install failed:\n{out}{err}")

    program = os.path.join(prefix, "bin", "VarudovAdure")
    check(os.access(program, os.X_OK), f"no executable at {program}")
    code, out, _ = run(["readelf", "-d", program])
    check(code == 0 and "RPATH" not in out and "RUNPATH" not in out,
          "the installed program carries a library search path")

    entry = check_desktop_entry(prefix)
    picture_dir = entry["Path"]
    for name in e2e.PICTURES:
        installed = os.path.join(picture_dir, name)
        beside_program = os.path.join(os.path.dirname(args.program), name)
        check(os.path.isfile(installed) and filecmp.cmp(installed, beside_program, shallow=False),
              f"{installed} is missing or differs from the build's copy")
    log(f"desktop entry valid, Path={picture_dir} holds {', '.join(e2e.PICTURES)}")

    metainfo = os.path.join(prefix, "share", "metainfo", f"{APP_ID}.metainfo.xml")
    code, out, err = run(["appstreamcli", "validate", "--no-net", metainfo])
    check(code == 0, f"appstreamcli validate --no-net {metainfo}:\n{out}{err}")
    log(f"appstreamcli: {out.strip().splitlines()[-1] if out.strip() else 'no output'}")

    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            f"{APP_ID}.png")
        check(png_size(icon) == (size, size), f"{icon}: size {png_size(icon)}, expected {size}")

    man_page = os.path.join(prefix, "share", "man", "man6", "VarudovAdure.6.gz")
    check(os.path.isfile(man_page), f"no manual page at {man_page}")
    with gzip.open(man_page, "rt", encoding="utf-8") as f:
        check(f.readline().startswith(".TH VARUDOVADURE 6 "), "the manual page is not section 6")
    if shutil.which("man"):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        code, out, err = run(["man", "--warnings", "-E", "UTF-8", "-l", man_page], env=env)
        check(code == 0 and not err.strip(), f"man --warnings: {err}")
        for text in ("Truhe.bmp", "Maulwurf.bmp", "working directory"):
            check(text in out, f"the manual page does not mention {text!r}")
        log("icons, metainfo and manual page installed; the manual page renders cleanly")
    else:
        log("icons, metainfo and manual page installed; man is not installed, so the page's "
            "rendering is not checked")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
