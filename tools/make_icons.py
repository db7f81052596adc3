#!/usr/bin/python3
"""Draws the program's icon, the skin's emblem (an amber ring around a play
triangle), for the desktop's icon theme.

Writes packaging/icons/<size>.png for every size below and
packaging/icons/scalable.svg under the repository root (or under the folder
given as the first argument). Running it twice gives the same bytes.
"""
import os
import sys

from PIL import Image

from make_skin import Canvas, SS, emblem

SIZES = (16, 24, 32, 48, 64, 128, 256)

RING_TOP, RING_BOTTOM = (255, 200, 96), (196, 120, 22)
INNER_TOP, INNER_BOTTOM = (30, 30, 33), (50, 50, 55)
TRIANGLE = (255, 186, 66)


class TransparentCanvas(Canvas):
    """The skin's canvas on a clear background, keeping its alpha."""

    def __init__(self, size):
        # Clear pixels carry the ring's edge colour, so the scaled-down rim
        # does not darken.
        super().__init__(Image.new("RGBA", (size, size), RING_BOTTOM + (0,)))

    def done(self):
        return self.img.resize(self.size, Image.Resampling.BOX)


def png(size):
    cv = TransparentCanvas(size)
    c = size / 2
    emblem(cv, c, c, size / 2 - max(0.5, size / 32))
    return cv.done()


def svg():
    # The same geometry as emblem() on a 256 box.
    c, r = 128, 120
    ri = r * 0.78
    t = r * 0.42
    tri = [(c - t * 0.75, c - t), (c - t * 0.75, c + t), (c + t * 1.05, c)]
    hexc = lambda rgb: "#%02x%02x%02x" % rgb
    points = " ".join("%.2f,%.2f" % p for p in tri)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '  <defs>\n'
            '    <linearGradient id="ring" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>\n'
            '    </linearGradient>\n'
            '    <linearGradient id="inner" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>\n'
            '    </linearGradient>\n'
            '  </defs>\n'
            '  <circle cx="%d" cy="%d" r="%d" fill="url(#ring)"/>\n'
            '  <circle cx="%d" cy="%d" r="%.2f" fill="url(#inner)"/>\n'
            '  <polygon points="%s" fill="%s"/>\n'
            '</svg>\n') % (hexc(RING_TOP), hexc(RING_BOTTOM), hexc(INNER_TOP), hexc(INNER_BOTTOM),
                           c, c, r, c, c, ri, points, hexc(TRIANGLE))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        png(size).save(os.path.join(out, "%d.png" % size), "PNG", optimize=False)
    with open(os.path.join(out, "scalable.svg"), "w") as f:
        f.write(svg())
    print("%d icons and an SVG" % len(SIZES))


if __name__ == "__main__":
    main()
