#!/usr/bin/env python3
"""Checks the picture files in resources/ against what the program expects of them, reading
the bytes with the readers of imagefiles (not through the writers in picturelib).

Usage: check_pictures.py [RESOURCES_DIR]. Prints one line per file; exits 1 on any fault."""

import os
import struct
import sys

import imagefiles

ICON_ID = "io.example.varudovadure"


class Fault(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Fault(message)


def read_bmp(path):
    """An uncompressed 8 or 24 bpp BMP with a BITMAPINFOHEADER, rows bottom-up, that holds
    exactly its headers, palette and pixels."""
    with open(path, "rb") as f:
        data = f.read()
    bmp = imagefiles.read_bmp(data)
    expect(bmp.file_size == len(data), f"file header says {bmp.file_size} bytes, file has {len(data)}")
    expect(bmp.header_size == 40, f"info header of {bmp.header_size} bytes, not BITMAPINFOHEADER")
    expect(bmp.planes == 1, f"{bmp.planes} planes")
    expect(not bmp.top_down, "rows must be stored bottom-up")
    if bmp.bits != 8:
        expect(bmp.bits == 24, f"{bmp.bits} bits per pixel")
        expect(bmp.colours_used == 0, f"a true-colour bitmap that names {bmp.colours_used} palette colours")
    expect(bmp.offset == 54 + 4 * len(bmp.palette), f"pixel data at {bmp.offset}")
    expect(len(data) == bmp.offset + bmp.stride * bmp.height, "pixel data has the wrong length")
    return bmp


def key_only_outside(bmp):
    """True when every pixel of the bottom-left colour is reached from the border through
    pixels of that colour, so no pixel inside the drawing would be left out."""
    rows, width, height = bmp.rows, bmp.width, bmp.height
    key = bmp.bottom_left
    seen = set()
    todo = [(x, y) for x in range(width) for y in (0, height - 1)]
    todo += [(x, y) for y in range(height) for x in (0, width - 1)]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < width and 0 <= y < height) or rows[y][x] != key:
            continue
        seen.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    total = sum(row.count(key) for row in rows)
    return total == len(seen), total - len(seen)


def check_board_picture(path):
    bmp = read_bmp(path)
    expect(bmp.width <= 30 and bmp.height <= 30, "larger than a 30 x 30 cell")
    key = bmp.bottom_left
    corners = [bmp.rows[-1][-1], bmp.rows[0][0], bmp.rows[0][-1]]
    expect(all(c == key for c in corners), "the corners are not all background")
    outside, inside = key_only_outside(bmp)
    expect(outside, f"{inside} pixels inside the drawing have the transparent colour")
    return f"{bmp.width}x{bmp.height}, {bmp.bits} bpp, transparent colour {key}"


def check_rules_chest(path):
    bmp = read_bmp(path)
    expect((bmp.width, bmp.height) == (60, 57), "not 60 x 57")
    expect(bmp.bits == 8, "not 8 bits per pixel")
    expect(len(bmp.palette) == 256, f"a palette of {len(bmp.palette)} colours")
    expect(bmp.bottom_left == (247, 247, 247), "bottom-left pixel is not RGB 247, 247, 247")
    outside, inside = key_only_outside(bmp)
    expect(outside, f"{inside} pixels inside the chest are RGB 247, 247, 247")
    colours = {c for row in bmp.rows for c in row}
    return f"60x57, 8 bpp, palette 256 (biClrUsed {bmp.colours_used}), {len(colours)} colours used"


def check_author(path):
    bmp = read_bmp(path)
    expect((bmp.width, bmp.height) == (150, 156), "not 150 x 156")
    expect(bmp.bits == 24, "not 24 bits per pixel")
    return "150x156, 24 bpp, no palette"


def check_icon(path):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    expect((reserved, kind, count) == (0, 1, 1), "not an icon file with one image")
    width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    expect((width, height, colours, planes, bits) == (32, 32, 16, 1, 4),
           f"directory entry {width}x{height}, {colours} colours, {planes} planes, {bits} bpp")
    expect(offset + size == len(data), "image size and offset do not match the file")
    header = struct.unpack_from("<IiiHHI", data, offset)
    expect(header == (40, 32, 64, 1, 4, 0), f"image header {header}")
    palette_at = offset + 40
    palette = [tuple(data[palette_at + 4 * i : palette_at + 4 * i + 3]) for i in range(16)]
    xor_at = palette_at + 64
    and_at = xor_at + 32 * 16
    expect(size == 40 + 64 + 32 * 16 + 32 * 4, f"image of {size} bytes")
    transparent = 0
    for y in range(32):
        for x in range(32):
            masked = data[and_at + 4 * y + x // 8] >> (7 - x % 8) & 1
            index = data[xor_at + 16 * y + x // 2] >> (4 * (1 - x % 2)) & 15
            if masked:
                transparent += 1
                expect(palette[index] == (0, 0, 0), "a masked pixel is not black in the image")
    corners_masked = all(data[and_at + 4 * y + (x // 8)] >> (7 - x % 8) & 1
                         for x in (0, 31) for y in (0, 31))
    expect(corners_masked, "the corners are not transparent")
    return f"32x32, 16 colours, 4 bpp, 1 plane, {transparent} pixels masked"


def check_png(path, side):
    with open(path, "rb") as f:
        data = f.read()
    size = imagefiles.png_size(data)
    expect(size is not None, "not a PNG")
    width, height = size
    expect((width, height) == (side, side), f"{width}x{height}, not {side}x{side}")
    return f"{side}x{side} PNG"


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(__file__))
    checks = [
        ("Truhe.bmp", check_board_picture),
        ("Maulwurf.bmp", check_board_picture),
        ("RegelnTruhe.bmp", check_rules_chest),
        ("TolvoBild.bmp", check_author),
        ("MAINICON.ico", check_icon),
    ]
    for side in (16, 32, 48, 64, 128):
        name = f"icons/hicolor/{side}x{side}/apps/{ICON_ID}.png"
        checks.append((name, lambda path, side=side: check_png(path, side)))
    faults = 0
    for name, check in checks:
        try:
            print(f"ok     {name}: {check(os.path.join(resources, name))}")
        except (Fault, imagefiles.ImageFileError, OSError, struct.error, IndexError) as error:
            faults += 1
            print(f"FAULT  {name}: {error}")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
