#!/usr/bin/python3
"""Draws the Default skin and the two video-area animations.

Writes skins/Default/BG/*.jpg, skins/Default/BT/*.bmp, data/glimmet_radio.gif
and data/loading.gif under the repository root (or under the folder given as
the first argument). The output depends only on this file and the Nanum
fonts, so running it twice gives the same bytes.

Every strip is cut from one picture of the whole band, and every button
picture is cut from that band at the place the layout puts the button, so
the opaque button bitmaps sit on their strip without a visible edge.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

SS = 4  # supersampling factor for shapes and glyphs

FONT_DIR = "/usr/share/fonts/truetype/nanum/"
FONT_BOLD = FONT_DIR + "NanumGothicBold.ttf"
FONT_REGULAR = FONT_DIR + "NanumGothic.ttf"
FONT_WORDMARK = FONT_DIR + "NanumSquareB.ttf"

# Palette of the theme.
AMBER = (255, 186, 66)        # status text colour
AMBER_DARK = (205, 140, 33)   # time label colour
TITLE_GREY = (204, 204, 204)  # title text colour
GLYPH = (212, 212, 216)
GLYPH_DIM = (150, 150, 156)
EDGE_OUTER = (8, 8, 10)
EDGE_RIM = (60, 60, 65)
VIDEO_BG = (16, 16, 18)
ANIM_BG = (1, 0, 0)           # colour of the video panel


def font(path, size):
    if not os.path.exists(path):
        path = FONT_BOLD
    return ImageFont.truetype(path, size)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgrad(n, top, bottom):
    if n == 1:
        return [top]
    return [lerp(top, bottom, i / (n - 1)) for i in range(n)]


def band(width, rows):
    """A picture whose every column is the given list of row colours."""
    img = Image.new("RGB", (width, len(rows)))
    d = ImageDraw.Draw(img)
    for y, c in enumerate(rows):
        d.line([(0, y), (width - 1, y)], fill=c)
    return img


def edge_columns(img, left=True, right=True, top_row=0, bottom_row=None):
    """The two-pixel bezel at the outer left and right of a band."""
    w, h = img.size
    bottom_row = h - 1 if bottom_row is None else bottom_row
    d = ImageDraw.Draw(img)
    if left:
        d.line([(0, top_row), (0, bottom_row)], fill=EDGE_OUTER)
        d.line([(1, top_row + 1), (1, bottom_row)], fill=EDGE_RIM)
    if right:
        d.line([(w - 1, top_row), (w - 1, bottom_row)], fill=EDGE_OUTER)
        d.line([(w - 2, top_row + 1), (w - 2, bottom_row)], fill=EDGE_RIM)


def fix_bottom_corners(img):
    """Bottom bezel rows run under the side bezel columns."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    d.line([(0, h - 1), (w - 1, h - 1)], fill=EDGE_OUTER)
    d.line([(1, h - 2), (w - 2, h - 2)], fill=EDGE_RIM)


# --- Band rows -------------------------------------------------------------

def title_rows():
    # Top bezel, a light line, the body gradient, a dark line over the video.
    return ([EDGE_OUTER, (78, 78, 84)] + vgrad(23, (54, 54, 59), (30, 30, 33))
            + [(12, 12, 14)])


def bar_rows():
    # Seek bar and volume strip, 23 rows, continued by the control panel.
    return [(10, 10, 12), (64, 64, 69)] + vgrad(21, (46, 46, 50), (36, 36, 40))


def panel_rows():
    return vgrad(37, (36, 36, 40), (22, 22, 25)) + [EDGE_RIM, EDGE_OUTER]


def playlist_bottom_rows():
    return ([(10, 10, 12), (64, 64, 69)] + vgrad(24, (44, 44, 48), (24, 24, 27))
            + [EDGE_RIM, EDGE_OUTER])


SIDE_COLUMNS = [EDGE_OUTER, EDGE_RIM, (40, 40, 44), (31, 31, 34), (23, 23, 26),
                (10, 10, 11)]


def side_strip(height, mirror):
    cols = list(reversed(SIDE_COLUMNS)) if mirror else SIDE_COLUMNS
    img = Image.new("RGB", (len(cols), height))
    d = ImageDraw.Draw(img)
    for x, c in enumerate(cols):
        d.line([(x, 0), (x, height - 1)], fill=c)
    return img


# --- Supersampled drawing --------------------------------------------------

class Canvas:
    """A background crop blown up SS times; shapes are drawn in 1x units."""

    def __init__(self, bg):
        self.size = bg.size
        self.img = bg.convert("RGBA").resize(
            (bg.size[0] * SS, bg.size[1] * SS), Image.Resampling.NEAREST)

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def merge(self, layer):
        self.img = Image.alpha_composite(self.img, layer)

    def done(self):
        return self.img.resize(self.size, Image.Resampling.BOX).convert("RGB")


def s(v):
    return v * SS


def pts(points, dx=0.0, dy=0.0):
    return [(s(x + dx), s(y + dy)) for x, y in points]


def box(b, dx=0.0, dy=0.0):
    x0, y0, x1, y1 = b
    return [s(x0 + dx), s(y0 + dy), s(x1 + dx) - 1, s(y1 + dy) - 1]


def gradient_shape(cv, shape, bbox, top, bottom, radius=0, outline=None,
                   width=1.0):
    """Fills an ellipse or rounded box with a vertical gradient."""
    x0, y0, x1, y1 = bbox
    mask = Image.new("L", cv.img.size, 0)
    md = ImageDraw.Draw(mask)
    rb = [int(round(v)) for v in (s(x0), s(y0), s(x1) - 1, s(y1) - 1)]
    if shape == "circle":
        md.ellipse(rb, fill=255)
    else:
        md.rounded_rectangle(rb, radius=s(radius), fill=255)
    h = rb[3] - rb[1] + 1
    grad = Image.new("RGBA", cv.img.size)
    gd = ImageDraw.Draw(grad)
    for i in range(h):
        gd.line([(rb[0], rb[1] + i), (rb[2], rb[1] + i)],
                fill=lerp(top, bottom, i / max(1, h - 1)) + (255,))
    lay = cv.layer()
    lay.paste(grad, (0, 0), mask)
    cv.merge(lay)
    if outline:
        lay = cv.layer()
        ld = ImageDraw.Draw(lay)
        if shape == "circle":
            ld.ellipse(rb, outline=outline, width=int(s(width)))
        else:
            ld.rounded_rectangle(rb, radius=s(radius), outline=outline,
                                 width=int(s(width)))
        cv.merge(lay)


def inner_highlight(cv, shape, bbox, colour, radius=0):
    """A thin light arc along the top inside a face."""
    x0, y0, x1, y1 = bbox
    lay = cv.layer()
    ld = ImageDraw.Draw(lay)
    rb = [int(round(v)) for v in (s(x0 + 1), s(y0 + 1), s(x1 - 1) - 1, s(y1 - 1) - 1)]
    if shape == "circle":
        ld.arc(rb, 200, 340, fill=colour, width=SS)
    else:
        ld.line([(rb[0] + s(radius), rb[1]), (rb[2] - s(radius), rb[1])],
                fill=colour, width=SS)
    cv.merge(lay)


# --- Glyphs (1x coordinates inside the button) ------------------------------

def glyph_play(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.polygon(pts([(cx - 3.2, cy - 5), (cx - 3.2, cy + 5), (cx + 5, cy)], o, o),
              fill=c)


def glyph_pause(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.rectangle(box((cx - 4, cy - 4.5, cx - 1, cy + 4.5), o, o), fill=c)
    d.rectangle(box((cx + 1, cy - 4.5, cx + 4, cy + 4.5), o, o), fill=c)


def glyph_stop(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.rectangle(box((cx - 4, cy - 4, cx + 4, cy + 4), o, o), fill=c)


def glyph_prev(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.rectangle(box((cx - 5, cy - 4.5, cx - 3, cy + 4.5), o, o), fill=c)
    d.polygon(pts([(cx + 4.5, cy - 4.5), (cx + 4.5, cy + 4.5), (cx - 3, cy)],
                  o, o), fill=c)


def glyph_next(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.rectangle(box((cx + 3, cy - 4.5, cx + 5, cy + 4.5), o, o), fill=c)
    d.polygon(pts([(cx - 4.5, cy - 4.5), (cx - 4.5, cy + 4.5), (cx + 3, cy)],
                  o, o), fill=c)


def glyph_eject(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.polygon(pts([(cx - 5.5, cy + 1), (cx + 5.5, cy + 1), (cx, cy - 5)], o, o),
              fill=c)
    d.rectangle(box((cx - 5.5, cy + 3, cx + 5.5, cy + 5), o, o), fill=c)


def glyph_list(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    for dy in (-4, 0, 4):
        y = cy + dy
        d.rectangle(box((cx - 6, y - 1, cx - 4, y + 1), o, o), fill=c)
        d.rectangle(box((cx - 2, y - 1, cx + 6, y + 1), o, o), fill=c)


def glyph_fullscreen(d, c, o, w, h):
    a, b, k = 4, 12, 3  # box edges and arm length
    for (x, y, sx, sy) in ((a, a, 1, 1), (b, a, -1, 1), (a, b, 1, -1),
                           (b, b, -1, -1)):
        hx = (x, x + sx * k) if sx > 0 else (x + sx * k, x)
        vy = (y, y + sy * k) if sy > 0 else (y + sy * k, y)
        px = x if sx > 0 else x - 1
        py = y if sy > 0 else y - 1
        d.rectangle(box((hx[0], py, hx[1], py + 1), o, o), fill=c)
        d.rectangle(box((px, vy[0], px + 1, vy[1]), o, o), fill=c)


def glyph_minimize(d, c, o, w, h):
    d.rectangle(box((4, 10, 12, 12), o, o), fill=c)


def outline_box(d, b, c, o, top=1):
    x0, y0, x1, y1 = b
    d.rectangle(box((x0, y0, x1, y0 + top), o, o), fill=c)
    d.rectangle(box((x0, y1 - 1, x1, y1), o, o), fill=c)
    d.rectangle(box((x0, y0, x0 + 1, y1), o, o), fill=c)
    d.rectangle(box((x1 - 1, y0, x1, y1), o, o), fill=c)


def glyph_restore(d, c, o, w, h, face=None):
    outline_box(d, (6, 3, 13, 10), c, o)
    if face:
        d.rectangle(box((4, 7, 10, 13), o, o), fill=face)
    outline_box(d, (3, 6, 10, 13), c, o, top=2)


def glyph_fit(d, c, o, w, h):
    outline_box(d, (4, 4, 12, 12), c, o, top=2)


def glyph_close(d, c, o, w, h):
    lw = int(SS * 1.7)
    d.line(pts([(4.6, 4.6), (11.4, 11.4)], o, o), fill=c, width=lw)
    d.line(pts([(11.4, 4.6), (4.6, 11.4)], o, o), fill=c, width=lw)


def speaker_body(d, c, o):
    d.rectangle(box((1, 4.5, 4, 8.5), o, o), fill=c)
    d.polygon(pts([(3.5, 4.5), (7, 1.5), (7, 11.5), (3.5, 8.5)], o, o), fill=c)


def glyph_sound(d, c, o, w, h):
    speaker_body(d, c, o)
    for r in (2.6, 4.8):
        d.arc([s(6.5 - r + o), s(6.5 - r + o), s(6.5 + r + o), s(6.5 + r + o)],
              -50, 50, fill=c, width=int(SS * 1.1))


def glyph_mute(d, c, o, w, h):
    speaker_body(d, c, o)
    lw = int(SS * 1.2)
    d.line(pts([(8.6, 4.6), (12.2, 8.4)], o, o), fill=c, width=lw)
    d.line(pts([(12.2, 4.6), (8.6, 8.4)], o, o), fill=c, width=lw)


def glyph_up(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.polygon(pts([(cx - 4.5, cy + 2.5), (cx + 4.5, cy + 2.5), (cx, cy - 3)],
                  o, o), fill=c)


def glyph_down(d, c, o, w, h):
    cx, cy = w / 2, h / 2
    d.polygon(pts([(cx - 4.5, cy - 2.5), (cx + 4.5, cy - 2.5), (cx, cy + 3)],
                  o, o), fill=c)


def glyph_shuffle(d, c, x, y):
    lw = int(SS * 1.3)
    d.line(pts([(x, y + 7), (x + 4, y + 7), (x + 8, y + 1), (x + 11, y + 1)]),
           fill=c, width=lw, joint="curve")
    d.line(pts([(x, y + 1), (x + 4, y + 1), (x + 8, y + 7), (x + 11, y + 7)]),
           fill=c, width=lw, joint="curve")
    for ay in (1, 7):
        d.polygon(pts([(x + 10.5, ay + y - 2.5), (x + 13.5, ay + y),
                       (x + 10.5, ay + y + 2.5)]), fill=c)


def glyph_repeat(d, c, x, y):
    lw = int(SS * 1.3)
    d.rounded_rectangle([s(x + 0.5), s(y + 0.5), s(x + 12), s(y + 8.5)], radius=s(3),
                        outline=c, width=lw)
    # A break in the loop's top edge, closed by the arrow head.
    d.rectangle([s(x + 5), s(y - 1), s(x + 8.5), s(y + 2.5)], fill=(0, 0, 0, 0))
    d.polygon(pts([(x + 5.2, y - 2), (x + 8.6, y + 1.2), (x + 5.2, y + 4.4)]), fill=c)


# --- Button faces ------------------------------------------------------------

STATES3 = ("default", "over", "click")
STATES2 = ("default", "over")

FACES = {
    "default": dict(top=(76, 76, 82), bottom=(38, 38, 42), border=(6, 6, 8),
                    hi=(118, 118, 124, 170), glyph=GLYPH, offset=0),
    "over": dict(top=(100, 100, 108), bottom=(54, 54, 60), border=(150, 100, 28),
                 hi=(150, 150, 158, 200), glyph=AMBER, offset=0),
    "click": dict(top=(20, 20, 22), bottom=(46, 46, 50), border=(4, 4, 4),
                  hi=None, glyph=AMBER_DARK, offset=1),
}


def face_button(bg, state, shape, glyph, radius=4, glyph_colour=None):
    f = FACES[state]
    cv = Canvas(bg)
    w, h = bg.size
    bbox = (0.5, 0.5, w - 0.5, h - 0.5)
    gradient_shape(cv, shape, bbox, f["top"], f["bottom"], radius=radius,
                   outline=f["border"] + (255,), width=1.0)
    if f["hi"]:
        inner_highlight(cv, shape, bbox, f["hi"], radius=radius)
    lay = cv.layer()
    colour = (glyph_colour or {}).get(state, f["glyph"])
    glyph(ImageDraw.Draw(lay), colour + (255,), f["offset"], w, h)
    cv.merge(lay)
    return cv.done()


# Small flat buttons of the title bars: a faint face that lights up.
TITLE_FACES = {
    "default": dict(fill=(255, 255, 255, 16), border=(0, 0, 0, 90), glyph=(190, 190, 196), offset=0),
    "over": dict(fill=(255, 255, 255, 52), border=(150, 100, 28, 255), glyph=AMBER, offset=0),
    "click": dict(fill=(0, 0, 0, 110), border=(0, 0, 0, 200), glyph=AMBER_DARK, offset=1),
}
CLOSE_OVER = dict(fill=(196, 58, 42, 255), border=(120, 28, 20, 255), glyph=(255, 255, 255), offset=0)
CLOSE_CLICK = dict(fill=(130, 34, 24, 255), border=(70, 16, 10, 255), glyph=(235, 210, 205), offset=1)


def title_button(bg, state, glyph, close=False):
    f = TITLE_FACES[state]
    if close and state == "over":
        f = CLOSE_OVER
    if close and state == "click":
        f = CLOSE_CLICK
    cv = Canvas(bg)
    lay = cv.layer()
    d = ImageDraw.Draw(lay)
    w, h = bg.size
    d.rounded_rectangle([0, 0, s(w) - 1, s(h) - 1], radius=s(3), fill=f["fill"],
                        outline=f["border"], width=SS)
    cv.merge(lay)
    lay = cv.layer()
    d = ImageDraw.Draw(lay)
    if glyph is glyph_restore:
        # The front window of the restore glyph hides the back one.
        face = cv.img.getpixel((s(7) + 2, s(10) + 2))
        glyph(d, f["glyph"] + (255,), f["offset"], w, h, face=face)
    else:
        glyph(d, f["glyph"] + (255,), f["offset"], w, h)
    cv.merge(lay)
    return cv.done()


def glyph_only_button(bg, state, glyph):
    """The 13 x 13 speaker buttons: a bare glyph, amber when pointed at."""
    cv = Canvas(bg)
    lay = cv.layer()
    colour = GLYPH if state == "default" else AMBER
    glyph(ImageDraw.Draw(lay), colour + (255,), 0, *bg.size)
    cv.merge(lay)
    return cv.done()


def centred_text(img, text, fnt, colour, dx=0, dy=0, box_=None):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box_ or (0, 0, img.size[0], img.size[1])
    l, t, r, b = d.textbbox((0, 0), text, font=fnt)
    x = x0 + (x1 - x0 - (r - l)) / 2 - l + dx
    y = y0 + (y1 - y0 - (b - t)) / 2 - t + dy
    d.text((round(x), round(y)), text, font=fnt, fill=colour)


def text_button(bg, state, text, style="dark", fnt=None, radius=4, states=None):
    """Rounded buttons carrying a word: dark faces, or amber for the action."""
    fnt = fnt or font(FONT_BOLD, 12)
    w, h = bg.size
    cv = Canvas(bg)
    bbox = (0.5, 0.5, w - 0.5, h - 0.5)
    if style == "amber":
        faces = {
            "default": ((236, 166, 52), (186, 118, 24), (90, 56, 8), (28, 20, 8)),
            "over": ((255, 204, 110), (222, 150, 40), (120, 78, 14), (20, 14, 4)),
            "click": ((170, 106, 20), (214, 146, 40), (70, 44, 6), (20, 14, 4)),
        }
        top, bottom, border, tc = faces[state]
        hi = (255, 230, 170, 150) if state != "click" else None
    else:
        f = FACES[state]
        top, bottom, border = f["top"], f["bottom"], f["border"]
        tc = {"default": (222, 222, 226), "over": AMBER, "click": AMBER_DARK}[state]
        hi = f["hi"]
    gradient_shape(cv, "round", bbox, top, bottom, radius=radius,
                   outline=border + (255,), width=1.0)
    if hi:
        inner_highlight(cv, "round", bbox, hi, radius=radius)
    img = cv.done()
    o = 1 if state == "click" else 0
    centred_text(img, text, fnt, tc, dx=o, dy=o)
    return img


def switch_button(bg, on, text, icon):
    """Random and repeat switches: one picture for off, one for on."""
    w, h = bg.size
    cv = Canvas(bg)
    bbox = (0.5, 0.5, w - 0.5, h - 0.5)
    if on:
        gradient_shape(cv, "round", bbox, (70, 58, 38), (40, 32, 20), radius=9,
                       outline=(170, 112, 26, 255))
        inner_highlight(cv, "round", bbox, (150, 120, 70, 170), radius=9)
    else:
        gradient_shape(cv, "round", bbox, (58, 58, 63), (34, 34, 38), radius=9,
                       outline=(6, 6, 8, 255))
        inner_highlight(cv, "round", bbox, (100, 100, 106, 150), radius=9)
    lay = cv.layer()
    d = ImageDraw.Draw(lay)
    # The lamp.
    if on:
        d.ellipse([s(5), s(6.5), s(12), s(13.5)], fill=(255, 186, 66, 70))
        d.ellipse([s(6.5), s(8), s(10.5), s(12)], fill=(255, 214, 120, 255))
    else:
        d.ellipse([s(6.5), s(8), s(10.5), s(12)], fill=(22, 22, 24, 255),
                  outline=(80, 80, 86, 255), width=SS // 2)
    colour = AMBER if on else GLYPH_DIM
    icon(d, colour + (255,), 15, 5.5)
    cv.merge(lay)
    img = cv.done()
    tc = AMBER if on else (176, 176, 182)
    centred_text(img, text, font(FONT_BOLD, 12), tc, box_=(31, 0, w - 4, h))
    return img


# --- Logo ------------------------------------------------------------------

def emblem(cv, cx, cy, r):
    """Amber ring with a play triangle: the product's mark."""
    gradient_shape(cv, "circle", (cx - r, cy - r, cx + r, cy + r),
                   (255, 200, 96), (196, 120, 22))
    ri = r * 0.78
    gradient_shape(cv, "circle", (cx - ri, cy - ri, cx + ri, cy + ri),
                   (30, 30, 33), (50, 50, 55))
    lay = cv.layer()
    d = ImageDraw.Draw(lay)
    t = r * 0.42
    d.polygon(pts([(cx - t * 0.75, cy - t), (cx - t * 0.75, cy + t),
                   (cx + t * 1.05, cy)]), fill=(255, 186, 66, 255))
    cv.merge(lay)


def wordmark(d, fnt, x, y, gap):
    """"TOVAN PLAYER" with its top left at (x, y) and `gap` pixels between the
    words; returns the box of "TOVAN"."""
    l, t, r, b = d.textbbox((0, 0), "TOVAN", font=fnt)
    d.text((x - l, y - t), "TOVAN", font=fnt, fill=(232, 232, 236))
    l2 = d.textbbox((0, 0), "PLAYER", font=fnt)[0]
    d.text((x + (r - l) + gap - l2, y - t), "PLAYER", font=fnt, fill=AMBER)
    return l, t, r, b


# --- The skin ----------------------------------------------------------------

class Skin:
    def __init__(self, root):
        self.bg_dir = os.path.join(root, "skins", "Default", "BG")
        self.bt_dir = os.path.join(root, "skins", "Default", "BT")
        self.data_dir = os.path.join(root, "data")
        for p in (self.bg_dir, self.bt_dir, self.data_dir):
            os.makedirs(p, exist_ok=True)
        self.written = []

    def jpg(self, name, img):
        path = os.path.join(self.bg_dir, name)
        img.convert("RGB").save(path, "JPEG", quality=92, subsampling=0,
                                optimize=False)
        self.written.append(path)

    def bmp(self, name, img):
        path = os.path.join(self.bt_dir, name)
        img.convert("RGB").save(path, "BMP")
        self.written.append(path)

    def row(self, stem, maker, states=STATES3):
        for st in states:
            self.bmp("%s_%s.bmp" % (stem, st), maker(st))

    # Title bar: 122 | 128 | 82, buttons 16 x 16 from x 257 of 332.
    def title_bar(self):
        w = 332
        img = band(w, title_rows())
        edge_columns(img, top_row=0)
        self.title_band = img
        self.jpg("bg_top_left.jpg", img.crop((0, 0, 122, 26)))
        self.jpg("bg_top_center.jpg", img.crop((122, 0, 250, 26)))
        self.jpg("bg_top_right.jpg", img.crop((250, 0, 332, 26)))

        def at(x):
            return img.crop((x, 5, x + 16, 21))
        buttons = [("bt_fullscreen", 257, glyph_fullscreen, False),
                   ("bt_minimize", 274, glyph_minimize, False),
                   ("bt_maximize", 291, glyph_restore, False),
                   ("bt_maximize2", 291, glyph_fit, False),
                   ("bt_close", 308, glyph_close, True)]
        for stem, x, g, close in buttons:
            self.row(stem, lambda st, x=x, g=g, c=close: title_button(at(x), st, g, c))
        self.bmp("bt_logo.bmp", self.logo_button(img.crop((10, 6, 117, 24))))

    def logo_button(self, bg):
        cv = Canvas(bg)
        emblem(cv, 8.5, 9, 7.5)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f = font(FONT_WORDMARK, 11)
        l, t, r, b = d.textbbox((0, 0), "TOVAN", font=f)
        y = round((18 - (b - t)) / 2 - t)
        d.text((21 - l, y), "TOVAN", font=f, fill=(226, 226, 230))
        x2 = 21 + (r - l) + 3
        l2, _, r2, _ = d.textbbox((0, 0), "PLAYER", font=f)
        assert x2 + (r2 - l2) <= bg.size[0] - 1, "logo text too wide"
        d.text((x2 - l2, y), "PLAYER", font=f, fill=AMBER)
        return img

    # Player window borders and the video area behind the logo.
    def player_window(self):
        self.jpg("bg_center_left.jpg", side_strip(265, mirror=False))
        self.jpg("bg_center_right.jpg", side_strip(265, mirror=True))
        self.jpg("main_bg.jpg", Image.new("RGB", (320, 240), VIDEO_BG))
        self.jpg("main_img.jpg", self.main_logo())

    def main_logo(self):
        bg = Image.new("RGB", (300, 120), VIDEO_BG)
        cv = Canvas(bg)
        emblem(cv, 46, 60, 30)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f1 = font(FONT_WORDMARK, 26)
        l, t, r, b = wordmark(d, f1, 92, 36, 8)
        f2 = font(FONT_BOLD, 14)
        d.text((93, 36 + (b - t) + 10), "토반 플레이어", font=f2, fill=(150, 150, 156))
        return img

    # Seek bar (121 | 261) and volume strip (28 | 60 | 12), 23 high.
    def control_bar(self):
        rows = bar_rows()
        seek = band(382, rows)
        edge_columns(seek, right=False, top_row=0)
        self.jpg("bg_bottom1_01.jpg", seek.crop((0, 0, 121, 23)))
        self.jpg("bg_bottom1_02.jpg", seek.crop((121, 0, 382, 23)))

        vol = band(100, rows)
        edge_columns(vol, left=False, top_row=0)
        d = ImageDraw.Draw(vol)
        # A groove parting the volume from the time line.
        d.line([(3, 5), (3, 17)], fill=(20, 20, 22))
        d.line([(4, 5), (4, 17)], fill=(62, 62, 67))
        self.jpg("bg_bottom1_03.jpg", vol.crop((0, 0, 28, 23)))
        self.jpg("bg_bottom1_04.jpg", vol.crop((28, 0, 88, 23)))
        self.jpg("bg_bottom1_05.jpg", vol.crop((88, 0, 100, 23)))

        groove = [(6, 6, 7), (16, 16, 18), (20, 20, 22), (24, 24, 27), (70, 70, 75)]
        self.jpg("bg_timescroll.jpg", band(262, groove))
        self.jpg("bg_soundscroll.jpg", band(60, groove))
        self.jpg("bg_timescroll_active.jpg",
                 band(25, [(40, 30, 14), (104, 74, 26), (92, 64, 22), (78, 54, 18),
                           (70, 70, 75)]))
        self.jpg("bg_soundscroll_active.jpg",
                 band(3, [(90, 58, 10), (255, 200, 96), (240, 168, 50),
                          (205, 140, 33), (70, 70, 75)]))

        self.bmp("bt_scrollbar10.bmp", self.thumb(seek.crop((200, 8, 210, 15))))

        spk = vol.crop((10, 5, 23, 18))
        self.row("bt_sound", lambda st: glyph_only_button(spk, st, glyph_sound), STATES2)
        self.row("bt_soundsilent", lambda st: glyph_only_button(spk, st, glyph_mute),
                 STATES2)

    def thumb(self, bg):
        cv = Canvas(bg)
        gradient_shape(cv, "round", (0.5, 0.5, 9.5, 6.5), (255, 226, 160),
                       (214, 146, 36), radius=2, outline=(40, 26, 6, 255))
        return cv.done()

    # Control panel: 161 | 135 | 100, 39 high.
    def control_panel(self):
        w = 396
        img = band(w, panel_rows())
        edge_columns(img, top_row=0, bottom_row=38)
        fix_bottom_corners(img)
        cv = Canvas(img)
        # Recessed well behind the transport buttons: a light lip one pixel
        # lower than the dark well reads as an inset.
        gradient_shape(cv, "round", (10, 4, 131, 35), (44, 44, 48), (58, 58, 63),
                       radius=15.5)
        gradient_shape(cv, "round", (10, 3, 131, 34), (12, 12, 14), (24, 24, 27),
                       radius=15.5, outline=(6, 6, 7, 255))
        lay = cv.layer()
        d = ImageDraw.Draw(lay)
        # Grip dots in the lower right corner, where the window is resized.
        for gx, gy in ((w - 10, 32), (w - 14, 32), (w - 10, 28), (w - 18, 32),
                       (w - 14, 28), (w - 10, 24)):
            d.rectangle(box((gx, gy, gx + 2, gy + 2)), fill=(74, 74, 80, 255))
            d.rectangle(box((gx + 1, gy + 1, gx + 2, gy + 2)), fill=(12, 12, 14, 255))
        cv.merge(lay)
        img = cv.done()
        self.jpg("bg_bottom2_left.jpg", img.crop((0, 0, 161, 39)))
        self.jpg("bg_bottom2_center.jpg", img.crop((161, 0, 296, 39)))
        self.jpg("bg_bottom2_right.jpg", img.crop((296, 0, 396, 39)))

        def at(x, bw=27):
            return img.crop((x, 5, x + bw, 32))
        accent = {"default": AMBER}
        transport = [("bt_prev", 15, glyph_prev, None),
                     ("bt_play", 43, glyph_play, accent),
                     ("bt_pause", 43, glyph_pause, accent),
                     ("bt_stop", 71, glyph_stop, None),
                     ("bt_next", 99, glyph_next, None)]
        for stem, x, g, gc in transport:
            self.row(stem, lambda st, x=x, g=g, gc=gc:
                     face_button(at(x), st, "circle", g, glyph_colour=gc))
        # Open and playlist keep their distance from the right edge.
        for stem, x, g in (("bt_open", w - 67, glyph_eject), ("bt_list", w - 40, glyph_list)):
            self.row(stem, lambda st, x=x, g=g:
                     face_button(at(x, 25), st, "round", g, radius=5))

    # Playlist window: title 82 | c | 38, sides 6, bar 60 | c | 146.
    def playlist(self):
        w = 320
        img = band(w, title_rows())
        edge_columns(img, top_row=0)
        cv = Canvas(img)
        lay = cv.layer()
        glyph_list(ImageDraw.Draw(lay), (255, 186, 66, 255), 0, 26, 26)
        cv.merge(lay)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f = font(FONT_BOLD, 12)
        l, t, r, b = d.textbbox((0, 0), "재생목록", font=f)
        d.text((24 - l, round((26 - (b - t)) / 2 - t)), "재생목록", font=f, fill=TITLE_GREY)
        self.jpg("bg_playlist_top_left.jpg", img.crop((0, 0, 82, 26)))
        self.jpg("bg_playlist_top_center.jpg", img.crop((82, 0, 210, 26)))
        self.jpg("bg_playlist_top_right.jpg", img.crop((w - 38, 0, w, 26)))
        # The close button is shared with the main title bar; both bands agree.
        assert img.crop((295, 5, 311, 21)).tobytes() == \
            self.title_band.crop((308, 5, 324, 21)).tobytes()

        self.jpg("bg_playlist_center_left.jpg", side_strip(146, mirror=False))
        self.jpg("bg_playlist_center_right.jpg", side_strip(146, mirror=True))

        w = 400
        img = band(w, playlist_bottom_rows())
        edge_columns(img, top_row=0, bottom_row=27)
        fix_bottom_corners(img)
        self.jpg("bg_playlist_bottom_left.jpg", img.crop((0, 0, 60, 28)))
        self.jpg("bg_playlist_bottom_center.jpg", img.crop((60, 0, 188, 28)))
        self.jpg("bg_playlist_bottom_right.jpg", img.crop((w - 146, 0, w, 28)))

        small = font(FONT_BOLD, 11)
        for n, x, text in (("01", 14, "추가"), ("02", 52, "삭제"), ("03", 91, "저장")):
            bg = img.crop((x, 3, x + 37, 23))
            self.row("bt_playlist_" + n,
                     lambda st, bg=bg, t=text: text_button(bg, st, t, fnt=small))
        for n, x, g in (("04", 145, glyph_up), ("05", 165, glyph_down)):
            bg = img.crop((x, 4, x + 19, 24))
            self.row("bt_playlist_" + n,
                     lambda st, bg=bg, g=g: face_button(bg, st, "round", g, radius=4))
        for n, x, text, icon in (("06", 242, "랜덤", glyph_shuffle),
                                 ("07", 318, "반복", glyph_repeat)):
            bg = img.crop((x, 5, x + 68, 25))
            self.bmp("bt_playlist_%s_default.bmp" % n, switch_button(bg, False, text, icon))
            self.bmp("bt_playlist_%s_click.bmp" % n, switch_button(bg, True, text, icon))

    # Dialog header strip shared by the update and information windows.
    def header(self, width, height, caption, icon=True):
        rows = [(78, 78, 84)] + vgrad(height - 2, (54, 54, 59), (30, 30, 33)) + [(12, 12, 14)]
        img = band(width, rows)
        cv = Canvas(img)
        if icon:
            emblem(cv, 13, height / 2, 6.5)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f = font(FONT_BOLD, 12)
        l, t, r, b = d.textbbox((0, 0), caption, font=f)
        d.text((26 - l if icon else 10 - l, round((height - (b - t)) / 2 - t)),
               caption, font=f, fill=TITLE_GREY)
        return img

    def border(self, img):
        d = ImageDraw.Draw(img)
        w, h = img.size
        d.rectangle([0, 0, w - 1, h - 1], outline=EDGE_OUTER)
        d.rectangle([1, 1, w - 2, h - 2], outline=EDGE_RIM)

    def body(self, width, height):
        return band(width, vgrad(height, (38, 38, 42), (26, 26, 29)))

    def update_windows(self):
        w, h = 400, 345
        img = self.body(w, h)
        img.paste(self.header(w, 26, "업데이트"), (0, 0))
        cv = Canvas(img)
        # The light card holds the version line and the change notes.
        gradient_shape(cv, "round", (12, 106, 388, 270), (244, 244, 244),
                       (232, 232, 232), radius=6, outline=(12, 12, 14, 255))
        emblem(cv, 52, 66, 24)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f1 = font(FONT_WORDMARK, 20)
        wordmark(d, f1, 88, 44, 6)
        f2 = font(FONT_BOLD, 13)
        d.text((89, 74), "새 버전의 변경사항을 확인하세요.", font=f2, fill=(176, 176, 182))
        f3 = font(FONT_REGULAR, 11)
        centred_text(img, "업데이트를 누르면 프로그램이 닫히고 업데이트가 시작됩니다.",
                     f3, (150, 150, 156), box_=(0, 278, w, 296))
        self.border(img)
        self.jpg("update_bg.jpg", img)

        self.row("update_bt01", lambda st: text_button(img.crop((91, 312, 187, 334)), st,
                                                       "업데이트", style="amber"), STATES2)
        self.row("update_bt02", lambda st: text_button(img.crop((209, 312, 305, 334)), st,
                                                       "취소"), STATES2)
        self.row("update_bt03", lambda st: self.header_close(img.crop((355, 2, 398, 18)), st),
                 STATES2)

        w, h = 250, 150
        img = self.body(w, h)
        img.paste(self.header(w, 26, "업데이트"), (0, 0))
        cv = Canvas(img)
        gradient_shape(cv, "circle", (110, 38, 140, 68), (255, 200, 96), (196, 120, 22),
                       outline=(70, 44, 6, 255))
        lay = cv.layer()
        ImageDraw.Draw(lay).line(pts([(117.5, 53.5), (123, 59), (132.5, 47.5)]),
                                 fill=(34, 24, 8, 255), width=int(SS * 2.6),
                                 joint="curve")
        cv.merge(lay)
        img = cv.done()
        centred_text(img, "최신 버전을 사용하고 있습니다.", font(FONT_BOLD, 13),
                     (226, 226, 230), box_=(0, 74, w, 96))
        self.border(img)
        self.jpg("update2_bg.jpg", img)
        self.row("update2_bt01", lambda st: text_button(img.crop((161, 115, 229, 138)), st,
                                                        "확인", style="amber"), STATES2)

    def header_close(self, bg, state):
        cv = Canvas(bg)
        if state == "over":
            lay = cv.layer()
            ImageDraw.Draw(lay).rounded_rectangle(
                [0, 0, s(43) - 1, s(16) - 1], radius=s(3), fill=(196, 58, 42, 255))
            cv.merge(lay)
        colour = (255, 255, 255) if state == "over" else (190, 190, 196)
        lay = cv.layer()
        d = ImageDraw.Draw(lay)
        lw = int(SS * 1.5)
        d.line(pts([(6, 5), (11, 10)]), fill=colour + (255,), width=lw)
        d.line(pts([(11, 5), (6, 10)]), fill=colour + (255,), width=lw)
        cv.merge(lay)
        img = cv.done()
        centred_text(img, "닫기", font(FONT_BOLD, 11), colour, box_=(14, 0, 41, 16))
        return img

    def info_windows(self):
        w, h = 347, 100
        img = band(w, vgrad(h, (50, 50, 55), (22, 22, 25)))
        cv = Canvas(img)
        emblem(cv, 62, 50, 32)
        img = cv.done()
        d = ImageDraw.Draw(img)
        f1 = font(FONT_WORDMARK, 26)
        l, t, r, b = wordmark(d, f1, 112, 28, 8)
        d.text((113, 28 + (b - t) + 10), "토반 플레이어", font=font(FONT_BOLD, 14),
               fill=(170, 170, 176))
        d.line([(0, h - 2), (w - 1, h - 2)], fill=AMBER_DARK)
        self.border(img)
        self.jpg("info.jpg", img)

        self.jpg("playinfo_top_bg.jpg", self.header(430, 25, "재생정보"))
        page = Image.new("RGB", (114, 19), (0xF7, 0xF7, 0xF7))
        self.row("playinfo_bt02", lambda st: text_button(page, st, "닫기"), STATES2)


# --- Animations --------------------------------------------------------------

def save_gif(path, frames, duration):
    """Frames use few colours; each is mapped exactly onto one palette.

    PIL's own palette conversion works on reduced colour precision and would
    merge the panel colour with black, so the indices are set here.
    """
    colours = [ANIM_BG]
    for f in frames:
        for _, c in sorted(f.getcolors(1 << 16)):
            if c not in colours:
                colours.append(c)
    if len(colours) > 256:
        raise SystemExit("%s: %d colours, too many for a GIF" % (path, len(colours)))
    index = {c: i for i, c in enumerate(colours)}
    pal = [v for c in colours for v in c]
    pal += pal[:3] * (256 - len(colours))
    out = []
    for f in frames:
        p = Image.new("P", f.size)
        p.putpalette(pal)
        p.putdata([index[c] for c in f.getdata()])
        out.append(p)
    out[0].save(path, save_all=True, append_images=out[1:], duration=duration,
                loop=0, disposal=1, optimize=False, background=0)


def blend_levels(colour, steps):
    return [lerp(ANIM_BG, colour, i / (steps - 1)) for i in range(steps)]


def quantise_to(img, levels):
    """Snaps an anti-aliased frame to the nearest of a fixed set of colours."""
    def nearest(c):
        return min(levels, key=lambda l: sum((l[i] - c[i]) ** 2 for i in range(3)))
    table = {c: nearest(c) for _, c in img.getcolors(1 << 16)}
    out = Image.new("RGB", img.size)
    out.putdata([table[c] for c in img.getdata()])
    return out


def loading_gif(path):
    """Twelve spokes, the bright one going round."""
    size, n = 80, 12
    levels = blend_levels(AMBER, 24) + blend_levels((120, 120, 126), 12)[1:]
    frames = []
    for f in range(n):
        big = Image.new("RGB", (size * SS, size * SS), ANIM_BG)
        d = ImageDraw.Draw(big)
        for i in range(n):
            age = (f - i) % n  # 0 is the head
            t = max(0.0, 1.0 - age / (n * 0.75))
            colour = lerp((70, 60, 50), AMBER, t) if t > 0 else (60, 56, 52)
            a = 2 * math.pi * i / n - math.pi / 2
            r0, r1 = 17, 30
            p0 = (40 + r0 * math.cos(a), 40 + r0 * math.sin(a))
            p1 = (40 + r1 * math.cos(a), 40 + r1 * math.sin(a))
            lw = int(SS * 5)
            d.line(pts([p0, p1]), fill=colour, width=lw)
            for p in (p0, p1):
                d.ellipse([s(p[0]) - lw / 2, s(p[1]) - lw / 2, s(p[0]) + lw / 2,
                           s(p[1]) + lw / 2], fill=colour)
        img = big.resize((size, size), Image.Resampling.BOX)
        frames.append(quantise_to(img, levels + [lerp(ANIM_BG, (70, 60, 50), k / 15)
                                                  for k in range(16)]
                                  + [lerp(ANIM_BG, (60, 56, 52), k / 15) for k in range(16)]))
    save_gif(path, frames, 80)


def radio_gif(path):
    """A segmented equaliser over a faint reflection, looping every 32 frames."""
    # Narrower than the video panel of the smallest window, so the player
    # never has to scale it down.
    w, h, n = 300, 150, 32
    bars, bw, gap = 16, 11, 6
    x0 = (w - (bars * bw + (bars - 1) * gap)) // 2
    base = 105          # bottom of the bars
    seg, segs = 5, 17   # 4 lit rows + 1 dark row per segment
    peaks = [0.0] * bars
    frames = []
    seg_colour = [lerp(AMBER_DARK, AMBER, k / (segs - 1)) if k < segs - 3
                  else lerp(AMBER, (255, 236, 200), (k - segs + 4) / 3) for k in range(segs)]
    unlit = (24, 14, 8)
    # Extra passes so the falling peak caps are already settled in the loop.
    for pass_ in range(3):
        for f in range(n):
            ph = 2 * math.pi * f / n
            img = Image.new("RGB", (w, h), ANIM_BG)
            d = ImageDraw.Draw(img)
            for b in range(bars):
                v = (0.55 + 0.25 * math.sin(ph * 1 + b * 0.7)
                     + 0.15 * math.sin(ph * 3 + b * 1.9 + 1.0)
                     + 0.08 * math.sin(ph * 5 + b * 2.7))
                v *= 1.0 - 0.35 * abs(b - (bars - 1) / 2) / bars
                lit = max(1, min(segs, int(round(v * segs))))
                peaks[b] = max(lit, peaks[b] - 0.5)
                x = x0 + b * (bw + gap)
                for k in range(segs):
                    y1 = base - k * seg
                    c = seg_colour[k] if k < lit else unlit
                    d.rectangle([x, y1 - seg + 2, x + bw - 1, y1], fill=c)
                    if k < lit:
                        # Reflection under the bars, dimmer with distance.
                        ry = base + 3 + k * seg
                        if ry + seg - 2 < h:
                            dim = lerp(ANIM_BG, c, max(0.0, 0.22 - 0.03 * k))
                            d.rectangle([x, ry, x + bw - 1, ry + seg - 2], fill=dim)
                pk = int(math.floor(peaks[b]))
                if pk < segs:
                    y1 = base - pk * seg
                    d.rectangle([x, y1 - seg + 3, x + bw - 1, y1 - 1], fill=(236, 236, 240))
            if pass_ == 2:
                frames.append(img)
    # Ten frames a second: it plays for as long as a song does.
    save_gif(path, frames, 100)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    skin = Skin(root)
    skin.title_bar()
    skin.player_window()
    skin.control_bar()
    skin.control_panel()
    skin.playlist()
    skin.update_windows()
    skin.info_windows()
    loading_gif(os.path.join(skin.data_dir, "loading.gif"))
    radio_gif(os.path.join(skin.data_dir, "glimmet_radio.gif"))
    print("%d skin files, 2 animations" % len(skin.written))


if __name__ == "__main__":
    main()
