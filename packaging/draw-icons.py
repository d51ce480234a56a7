#!/usr/bin/env python3
"""Draws the desktop icons, in the hicolor sizes and as a scalable one, from
the program icon's design.

The icons are committed; run this only after changing the program icon:
    python3 packaging/draw-icons.py

32 x 32 is the program icon itself, with its black background made
transparent, and the smaller ones are drawn anew at their size by the same
pixel drawing (resources/draw-pictures.py), because dropping pixels from the
32 x 32 one loses the keys' edges.  The larger ones, and the scalable SVG,
draw the same design in shapes rather than pixels: the shaded body, the green
display with its "0", three rows of three keys lit from the top left, the
right-hand column orange.  The PNGs are those shapes filled at 4 x 4 samples a
pixel, so that menus and software centres show smooth edges at every size.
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

    write_chunks(path, width, height, raw)


def write_chunks(path, width, height, raw):
    """An 8-bit RGBA PNG of the filtered rows `raw`."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


# The design in shapes, in units of the icon's side (0 to 1): rounded
# rectangles painted in order, each of one colour or a linear gradient
# between two points.  The proportions are the pixel drawing's (margin a
# eighteenth, padding a tenth, the display a sixth high, keys a thirty-sixth
# apart), without its rounding to whole pixels.
BODY_LIGHT, BODY_DARK = (112, 124, 160), (40, 48, 72)
DISPLAY_TOP, DISPLAY_BOTTOM = (150, 200, 110), (90, 150, 70)
SEGMENT = (30, 50, 30)
KEY, LAST_KEY = (200, 204, 212), (224, 120, 60)
LIT, SHADE = (255, 255, 255), (20, 20, 30)


def darker(c, t=0.35):
    return tuple(round(v * (1 - t)) for v in c)


def design(keys_x=3, keys_y=3):
    margin, pad, gap, edge = 1 / 18, 1 / 10, 1 / 36, 1 / 64
    shapes = []

    def box(x0, y0, x1, y1, radius, fill):
        shapes.append((x0, y0, x1, y1, radius, fill))

    body = (margin, margin, 1 - margin, 1 - margin)
    box(*body, 0.07, ("linear", (body[0], body[1], body[2], body[3]), BODY_LIGHT, BODY_DARK))
    display = (margin + pad, margin + pad, 1 - margin - pad, margin + pad + 1 / 6)
    box(*display, 0.02, ("linear", (0, display[1], 0, display[3]), DISPLAY_TOP, DISPLAY_BOTTOM))
    # The "0" at the display's right: an outline a sixty-fourth wide.
    seg_w = 1 / 12
    sx = display[2] - seg_w - 1 / 36
    zero = (sx, display[1] + 1 / 32, sx + seg_w, display[3] - 1 / 32)
    box(*zero, 0.01, ("solid", SEGMENT))
    box(zero[0] + 1.5 * edge, zero[1] + 1.5 * edge, zero[2] - 1.5 * edge, zero[3] - 1.5 * edge, 0.004,
        ("linear", (0, display[1], 0, display[3]), DISPLAY_TOP, DISPLAY_BOTTOM))
    grid = (display[0], display[3] + pad, display[2], 1 - margin - pad)
    kw = (grid[2] - grid[0] - gap * (keys_x - 1)) / keys_x
    kh = (grid[3] - grid[1] - gap * (keys_y - 1)) / keys_y
    for j in range(keys_y):
        for i in range(keys_x):
            x0, y0 = grid[0] + i * (kw + gap), grid[1] + j * (kh + gap)
            x1, y1 = x0 + kw, y0 + kh
            face = LAST_KEY if i == keys_x - 1 else KEY
            # Lit on the top and left edges, shaded on the bottom and right.
            box(x0, y0, x1, y1, 0.015, ("solid", SHADE))
            box(x0, y0, x1 - edge, y1 - edge, 0.015, ("solid", LIT))
            box(x0 + edge, y0 + edge, x1 - edge, y1 - edge, 0.01, ("linear", (0, y0, 0, y1), face, darker(face)))
    return shapes


def colour_at(fill, x, y):
    if fill[0] == "solid":
        return fill[1]
    (ax, ay, bx, by), c0, c1 = fill[1], fill[2], fill[3]
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return tuple(c0[k] + (c1[k] - c0[k]) * t for k in range(3))


def inside(shape, x, y):
    x0, y0, x1, y1, r = shape[:5]
    if x < x0 or x >= x1 or y < y0 or y >= y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rasterized(shapes, size, samples=4):
    """RGBA rows: each shape painted over the ones before it, at samples x
    samples points a pixel, the pixel their average."""
    n = size * samples
    grid = [None] * (n * n)
    for shape in shapes:
        x0, y0, x1, y1 = (int(v * n) for v in shape[:4])
        for sy in range(max(0, y0), min(n, y1 + 1)):
            y = (sy + 0.5) / n
            for sx in range(max(0, x0), min(n, x1 + 1)):
                x = (sx + 0.5) / n
                if inside(shape, x, y):
                    grid[sy * n + sx] = colour_at(shape[5], x, y)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total, count = [0.0, 0.0, 0.0], 0
            for sy in range(py * samples, (py + 1) * samples):
                for sx in range(px * samples, (px + 1) * samples):
                    c = grid[sy * n + sx]
                    if c is not None:
                        count += 1
                        for k in range(3):
                            total[k] += c[k]
            if count == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(v / count) for v in total) + (round(255 * count / samples ** 2),))
        rows.append(row)
    return rows


def write_rgba_png(path, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for c in row:
            raw.extend(c)
    write_chunks(path, len(rows[0]), len(rows), raw)


def svg(shapes, side=256):
    """The shapes as an SVG picture of `side` units; gradients in user space."""
    defs, body = [], []
    hexc = lambda c: "#%02x%02x%02x" % tuple(round(v) for v in c)
    num = lambda v: ("%.3f" % (v * side)).rstrip("0").rstrip(".")
    for i, (x0, y0, x1, y1, r, fill) in enumerate(shapes):
        if fill[0] == "solid":
            paint = hexc(fill[1])
        else:
            (ax, ay, bx, by), c0, c1 = fill[1], fill[2], fill[3]
            defs.append(f'<linearGradient id="g{i}" gradientUnits="userSpaceOnUse" x1="{num(ax)}" y1="{num(ay)}" '
                        f'x2="{num(bx)}" y2="{num(by)}"><stop offset="0" stop-color="{hexc(c0)}"/>'
                        f'<stop offset="1" stop-color="{hexc(c1)}"/></linearGradient>')
            paint = f"url(#g{i})"
        body.append(f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" height="{num(y1 - y0)}" '
                    f'rx="{num(r)}" fill="{paint}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 {side} {side}">\n'
            + "<defs>" + "".join(defs) + "</defs>\n" + "\n".join(body) + "\n</svg>\n")


def main(folder):
    drawing = load_drawing()
    icon = drawing.calculator(32, 32, 3, 3, BACKGROUND, 1)
    pictures = {
        16: drawing.calculator(16, 16, 3, 2, BACKGROUND, 1),
        22: drawing.calculator(22, 22, 3, 3, BACKGROUND, 1),
        24: drawing.calculator(24, 24, 3, 3, BACKGROUND, 1),
        32: icon,
    }
    for size, pixels in pictures.items():
        write_png(os.path.join(folder, f"{size}x{size}.png"), pixels)
    shapes = design()
    for size in (64, 128, 256):
        write_rgba_png(os.path.join(folder, f"{size}x{size}.png"), rasterized(shapes, size))
    with open(os.path.join(folder, "scalable.svg"), "w") as f:
        f.write(svg(shapes))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "icons"))
