#!/usr/bin/env python3
"""Draws the program folder's pictures into assets/: the logo library
(bzt/<category>/*.gif), the background pictures (bj/*.bmp, lsbjt/*.jpg is
written as BMP data under a .jpg name is not allowed, so JPEGs come from Qt)
and the sample cards (mpxs/hb, mpxs/zb).

Plain shapes and colours only; run it again after a change and commit the
pictures:
  python3 scripts/gen_pictures.py
"""
