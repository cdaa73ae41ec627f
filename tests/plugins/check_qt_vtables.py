#!/usr/bin/env python3
"""Whether the classes of Qt's Wayland client that the plugins declare by hand have Qt's vtables.

    check_qt_vtables.py --probe PROBE.o --library libQt6WaylandClient.so.6
                        --class NAME[=LIBRARY:CONCRETE] ...

A plugin calls Qt and is called by Qt through the vtable of the class it derives from; if the
hand declaration puts a virtual function into another slot than the library, Qt calls the wrong
function of the plugin, and nothing at build time notices. So both vtables are read slot by slot
and compared by the functions' names:

- Qt's: the relocations of the exported vtable symbol of NAME in LIBRARY name the function of
  each slot. A pure virtual function's slot names __cxa_pure_virtual, and an abstract class's
  destructors are left empty, so those slots are named by a class of Qt's own that derives from
  it (CONCRETE in LIBRARY, e.g. the bradient title bar), where one is given.
- Ours: PROBE is compiled from probe.cpp, where a class derived from each hand-declared class
  overrides nothing and has a key function of its own, so its vtable holds the base's functions
  in the order of our declaration. Its pure slots are named by the debug information of the
  hand-declared class (the slot of each virtual function).

Prints the table of every class and exits 1 on a slot whose function differs, or a different
count of slots. Needs readelf and c++filt (binutils).
"""
import argparse
import os
import re
import subprocess
import sys

NAMESPACE = "QtWaylandClient"
PURE = "__cxa_pure_virtual"


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def demangle(names):
    names = list(names)
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    return dict(zip(names, out))


def vtable_symbol(class_name):
    parts = class_name.split("::")
    return "_ZTVN" + "".join(f"{len(p)}{p}" for p in parts) + "E"


class Elf:
    """The symbols, sections and relocations of one ELF file, as readelf prints them."""

    def __init__(self, path):
        self.path = path
        self.relocatable = "REL (Relocatable file)" in run("readelf", "-h", "-W", path)
        self.sections = {}  # index -> name
        for m in re.finditer(r"^\s*\[\s*(\d+)\]\s+(\S+)", run("readelf", "-S", "-W", path), re.M):
            self.sections[int(m.group(1))] = m.group(2)
        self.symbols = {}  # name (without @version) -> (value, size, section index)
        self.functions = {}  # (section index, value) -> [names]
        for line in run("readelf", "-s", "-W", path).splitlines():
            f = line.split()
            if len(f) < 8 or not f[0].endswith(":") or not f[6].isdigit():
                continue
            name = f[7].split("@")[0]
            value, size, ndx = int(f[1], 16), int(f[2], 0), int(f[6])
            self.symbols.setdefault(name, (value, size, ndx))
            if f[3] == "FUNC":
                self.functions.setdefault((ndx if self.relocatable else 0, value), []).append(name)
        # (section the relocations apply to, offset) -> (symbol or None, addend)
        self.relocations = {}
        target = None
        for line in run("readelf", "-r", "-W", path).splitlines():
            m = re.match(r"Relocation section '\.rela?(\S*)'", line)
            if m:
                target = m.group(1) if self.relocatable else ""
                continue
            f = line.split()
            if len(f) < 4 or not re.fullmatch(r"[0-9a-f]{8,16}", f[0]):
                continue
            offset = int(f[0], 16)
            if f[2].endswith("_RELATIVE"):
                self.relocations[(target, offset)] = (None, int(f[-1], 16))
            elif len(f) >= 7 and f[-2] == "+":
                self.relocations[(target, offset)] = (f[4].split("@")[0], int(f[-1], 16))

    def function_at(self, section, address):
        names = self.functions.get((section, address), [])
        # D1 and D2 of a destructor share their code: the vtable holds the complete one.
        names.sort(key=lambda n: (not n.endswith("D1Ev"), n))
        return names[0] if names else f"<code at {address:#x}>"

    def vtable(self, class_name):
        """The slots after the address point, each a mangled name, PURE or None (empty)."""
        symbol = self.symbols.get(vtable_symbol(class_name))
        if symbol is None:
            return None
        value, size, ndx = symbol
        section = self.sections.get(ndx, "") if self.relocatable else ""
        slots = []
        for offset in range(value + 16, value + size, 8):
            reloc = self.relocations.get((section, offset))
            if reloc is None:
                slots.append(None)
            elif reloc[0] is None:  # a relative one: the address of a function of this file
                slots.append(self.function_at(0, reloc[1]))
            elif reloc[0].startswith("."):  # against a section of an object file
                index = next(i for i, n in self.sections.items() if n == reloc[0])
                slots.append(self.function_at(index, reloc[1]))
            else:
                slots.append(reloc[0])
        return slots


def dwarf_virtuals(path):
    """Per class of NAMESPACE described in full: {slot: mangled name} and its base's name."""
    classes = {}
    stack = []  # (depth, tag, attributes)
    current = None
    for line in run("readelf", "--debug-dump=info", "-W", path).splitlines():
        m = re.match(r"\s*<(\d+)><[0-9a-f]+>: Abbrev Number: \d+(?: \((\w+)\))?", line)
        if m:
            depth = int(m.group(1))
            while stack and stack[-1][0] >= depth:
                stack.pop()
            current = (depth, m.group(2) or "", {})
            stack.append(current)
            continue
        m = re.match(r"\s*<[0-9a-f]+>\s+(DW_AT_\w+)\s*: (.*)$", line)
        if m and current is not None:
            current[2][m.group(1)] = m.group(2).rsplit(": ", 1)[-1].strip()
            if current[1] == "DW_TAG_subprogram" and m.group(1) == "DW_AT_vtable_elem_location":
                _record(classes, stack, current)
    return classes


def _record(classes, stack, subprogram):
    # The subprogram's parent is the class; its parent the namespace.
    if len(stack) < 3:
        return
    owner, namespace = stack[-2], stack[-3]
    if owner[1] not in ("DW_TAG_class_type", "DW_TAG_structure_type") or \
            "DW_AT_declaration" in owner[2] or namespace[2].get("DW_AT_name") != NAMESPACE:
        return
    slot = int(subprogram[2]["DW_AT_vtable_elem_location"].rstrip(")"))
    name = subprogram[2].get("DW_AT_linkage_name", subprogram[2].get("DW_AT_name", "?"))
    classes.setdefault(owner[2].get("DW_AT_name"), {})[slot] = name


def is_destructor(mangled):
    return re.search(r"D[0-9]Ev$", mangled) is not None


def member(mangled, readable):
    """A slot's function without its class: "paint(QPaintDevice*)", "~ (complete)"."""
    if mangled is None:
        return "(empty)"
    if mangled == PURE:
        return PURE
    if re.search(r"D0Ev$", mangled):
        return "~ (deleting)"
    if is_destructor(mangled):
        return "~ (complete)"
    text = readable.get(mangled, mangled)
    head, paren, tail = text.partition("(")
    return head.rsplit("::", 1)[-1] + paren + tail


def unnamed(slot):
    return slot in (None, PURE) or slot.startswith("<")


def named(slots, fill):
    """Each slot as (mangled name, pure); a slot without a name named by `fill` (slot -> mangled
    name) where it knows one."""
    result = []
    for i, slot in enumerate(slots):
        if unnamed(slot) and fill.get(i) and not unnamed(fill[i]):
            result.append((fill[i], slot == PURE))
        else:
            result.append((slot, slot == PURE))
    return result


def destructors_of_abstract(slots):
    """An abstract class's vtable leaves its two destructors empty, and only them: complete,
    then deleting."""
    empty = [i for i, slot in enumerate(slots) if slot is None]
    if len(empty) == 2 and empty[1] == empty[0] + 1:
        return {empty[0]: "~D1Ev", empty[1]: "~D0Ev"}
    return {}


def compare(name, qt, ours, readable):
    """Prints the table of one class; returns the number of slots that differ."""
    print(f"{NAMESPACE}::{name}: {len(qt)} slots in Qt's library, {len(ours)} in our declaration")
    differing = 0
    for i in range(max(len(qt), len(ours))):
        theirs = member(*((qt[i][0], readable) if i < len(qt) else (None, readable)))
        mine = member(*((ours[i][0], readable) if i < len(ours) else (None, readable)))
        same = i < len(qt) and i < len(ours) and theirs == mine
        # A pure function of Qt's that no class of Qt's names: ours must be pure there too.
        if i < len(qt) and i < len(ours) and qt[i][0] == PURE and ours[i][1]:
            same = True
        mark = lambda s, p: s + (" [pure]" if p else "")  # noqa: E731
        print(f"  {i:2}  {'ok     ' if same else 'DIFFERS'}  "
              f"Qt: {mark(theirs, i < len(qt) and qt[i][1]):44}  "
              f"ours: {mark(mine, i < len(ours) and ours[i][1])}")
        differing += not same
    return differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe")
    parser.add_argument("--library")
    parser.add_argument("--class", dest="classes", action="append", default=[],
                        help="NAME or NAME=LIBRARY:CONCRETE (a class of Qt's deriving from it)")
    parser.add_argument("--skip", help="compare nothing, say why and exit with --skip-code")
    parser.add_argument("--skip-code", type=int, default=77)
    args = parser.parse_args()
    if args.skip:
        print("SKIP:", args.skip)
        return args.skip_code
    if not (args.probe and args.library and args.classes):
        parser.error("--probe, --library and --class are needed unless --skip")
    for path in [args.probe, args.library] + [c.partition("=")[2].partition(":")[0]
                                              for c in args.classes if "=" in c]:
        if not os.path.isfile(path):
            print(f"FAIL: {path} not found")
            return 1

    library, probe = Elf(args.library), Elf(args.probe)
    declared = dwarf_virtuals(args.probe)
    failures = []
    rows = []
    for entry in args.classes:
        name, _, concrete = entry.partition("=")
        qt_slots = library.vtable(f"{NAMESPACE}::{name}")
        our_slots = probe.vtable(f"varudov_probe::{name}")
        if qt_slots is None:
            failures.append(f"{args.library} exports no vtable of {NAMESPACE}::{name}")
            continue
        if our_slots is None:
            failures.append(f"{args.probe} holds no vtable of varudov_probe::{name}")
            continue
        fill = {}
        if concrete:
            path, _, concrete_class = concrete.partition(":")
            concrete_slots = Elf(path).vtable(concrete_class)
            if concrete_slots is None:
                failures.append(f"{path} exports no vtable of {concrete_class}")
                continue
            fill = dict(enumerate(concrete_slots))
        for slot, fn in destructors_of_abstract(qt_slots).items():
            qt_slots[slot] = fn
        # Our declaration's own virtual functions name its pure slots (the debug information
        # gives no slot of a destructor: the rule of the empty pair finds those).
        own = dict(declared.get(name, {}))
        for slot, fn in destructors_of_abstract(our_slots).items():
            our_slots[slot] = fn
        rows.append((name, named(qt_slots, fill), named(our_slots, own)))

    readable = demangle({s for _, q, o in rows for s, _ in q + o if s and s != PURE})
    for name, qt, ours in rows:
        differing = compare(name, qt, ours, readable)
        if differing:
            failures.append(f"{NAMESPACE}::{name}: {differing} slot(s) differ from Qt's library")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"All {len(rows)} hand-declared classes have the vtables of {args.library}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
