"""The Debian package from CPack: its control fields, and the program unpacked into a scratch
root, started as its desktop entry says (Exec in the entry's Path) and as a player starts it
from a terminal in a folder without pictures, each time playing with the installed pictures."""

import glob
import os
import shlex
import sys

import e2e
from desktop_entry import read_desktop_entry
from e2e import check, log

APP_ID = "io.example.varudovadure"


def run(argv, **kwargs):
    code, out, err = e2e.run_command(argv, **kwargs)
    check(code == 0, f"{' '.join(argv)} failed:\n{out}{err}")
    return out


def build_package(args, scratch):
    out_dir = os.path.join(scratch, "package")
    run([args.cpack, "-G", "DEB", "--config", os.path.join(args.build_dir, "CPackConfig.cmake"),
         "-B", out_dir], cwd=args.build_dir)
    debs = glob.glob(os.path.join(out_dir, "*.deb"))
    check(len(debs) == 1, f"CPack made {debs}")
    return debs[0]


def check_control(deb, version):
    fields = {}
    for name in ("Package", "Version", "Section", "Maintainer", "Depends", "Recommends",
                 "Description"):
        fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
    log(f"control: {fields}")
    check(fields["Package"] == "varudovadure" and fields["Version"] == version,
          f"package {fields['Package']} {fields['Version']}, the program says {version}")
    check(fields["Section"] == "games", f"section {fields['Section']!r}")
    check(fields["Maintainer"], "no maintainer")

    def names(field):
        return [d.strip().split(" ")[0] for d in fields[field].split(",")]

    for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "qt6-qpa-plugins",
                   "fonts-liberation2", "fonts-comic-neue"):
        check(needed in names("Depends"), f"Depends lacks {needed}: {fields['Depends']}")
    for wanted in ("xdg-utils", "qt6-wayland"):
        check(wanted in names("Recommends"), f"Recommends lacks {wanted}: {fields['Recommends']}")


def start_from_menu(root, x):
    """Starts the program the way a desktop starts the entry: Exec (an absolute path inside the
    package, here under the scratch root) in the entry's working directory."""
    entry = read_desktop_entry(os.path.join(root, "usr", "share", "applications",
                                            f"{APP_ID}.desktop"))
    command = shlex.split(entry["Exec"])
    check(len(command) == 1 and command[0] == "/usr/games/varudovadure",
          f"Exec={entry['Exec']!r}")
    program = root + command[0]
    check(os.access(program, os.X_OK), f"Exec={command[0]} is not in the package")
    workdir = root + entry["Path"]
    check(os.path.isdir(workdir), f"Path={entry['Path']} is not in the package")
    log(f"Exec={entry['Exec']} Path={entry['Path']}")
    return e2e.Game(x, program, workdir).start(), entry


def start_from_terminal(root, x, scratch):
    """Starts the lower-case command from a folder that holds no pictures."""
    workdir = e2e.make_dir(scratch, "home")
    return e2e.Game(x, os.path.join(root, "usr", "games", "varudovadure"), workdir).start()


def play(game, entry, pictures, artifacts, screenshot_name):
    info = game.wait_main_window()
    check(info["class"] is not None and info["class"][1] == entry["StartupWMClass"],
          f"WM_CLASS {info['class']} does not match StartupWMClass={entry['StartupWMClass']}")
    game.choose_level("a", 10)
    game.hide()
    # A dig finds a chest now and then; dig on until a mole shows.
    for dig, (col, row) in enumerate(((2, 2), (7, 2), (2, 7), (7, 7), (4, 0)), start=1):
        game.press_cell(col, row)
        game.wait_title(e2e.digs_left_title(10 - dig))
        look, shot = game.wait_cell_look(col, row, pictures, ("Maulwurf", "Truhe"))
        log(f"dig ({col},{row}): {look}")
        if look == "Maulwurf":
            if artifacts:
                game.save_window(shot, os.path.join(artifacts, screenshot_name))
            return
    raise e2e.TestFailure("five digs found five chests")


def test(scratch):
    args = e2e.arguments(lambda parser: (parser.add_argument("--cpack", required=True),
                                         parser.add_argument("--build-dir", required=True)))
    deb = build_package(args, scratch)
    root = os.path.join(scratch, "root")
    run(["dpkg", "-x", deb, root])
    version = run([os.path.join(root, "usr", "games", "VarudovAdure"), "--version"]).split()[-1]
    check_control(deb, version)

    x = e2e.XSession(scratch)
    game = None
    try:
        x.start()
        game, entry = start_from_menu(root, x)
        pictures = e2e.load_pictures(root + entry["Path"])
        play(game, entry, pictures, args.artifacts, "installed-mole.png")
        game.stop()
        game = start_from_terminal(root, x, scratch)
        play(game, entry, pictures, args.artifacts, "terminal-mole.png")
    except BaseException:
        e2e.save_failure_screen(x, args.artifacts)
        if game is not None:
            print("program output:\n" + game.output_text())
        raise
    finally:
        if game is not None:
            game.stop()
        x.stop()


if __name__ == "__main__":
    sys.exit(e2e.main(test))
