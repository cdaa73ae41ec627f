"""The Debian package from CPack: its control fields (Depends names the release's own packages
of the libraries the program and its plugins link, and pins the exact Qt where they use Qt's
private interface), and the program unpacked into a scratch root, started as its desktop entry
says (Exec in the entry's Path) and as a player starts it from a terminal in a folder without
pictures, each time playing with the installed pictures."""

import glob
import os
import re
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


# What cmake/Package.cmake adds to Depends by hand: the platform plugins and the fonts, which
# the program loads at run time and no library dependency names.
RUN_TIME_DEPENDS = ("qt6-qpa-plugins", "fonts-liberation2", "fonts-comic-neue")
RECOMMENDS = ("xdg-utils", "qt6-wayland")
# The libraries every build of the program links, whatever else it finds.
ALWAYS_LINKED = ("libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6", "libc.so.6")


def run_in_c_locale(argv):
    return run(argv, env=dict(os.environ, LC_ALL="C"))


def elf_files(root):
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            if not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        yield path


def linked_libraries(path):
    """The libraries an ELF file needs, and of these the ones whose private interface it uses
    (it needs their symbol version Qt_6_PRIVATE_API)."""
    dynamic = run_in_c_locale(["readelf", "-d", "-W", path])
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic))
    versions = run_in_c_locale(["readelf", "-V", "-W", path])
    private = set()
    library = None
    for line in versions.partition("Version needs section")[2].splitlines():
        if match := re.search(r"\bFile: (\S+)", line):
            library = match.group(1)
        elif (match := re.search(r"\bName: (\S+)", line)) and match.group(1).endswith(
                "_PRIVATE_API"):
            private.add(library)
    return needed, private


def owning_packages(sonames):
    """The installed package that holds each library in the architecture's library folder: what
    the release calls it (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13)."""
    multiarch = run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"]).strip()
    folders = {f"/lib/{multiarch}", f"/usr/lib/{multiarch}"}
    listing = run_in_c_locale(["dpkg-query", "-S"] +
                              [f"*/{multiarch}/{soname}" for soname in sorted(sonames)])
    owners = {}
    for line in listing.splitlines():
        packages, _, path = line.rpartition(": ")
        if not line.startswith("diversion ") and os.path.dirname(path) in folders:
            owners.setdefault(os.path.basename(path), set()).update(
                package.split(":")[0] for package in packages.split(", "))
    check(owners.keys() == set(sonames) and all(len(p) == 1 for p in owners.values()),
          f"the packages holding {sorted(sonames)}: {owners}")
    return {soname: packages.pop() for soname, packages in owners.items()}


def private_interface_pins(packages):
    """The exact-version virtual package ("name-abi (= version)") that pins each of these Qt
    library packages to the Qt they were built with, as the installed packages provide it: the
    package's own, or else the one of its source (qt6-base's libraries share the one libqt6core6
    provides: qt6-base-abi on Debian 12, qt6-base-private-abi on Debian 13)."""
    installed = [line.split("\t") for line in run_in_c_locale(
        ["dpkg-query", "-W", "-f", "${db:Status-Abbrev}\t${Package}\t${source:Package}\t"
         "${Provides}\n"]).splitlines()]
    abi_provides = {}  # package: (source, its exact-version abi names)
    for status, package, source, provides in installed:
        if status.startswith("ii"):
            abi_provides[package] = (source, {
                match.group(0) for match in (re.fullmatch(r"\S+-abi \(= \S+\)", entry.strip())
                                             for entry in provides.split(","))
                if match})
    pins = set()
    for package in packages:
        source, own = abi_provides[package]
        candidates = own or set().union(
            *(abis for other, abis in abi_provides.values() if other == source))
        check(len(candidates) == 1,
              f"{package} uses Qt's private interface, but what pins it: {candidates}")
        pins |= candidates
    return pins


def expected_depends(root):
    """The package names Depends must list: the holders of the libraries that the program and
    its plugins link, the pins of the Qt libraries whose private interface they use, and the
    run-time ones."""
    needed, private = set(), set()
    for path in elf_files(root):
        libraries, private_ones = linked_libraries(path)
        log(f"{os.path.relpath(path, root)} links {sorted(libraries)}"
            f"{f', the private interface of {sorted(private_ones)}' if private_ones else ''}")
        needed |= libraries
        private |= private_ones
    missing = set(ALWAYS_LINKED) - needed
    check(not missing, f"the package's programs do not link {sorted(missing)}")
    owners = owning_packages(needed)
    pins = private_interface_pins({owners[soname] for soname in private})
    return set(owners.values()) | set(RUN_TIME_DEPENDS), pins


def check_control(deb, version, root):
    fields = {}
    for name in ("Package", "Version", "Section", "Maintainer", "Depends", "Recommends",
                 "Description"):
        fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
    log(f"control: {fields}")
    check(fields["Package"] == "varudovadure" and fields["Version"] == version,
          f"package {fields['Package']} {fields['Version']}, the program says {version}")
    check(fields["Section"] == "games", f"section {fields['Section']!r}")
    check(fields["Maintainer"], "no maintainer")

    def entries(field):
        return [entry.strip() for entry in fields[field].split(",")]

    def names(field):
        return {entry.split(" ")[0] for entry in entries(field)}

    packages, pins = expected_depends(root)
    wanted = packages | {pin.split(" ")[0] for pin in pins}
    check(names("Depends") == wanted,
          f"Depends: {fields['Depends']}\n lacks {sorted(wanted - names('Depends'))},"
          f" has more: {sorted(names('Depends') - wanted)}")
    for pin in pins:
        check(pin in entries("Depends"), f"Depends does not pin {pin}: {fields['Depends']}")
    for recommended in RECOMMENDS:
        check(recommended in names("Recommends"),
              f"Recommends lacks {recommended}: {fields['Recommends']}")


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
    check_control(deb, version, root)

    x = e2e.XSession(scratch)
    with e2e.Run(x, args.artifacts) as games:
        x.start()
        game, entry = start_from_menu(root, x)
        games.add(game)
        pictures = e2e.load_pictures(root + entry["Path"])
        play(game, entry, pictures, args.artifacts, "installed-mole.png")
        game.stop()
        game = games.add(start_from_terminal(root, x, scratch))
        play(game, entry, pictures, args.artifacts, "terminal-mole.png")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
