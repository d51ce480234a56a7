#!/usr/bin/env python3
"""Draws the desktop icons, in the hicolor sizes, from the program icon's picture.

The icons are committed; run this only after changing the program icon:
    python3 packaging/draw-icons.py

32 x 32 is the program icon itself, with its black background made
transparent.  The larger sizes repeat each of its pixels (2, 4, 8 times), so
they keep its pixel look; the smaller ones are drawn anew at their size by
the same drawing, because dropping pixels from the 32 x 32 one loses the keys'
edges.
"""
import importlib.util
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BACKGROUND = (0, 0, 0)


def load_drawing():
    path = os.path.join(HERE, "..", "resources", "draw-pictures.py")
    found = importlib.util.spec_from_file_location("draw_pictures", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def write_png(path, pixels):
    """pixels: rows top first of (r, g, b); the background colour becomes transparent."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for c in row:
            raw.extend(c)
            raw.append(0 if c == BACKGROUND else 255)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def enlarged(pixels, factor):
    return [[c for c in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def main(folder):
    drawing = load_drawing()
    icon = drawing.calculator(32, 32, 3, 3, BACKGROUND, 1)
    pictures = {
        16: drawing.calculator(16, 16, 3, 2, BACKGROUND, 1),
        22: drawing.calculator(22, 22, 3, 3, BACKGROUND, 1),
        24: drawing.calculator(24, 24, 3, 3, BACKGROUND, 1),
        32: icon,
        64: enlarged(icon, 2),
        128: enlarged(icon, 4),
        256: enlarged(icon, 8),
    }
    for size, pixels in pictures.items():
        write_png(os.path.join(folder, f"{size}x{size}.png"), pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "icons"))
