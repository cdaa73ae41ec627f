#!/usr/bin/env python3
"""Writes a PNG with transparency from a text pixel map (at its own size) or from an MVG
drawing (scaled to fit a square of --size pixels, centred)."""

import argparse
import sys

import picturelib


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="pixel map (.pixmap) or MVG drawing (.mvg)")
    parser.add_argument("output", help="PNG to write (.png)")
    parser.add_argument("--size", type=int, help="side of the square, for MVG drawings")
    args = parser.parse_args()
    try:
        if args.source.endswith(".mvg"):
            if not args.size:
                raise picturelib.PictureError("an MVG drawing needs --size")
            picture = picturelib.render_mvg_square(args.source, args.size)
        else:
            picture = picturelib.read_pixmap(args.source)
        picturelib.write_file(args.output, picturelib.png_bytes(picture))
    except (picturelib.PictureError, OSError) as error:
        sys.exit(f"write_png: {error}")


if __name__ == "__main__":
    main()
