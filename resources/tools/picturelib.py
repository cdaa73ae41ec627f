"""Shared parts of the picture tools: the Picture type, the two kinds of source (text pixel maps
and MVG drawings rendered by ImageMagick) and the writers of the game's BMP, ICO and PNG files
(the BMP and PNG bytes come from imagefiles).

Python standard library only; ImageMagick's `convert` is needed for MVG drawings alone.
"""

import os
import re
import struct
import subprocess
import tempfile

import imagefiles


class PictureError(Exception):
    """A source or a request that cannot give the wanted file; the message says why."""


class Picture:
    """Pixels top-down as rows of (r, g, b, a) tuples, a = 0 transparent .. 255 opaque.

    `key` is the colour written for transparent pixels into formats without alpha (the game's
    BMPs, whose bottom-left pixel names the transparent colour).
    """

    def __init__(self, width, height, rows, key=None):
        if len(rows) != height or any(len(row) != width for row in rows):
            raise PictureError(f"pixel rows do not make a {width} x {height} picture")
        self.width = width
        self.height = height
        self.rows = rows
        self.key = key

    def opaque_colours(self):
        return {p[:3] for row in self.rows for p in row if p[3] >= 128}


# ---------------------------------------------------------------------------------------------
# Text pixel maps
#
#   # comment
#   <char> #rrggbb [transparent] [description]    one legend line per colour
#   pixels                                         then one line per pixel row, one char a pixel
#
# A colour marked `transparent` is the background: it is written as the key colour into BMPs
# and as transparent into ICO masks and PNGs.
# ---------------------------------------------------------------------------------------------

_LEGEND = re.compile(r"^(\S)\s+#([0-9a-fA-F]{6})(\s+transparent)?\b")


def read_pixmap(path):
    legend = {}
    key = None
    rows = []
    in_pixels = False
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            where = f"{path}:{number}"
            if in_pixels:
                if not line.strip():
                    continue
                if rows and len(line) != len(rows[0]):
                    first = len(rows[0])
                    raise PictureError(f"{where}: {len(line)} pixels, the first row has {first}")
                try:
                    rows.append([legend[c] for c in line])
                except KeyError as missing:
                    raise PictureError(f"{where}: colour {missing} is not in the legend") from None
                continue
            if not line.strip() or line.startswith("#"):
                continue
            if line.strip() == "pixels":
                in_pixels = True
                continue
            match = _LEGEND.match(line)
            if not match:
                raise PictureError(f"{where}: expected '<char> #rrggbb [transparent] ...'")
            char, hex_colour, transparent = match.groups()
            if char in legend:
                raise PictureError(f"{where}: '{char}' is defined twice")
            rgb = tuple(bytes.fromhex(hex_colour))
            if transparent:
                if key is not None:
                    raise PictureError(f"{where}: only one colour can be transparent")
                key = rgb
            legend[char] = rgb + ((0,) if transparent else (255,))
    if not rows:
        raise PictureError(f"{path}: no pixel rows after the line 'pixels'")
    if key is not None and any(c[:3] == key and c[3] for c in legend.values()):
        raise PictureError(f"{path}: a drawing colour equals the transparent colour")
    return Picture(len(rows[0]), len(rows), rows, key)


# ---------------------------------------------------------------------------------------------
# MVG drawings
# ---------------------------------------------------------------------------------------------


def render_mvg(path, width, height, scale=1.0, offset=(0.0, 0.0)):
    """Renders an MVG drawing with ImageMagick onto a transparent canvas of width x height.

    The drawing's own `viewbox` line is replaced, so one drawing can be rendered at several
    sizes: its coordinates are scaled by `scale` and then moved by `offset`.
    """
    with open(path, encoding="utf-8") as source:
        body = [l for l in source if not l.lstrip().startswith("viewbox")]
    header = [
        f"viewbox 0 0 {width} {height}\n",
        f"affine {scale} 0 0 {scale} {offset[0]} {offset[1]}\n",
    ]
    handle, scaled = tempfile.mkstemp(suffix=".mvg")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as out:
            out.writelines(header + body)
        result = subprocess.run(
            ["convert", "-background", "none", f"mvg:{scaled}", "-depth", "8", "rgba:-"],
            capture_output=True,
            check=False,
        )
    finally:
        os.unlink(scaled)
    if result.returncode != 0 or len(result.stdout) != width * height * 4:
        raise PictureError(f"{path}: ImageMagick could not render it: {result.stderr.decode()}")
    data = result.stdout
    rows = []
    for y in range(height):
        start = y * width * 4
        rows.append([tuple(data[start + 4 * x : start + 4 * x + 4]) for x in range(width)])
    return Picture(width, height, rows)


def mvg_viewbox(path):
    """The width and height of a drawing's `viewbox` line."""
    with open(path, encoding="utf-8") as source:
        for line in source:
            words = line.split()
            if words[:1] == ["viewbox"] and len(words) == 5:
                return float(words[3]), float(words[4])
    raise PictureError(f"{path}: no 'viewbox 0 0 WIDTH HEIGHT' line")


def render_mvg_square(path, side):
    """Renders a drawing scaled to fit a square of side x side pixels, centred in it."""
    width, height = mvg_viewbox(path)
    scale = side / max(width, height)
    offset = ((side - width * scale) / 2, (side - height * scale) / 2)
    return render_mvg(path, side, side, scale, offset)


def harden_edges(picture, key):
    """Makes every pixel fully opaque or fully transparent, for formats that know only a key
    colour: soft edge pixels would otherwise keep a fringe of the canvas colour. An opaque
    pixel that happens to have the key colour is nudged one step darker, so that it is not
    left out when the picture is drawn transparent."""
    nudged = tuple(max(0, c - 1) for c in key)
    rows = []
    for row in picture.rows:
        out = []
        for r, g, b, a in row:
            if a < 128:
                out.append(key + (0,))
            elif (r, g, b) == key:
                out.append(nudged + (255,))
            else:
                out.append((r, g, b, 255))
        rows.append(out)
    return Picture(picture.width, picture.height, rows, key)


def flatten(picture, background):
    """Lays the picture over an opaque background colour."""
    def over(pixel):
        alpha = pixel[3]
        mixed = [(c * alpha + bg * (255 - alpha) + 127) // 255 for c, bg in zip(pixel, background)]
        return tuple(mixed) + (255,)

    rows = [[over(p) for p in row] for row in picture.rows]
    return Picture(picture.width, picture.height, rows)


# ---------------------------------------------------------------------------------------------
# Colour reduction for palette formats
# ---------------------------------------------------------------------------------------------


def reduce_colours(picture, limit):
    """Returns a copy whose opaque pixels use at most `limit` colours (median cut, weighted by
    how often a colour occurs). Pictures that already fit are returned unchanged."""
    counts = {}
    for row in picture.rows:
        for p in row:
            if p[3] >= 128:
                counts[p[:3]] = counts.get(p[:3], 0) + 1
    if len(counts) <= limit:
        return picture
    boxes = [list(counts.items())]
    while len(boxes) < limit:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=_box_weight)
        boxes.remove(box)
        channel = max(range(3), key=lambda c: _channel_range(box, c))
        box.sort(key=lambda item: item[0][channel])
        total = sum(n for _, n in box)
        running = 0
        cut = 1
        for i, (_, n) in enumerate(box[:-1]):
            running += n
            cut = i + 1
            if running * 2 >= total:
                break
        boxes += [box[:cut], box[cut:]]
    palette = [_box_mean(b) for b in boxes]
    nearest = {}
    for colour in counts:
        nearest[colour] = min(palette, key=lambda p: sum((p[c] - colour[c]) ** 2 for c in range(3)))
    rows = [[nearest[p[:3]] + (255,) if p[3] >= 128 else p for p in row] for row in picture.rows]
    return Picture(picture.width, picture.height, rows, picture.key)


def _channel_range(box, channel):
    values = [colour[channel] for colour, _ in box]
    return max(values) - min(values)


def _box_weight(box):
    return max(_channel_range(box, c) for c in range(3)) * sum(n for _, n in box) ** 0.5


def _box_mean(box):
    total = sum(n for _, n in box)
    return tuple((sum(colour[c] * n for colour, n in box) + total // 2) // total for c in range(3))


# ---------------------------------------------------------------------------------------------
# Writers
# ---------------------------------------------------------------------------------------------


def _key_colours(picture):
    """The picture's pixels as RGB, transparent ones in the key colour, checking the rules the
    game's transparent drawing relies on."""
    if picture.key is None:
        if any(p[3] < 128 for row in picture.rows for p in row):
            raise PictureError("the picture has transparent pixels but no key colour")
    else:
        if picture.rows[-1][0][3] >= 128:
            raise PictureError("the bottom-left pixel must be background (transparent)")
        if picture.key in picture.opaque_colours():
            raise PictureError(f"the key colour {picture.key} is also used in the drawing")
    return [[p[:3] if p[3] >= 128 else picture.key for p in row] for row in picture.rows]


def bmp_bytes(picture, bits):
    """A Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER, uncompressed rows bottom-up.

    bits 24: no palette. bits 8: a palette of all 256 entries (unused ones black)."""
    rgb_rows = _key_colours(picture)
    if bits == 24:
        palette = []
        rows = [b"".join(bytes((b, g, r)) for r, g, b in row) for row in rgb_rows]
    elif bits == 8:
        palette = sorted({c for row in rgb_rows for c in row})
        if len(palette) > 256:
            raise PictureError(f"{len(palette)} colours do not fit a palette of 256")
        palette += [(0, 0, 0)] * (256 - len(palette))
        index = {}
        for i, colour in enumerate(palette):
            index.setdefault(colour, i)
        rows = [bytes(index[c] for c in row) for row in rgb_rows]
    else:
        raise PictureError(f"cannot write BMPs of {bits} bits per pixel")
    return imagefiles.bmp_bytes(picture.width, picture.height, bits, rows, palette)


def ico_bytes_4bit(picture):
    """An icon file with one image of 16 colours (4 bits per pixel, one plane) and an AND mask.

    Transparent pixels get palette index 0, which is black, and a set mask bit, so the screen
    shows through unchanged."""
    width, height = picture.width, picture.height
    if width % 8 or width > 255 or height > 255:
        raise PictureError("icon sizes must be a multiple of 8 and at most 255")
    colours = [(0, 0, 0)] + sorted(picture.opaque_colours() - {(0, 0, 0)})
    if len(colours) > 16:
        raise PictureError(f"{len(colours)} colours (black included) do not fit 16")
    colours += [(0, 0, 0)] * (16 - len(colours))
    index = {c: i for i, c in reversed(list(enumerate(colours)))}
    xor_rows = []
    and_rows = []
    for row in reversed(picture.rows):  # bottom-up
        indices = [index[p[:3]] if p[3] >= 128 else 0 for p in row]
        xor = bytes((indices[x] << 4) | indices[x + 1] for x in range(0, width, 2))
        mask_bits = [1 if p[3] < 128 else 0 for p in row]
        mask = bytes(
            sum(bit << (7 - i) for i, bit in enumerate(mask_bits[x : x + 8]))
            for x in range(0, width, 8)
        )
        xor_rows.append(xor.ljust((len(xor) + 3) // 4 * 4, b"\0"))
        and_rows.append(mask.ljust((len(mask) + 3) // 4 * 4, b"\0"))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    # The image's own header counts the XOR and the AND bitmap together: twice the height.
    info_header = struct.pack(
        "<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, len(pixels), 0, 0, 0, 0
    )
    image = info_header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(picture):
    """A PNG of 8-bit RGBA; transparent key pixels become fully transparent."""
    rows = [b"".join(bytes(p) if p[3] else b"\0\0\0\0" for p in row) for row in picture.rows]
    return imagefiles.png_bytes(picture.width, picture.height, 4, rows)


def write_file(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
