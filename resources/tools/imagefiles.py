"""Reading and writing the picture file formats of the game, its tools, tests and benchmark:
Windows bitmaps (uncompressed, 40-byte BITMAPINFOHEADER) and PNG. Python standard library only.

The picture tools in this folder write the game's pictures with it; the end-to-end tests, the
benchmark and check_pictures.py import it from here.
"""

import struct
import zlib

# 96 pixels per inch, the resolution the windows are laid out for.
PIXELS_PER_METRE = 3780

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class ImageFileError(Exception):
    """Bytes that are not a file of the kind asked for; the message says why."""


# ---------------------------------------------------------------------------------------------
# Windows bitmaps
# ---------------------------------------------------------------------------------------------


def bmp_bytes(width, height, bits, rows, palette=(), pixels_per_metre=PIXELS_PER_METRE):
    """A Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER, palette, uncompressed rows
    bottom-up, each padded to whole 32-bit words.

    `rows`: the packed pixels of each row, top row first (blue, green, red for 24 bits; one
    index a byte for 8 bits). `palette`: (r, g, b) colours; the header names them all as used.
    """
    if len(rows) != height:
        raise ImageFileError(f"{len(rows)} pixel rows for a picture {height} high")
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(bytes(row).ljust(stride, b"\0") for row in reversed(rows))
    palette_bytes = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(palette_bytes)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40,
        width,
        height,
        1,
        bits,
        0,  # BI_RGB, uncompressed
        len(pixels),
        pixels_per_metre,
        pixels_per_metre,
        len(palette),
        0,
    )
    return file_header + info_header + palette_bytes + pixels


class Bitmap:
    """What read_bmp found: the header fields, the palette as (r, g, b) and the pixels as rows
    of (r, g, b), top row first."""

    def __init__(self, **fields):
        self.__dict__.update(fields)

    @property
    def bottom_left(self):
        return self.rows[-1][0]


def read_bmp(data):
    """Reads an uncompressed Windows bitmap of 1, 2, 4, 8, 24 or 32 bits a pixel with an info
    header of 40 bytes or more, rows bottom-up or top-down."""
    if data[:2] != b"BM" or len(data) < 54:
        raise ImageFileError("not a Windows bitmap")
    file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    header_size, width, height, planes, bits, compression, _, _, _, used, _ = struct.unpack_from(
        "<IiiHHIIiiII", data, 14
    )
    if header_size < 40:
        raise ImageFileError(f"an info header of {header_size} bytes is not read here")
    if compression != 0:
        raise ImageFileError(f"compression {compression}: only uncompressed bitmaps are read here")
    if bits not in (1, 2, 4, 8, 24, 32) or width <= 0 or height == 0:
        raise ImageFileError(f"{width} x {height} pixels of {bits} bits are not read here")
    palette = []
    if bits <= 8:
        base = 14 + header_size
        for i in range(used or 1 << bits):
            b, g, r = data[base + 4 * i : base + 4 * i + 3]
            palette.append((r, g, b))
    stride = (width * bits + 31) // 32 * 4
    if len(data) < offset + stride * abs(height):
        raise ImageFileError("pixel data cut short")
    rows = []
    for stored in range(abs(height)):
        row = data[offset + stored * stride : offset + (stored + 1) * stride]
        if bits == 24:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
        elif bits == 32:
            rows.append([(row[4 * x + 2], row[4 * x + 1], row[4 * x]) for x in range(width)])
        else:
            low_bits = (1 << bits) - 1
            indices = [row[x * bits // 8] >> (8 - bits - x * bits % 8) & low_bits
                       for x in range(width)]
            rows.append([palette[i] for i in indices])
    if height > 0:
        rows.reverse()  # stored bottom-up
    return Bitmap(file_size=file_size, offset=offset, header_size=header_size, width=width,
                  height=abs(height), top_down=height < 0, planes=planes, bits=bits,
                  compression=compression, colours_used=used, palette=palette, stride=stride,
                  rows=rows)


# ---------------------------------------------------------------------------------------------
# PNG
# ---------------------------------------------------------------------------------------------


def png_bytes(width, height, channels, rows):
    """A PNG of 8 bits a channel: RGB (`channels` 3) or RGBA (4). `rows`: the bytes of each
    row, top row first."""
    colour_type = {3: 2, 4: 6}[channels]

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (
        PNG_SIGNATURE
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def png_size(data):
    """The width and height of a PNG, or None for other bytes."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        return None
    return struct.unpack_from(">II", data, 16)
