#!/usr/bin/env python3
"""Draws the game's icon as a PNG, 48 x 48 pixels or SIZE x SIZE: the shapes of
data/duo-drop.svg, each pixel the average of 4 x 4 samples (2 x 2 for large sizes), with no
library beyond Python's own.

Usage: icon_png.py OUTPUT.png [SIZE]
"""

import math
import struct
import sys
import zlib

SIZE = 48
SAMPLES = 4
BLACK, GREY, BLUE, RED = (0, 0, 0), (0xAA, 0xAA, 0xAA), (0, 0, 0xAA), (0xAA, 0, 0)


def in_rounded_rect(x, y, left, top, width, height, radius):
    if not (left <= x < left + width and top <= y < top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def card(x, y, left):
    """The colour of a card whose top left corner is (left, 8 or 9), or None outside it."""
    top = 8 if left == 19 else 9
    if not in_rounded_rect(x, y, left, top, 22, 32, 2):
        return None
    if x < left + 3 or x >= left + 19:
        return BLUE
    return GREY


def back_card(x, y):
    # The SVG turns this card by -12 degrees about (18, 26): turn the point the other way.
    angle = math.radians(12)
    dx, dy = x - 18, y - 26
    x, y = 18 + dx * math.cos(angle) - dy * math.sin(angle), 26 + dx * math.sin(angle) + dy * math.cos(angle)
    colour = card(x, y, 5)
    if colour is None:
        return None
    spade = (in_circle(x, y, 13.5, 27, 3) or in_circle(x, y, 18.5, 27, 3)
             or in_triangle(x, y, (10.6, 26), (21.4, 26), (16, 19))
             or in_triangle(x, y, (16, 27), (18, 32), (14, 32)))
    return BLACK if spade else colour


def front_card(x, y):
    colour = card(x, y, 19)
    if colour is None:
        return None
    heart = (in_circle(x, y, 27.5, 23, 3) or in_circle(x, y, 32.5, 23, 3)
             or in_triangle(x, y, (24.6, 24), (35.4, 24), (30, 31)))
    return RED if heart else colour


def sample(x, y):
    """RGBA of one sample point."""
    if not in_rounded_rect(x, y, 0, 0, SIZE, SIZE, 6):
        return (0, 0, 0, 0)
    for layer in (front_card, back_card):
        colour = layer(x, y)
        if colour is not None:
            return colour + (255,)
    return BLACK + (255,)


def pixel(px, py, scale=1, samples=SAMPLES):
    total = [0, 0, 0, 0]
    for sy in range(samples):
        for sx in range(samples):
            r, g, b, a = sample((px + (sx + 0.5) / samples) * scale,
                                (py + (sy + 0.5) / samples) * scale)
            total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
    alpha = total[3]
    if alpha == 0:
        return bytes(4)
    return bytes([round(total[0] / alpha), round(total[1] / alpha), round(total[2] / alpha),
                  round(alpha / samples ** 2)])


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    size = int(sys.argv[2]) if len(sys.argv) == 3 else SIZE
    scale, samples = SIZE / size, SAMPLES if size <= SIZE else 2
    rows = b"".join(b"\x00" + b"".join(pixel(x, y, scale, samples) for x in range(size))
                    for y in range(size))
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as stream:
        stream.write(png)


main()
