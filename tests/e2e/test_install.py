"""`cmake --install` into a scratch prefix: the program and its command in games/, the pictures
in the desktop entry's working directory, the icons, the metainfo and the manual page under
both names, each checked by the tool that a desktop or a distribution checks it with; the
command's choice of working directory; --help and --version without a display."""

import filecmp
import gzip
import os
import re
import shutil
import stat
import sys

import e2e
from desktop_entry import png_size, read_desktop_entry
from e2e import check, log

APP_ID = "io.example.varudovadure"
ICON_SIZES = (16, 32, 48, 64, 128)
PICTURE_DIR = os.path.join("share", "games", "varudovadure")


run = e2e.run_command


def check_desktop_entry(prefix):
    path = os.path.join(prefix, "share", "applications", f"{APP_ID}.desktop")
    check(os.path.isfile(path), f"no desktop entry at {path}")
    code, out, err = run(["desktop-file-validate", path])
    check(code == 0 and not (out + err).strip(), f"desktop-file-validate: {out}{err}")
    entry = read_desktop_entry(path)
    command = os.path.join(prefix, "games", "varudovadure")
    expected = {
        "Type": "Application", "Name": "Varudovadure",
        "GenericName": "Treasure Hunt", "GenericName[de]": "Schatzsuche",
        "Exec": command, "TryExec": command, "Icon": APP_ID, "Terminal": "false",
        "Categories": "Game;LogicGame;", "Keywords[de]": "Schatz;Truhe;Suche;Spiel;",
        "StartupNotify": "true", "StartupWMClass": "VarudovAdure",
        "Path": os.path.join(prefix, PICTURE_DIR),
    }
    wrong = {key: (entry.get(key), value) for key, value in expected.items()
             if entry.get(key) != value}
    check(not wrong, f"desktop entry keys (seen, expected): {wrong}")
    for key in ("Comment", "Comment[de]", "Keywords"):
        check(entry.get(key), f"the desktop entry has no {key}")
    check(entry["Comment"] != entry["Comment[de]"], "the untranslated Comment is the German one")
    return entry


# The validator's remarks that stand, each with its reason: the tag, and the remark's detail
# where only that one is meant.
ACCEPTED_APPSTREAM_HINTS = {
    # The validator asks whether the pointer is really needed: it is, no key digs a cell.
    ("relation-control-in-requires", None),
    # AppStream 0.16 (Debian 12) does not know <developer> yet, which replaced <developer_name>
    # in AppStream 1.0 (Debian 13), and passes over it.
    ("unknown-tag", "developer"),
}


def accepted_appstream_hint(line):
    tag, _, detail = line.split(" ", 2)[2].partition(" ")
    return (tag, None) in ACCEPTED_APPSTREAM_HINTS or (tag, detail) in ACCEPTED_APPSTREAM_HINTS


def check_metainfo(prefix, version):
    metainfo = os.path.join(prefix, "share", "metainfo", f"{APP_ID}.metainfo.xml")
    code, out, err = run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo])
    hints = [line for line in (out + err).splitlines() if re.match(r"^[EWIP]: ", line)]
    unexpected = [line for line in hints if not accepted_appstream_hint(line)]
    check(code == 0 and not unexpected, f"appstreamcli validate --pedantic --no-net:\n{out}{err}")
    with open(metainfo, encoding="utf-8") as f:
        text = f.read()
    check(f'<release version="{version}"' in text, f"the metainfo's release is not {version}")
    check("<control>pointing</control>" in text, "the metainfo does not require a pointer")
    check('<summary xml:lang="de">' in text, "the metainfo has no German summary")
    log(f"appstreamcli --pedantic: {out.strip().splitlines()[-1] if out.strip() else 'clean'}")


def check_manual_page(prefix, version):
    man_dir = os.path.join(prefix, "share", "man", "man6")
    page = os.path.join(man_dir, "VarudovAdure.6.gz")
    check(os.path.isfile(page), f"no manual page at {page}")
    link = os.path.join(man_dir, "varudovadure.6.gz")
    check(os.path.islink(link) and os.readlink(link) == "VarudovAdure.6.gz",
          "varudovadure(6) is not a link to VarudovAdure(6)")
    with gzip.open(page, "rt", encoding="utf-8") as f:
        first = f.readline()
    check(first.startswith(".TH VARUDOVADURE 6 ") and f'"Varudovadure {version}"' in first,
          f"the manual page's heading: {first!r}")
    if shutil.which("lexgrog"):
        code, out, err = run(["lexgrog", page])
        names = {m.group(1) for m in re.finditer(r'"(\S+) - treasure hunt on a board of 10x10 cells"',
                                                 out)}
        check(code == 0 and names == {"varudovadure", "VarudovAdure"},
              f"whatis would show: {out}{err}")
    if shutil.which("man"):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        code, out, err = run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env)
        check(code == 0 and not err.strip(), f"man --warnings: {err}")
        for text in ("Truhe.bmp", "Maulwurf.bmp", "working directory", "/usr/share/games/varudovadure",
                     "--version"):
            check(text in out, f"the manual page does not mention {text!r}")
        log("manual page under both names; it renders cleanly")


def check_information_requests(program):
    """--help and --version answer on standard output and end with 0, with no display."""
    env = e2e.clean_environment()
    del env["QT_QPA_PLATFORM"]
    outputs = {}
    for argument in ("--help", "--version"):
        code, out, err = run([program, argument, "--unknown"], env=env, timeout=20)
        check(code == 0 and out.strip() and not err.strip(),
              f"{argument}: exit {code}, stdout {out!r}, stderr {err!r}")
        outputs[argument] = out
    check("Aufruf:" in outputs["--help"] and "--version" in outputs["--help"],
          f"--help: {outputs['--help']!r}")
    match = re.fullmatch(r"Varudovadure (\d+(?:\.\d+)+)\n", outputs["--version"])
    check(match, f"--version: {outputs['--version']!r}")
    log(f"--version: {outputs['--version'].strip()}")
    return match.group(1)


def check_command_chooses_folder(prefix, scratch):
    """The command in a copy of the installed layout, with a stand-in program that reports
    its working directory: the installed pictures unless the current folder holds its own."""
    tree = os.path.join(scratch, "moved")
    games = e2e.make_dir(tree, "games")
    pictures = os.path.join(tree, PICTURE_DIR)
    os.makedirs(pictures)
    shutil.copy(os.path.join(prefix, "games", "varudovadure"), games)
    stand_in = os.path.join(games, "VarudovAdure")
    with open(stand_in, "w", encoding="utf-8") as f:
        f.write('#!/bin/sh\npwd\necho "$@"\n')
    os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IXUSR)
    elsewhere = e2e.make_dir(scratch, "bin")
    os.symlink(os.path.join(games, "varudovadure"), os.path.join(elsewhere, "varudovadure"))

    cases = [  # (pictures in the current folder, command as called, expected folder)
        ((), os.path.join(games, "varudovadure"), pictures),
        ((), os.path.join(elsewhere, "varudovadure"), pictures),
        (("Truhe.bmp",), os.path.join(games, "varudovadure"), None),
        (("Maulwurf.bmp",), os.path.join(games, "varudovadure"), None),
        (e2e.PICTURES, os.path.join(games, "varudovadure"), None),
    ]
    for number, (own, command, expected) in enumerate(cases):
        here = e2e.make_dir(scratch, f"player-{number}")
        for name in own:
            open(os.path.join(here, name), "wb").close()
        code, out, err = run([command, "--version"], cwd=here)
        lines = out.splitlines()
        seen = os.path.realpath(lines[0]) if lines else None
        want = os.path.realpath(expected or here)
        check(code == 0 and seen == want and lines[1:] == ["--version"],
              f"{command} with {own or 'no pictures'}: ran in {seen}, expected {want}; {err}")
    log("the command starts in the installed pictures' folder only when the current folder "
        "holds neither picture")


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--cmake", required=True),
                                         parser.add_argument("--build-dir", required=True)))
    prefix = os.path.join(scratch, "prefix")
    code, out, err = run([args.cmake, "--install", args.build_dir, "--prefix", prefix])
    check(code == 0, f"cmake --install failed:\n{out}{err}")

    program = os.path.join(prefix, "games", "VarudovAdure")
    command = os.path.join(prefix, "games", "varudovadure")
    for path in (program, command):
        check(os.access(path, os.X_OK), f"no executable at {path}")
    check(not os.path.exists(os.path.join(prefix, "bin")), "something was installed to bin/")
    code, out, _ = run(["readelf", "-d", program])
    check(code == 0 and "RPATH" not in out and "RUNPATH" not in out,
          "the installed program carries a library search path")
    check(re.search(r"\bBIND_NOW\b|FLAGS_1.*\bNOW\b", out),
          "the program does not bind its symbols at start")
    version = check_information_requests(program)

    entry = check_desktop_entry(prefix)
    picture_dir = entry["Path"]
    for name in e2e.PICTURES:
        installed = os.path.join(picture_dir, name)
        beside_program = os.path.join(os.path.dirname(args.program), name)
        check(os.path.isfile(installed) and filecmp.cmp(installed, beside_program, shallow=False),
              f"{installed} is missing or differs from the build's copy")
    log(f"desktop entry valid, Path={picture_dir} holds {', '.join(e2e.PICTURES)}")

    check_metainfo(prefix, version)
    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            f"{APP_ID}.png")
        check(png_size(icon) == (size, size), f"{icon}: size {png_size(icon)}, expected {size}")
    check_manual_page(prefix, version)
    check_command_chooses_folder(prefix, scratch)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
