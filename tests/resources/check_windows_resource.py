"""Compiles the program's Windows resource script with llvm-rc and reads back what a Windows
build's executable carries: the icon MAINICON (and IDI_ICON1, the name Qt's Windows platform
takes for the title bar), each the one 32 x 32 image of MAINICON.ico, and the German version
record with the version of project().

    check_windows_resource.py --rc LLVM_RC --script VarudovAdure.rc --icon MAINICON.ico
                              --version 2.0.0.4 --work SCRATCH_FOLDER
"""

import argparse
import os
import struct
import subprocess
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16

# The string table "040704E4" of the version record, in its order; None: the version of
# project().
VERSION_STRINGS = [
    ("FileDescription", "Varudovadure"),
    ("FileVersion", None),
    ("InternalName", "Quinsel"),
    ("ProductVersion", "4.5.2"),
    ("Comments", "sau gut!"),
]
VOS__WINDOWS32, VFT_APP = 0x4, 0x1


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def align4(offset):
    return (offset + 3) & ~3


def read_name(data, offset):
    """A resource type or name: an ordinal (0xFFFF, number) or a NUL-ended UTF-16 string."""
    if struct.unpack_from("<H", data, offset)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The resources of a .res file as {(type, name): bytes}."""
    resources = {}
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, at = read_name(data, offset + 8)
        name, at = read_name(data, at)
        body = data[offset + header_size:offset + header_size + data_size]
        if kind != 0:  # the file opens with an empty entry
            check((kind, name) not in resources, f"resource {kind}/{name} twice")
            resources[(kind, name)] = body
        offset = align4(offset + header_size + data_size)
    return resources


def read_ico(data):
    """The images of an .ico file as a list of (directory entry, image bytes)."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    check(reserved == 0 and kind == 1, "MAINICON.ico is not an icon file")
    images = []
    for index in range(count):
        entry = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        size, offset = entry[6], entry[7]
        images.append((entry, data[offset:offset + size]))
    return images


def check_icon(resources, name, ico_images):
    group = resources.get((RT_GROUP_ICON, name))
    check(group is not None, f"no icon {name}")
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    check(kind == 1 and count == 1, f"icon {name} holds {count} images, not one")
    width, height, colours, _, planes, bits, size, image_id = struct.unpack_from(
        "<BBBBHHIH", group, 6)
    check((width, height, colours, planes, bits) == (32, 32, 16, 1, 4),
          f"icon {name}: {width} x {height}, {colours} colours, {planes} planes, {bits} bpp "
          "instead of 32 x 32, 16 colours, 1 plane, 4 bpp")
    image = resources.get((RT_ICON, image_id))
    check(image is not None and len(image) == size, f"icon {name}: image {image_id} missing")
    check(image == ico_images[0][1], f"icon {name}: image differs from MAINICON.ico")


def read_block(data, offset):
    """A block of the version record: (key, value bytes, text value?, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    at = align4(value_at + value_size)
    while at < end:
        child = read_block(data, at)
        children.append(child)
        at = align4(child[4])
    return key, value, is_text, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version(resources, version):
    record = resources.get((RT_VERSION, 1))
    check(record is not None, "no version record")
    key, fixed, _, children, _ = read_block(record, 0)
    check(key == "VS_VERSION_INFO" and len(fixed) == 52, "version record without its fixed part")
    fields = struct.unpack_from("<13I", fixed)
    check(fields[0] == 0xFEEF04BD, "the fixed part's signature is wrong")
    parts = [int(part) for part in version.split(".")]
    expected = [(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]]
    check(list(fields[2:4]) == expected, f"file version is not {version}")
    check(list(fields[4:6]) == expected, f"product version is not {version}")
    check(fields[7:10] == (0, VOS__WINDOWS32, VFT_APP),
          "file flags, OS and type are not: none, 32-bit Windows, application")

    blocks = {child[0]: child for child in children}
    check("StringFileInfo" in blocks and "VarFileInfo" in blocks,
          f"version record holds {sorted(blocks)}")
    tables = blocks["StringFileInfo"][3]
    check([table[0] for table in tables] == ["040704E4"],
          f"string tables {[table[0] for table in tables]}, not 040704E4")
    strings = [(entry[0], text(entry[1])) for entry in tables[0][3]]
    wanted = [(name, version if value is None else value) for name, value in VERSION_STRINGS]
    check(strings == wanted, f"strings {strings}\ninstead of {wanted}")
    translation = [var[1] for var in blocks["VarFileInfo"][3] if var[0] == "Translation"]
    check(translation == [struct.pack("<HH", 0x0407, 1252)],
          "translation is not German (0407) with code page 1252")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--rc", "--script", "--icon", "--version", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    compiled = os.path.join(args.work, "VarudovAdure.res")
    # llvm-rc reads "/word" as an option the way rc.exe does, so a script under /check/...
    # would be taken for "/c"; "--" ends the options.
    result = subprocess.run([args.rc, "/FO", compiled, "--", args.script], capture_output=True,
                            text=True)
    if result.returncode != 0:
        print(f"llvm-rc failed on {args.script}:\n{result.stdout}{result.stderr}")
        return 1
    try:
        with open(compiled, "rb") as res, open(args.icon, "rb") as ico:
            resources = read_res(res.read())
            ico_images = read_ico(ico.read())
        check(len(ico_images) == 1, f"MAINICON.ico holds {len(ico_images)} images, not one")
        for name in ("MAINICON", "IDI_ICON1"):
            check_icon(resources, name, ico_images)
        check_version(resources, args.version)
    except Failure as failure:
        print(f"{args.script}: {failure}")
        return 1
    print(f"{args.script}: icon MAINICON and the German version record {args.version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
