#!/usr/bin/env python3
"""Draws the program folder's pictures into assets/, all from shapes and
colours defined here:

  bzt/<category>/logoNN.gif   the logo library: 12 categories x 12 emblems
                              that fit the category, on a transparent ground
  bj/bjNN.bmp                 tiles for the custom background command; each
                              pattern's period divides the tile, so tiles
                              join without a seam
  lsbjt/bjNN.jpg              the background gallery
  mpxs/hb/hbNN.jpg            landscape sample cards
  mpxs/zb/zbNN.jpg            portrait sample cards

The logos are vector drawings (ImageMagick's drawing primitives, drawn at
four times the size and reduced). The sample cards are card files built by
the program's own code and painted by its renderer: this script describes
them and runs the velmora_samplecards tool of a build tree with the bench
programs (-DVELMORA_BENCH=ON). Run it again after a change and commit the
pictures:
  python3 scripts/gen_pictures.py [build/test]
"""
import colorsys
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")
CATEGORIES = ["A-电脑科技", "B-电子电器", "C-汽车徽标", "D-银行经融", "E-行政事业", "F-著名商标",
              "G-实用徽标", "H-徽标欣赏", "I-彩色图标", "J-医疗卫生", "各行业标志", "标志"]


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


# ---- logos: MVG drawings on a 96 x 96 field, drawn at 4x ----

S = 4  # drawing scale


def p(x, y):
    return "%g,%g" % (x * S, y * S)


class Mvg:
    def __init__(self):
        self.cmds = []

    def style(self, fill="none", stroke="none", width=0):
        self.cmds.append("fill '%s' stroke '%s' stroke-width %g" % (fill, stroke, width * S))
        return self

    def circle(self, cx, cy, r, fill="none", stroke="none", width=0):
        self.style(fill, stroke, width)
        self.cmds.append("circle %s %s" % (p(cx, cy), p(cx + r, cy)))

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke="none", width=0, a0=0, a1=360):
        self.style(fill, stroke, width)
        self.cmds.append("ellipse %s %s %g,%g" % (p(cx, cy), p(rx, ry), a0, a1))

    def rect(self, x0, y0, x1, y1, fill="none", stroke="none", width=0, r=0):
        self.style(fill, stroke, width)
        if r:
            self.cmds.append("roundrectangle %s %s %s" % (p(x0, y0), p(x1, y1), p(r, r)))
        else:
            self.cmds.append("rectangle %s %s" % (p(x0, y0), p(x1, y1)))

    def poly(self, pts, fill="none", stroke="none", width=0):
        self.style(fill, stroke, width)
        self.cmds.append("polygon " + " ".join(p(x, y) for x, y in pts))

    def line(self, x0, y0, x1, y1, stroke, width):
        self.style("none", stroke, width)
        self.cmds.append("stroke-linecap round line %s %s" % (p(x0, y0), p(x1, y1)))

    def polyline(self, pts, stroke, width):
        self.style("none", stroke, width)
        self.cmds.append("stroke-linecap round stroke-linejoin round polyline " + " ".join(p(x, y) for x, y in pts))

    def path(self, d, fill="none", stroke="none", width=0):
        # d uses field units; numbers are scaled here
        scaled = re.sub(r"-?\d+(\.\d+)?", lambda m: "%g" % (float(m.group(0)) * S), d)
        self.style(fill, stroke, width)
        self.cmds.append("path '%s'" % scaled)

    def arc(self, cx, cy, r, a0, a1, stroke, width):
        self.style("none", stroke, width)
        self.cmds.append("stroke-linecap round ellipse %s %s %g,%g" % (p(cx, cy), p(r, r), a0, a1))


def regular(cx, cy, r, n, rot=-90, inner=None):
    pts = []
    for i in range(n * (2 if inner else 1)):
        a = math.radians(rot + i * 360 / (n * (2 if inner else 1)))
        rr = inner if inner and i % 2 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


# Motifs: f(m, c1, c2, c3) drawing around the centre 48,48 within ~40 units.
def m_monitor(m, a, b, c):
    m.rect(14, 18, 82, 64, fill=a, r=4)
    m.rect(19, 23, 77, 59, fill=b)
    m.poly([(40, 64), (56, 64), (60, 76), (36, 76)], fill=a)
    m.rect(28, 76, 68, 81, fill=a, r=2)
    m.polyline([(26, 50), (38, 38), (48, 46), (64, 30)], stroke=c, width=4)


def m_chip(m, a, b, c):
    for i in range(5):
        x = 28 + i * 10
        m.rect(x - 2, 10, x + 2, 86, fill=c)
        m.rect(10, x - 2, 86, x + 2, fill=c)
    m.rect(20, 20, 76, 76, fill=a, r=6)
    m.rect(32, 32, 64, 64, fill=b, r=3)
    m.circle(48, 48, 7, fill=a)


def m_globe(m, a, b, c):
    m.circle(48, 48, 34, fill=a)
    m.ellipse(48, 48, 14, 34, stroke=b, width=3)
    m.line(14, 48, 82, 48, b, 3)
    m.arc(48, 14, 40, 60, 120, b, 3)
    m.arc(48, 82, 40, 240, 300, b, 3)
    m.ellipse(48, 48, 46, 14, stroke=c, width=4, a0=200, a1=340)
    m.ellipse(48, 48, 46, 14, stroke=c, width=4, a0=20, a1=160)


def m_cloud(m, a, b, c):
    m.circle(34, 54, 16, fill=a)
    m.circle(52, 42, 20, fill=a)
    m.circle(68, 56, 14, fill=a)
    m.rect(30, 54, 70, 70, fill=a)
    m.line(40, 78, 40, 90, c, 3)
    m.line(56, 78, 56, 90, c, 3)
    m.circle(40, 90, 3, fill=c)
    m.circle(56, 90, 3, fill=c)
    m.polyline([(40, 58), (48, 50), (56, 58)], stroke=b, width=4)


def m_code(m, a, b, c):
    m.rect(8, 14, 88, 82, fill=a, r=10)
    m.polyline([(32, 32), (18, 48), (32, 64)], stroke=b, width=6)
    m.polyline([(64, 32), (78, 48), (64, 64)], stroke=b, width=6)
    m.line(54, 28, 42, 68, c, 6)


def m_wifi(m, a, b, c):
    for r in (12, 24, 36):
        m.arc(48, 72, r, 225, 315, a, 7)
    m.circle(48, 72, 6, fill=c)


def m_server(m, a, b, c):
    for i in range(3):
        y = 16 + i * 23
        m.rect(18, y, 78, y + 19, fill=a, r=4)
        m.circle(30, y + 9.5, 3.5, fill=c)
        m.line(44, y + 9.5, 68, y + 9.5, b, 3)


def m_laptop(m, a, b, c):
    m.rect(20, 22, 76, 62, fill=a, r=4)
    m.rect(25, 27, 71, 57, fill=b)
    m.poly([(12, 66), (84, 66), (90, 76), (6, 76)], fill=a)
    m.circle(48, 42, 8, fill=c)


def m_bolt(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.poly([(54, 12), (28, 54), (46, 54), (40, 84), (68, 40), (50, 40)], fill=b)


def m_plug(m, a, b, c):
    m.rect(34, 10, 40, 30, fill=c, r=2)
    m.rect(56, 10, 62, 30, fill=c, r=2)
    m.path("M 24 30 L 72 30 L 72 50 Q 72 66 56 68 L 56 84 L 40 84 L 40 68 Q 24 66 24 50 Z", fill=a)
    m.poly([(50, 38), (42, 52), (49, 52), (46, 62), (56, 46), (49, 46)], fill=b)


def m_bulb(m, a, b, c):
    m.circle(48, 38, 26, fill=a)
    m.poly([(34, 54), (62, 54), (58, 70), (38, 70)], fill=a)
    m.rect(38, 72, 58, 77, fill=c, r=2)
    m.rect(40, 79, 56, 84, fill=c, r=2)
    m.polyline([(40, 42), (45, 50), (48, 40), (51, 50), (56, 42)], stroke=b, width=3)


def m_power(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.arc(48, 50, 22, 300, 600, b, 7)
    m.line(48, 20, 48, 48, b, 7)


def m_tv(m, a, b, c):
    m.line(36, 10, 48, 22, c, 3)
    m.line(60, 10, 48, 22, c, 3)
    m.rect(10, 22, 86, 76, fill=a, r=8)
    m.rect(17, 29, 68, 69, fill=b, r=4)
    m.circle(77, 40, 4, fill=c)
    m.circle(77, 54, 4, fill=c)
    m.rect(26, 78, 34, 84, fill=a)
    m.rect(62, 78, 70, 84, fill=a)


def m_fan(m, a, b, c):
    m.circle(48, 48, 40, stroke=a, width=5)
    for k in range(3):
        ang = k * 120
        m.path(rotate_path("M 48 48 Q 40 20 56 16 Q 66 30 48 48 Z", ang), fill=b)
    m.circle(48, 48, 6, fill=c)


def rotate_path(d, ang):
    t = math.radians(ang)
    nums = [float(x) for x in re.findall(r"-?\d+(?:\.\d+)?", d)]
    out = []
    for i in range(0, len(nums), 2):
        x, y = nums[i] - 48, nums[i + 1] - 48
        out.append((48 + x * math.cos(t) - y * math.sin(t), 48 + x * math.sin(t) + y * math.cos(t)))
    it = iter(out)
    return re.sub(r"-?\d+(?:\.\d+)? -?\d+(?:\.\d+)?", lambda _m: "%.2f %.2f" % next(it), d)


def m_battery(m, a, b, c):
    m.rect(14, 28, 76, 68, stroke=a, width=6, r=6)
    m.rect(78, 40, 86, 56, fill=a, r=2)
    m.rect(22, 36, 40, 60, fill=c)
    m.rect(43, 36, 60, 60, fill=c)
    m.poly([(52, 30), (40, 50), (48, 50), (44, 66), (58, 46), (50, 46)], fill=b)


def m_headphones(m, a, b, c):
    m.arc(48, 52, 32, 180, 360, a, 8)
    m.rect(10, 50, 28, 80, fill=b, r=6)
    m.rect(68, 50, 86, 80, fill=b, r=6)


def m_camera(m, a, b, c):
    m.rect(10, 28, 86, 78, fill=a, r=8)
    m.rect(34, 18, 62, 30, fill=a, r=3)
    m.circle(48, 53, 19, fill=b)
    m.circle(48, 53, 11, fill=c)
    m.circle(75, 38, 3, fill=b)


def m_wheel(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.circle(48, 48, 28, fill=b)
    m.circle(48, 48, 23, fill=a)
    for k in range(5):
        t = math.radians(-90 + k * 72)
        m.line(48, 48, 48 + 23 * math.cos(t), 48 + 23 * math.sin(t), b, 5)
    m.circle(48, 48, 8, fill=c)


def m_steering(m, a, b, c):
    m.circle(48, 48, 38, stroke=a, width=8)
    m.circle(48, 48, 10, fill=b)
    m.line(12, 48, 38, 48, a, 8)
    m.line(58, 48, 84, 48, a, 8)
    m.line(48, 58, 48, 84, a, 8)


def m_wings(m, a, b, c):
    for side in (-1, 1):
        for k in range(3):
            y = 38 + k * 9
            x0 = 48 + side * 14
            x1 = 48 + side * (44 - k * 8)
            m.poly([(x0, y), (x1, y - 6 + k * 2), (x1 - side * 6, y + 6), (x0, y + 7)], fill=a)
    m.poly(regular(48, 48, 16, 6, rot=0), fill=b)
    m.circle(48, 48, 8, fill=c)


def m_car(m, a, b, c):
    m.path("M 8 62 L 12 48 L 28 44 L 38 30 L 64 30 L 76 44 L 88 48 L 88 62 Z", fill=a)
    m.poly([(42, 34), (60, 34), (68, 44), (36, 44)], fill=b)
    m.circle(28, 64, 10, fill=c)
    m.circle(70, 64, 10, fill=c)
    m.circle(28, 64, 4, fill=b)
    m.circle(70, 64, 4, fill=b)


def m_chevrons(m, a, b, c):
    m.ellipse(48, 48, 44, 30, fill=a)
    m.ellipse(48, 48, 38, 24, fill=b)
    for k in range(2):
        y = 40 + k * 14
        m.polyline([(26, y + 6), (48, y - 4), (70, y + 6)], stroke=a, width=6)


def m_rings(m, a, b, c):
    for k in range(3):
        m.circle(24 + k * 24, 48, 16, stroke=[a, b, c][k], width=5)


def m_speedo(m, a, b, c):
    m.arc(48, 58, 36, 180, 360, a, 9)
    for k in range(7):
        t = math.radians(180 + k * 30)
        m.line(48 + 24 * math.cos(t), 58 + 24 * math.sin(t), 48 + 28 * math.cos(t), 58 + 28 * math.sin(t), b, 3)
    m.line(48, 58, 68, 36, c, 5)
    m.circle(48, 58, 6, fill=c)
    m.rect(28, 70, 68, 78, fill=b, r=3)


def m_key(m, a, b, c):
    m.circle(30, 48, 18, fill=a)
    m.circle(30, 48, 7, fill=b)
    m.rect(44, 44, 86, 52, fill=a)
    m.rect(70, 52, 76, 62, fill=a)
    m.rect(80, 52, 86, 60, fill=a)


def m_coin(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.circle(48, 48, 33, stroke=b, width=3)
    m.rect(38, 38, 58, 58, fill="none", stroke=b, width=3)
    m.rect(41, 41, 55, 55, fill=c)


def m_columns(m, a, b, c):
    m.poly([(48, 8), (88, 30), (8, 30)], fill=a)
    m.rect(12, 32, 84, 37, fill=a)
    for k in range(4):
        x = 20 + k * 18.5
        m.rect(x, 40, x + 8, 72, fill=b)
    m.rect(12, 74, 84, 80, fill=a)
    m.rect(6, 82, 90, 88, fill=a)
    m.circle(48, 23, 4, fill=c)


def m_yuan(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.polyline([(32, 22), (48, 46), (64, 22)], stroke=b, width=7)
    m.line(48, 46, 48, 76, b, 7)
    m.line(34, 52, 62, 52, b, 5)
    m.line(34, 63, 62, 63, b, 5)


def m_coins(m, a, b, c):
    for k in range(4):
        y = 72 - k * 12
        m.ellipse(40, y, 26, 9, fill=a, stroke=b, width=2)
    m.circle(70, 40, 18, fill=c)
    m.circle(70, 40, 12, stroke=b, width=2)


def m_chart(m, a, b, c):
    for k, hgt in enumerate((20, 32, 44, 58)):
        x = 14 + k * 18
        m.rect(x, 84 - hgt, x + 12, 84, fill=a if k < 3 else b)
    m.polyline([(12, 56), (34, 40), (50, 46), (82, 14)], stroke=c, width=5)
    m.poly([(84, 10), (84, 24), (72, 14)], fill=c)


def m_ingot(m, a, b, c):
    m.path("M 8 44 Q 20 44 26 54 L 70 54 Q 76 44 88 44 Q 86 72 64 78 L 32 78 Q 10 72 8 44 Z", fill=a)
    m.ellipse(48, 48, 18, 14, fill=b)
    m.ellipse(48, 44, 10, 6, fill=c)


def m_safe(m, a, b, c):
    m.rect(12, 14, 84, 82, fill=a, r=6)
    m.rect(20, 22, 76, 74, fill=b, r=3)
    m.circle(48, 48, 15, fill=a)
    m.circle(48, 48, 5, fill=c)
    for k in range(4):
        t = math.radians(45 + k * 90)
        m.line(48 + 7 * math.cos(t), 48 + 7 * math.sin(t), 48 + 13 * math.cos(t), 48 + 13 * math.sin(t), c, 2)


def m_card(m, a, b, c):
    m.rect(8, 22, 88, 74, fill=a, r=7)
    m.rect(8, 32, 88, 42, fill=b)
    m.rect(16, 52, 30, 62, fill=c, r=2)
    m.line(40, 62, 78, 62, b, 3)


def m_star(m, a, b, c):
    m.poly(regular(48, 50, 40, 5, inner=16), fill=a)
    m.poly(regular(48, 50, 16, 5, inner=7), fill=b)


def m_rays(m, a, b, c):
    for k in range(16):
        t = math.radians(k * 22.5)
        m.line(48 + 24 * math.cos(t), 48 + 24 * math.sin(t), 48 + 42 * math.cos(t), 48 + 42 * math.sin(t), b, 4)
    m.circle(48, 48, 22, fill=a)
    m.poly(regular(48, 49, 16, 5, inner=6.5), fill=c)


def m_gate(m, a, b, c):
    m.path("M 6 34 Q 48 18 90 34 L 84 40 L 12 40 Z", fill=a)
    m.rect(14, 42, 82, 48, fill=a)
    m.rect(16, 50, 80, 84, fill=b)
    for k in range(3):
        x = 26 + k * 18
        m.path("M %g 84 L %g 66 Q %g 58 %g 66 L %g 84 Z" % (x, x, x + 7, x + 14, x + 14), fill=c)


def m_scales(m, a, b, c):
    m.line(48, 14, 48, 80, a, 5)
    m.line(16, 26, 80, 26, a, 5)
    m.rect(30, 80, 66, 86, fill=a, r=3)
    for x in (20, 76):
        m.line(x, 26, x - 10, 52, b, 2)
        m.line(x, 26, x + 10, 52, b, 2)
        m.path("M %g 52 L %g 52 Q %g 66 %g 52 Z" % (x - 14, x + 14, x, x - 14), fill=c)
    m.circle(48, 14, 5, fill=c)


def m_book(m, a, b, c):
    m.path("M 48 24 Q 30 14 8 20 L 8 76 Q 30 70 48 80 Z", fill=a)
    m.path("M 48 24 Q 66 14 88 20 L 88 76 Q 66 70 48 80 Z", fill=b)
    for k in range(3):
        y = 34 + k * 12
        m.line(16, y, 40, y + 2, c, 2)
        m.line(56, y + 2, 80, y, c, 2)


def m_torch(m, a, b, c):
    m.path("M 48 8 Q 66 26 56 40 Q 54 30 48 28 Q 44 36 40 40 Q 30 26 48 8 Z", fill=c)
    m.poly([(34, 42), (62, 42), (54, 56), (42, 56)], fill=a)
    m.rect(44, 56, 52, 88, fill=b)


def m_shield(m, a, b, c):
    m.path("M 48 6 L 84 18 Q 84 66 48 90 Q 12 66 12 18 Z", fill=a)
    m.path("M 48 14 L 76 24 Q 76 62 48 82 Q 20 62 20 24 Z", fill=b)


def m_flag(m, a, b, c):
    m.rect(16, 8, 22, 90, fill=b)
    m.circle(19, 8, 5, fill=c)
    m.path("M 22 14 Q 42 6 58 16 Q 72 24 88 16 L 88 54 Q 72 62 58 54 Q 42 44 22 52 Z", fill=a)
    m.poly(regular(40, 31, 9, 5, inner=3.6), fill=c)


def m_monogram(m, a, b, c, letter="M"):
    m.rect(10, 10, 86, 86, fill=a, r=18)
    if letter == "M":
        m.polyline([(24, 72), (24, 26), (48, 54), (72, 26), (72, 72)], stroke=b, width=9)
    elif letter == "A":
        m.polyline([(22, 76), (48, 20), (74, 76)], stroke=b, width=9)
        m.line(34, 58, 62, 58, b, 7)
    elif letter == "V":
        m.polyline([(24, 24), (48, 74), (72, 24)], stroke=b, width=10)
    elif letter == "H":
        m.line(28, 24, 28, 72, b, 9)
        m.line(68, 24, 68, 72, b, 9)
        m.line(28, 48, 68, 48, b, 9)
    m.circle(74, 74, 7, fill=c)


def m_swoosh(m, a, b, c):
    m.circle(48, 48, 42, fill=b, stroke=a, width=4)
    m.path("M 12 66 Q 44 84 86 30 Q 70 76 34 74 Q 18 72 12 66 Z", fill=a)
    m.circle(34, 38, 10, fill=c)


def m_triangles(m, a, b, c):
    m.poly([(48, 8), (88, 80), (8, 80)], fill=a)
    m.poly([(48, 36), (66, 70), (30, 70)], fill=b)
    m.poly([(48, 52), (56, 66), (40, 66)], fill=c)


def m_diamond(m, a, b, c):
    m.poly([(24, 14), (72, 14), (90, 36), (48, 86), (6, 36)], fill=a)
    m.poly([(24, 14), (36, 36), (6, 36)], fill=b)
    m.poly([(72, 14), (90, 36), (60, 36)], fill=b)
    m.poly([(36, 36), (60, 36), (48, 86)], fill=c)


def m_hexagon(m, a, b, c):
    m.poly(regular(48, 48, 42, 6), fill=a)
    m.poly(regular(48, 48, 28, 6), fill=b)
    m.poly(regular(48, 48, 14, 6), fill=c)


def m_knot(m, a, b, c):
    m.ellipse(36, 48, 26, 16, stroke=a, width=7)
    m.ellipse(60, 48, 26, 16, stroke=b, width=7)


def m_arrow(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.poly([(48, 16), (74, 46), (58, 46), (58, 78), (38, 78), (38, 46), (22, 46)], fill=b)


def m_check(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.polyline([(28, 50), (42, 64), (70, 34)], stroke=b, width=9)


def m_phone(m, a, b, c):
    m.rect(26, 6, 70, 90, fill=a, r=9)
    m.rect(31, 16, 65, 74, fill=b, r=2)
    m.circle(48, 82, 4, fill=c)


def m_mail(m, a, b, c):
    m.rect(8, 22, 88, 76, fill=a, r=6)
    m.polyline([(12, 28), (48, 56), (84, 28)], stroke=b, width=5)


def m_pin(m, a, b, c):
    m.path("M 48 90 Q 16 54 16 38 Q 16 8 48 8 Q 80 8 80 38 Q 80 54 48 90 Z", fill=a)
    m.circle(48, 38, 13, fill=b)


def m_house(m, a, b, c):
    m.poly([(48, 8), (90, 46), (78, 46), (78, 86), (18, 86), (18, 46), (6, 46)], fill=a)
    m.rect(40, 58, 56, 86, fill=b)
    m.rect(24, 52, 34, 62, fill=c)
    m.rect(62, 52, 72, 62, fill=c)


def m_clock(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.circle(48, 48, 32, fill=b)
    for k in range(12):
        t = math.radians(k * 30)
        m.line(48 + 26 * math.cos(t), 48 + 26 * math.sin(t), 48 + 30 * math.cos(t), 48 + 30 * math.sin(t), a, 2)
    m.line(48, 48, 48, 24, c, 4)
    m.line(48, 48, 64, 56, c, 4)


def m_cart(m, a, b, c):
    m.polyline([(6, 16), (18, 16), (28, 62), (78, 62)], stroke=a, width=6)
    m.poly([(22, 26), (88, 26), (80, 52), (27, 52)], fill=b)
    m.circle(34, 76, 7, fill=a)
    m.circle(72, 76, 7, fill=a)


def m_gear(m, a, b, c):
    pts = []
    for i in range(48):
        t = math.radians(i * 7.5)
        r = 40 if (i // 3) % 2 == 0 else 32
        pts.append((48 + r * math.cos(t), 48 + r * math.sin(t)))
    m.poly(pts, fill=a)
    m.circle(48, 48, 14, fill=b)
    m.circle(48, 48, 7, fill=c)


def m_magnifier(m, a, b, c):
    m.line(60, 60, 86, 86, a, 11)
    m.circle(40, 40, 30, fill=b, stroke=a, width=7)
    m.arc(40, 40, 20, 200, 260, c, 4)


def m_heart(m, a, b, c):
    m.path("M 48 86 Q 6 56 8 32 Q 12 10 32 12 Q 44 14 48 28 Q 52 14 64 12 Q 84 10 88 32 Q 90 56 48 86 Z", fill=a)
    m.polyline([(14, 46), (34, 46), (40, 34), (48, 60), (56, 40), (60, 46), (82, 46)], stroke=b, width=4)


def m_info(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.circle(48, 26, 6, fill=b)
    m.rect(42, 38, 54, 74, fill=b, r=3)


def m_spiral(m, a, b, c):
    pts = []
    for i in range(120):
        t = i / 119 * 5 * math.pi
        r = 4 + t * 2.3
        pts.append((48 + r * math.cos(t), 48 + r * math.sin(t)))
    m.polyline(pts, stroke=a, width=6)
    m.circle(48, 48, 5, fill=c)


def m_petals(m, a, b, c):
    for k in range(6):
        t = k * 60
        m.path(rotate_path("M 48 48 Q 30 26 48 8 Q 66 26 48 48 Z", t), fill=a if k % 2 else b)
    m.circle(48, 48, 9, fill=c)


def m_yinyang(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    m.path("M 48 8 A 40 40 0 0 1 48 88 A 20 20 0 0 1 48 48 A 20 20 0 0 0 48 8 Z", fill=b)
    m.circle(48, 28, 6, fill=b)
    m.circle(48, 68, 6, fill=a)


def m_sun_mountain(m, a, b, c):
    m.circle(60, 32, 16, fill=c)
    m.poly([(4, 84), (34, 36), (52, 62), (62, 50), (92, 84)], fill=a)
    m.poly([(34, 36), (42, 49), (34, 46), (27, 48)], fill=b)


def m_wave(m, a, b, c):
    m.circle(48, 48, 40, fill=a)
    for k in range(3):
        y = 38 + k * 14
        pts = [(12 + i * 2, y + 5 * math.sin(i / 4.0)) for i in range(37)]
        m.polyline(pts, stroke=b, width=4)


def m_leaf(m, a, b, c):
    m.path("M 16 84 Q 10 30 80 12 Q 86 70 16 84 Z", fill=a)
    m.path("M 18 82 Q 44 50 72 22", stroke=b, width=3)
    for k in range(4):
        x, y = 30 + k * 10, 66 - k * 11
        m.line(x, y, x + 10, y + 6, b, 2)


def m_flame(m, a, b, c):
    m.path("M 48 88 Q 14 80 18 52 Q 22 32 40 10 Q 44 30 56 36 Q 60 24 58 18 Q 82 40 78 62 Q 76 84 48 88 Z", fill=a)
    m.path("M 48 86 Q 30 80 34 64 Q 38 52 48 42 Q 52 56 60 60 Q 66 78 48 86 Z", fill=c)


def m_bird(m, a, b, c):
    m.path("M 10 50 Q 30 30 50 46 Q 62 20 90 18 Q 74 34 70 52 Q 62 76 34 74 Q 22 70 10 50 Z", fill=a)
    m.circle(72, 28, 3, fill=b)


def m_colorwheel(m, a, b, c):
    for k in range(8):
        m.path("M 48 48 L %.2f %.2f A 40 40 0 0 1 %.2f %.2f Z" % (
            48 + 40 * math.cos(math.radians(k * 45)), 48 + 40 * math.sin(math.radians(k * 45)),
            48 + 40 * math.cos(math.radians(k * 45 + 45)), 48 + 40 * math.sin(math.radians(k * 45 + 45))),
            fill=hsv(k / 8, 0.8, 0.95))
    m.circle(48, 48, 14, fill="#ffffff")


def m_squares(m, a, b, c):
    cols = [hsv(0.0, 0.8, 0.9), hsv(0.3, 0.8, 0.75), hsv(0.58, 0.8, 0.9), hsv(0.13, 0.9, 1.0)]
    for k in range(4):
        x, y = (k % 2) * 42 + 8, (k // 2) * 42 + 8
        m.rect(x, y, x + 38, y + 38, fill=cols[k], r=6)


def m_balloon(m, a, b, c):
    m.ellipse(48, 38, 28, 32, fill=a)
    m.poly([(44, 70), (52, 70), (48, 76)], fill=a)
    m.path("M 48 76 Q 40 84 50 90", stroke=c, width=2)
    m.ellipse(38, 26, 6, 10, fill=b)


def m_pie(m, a, b, c):
    m.path("M 48 48 L 48 8 A 40 40 0 1 1 13.4 68 Z", fill=a)
    m.path("M 50 44 L 50 6 A 40 40 0 0 1 86 40 Z", fill=b)
    m.path("M 46 50 L 11 70 A 40 40 0 0 1 8 46 Z", fill=c)


def m_concentric(m, a, b, c):
    for k, col in enumerate([hsv(0.95, 0.8, 0.9), hsv(0.1, 0.9, 1), hsv(0.33, 0.7, 0.8), hsv(0.6, 0.8, 0.9)]):
        m.circle(48, 48, 40 - k * 10, fill=col)


def m_cross(m, a, b, c):
    m.circle(48, 48, 42, fill=b)
    m.rect(36, 14, 60, 82, fill=a, r=3)
    m.rect(14, 36, 82, 60, fill=a, r=3)


def m_pill(m, a, b, c):
    m.path(rotate_path("M 34 18 L 62 18 L 62 48 L 34 48 Z", 0), fill="none")
    m.rect(30, 10, 66, 86, fill=b, r=18)
    m.rect(30, 48, 66, 86, fill=a, r=18)
    m.rect(30, 48, 66, 60, fill=a)


def m_drop(m, a, b, c):
    m.path("M 48 6 Q 80 46 80 60 Q 80 88 48 88 Q 16 88 16 60 Q 16 46 48 6 Z", fill=a)
    m.rect(42, 48, 54, 78, fill=b)
    m.rect(33, 57, 63, 69, fill=b)


def m_tooth(m, a, b, c):
    m.path("M 20 20 Q 34 8 48 18 Q 62 8 76 20 Q 84 36 74 52 L 68 84 Q 62 88 58 80 L 52 58 Q 48 54 44 58 "
           "L 38 80 Q 34 88 28 84 L 22 52 Q 12 36 20 20 Z", fill=a, stroke=b, width=3)


def m_hospital(m, a, b, c):
    m.rect(10, 10, 86, 86, fill=a, r=16)
    m.line(32, 26, 32, 70, b, 9)
    m.line(64, 26, 64, 70, b, 9)
    m.line(32, 48, 64, 48, b, 9)


def m_syringe(m, a, b, c):
    t = -45
    for d, col in (("M 30 38 L 66 38 L 66 58 L 30 58 Z", a), ("M 66 44 L 84 44 L 84 52 L 66 52 Z", b),
                   ("M 84 47 L 94 47 L 94 49 L 84 49 Z", b), ("M 14 36 L 18 36 L 18 60 L 14 60 Z", a),
                   ("M 18 46 L 30 46 L 30 50 L 18 50 Z", a), ("M 36 42 L 54 42 L 54 54 L 36 54 Z", c)):
        m.path(rotate_path(d, t), fill=col)


def m_cup(m, a, b, c):
    m.path("M 44 30 Q 38 22 44 14", stroke=c, width=3)
    m.path("M 56 30 Q 50 22 56 14", stroke=c, width=3)
    m.path("M 16 36 L 72 36 L 68 70 Q 66 80 56 80 L 32 80 Q 22 80 20 70 Z", fill=a)
    m.arc(74, 50, 10, 270, 450, a, 5)
    m.rect(10, 82, 78, 87, fill=b, r=2)


def m_building(m, a, b, c):
    m.rect(14, 30, 46, 88, fill=a)
    m.rect(50, 10, 82, 88, fill=b)
    for r in range(5):
        for k in range(2):
            m.rect(20 + k * 14, 36 + r * 10, 26 + k * 14, 42 + r * 10, fill=c)
            m.rect(56 + k * 14, 16 + r * 13, 62 + k * 14, 24 + r * 13, fill=c)


def m_truck(m, a, b, c):
    m.rect(6, 24, 60, 66, fill=a, r=3)
    m.path("M 62 36 L 80 36 L 90 50 L 90 66 L 62 66 Z", fill=b)
    m.poly([(66, 40), (78, 40), (85, 50), (66, 50)], fill=c)
    m.circle(22, 70, 9, fill=c)
    m.circle(76, 70, 9, fill=c)


def m_plane(m, a, b, c):
    m.path(rotate_path("M 44 10 Q 48 4 52 10 L 52 38 L 86 56 L 86 62 L 52 52 L 52 74 L 62 82 L 62 86 L 48 82 "
                       "L 34 86 L 34 82 L 44 74 L 44 52 L 10 62 L 10 56 L 44 38 Z", 30), fill=a)


def m_wrench(m, a, b, c):
    m.path(rotate_path("M 44 30 L 44 86 L 52 86 L 52 30 Q 62 26 62 16 L 56 22 L 48 18 L 40 22 L 34 16 Q 34 26 44 30 Z",
                       45), fill=a)
    m.path(rotate_path("M 44 22 L 52 22 L 52 60 L 44 60 Z", -45), fill=b)
    m.path(rotate_path("M 40 60 L 56 60 L 56 82 L 40 82 Z", -45), fill=c)


def m_cutlery(m, a, b, c):
    m.circle(48, 48, 40, fill=b)
    for x in (28, 34, 40):
        m.line(x, 20, x, 40, a, 3)
    m.path("M 26 40 L 42 40 Q 42 50 36 52 L 36 78 L 32 78 L 32 52 Q 26 50 26 40 Z", fill=a)
    m.path("M 60 18 Q 72 30 66 52 L 66 78 L 62 78 L 62 18 Z", fill=a)


def m_scissors(m, a, b, c):
    m.line(24, 18, 70, 72, a, 6)
    m.line(72, 18, 26, 72, a, 6)
    m.circle(22, 76, 10, stroke=b, width=5)
    m.circle(74, 76, 10, stroke=b, width=5)
    m.circle(48, 45, 4, fill=c)


def m_crown(m, a, b, c):
    m.poly([(10, 30), (30, 50), (48, 18), (66, 50), (86, 30), (78, 76), (18, 76)], fill=a)
    m.rect(18, 78, 78, 86, fill=b, r=2)
    for x, y in ((10, 30), (48, 18), (86, 30)):
        m.circle(x, y, 5, fill=c)


def m_ribbon(m, a, b, c):
    m.poly([(34, 56), (22, 90), (34, 84), (42, 94), (48, 62)], fill=b)
    m.poly([(62, 56), (74, 90), (62, 84), (54, 94), (48, 62)], fill=b)
    m.circle(48, 40, 30, fill=a)
    m.circle(48, 40, 20, stroke=c, width=3)


def m_circle_triangle(m, a, b, c):
    m.circle(48, 48, 40, stroke=a, width=8)
    m.poly([(48, 20), (74, 66), (22, 66)], fill=b)


def m_square_circle(m, a, b, c):
    m.poly([(48, 6), (90, 48), (48, 90), (6, 48)], fill=a)
    m.circle(48, 48, 20, fill=b)
    m.circle(48, 48, 8, fill=c)


def m_arrows_circle(m, a, b, c):
    m.arc(48, 48, 32, 20, 160, a, 8)
    m.arc(48, 48, 32, 200, 340, b, 8)
    m.poly([(86, 42), (72, 58), (64, 38)], fill=a)
    m.poly([(10, 54), (24, 38), (32, 58)], fill=b)


def m_bars(m, a, b, c):
    for k in range(5):
        m.rect(10, 12 + k * 15, 86 - k * 10, 22 + k * 15, fill=a if k % 2 == 0 else b, r=5)


def m_tree(m, a, b, c):
    m.rect(44, 60, 52, 88, fill=c)
    m.poly([(48, 6), (76, 40), (62, 40), (84, 66), (12, 66), (34, 40), (20, 40)], fill=a)


def m_stethoscope(m, a, b, c):
    m.path("M 26 12 L 26 40 Q 26 62 44 62 Q 62 62 62 40 L 62 12", stroke=a, width=5)
    m.path("M 44 62 L 44 72 Q 44 86 58 86 Q 72 86 72 70 L 72 56", stroke=a, width=5)
    m.circle(72, 50, 9, fill=b)
    m.circle(72, 50, 4, fill=c)


def m_shield_cross(m, a, b, c):
    m.path("M 48 6 L 84 18 Q 84 66 48 90 Q 12 66 12 18 Z", fill=a)
    m.rect(40, 22, 56, 72, fill=b)
    m.rect(24, 38, 72, 54, fill=b)


# Each category: 12 (motif, palette) pairs that fit its name.
PALETTES = {
    "tech": [("#1565c0", "#e3f2fd", "#26c6da"), ("#283593", "#c5cae9", "#00e5ff"), ("#00695c", "#b2dfdb", "#ffca28")],
    "elec": [("#ef6c00", "#fff3e0", "#263238"), ("#f9a825", "#37474f", "#ff7043"), ("#455a64", "#ffeb3b", "#90a4ae")],
    "car": [("#b71c1c", "#eceff1", "#424242"), ("#37474f", "#cfd8dc", "#c62828"), ("#0d47a1", "#e0e0e0", "#ffb300")],
    "bank": [("#c49000", "#ffecb3", "#8d1c1c"), ("#b71c1c", "#fff8e1", "#ffc107"), ("#1b5e20", "#e8f5e9", "#c9a227")],
    "gov": [("#c62828", "#ffd54f", "#ffeb3b"), ("#b71c1c", "#fff3e0", "#ffc400"), ("#8e0000", "#ffe082", "#ffd600")],
    "brand": [("#d81b60", "#ffffff", "#ffd600"), ("#2e7d32", "#ffffff", "#1e88e5"), ("#6a1b9a", "#f3e5f5", "#ff6f00")],
    "util": [("#1e88e5", "#ffffff", "#ffb300"), ("#43a047", "#ffffff", "#e53935"), ("#5e35b1", "#ede7f6", "#ff7043")],
    "art": [("#00838f", "#80deea", "#ff7043"), ("#ad1457", "#f8bbd0", "#ffb300"), ("#4e342e", "#d7ccc8", "#8bc34a")],
    "color": [("#e91e63", "#ffeb3b", "#03a9f4"), ("#ff5722", "#8bc34a", "#3f51b5"), ("#9c27b0", "#00bcd4", "#ffc107")],
    "med": [("#e53935", "#ffffff", "#1e88e5"), ("#00897b", "#ffffff", "#e53935"), ("#1e88e5", "#e3f2fd", "#43a047")],
    "trade": [("#6d4c41", "#ffcc80", "#ffffff"), ("#2e7d32", "#c8e6c9", "#ffeb3b"), ("#1565c0", "#90caf9", "#ffffff")],
    "mark": [("#0277bd", "#ffb300", "#ffffff"), ("#c2185b", "#7cb342", "#ffffff"), ("#00796b", "#f4511e", "#ffffff")],
}
LOGOS = [
    ("tech", [m_monitor, m_chip, m_globe, m_cloud, m_code, m_wifi, m_server, m_laptop, m_chip, m_globe, m_cloud, m_code]),
    ("elec", [m_bolt, m_plug, m_bulb, m_power, m_tv, m_fan, m_battery, m_headphones, m_camera, m_bulb, m_power, m_plug]),
    ("car", [m_wheel, m_steering, m_wings, m_car, m_chevrons, m_rings, m_speedo, m_key, m_wheel, m_wings, m_chevrons,
             m_car]),
    ("bank", [m_coin, m_columns, m_yuan, m_coins, m_chart, m_ingot, m_safe, m_card, m_coin, m_columns, m_ingot, m_yuan]),
    ("gov", [m_star, m_rays, m_gate, m_scales, m_book, m_torch, m_shield, m_flag, m_star, m_gate, m_rays, m_scales]),
    ("brand", [lambda m, a, b, c: m_monogram(m, a, b, c, "M"), m_swoosh, m_triangles, m_diamond, m_hexagon, m_knot,
               lambda m, a, b, c: m_monogram(m, a, b, c, "A"), lambda m, a, b, c: m_monogram(m, a, b, c, "V"),
               lambda m, a, b, c: m_monogram(m, a, b, c, "H"), m_swoosh, m_diamond, m_knot]),
    ("util", [m_arrow, m_check, m_phone, m_mail, m_pin, m_house, m_clock, m_cart, m_gear, m_magnifier, m_heart, m_info]),
    ("art", [m_spiral, m_petals, m_yinyang, m_sun_mountain, m_wave, m_leaf, m_flame, m_bird, m_spiral, m_petals,
             m_flame, m_sun_mountain]),
    ("color", [m_colorwheel, m_squares, m_balloon, m_pie, m_concentric, m_petals, m_colorwheel, m_balloon, m_pie,
               m_hexagon, m_triangles, m_star]),
    ("med", [m_cross, m_heart, m_pill, m_drop, m_tooth, m_hospital, m_syringe, m_stethoscope, m_shield_cross, m_cross,
             m_pill, m_drop]),
    ("trade", [m_cup, m_leaf, m_building, m_gear, m_truck, m_book, m_plane, m_wrench, m_cutlery, m_tree, m_scissors,
               m_camera]),
    ("mark", [m_crown, m_ribbon, m_circle_triangle, m_square_circle, m_arrows_circle, m_bars, m_tree, m_star,
              m_hexagon, m_yinyang, m_diamond, m_knot]),
]


def draw_logo(path, motif, palette, badge=None):
    """Draws `motif`; with `badge` (0..2) it stands smaller inside a frame of
    that form, so a motif a category shares with another makes a new emblem."""
    m = Mvg()
    a, b, c = palette
    if badge is not None:
        if badge == 0:
            m.circle(48, 48, 45, fill=b, stroke=a, width=4)
        elif badge == 1:
            m.rect(4, 4, 92, 92, fill=b, stroke=a, width=4, r=16)
        else:
            m.path("M 48 2 L 90 16 Q 90 68 48 94 Q 6 68 6 16 Z", fill=b, stroke=a, width=4)
        m.cmds.append("push graphic-context translate %g,%g scale 0.62,0.62" % (48 * S * 0.38, 50 * S * 0.38))
        motif(m, a, c, b)
        m.cmds.append("pop graphic-context")
    else:
        motif(m, a, b, c)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Drawn large, reduced, and the edge cut at half cover: a GIF has one transparent colour.
    subprocess.run(["convert", "-size", "%dx%d" % (96 * S, 96 * S), "xc:none", "-draw", " ".join(m.cmds),
                    "-resize", "96x96", "-channel", "A", "-threshold", "50%", "+channel", "-strip", path], check=True)


def logos():
    used = {}
    for cat, (kind, motifs) in zip(CATEGORIES, LOGOS):
        pal = PALETTES[kind]
        for k, motif in enumerate(motifs):
            key = motif.__code__ if motif.__name__ != "<lambda>" else (motif.__code__, k)
            # a motif seen before comes again in a frame of another form
            seen = used.get(key, 0)
            used[key] = seen + 1
            draw_logo(os.path.join(ROOT, "bzt", cat, "logo%02d.gif" % (k + 1)), motif, pal[(k + k // 4) % len(pal)],
                      None if seen == 0 else (seen - 1) % 3)


# ---- patterns: pixel functions whose periods divide the picture ----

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
        args += ["-strip", "-quality", "86", path]
    else:
        args += ["-strip", path]
    subprocess.run(args, check=True)
    os.unlink(tmp)


def rgb(hexcol):
    return tuple(int(hexcol[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] * (1 - t) + b[i] * t)) for i in range(3))


def pattern(n, w, h, soft=False):
    """Pattern n over a w x h picture; every period divides w and h, so the
    picture repeats without a seam (w, h multiples of 40)."""
    rnd = random.Random(1000 + n)
    hue = rnd.random()
    a = rgb(hsv(hue, 0.10 if soft else 0.18, 0.99))
    b = rgb(hsv(hue + 0.04, 0.28 if soft else 0.45, 0.90))
    kind = n % 12
    px, py = w / 40, h / 40  # whole numbers of 40-pixel periods

    def wave(x, per):  # periodic over `per` pixels
        return math.sin(2 * math.pi * x / per)

    def pixel(x, y):
        if kind == 0:  # soft checks
            on = (x // 20 + y // 20) % 2 == 0
            return mix(a, b, 0.55 if on else 0.0)
        if kind == 1:  # diagonal pinstripes
            d = (x + y) % 20
            return mix(a, b, 1.0 if d < 3 else 0.0)
        if kind == 2:  # polka dots on a half-drop grid
            cx, cy = x % 20, y % 20
            r = math.hypot(cx - 10, cy - 10)
            if r > 5:
                cx2, cy2 = (x + 10) % 20, (y + 10) % 20
                r = min(r + 1.5, math.hypot(cx2 - 10, cy2 - 10) + 1.5)
            return mix(b, a, (r - 3.5) / 1.5)
        if kind == 3:  # horizontal waves
            t = wave(x, 40) * 4 + y
            return mix(a, b, 1.0 if t % 20 < 4 else 0.0)
        if kind == 4:  # linen: crossing sines
            t = 0.5 + 0.25 * wave(x, 8) * wave(y, 10) + 0.25 * wave(x + 2 * y, 40)
            return mix(a, b, t * 0.6)
        if kind == 5:  # bricks
            row = y // 10
            xx = (x + (10 if row % 2 else 0)) % 20
            mortar = y % 10 == 0 or xx == 0
            return mix(a, b, 0.9 if mortar else 0.15)
        if kind == 6:  # diamonds
            d = abs(x % 20 - 10) + abs(y % 20 - 10)
            return mix(a, b, 1.0 if d < 6 else (0.35 if d < 8 else 0.0))
        if kind == 7:  # fine grid paper
            line = x % 10 == 0 or y % 10 == 0
            major = x % 40 == 0 or y % 40 == 0
            return mix(a, b, 1.0 if major else (0.45 if line else 0.0))
        if kind == 8:  # scales
            cx, cy = x % 20, y % 20
            r = math.hypot(cx - 10, cy)
            r2 = math.hypot(cx - 10, cy - 20)
            off = math.hypot((x + 10) % 20 - 10, (y + 10) % 20 - 20) if cy >= 10 else 99
            t = min(r, r2, off)
            return mix(a, b, 1.0 if 8 < t < 10 else 0.0)
        if kind == 9:  # vertical shading bands
            return mix(a, b, 0.5 + 0.5 * wave(x, 40))
        if kind == 10:  # herringbone
            col = (x // 10) % 2
            d = (y + (x if col else -x)) % 10
            return mix(a, b, 1.0 if d < 2 else 0.0)
        # crosses
        cx, cy = x % 20, y % 20
        on = (abs(cx - 10) < 2 and abs(cy - 10) < 6) or (abs(cy - 10) < 2 and abs(cx - 10) < 6)
        return mix(a, b, 0.8 if on else 0.0)

    return pixel


def gradient(n, w, h):
    rnd = random.Random(3000 + n)
    hue = rnd.random()
    a, b = rgb(hsv(hue, 0.08, 1.0)), rgb(hsv(hue + 0.05, 0.35, 0.92))
    ang = rnd.choice([0, 30, 45, 90, 135])
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    span = abs(w * ca) + abs(h * sa)
    accent = rgb(hsv(hue + 0.5, 0.5, 0.85))

    def pixel(x, y):
        t = ((x - w / 2) * ca + (y - h / 2) * sa) / span + 0.5
        c = mix(a, b, t)
        # a band of the accent colour along the bottom and a soft arc
        if y > h * 0.9:
            c = mix(c, accent, 0.6)
        if abs(math.hypot(x - w * 1.1, y + h * 0.2) - w * 0.55) < 2:
            c = mix(c, accent, 0.5)
        return c

    return pixel


def backgrounds():
    for n in range(12):
        save(os.path.join(ROOT, "bj", "bj%02d.bmp" % (n + 1)), 120, 80, pattern(n, 120, 80))
        w, h = 340, 204
        pix = pattern(n, 360, 240, soft=True) if n % 2 else gradient(n, w, h)
        save(os.path.join(ROOT, "lsbjt", "bj%02d.jpg" % (n + 1)), w, h, pix)


# ---- sample cards: card files painted by the program's renderer ----

def job_titles():
    """(Chinese, English) titles of the job-title dictionary's table."""
    src = open(os.path.join(HERE, "..", "src", "tools", "yhdz.cpp"), encoding="utf-8").read()
    return re.findall(r'\{u"([^"]+)", u"([^"]+)"\}', src)


PEOPLE = ["王建国", "李明华", "张晓燕", "陈志强", "刘海峰", "赵雅琴", "周文博", "吴思远", "孙丽娟", "郑国栋",
          "黄俊杰", "林雨欣", "杨振宇", "何静怡", "马天成", "高梦婷", "罗志明", "谢婉清", "韩宇航", "冯佳慧",
          "曹德胜", "彭晓雯", "许家豪", "邓美玲"]
COMPANIES = [
    ("星河信息技术有限公司", "A-电脑科技", "深圳市南山区科技园高新南一道18号"),
    ("恒泰电子电器有限公司", "B-电子电器", "广州市天河区体育西路108号"),
    ("驰远汽车销售服务有限公司", "C-汽车徽标", "北京市朝阳区东三环中路9号"),
    ("华信投资咨询有限公司", "D-银行经融", "上海市浦东新区陆家嘴环路1000号"),
    ("明德教育培训中心", "各行业标志", "杭州市西湖区文三路259号"),
    ("康宁医疗器械有限公司", "J-医疗卫生", "南京市鼓楼区中山路321号"),
    ("绿源农业科技有限公司", "各行业标志", "成都市武侯区天府大道北段966号"),
    ("锦程国际物流有限公司", "各行业标志", "天津市滨海新区港城大道66号"),
    ("悦来餐饮管理有限公司", "各行业标志", "重庆市渝中区解放碑民族路168号"),
    ("鼎盛建筑工程有限公司", "G-实用徽标", "武汉市江汉区建设大道568号"),
    ("雅韵文化传媒有限公司", "H-徽标欣赏", "西安市雁塔区高新路52号"),
    ("新锐广告设计工作室", "I-彩色图标", "厦门市思明区湖滨南路90号"),
]
TRADE_LOGO = {"明德教育培训中心": 6, "绿源农业科技有限公司": 2, "锦程国际物流有限公司": 5,
              "悦来餐饮管理有限公司": 1}
FONTS = ["宋体", "黑体", "楷体_GB2312", "宋体", "黑体", "幼圆"]


def bgr(hexcol):
    r, g, b = rgb(hexcol)
    return b << 16 | g << 8 | r


def card_spec(n, portrait, titles, outdir):
    rnd = random.Random(5000 + n + (100 if portrait else 0))
    k = (n + (5 if portrait else 0)) % len(COMPANIES)
    company, cat, address = COMPANIES[k]
    person = PEOPLE[(n * 2 + (1 if portrait else 0)) % len(PEOPLE)]
    zh, en = titles[rnd.randrange(len(titles))]
    hue = rnd.random()
    ink = bgr(hsv(hue, 0.75, 0.35))
    accent = bgr(hsv(hue, 0.8, 0.7))
    grey = bgr("#505050")
    logo_no = TRADE_LOGO.get(company, 1 + (n * 5 + 3) % 12)
    logo = os.path.join(ROOT, "bzt", cat, "logo%02d.gif" % logo_no)
    phone_area = ["0755", "020", "010", "021", "0571", "025", "028", "022", "023", "027", "029", "0592"][k]
    phone = "电话：%s-%04d %04d" % (phone_area, rnd.randrange(2000, 9000), rnd.randrange(10000))
    mobile = "手机：13%d %04d %04d" % (rnd.randrange(10), rnd.randrange(10000), rnd.randrange(10000))
    domain = ["xinghe", "hengtai", "chiyuan", "huaxin", "mingde", "kangning", "lvyuan", "jincheng", "yuelai",
              "dingsheng", "yayun", "xinrui"][k]
    email = "邮箱：%s@%s.com.cn" % (["wang", "li", "zhang", "chen", "liu", "zhao"][n % 6], domain)
    font = FONTS[n % len(FONTS)]
    W, H = (3061.8, 5103.0) if portrait else (5103.0, 3061.8)
    objs = []
    back = {"color": 0xFFFFFF}
    style = n % 4
    # backgrounds: a gallery picture, a tile, or plain colour bands
    if style == 0:
        back["picture"] = os.path.join(ROOT, "lsbjt", "bj%02d.jpg" % (1 + (n * 2) % 12))
    elif style == 1:
        back["tile"] = os.path.join(ROOT, "bj", "bj%02d.bmp" % (1 + n % 12))
        back["color"] = 0xFFFFFF
    elif style == 2:
        back["color"] = bgr(hsv(hue, 0.05, 1.0))

    def label(text, left, top, size, color, bold=False, font_name=font, align=0):
        objs.append({"kind": "label", "caption": text, "font": font_name, "size": size, "bold": bold,
                     "color": color, "left": left, "top": top, "align": align})

    if not portrait:
        if style in (1, 3):  # a panel of colour on the left with the logo
            objs.append({"kind": "block", "left": 0, "top": 0, "width": 1500, "height": H, "color": accent})
            objs.append({"kind": "block", "left": 1500, "top": 0, "width": 60, "height": H,
                         "color": bgr(hsv(hue + 0.1, 0.6, 0.95))})
            if style == 1:
                objs.append({"kind": "block", "left": 1560, "top": 0, "width": W - 1560, "height": H - 300,
                             "color": bgr("#ffffff")})
            objs.append({"kind": "logo", "picture": logo, "left": 270, "top": 300, "width": 960, "height": 960})
            x0 = 1800
        else:
            objs.append({"kind": "logo", "picture": logo, "left": 300, "top": 300, "width": 900, "height": 900})
            objs.append({"kind": "line", "x1": 300, "y1": 1440, "x2": W - 300, "y2": 1440, "color": accent,
                         "width": 2})
            x0 = 1500
        label(company, x0, 330, 11, accent, True)
        label(person, x0, 720, 18, ink, True)
        label(zh, x0 + 60 + 360 * len(person), 880, 9, grey)
        label(en, x0 + 60 + 360 * len(person), 1120, 7, grey, font_name="Arial")
        y = 1600 if style in (0, 2) else 1500
        for i, t in enumerate([phone, mobile, email, "地址：" + address]):
            label(t, x0 if style in (1, 3) else 300, y + i * 330, 8, ink if i < 2 else grey)
    else:
        objs.append({"kind": "block", "left": 0, "top": 0, "width": W, "height": 240, "color": accent})
        if style == 1:
            objs.append({"kind": "block", "left": 240, "top": 240, "width": W - 480, "height": H - 480,
                         "color": bgr("#ffffff")})
        objs.append({"kind": "logo", "picture": logo, "left": (W - 1000) / 2, "top": 500, "width": 1000,
                     "height": 1000})
        label(company, 0, 1650, 10, accent, True, align=2)
        objs.append({"kind": "line", "x1": 400, "y1": 2050, "x2": W - 400, "y2": 2050, "color": accent,
                     "width": 1})
        label(person, 0, 2300, 18, ink, True, align=2)
        label(zh, 0, 2820, 9, grey, align=2)
        label(en, 0, 3070, 7, grey, font_name="Arial", align=2)
        for i, t in enumerate([phone, mobile, email, address]):
            label(t, 0, 3550 + i * 300, 7.5, ink if i < 2 else grey, align=2)
        objs.append({"kind": "block", "left": 0, "top": H - 240, "width": W, "height": 240, "color": accent})
    name = ("zb%02d" if portrait else "hb%02d") % (n + 1)
    return {"name": name, "width": W, "height": H, "back": back, "objects": objs,
            "card": os.path.join(outdir, name + ".kvx"),
            "picture": os.path.join(ROOT, "mpxs", "zb" if portrait else "hb", name + ".jpg")}


def find_tool(build):
    for cand in ([build] if build else []) + ["build/test", "build/release", "build"]:
        exe = os.path.join(HERE, "..", cand, "bench", "velmora_samplecards")
        if os.path.exists(exe):
            return exe
    sys.exit("velmora_samplecards not found: configure a build with -DVELMORA_BENCH=ON, build it, "
             "and name its folder: gen_pictures.py build/test")


def samples(build):
    tool = find_tool(build)
    titles = job_titles()
    outdir = tempfile.mkdtemp(prefix="velmora-samples-")
    cards = [card_spec(n, portrait, titles, outdir) for portrait in (False, True) for n in range(12)]
    spec = os.path.join(outdir, "cards.json")
    with open(spec, "w", encoding="utf-8") as f:
        json.dump(cards, f, ensure_ascii=False, indent=1)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([tool, spec], check=True, env=env)
    print("card files in", outdir)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else None
    logos()
    backgrounds()
    samples(build)


if __name__ == "__main__":
    main()
