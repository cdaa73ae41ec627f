#!/usr/bin/env python3
"""Turns a text pixel map into an icon file with one image of 16 colours (4 bits per pixel,
one plane) and an AND transparency mask; the pixel map's transparent colour becomes the mask.

Qt writes icons of 32 bits per pixel only, hence this writer."""

import argparse
import sys

import picturelib


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="pixel map (.pixmap) of at most 16 colours, black included")
    parser.add_argument("output", help="icon to write (.ico)")
    args = parser.parse_args()
    try:
        picture = picturelib.read_pixmap(args.source)
        picturelib.write_file(args.output, picturelib.ico_bytes_4bit(picture))
    except (picturelib.PictureError, OSError) as error:
        sys.exit(f"write_ico: {error}")


if __name__ == "__main__":
    main()
