#!/usr/bin/env python3
"""Turns a text pixel map into a Windows bitmap (uncompressed, 24 or 8 bits per pixel)."""

import argparse
import sys

import picturelib


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="pixel map (.pixmap)")
    parser.add_argument("output", help="bitmap to write (.bmp)")
    parser.add_argument("--bits", type=int, choices=(8, 24), default=24)
    args = parser.parse_args()
    try:
        picture = picturelib.read_pixmap(args.source)
        picturelib.write_file(args.output, picturelib.bmp_bytes(picture, args.bits))
    except (picturelib.PictureError, OSError) as error:
        sys.exit(f"pixmap_to_bmp: {error}")


if __name__ == "__main__":
    main()
