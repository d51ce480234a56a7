#!/usr/bin/env python3
"""Draws the main window's picture and the program icon as palette bitmaps.

The pictures are committed; run this only to change them:
    python3 resources/draw-pictures.py resources
"""
import struct
import sys


def write_bmp(path, width, height, bits, pixels):
    """pixels: rows top first of (r, g, b); stored bottom-up with a palette."""
    colours = sorted({c for row in pixels for c in row})
    capacity = 1 << bits
    assert len(colours) <= capacity, f"{path}: {len(colours)} colours"
    palette = colours + [(0, 0, 0)] * (capacity - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for row in reversed(pixels):
        data = bytearray()
        if bits == 8:
            data.extend(index[c] for c in row)
        else:
            for x in range(0, width, 2):
                hi = index[row[x]]
                lo = index[row[x + 1]] if x + 1 < width else 0
                data.append(hi << 4 | lo)
        data.extend(b"\0" * (stride - len(data)))
        rows.append(bytes(data))
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    size = offset + stride * height
    header = struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, stride * height, 3780, 3780, capacity, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + b"".join(rows))


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def calculator(width, height, keys_x, keys_y, background, steps):
    """A pocket calculator seen from the front: a shaded body, a green
    liquid-crystal display and a grid of keys lit from the top left."""
    img = [[background] * width for _ in range(height)]
    margin = max(1, width // 18)
    body_top, body_bottom = margin, height - margin
    body_left, body_right = margin, width - margin
    dark, light = (40, 48, 72), (112, 124, 160)
    for y in range(body_top, body_bottom):
        for x in range(body_left, body_right):
            t = ((x - body_left) + (y - body_top)) / ((body_right - body_left) + (body_bottom - body_top))
            img[y][x] = blend(light, dark, round(t * steps) / steps)
    # rounded corners
    for (cx, cy) in ((body_left, body_top), (body_right - 1, body_top), (body_left, body_bottom - 1), (body_right - 1, body_bottom - 1)):
        img[cy][cx] = background
    pad = max(2, width // 10)
    disp_top = body_top + pad
    disp_bottom = disp_top + max(4, height // 6)
    for y in range(disp_top, disp_bottom):
        for x in range(body_left + pad, body_right - pad):
            t = (y - disp_top) / max(1, disp_bottom - disp_top - 1)
            img[y][x] = blend((150, 200, 110), (90, 150, 70), round(t * steps) / steps)
    # a few segments of a "0" at the right of the display
    seg_w = max(2, width // 12)
    sx = body_right - pad - seg_w - max(1, width // 36)
    for y in range(disp_top + 1, disp_bottom - 1):
        for x in range(sx, sx + seg_w):
            edge = x in (sx, sx + seg_w - 1) or y in (disp_top + 1, disp_bottom - 2)
            if edge:
                img[y][x] = (30, 50, 30)
    grid_top = disp_bottom + pad
    grid_bottom = body_bottom - pad
    grid_left, grid_right = body_left + pad, body_right - pad
    gap = max(1, width // 36)
    kw = (grid_right - grid_left - gap * (keys_x - 1)) // keys_x
    kh = (grid_bottom - grid_top - gap * (keys_y - 1)) // keys_y
    for j in range(keys_y):
        for i in range(keys_x):
            x0 = grid_left + i * (kw + gap)
            y0 = grid_top + j * (kh + gap)
            face = (224, 120, 60) if (i == keys_x - 1) else (200, 204, 212)
            for y in range(y0, y0 + kh):
                for x in range(x0, x0 + kw):
                    if y == y0 or x == x0:
                        c = (255, 255, 255)
                    elif y == y0 + kh - 1 or x == x0 + kw - 1:
                        c = (20, 20, 30)
                    else:
                        t = (y - y0) / max(1, kh - 1)
                        c = blend(face, blend(face, (0, 0, 0), 0.35), round(t * steps) / steps)
                    img[y][x] = c
    return img


def main(folder):
    write_bmp(f"{folder}/main-picture.bmp", 72, 84, 8, calculator(72, 84, 4, 5, (255, 255, 255), 24))
    write_bmp(f"{folder}/program-icon.bmp", 32, 32, 4, calculator(32, 32, 3, 3, (0, 0, 0), 1))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
