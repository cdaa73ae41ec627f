#!/usr/bin/env python3
"""Renders an MVG drawing with ImageMagick and writes it as a Windows bitmap (uncompressed,
24 bits per pixel, or 8 bits per pixel with a palette of all 256 colours)."""

import argparse
import sys

import picturelib


def colour(text):
    try:
        value = bytes.fromhex(text.lstrip("#"))
    except ValueError:
        value = b""
    if len(value) != 3:
        raise argparse.ArgumentTypeError(f"'{text}' is not a colour like f7f7f7")
    return tuple(value)


def size(text):
    try:
        width, height = (int(n) for n in text.lower().split("x"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a size like 60x57") from None
    return width, height


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="MVG drawing (.mvg)")
    parser.add_argument("output", help="bitmap to write (.bmp)")
    parser.add_argument("--size", type=size, required=True, help="WIDTHxHEIGHT in pixels")
    parser.add_argument("--bits", type=int, choices=(8, 24), default=24)
    parser.add_argument("--background", type=colour, required=True, help="rrggbb")
    parser.add_argument(
        "--transparent",
        action="store_true",
        help="the background is the colour the program leaves out: edges are made hard and "
        "no pixel of the drawing gets the background colour",
    )
    args = parser.parse_args()
    try:
        width, height = args.size
        picture = picturelib.render_mvg(args.source, width, height)
        if args.transparent:
            picture = picturelib.harden_edges(picture, args.background)
        else:
            picture = picturelib.flatten(picture, args.background)
        if args.bits == 8:
            # One palette entry stays free for the background.
            picture = picturelib.reduce_colours(picture, 255 if args.transparent else 256)
        picturelib.write_file(args.output, picturelib.bmp_bytes(picture, args.bits))
    except (picturelib.PictureError, OSError) as error:
        sys.exit(f"mvg_to_bmp: {error}")


if __name__ == "__main__":
    main()
