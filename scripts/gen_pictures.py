#!/usr/bin/env python3
"""Draws the program folder's pictures into assets/ from plain shapes and
colours:

  bzt/<category>/logoNN.gif   the logo library, 12 categories x 12 logos
  bj/bjNN.bmp                 pictures for the custom background dialog
  lsbjt/bjNN.jpg              the background gallery
  mpxs/hb/hbNN.jpg            landscape sample cards
  mpxs/zb/zbNN.jpg            portrait sample cards

The pixels are computed here and written as PPM; ImageMagick's `convert`
turns them into GIF, BMP and JPEG. Run it again after a change and commit
the pictures:
  python3 scripts/gen_pictures.py
"""
import colorsys
import math
import os
import random
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CATEGORIES = ["A-电脑科技", "B-电子电器", "C-汽车徽标", "D-银行经融", "E-行政事业", "F-著名商标",
              "G-实用徽标", "H-徽标欣赏", "I-彩色图标", "J-医疗卫生", "各行业标志", "标志"]


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (int(r * 255), int(g * 255), int(b * 255))


def save(path, w, h, pixel):
    """Writes pixel(x, y) -> (r, g, b) for every pixel to `path` in the format of its extension."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes(pixel(x, y))
    with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as f:
        f.write(b"P6 %d %d 255\n" % (w, h) + bytes(data))
        tmp = f.name
    args = ["convert", tmp]
    if path.endswith(".bmp"):
        args += ["-type", "TrueColor", "BMP3:" + path]
    elif path.endswith(".jpg"):
        args += ["-strip", "-quality", "88", path]
    else:
        args += ["-strip", path]
    subprocess.run(args, check=True)
    os.unlink(tmp)


def star(px, py, n, r_out, r_in, rot):
    a = math.atan2(py, px) - rot
    d = math.hypot(px, py)
    seg = math.pi / n
    t = abs((a % (2 * seg)) - seg) / seg  # 0 at a point, 1 between
    return d <= r_in + (r_out - r_in) * (1 - t)


def logo(cat, k):
    rnd = random.Random(cat * 100 + k)
    hue = rnd.random()
    main, second = hsv(hue, 0.8, 0.85), hsv(hue + 0.5, 0.7, 0.9)
    kind = k % 6
    size = 96
    c = size / 2

    def pixel(x, y):
        px, py = x + 0.5 - c, y + 0.5 - c
        d = math.hypot(px, py)
        if kind == 0:
            inside = d < 40 and not d < 26
            inner = d < 16
        elif kind == 1:
            inside = abs(px) < 36 and abs(py) < 36
            inner = abs(px) + abs(py) < 24
        elif kind == 2:
            inside = star(px, py, 5, 44, 18, -math.pi / 2)
            inner = d < 8
        elif kind == 3:
            inside = py < 34 and py > -40 and abs(px) < (py + 40) * 0.55
            inner = abs(py - 10) < 5
        elif kind == 4:
            inside = (abs(px) < 12 and abs(py) < 40) or (abs(py) < 12 and abs(px) < 40)
            inner = False
        else:
            inside = d < 42 and (math.atan2(py, px) % (math.pi / 2)) < math.pi / 4
            inner = d < 12
        if inner:
            return second
        if inside:
            return main
        return (255, 255, 255)

    return size, size, pixel


def pattern(n, w, h, light):
    rnd = random.Random(1000 + n)
    hue = rnd.random()
    a, b = hsv(hue, 0.25 if light else 0.5, 0.98), hsv(hue + 0.08, 0.45 if light else 0.8, 0.85)
    kind = n % 6
    cell = rnd.choice([8, 12, 16, 20])

    def pixel(x, y):
        if kind == 0:
            on = (x // cell + y // cell) % 2 == 0
        elif kind == 1:
            on = ((x + y) // cell) % 2 == 0
        elif kind == 2:
            on = math.hypot(x % cell - cell / 2, y % cell - cell / 2) < cell / 4
        elif kind == 3:
            t = x / max(1, w - 1)
            return tuple(int(a[i] * (1 - t) + b[i] * t) for i in range(3))
        elif kind == 4:
            on = (y // (cell // 2)) % 3 == 0
        else:
            on = math.sin(x / cell * 2) * cell / 2 + h / 2 > y % (h // 2 + 1)
        return b if on else a

    return pixel


def sample(n, w, h):
    rnd = random.Random(2000 + n)
    back = pattern(n + 3, w, h, True)
    hue = rnd.random()
    ink, mark = hsv(hue, 0.7, 0.35), hsv(hue + 0.5, 0.8, 0.85)
    wide = w > h
    lines = []
    top = h * (0.35 if wide else 0.5)
    for i in range(4):
        length = rnd.uniform(0.3, 0.55) * w
        lines.append((w * (0.38 if wide else 0.12), top + i * h * (0.12 if wide else 0.08), length, 6 if i else 12))
    lx, ly, lr = (w * 0.18, h * 0.3, min(w, h) * 0.12) if wide else (w * 0.5, h * 0.22, w * 0.16)

    def pixel(x, y):
        if math.hypot(x - lx, y - ly) < lr:
            return mark
        for x0, y0, length, th in lines:
            if x0 <= x < x0 + length and y0 <= y < y0 + th:
                return ink
        return back(x, y)

    return pixel


def main():
    for ci, cat in enumerate(CATEGORIES):
        for k in range(12):
            w, h, px = logo(ci, k)
            save(os.path.join(ROOT, "bzt", cat, "logo%02d.gif" % (k + 1)), w, h, px)
    for n in range(12):
        save(os.path.join(ROOT, "bj", "bj%02d.bmp" % (n + 1)), 120, 80, pattern(n, 120, 80, True))
        save(os.path.join(ROOT, "lsbjt", "bj%02d.jpg" % (n + 1)), 340, 204, pattern(n + 20, 340, 204, True))
        save(os.path.join(ROOT, "mpxs", "hb", "hb%02d.jpg" % (n + 1)), 340, 204, sample(n, 340, 204))
        save(os.path.join(ROOT, "mpxs", "zb", "zb%02d.jpg" % (n + 1)), 204, 340, sample(n + 50, 204, 340))


if __name__ == "__main__":
    main()
