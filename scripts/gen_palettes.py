#!/usr/bin/env python3
"""Draws the five palette bitmaps of the colour panels into assets/palettes/:
palette1.bmp .. palette5.bmp, 123 x 93 pixels, 24 bits a pixel.

  1  8 x 6 framed fields: greys, then red, orange, yellow, green, cyan, blue
     and magenta, each from a light tint at the top to a dark shade below
  2  a honeycomb of hexagon cells on white: hue round the centre, dark at the
     rim, lighter inwards, a white cell in the middle
  3  13 x 12 cells in rows of one hue family, greys in the last row
  4  12 x 11 cells of named colours in no order
  5  a spectrum, hue from left to right, fading downwards to grey

Run it again after a change and commit the pictures:
  python3 scripts/gen_palettes.py
"""
import colorsys
import math
import os
import random
import struct

W, H = 123, 93


def bmp(pixels):
    """24-bit BMP bytes of pixels[y][x] = (r, g, b), top row first."""
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for r, g, b in pixels[y]:
            line += bytes((b, g, r))
        line += bytes(row - len(line))
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + bytes(data)


def blank(colour):
    return [[colour for _ in range(W)] for _ in range(H)]


def rgb(h, l, s):
    r, g, b = colorsys.hls_to_rgb(h % 1.0, min(max(l, 0), 1), min(max(s, 0), 1))
    return (round(r * 255), round(g * 255), round(b * 255))


def grid(cols, rows, colour, frame=(128, 128, 128)):
    px = blank(frame)
    for r in range(rows):
        for c in range(cols):
            x0, x1 = 1 + c * (W - 1) // cols, 1 + (c + 1) * (W - 1) // cols - 1
            y0, y1 = 1 + r * (H - 1) // rows, 1 + (r + 1) * (H - 1) // rows - 1
            col = colour(c, r)
            for y in range(y0, y1):
                for x in range(x0, x1):
                    px[y][x] = col
    return px


def palette1():
    hues = [0.0, 30 / 360, 55 / 360, 120 / 360, 180 / 360, 225 / 360, 300 / 360]

    def colour(c, r):
        if c == 0:
            v = round(255 - r * 255 / 5)
            return (v, v, v)
        return rgb(hues[c - 1], 0.85 - r * 0.14, 1.0)
    return grid(8, 6, colour, frame=(0, 0, 0))


def palette2():
    px = blank((255, 255, 255))
    cx, cy, size = W / 2, H / 2, 5.0
    rings = 8
    dx, dy = math.sqrt(3) * size, 1.5 * size
    for y in range(H):
        for x in range(W):
            # The hexagon cell (axial coordinates) of the point.
            q = (math.sqrt(3) / 3 * (x - cx) - (y - cy) / 3) / size
            r = (2 / 3 * (y - cy)) / size
            s = -q - r
            rq, rr, rs = round(q), round(r), round(s)
            if abs(rq - q) > abs(rr - r) and abs(rq - q) > abs(rs - s):
                rq = -rr - rs
            elif abs(rr - r) > abs(rs - s):
                rr = -rq - rs
            ring = max(abs(rq), abs(rr), abs(-rq - rr))
            if ring > rings:
                continue
            # A thin white seam between the cells.
            fx = q - rq
            fr = r - rr
            if max(abs(fx), abs(fr), abs(fx + fr)) > 0.46:
                continue
            if ring == 0:
                px[y][x] = (255, 255, 255)
                continue
            ccx = cx + size * math.sqrt(3) * (rq + rr / 2)
            ccy = cy + size * 1.5 * rr
            hue = (math.atan2(-(ccy - cy), ccx - cx) / (2 * math.pi)) % 1.0
            px[y][x] = rgb(hue, 0.9 - ring * 0.075, 1.0)
    return px


def palette3():
    families = [(35, 45), (50, 60), (0, 8), (330, 345), (270, 290), (215, 235), (180, 195), (120, 140),
                (75, 90), (15, 25), (300, 315)]

    def colour(c, r):
        if r == 11:
            v = round(255 - c * 255 / 12)
            return (v, v, v)
        lo, hi = families[r]
        hue = (lo + (hi - lo) * (c % 3) / 2) / 360
        return rgb(hue, 0.88 - c * 0.055, 0.9)
    return grid(13, 12, colour)


def palette4():
    names = [
        (240, 248, 255), (250, 235, 215), (0, 255, 255), (127, 255, 212), (245, 245, 220), (255, 228, 196),
        (0, 0, 0), (0, 0, 255), (138, 43, 226), (165, 42, 42), (222, 184, 135), (95, 158, 160),
        (127, 255, 0), (210, 105, 30), (255, 127, 80), (100, 149, 237), (220, 20, 60), (0, 0, 139),
        (0, 139, 139), (184, 134, 11), (169, 169, 169), (0, 100, 0), (189, 183, 107), (139, 0, 139),
        (85, 107, 47), (255, 140, 0), (153, 50, 204), (139, 0, 0), (233, 150, 122), (143, 188, 143),
        (72, 61, 139), (47, 79, 79), (0, 206, 209), (148, 0, 211), (255, 20, 147), (0, 191, 255),
        (105, 105, 105), (30, 144, 255), (178, 34, 34), (34, 139, 34), (255, 0, 255), (220, 220, 220),
        (255, 215, 0), (218, 165, 32), (128, 128, 128), (0, 128, 0), (173, 255, 47), (255, 105, 180),
        (205, 92, 92), (75, 0, 130), (240, 230, 140), (230, 230, 250), (124, 252, 0), (255, 250, 205),
        (173, 216, 230), (240, 128, 128), (224, 255, 255), (144, 238, 144), (211, 211, 211), (255, 182, 193),
        (255, 160, 122), (32, 178, 170), (135, 206, 250), (119, 136, 153), (176, 196, 222), (0, 255, 0),
        (50, 205, 50), (128, 0, 0), (102, 205, 170), (0, 0, 205), (186, 85, 211), (147, 112, 219),
        (60, 179, 113), (123, 104, 238), (0, 250, 154), (72, 209, 204), (199, 21, 133), (25, 25, 112),
        (255, 228, 225), (255, 222, 173), (0, 0, 128), (128, 128, 0), (107, 142, 35), (255, 165, 0),
        (255, 69, 0), (218, 112, 214), (238, 232, 170), (152, 251, 152), (175, 238, 238), (219, 112, 147),
        (255, 218, 185), (205, 133, 63), (255, 192, 203), (221, 160, 221), (176, 224, 230), (128, 0, 128),
        (255, 0, 0), (188, 143, 143), (65, 105, 225), (139, 69, 19), (250, 128, 114), (244, 164, 96),
        (46, 139, 87), (160, 82, 45), (192, 192, 192), (135, 206, 235), (106, 90, 205), (112, 128, 144),
        (0, 255, 127), (70, 130, 180), (210, 180, 140), (0, 128, 128), (216, 191, 216), (255, 99, 71),
        (64, 224, 208), (238, 130, 238), (245, 222, 179), (255, 255, 255), (255, 255, 0), (154, 205, 50),
        (255, 248, 220), (250, 250, 210), (255, 239, 213), (245, 255, 250), (253, 245, 230), (240, 255, 240),
        (248, 248, 255), (255, 250, 240), (240, 255, 255), (255, 245, 238), (255, 240, 245), (250, 240, 230),
    ]
    order = list(range(len(names)))
    random.Random(4).shuffle(order)
    return grid(12, 11, lambda c, r: names[order[(r * 12 + c) % len(names)]])


def palette5():
    px = blank((0, 0, 0))
    for y in range(H):
        t = y / (H - 1)
        for x in range(W):
            r, g, b = rgb(x / (W - 1), 0.5, 1.0)
            px[y][x] = (round(r + (128 - r) * t), round(g + (128 - g) * t), round(b + (128 - b) * t))
    return px


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'palettes')
    os.makedirs(out, exist_ok=True)
    for n, make in enumerate([palette1, palette2, palette3, palette4, palette5], start=1):
        with open(os.path.join(out, 'palette%d.bmp' % n), 'wb') as f:
            f.write(bmp(make()))


if __name__ == '__main__':
    main()
