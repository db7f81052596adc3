#!/usr/bin/python3
"""Assembles a skin's pictures the way the windows lay them out.

Usage: skin_preview.py [skin folder] [output folder]
Writes skin_preview.png (main window 600 x 450 and playlist 400 x 200),
skin_buttons.png (every button state, enlarged) and skin_dialogs.png
(update, information and playback-information pictures, animation frames).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SKIN = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "skins", "Default")
OUT = sys.argv[2] if len(sys.argv) > 2 else "/tmp"
DATA = os.path.join(ROOT, "data")
FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
MONO = "/usr/share/fonts/truetype/nanum/NanumGothicCodingBold.ttf"
DESKTOP = (70, 92, 120)


def bg(name):
    return Image.open(os.path.join(SKIN, "BG", name)).convert("RGB")


def bt(name):
    return Image.open(os.path.join(SKIN, "BT", name)).convert("RGB")


def put(canvas, img, x, y, w=None, h=None):
    if w is not None or h is not None:
        img = img.resize((w or img.size[0], h or img.size[1]), Image.Resampling.BILINEAR)
    canvas.paste(img, (x, y))


def three(canvas, stem, x, y, w, h):
    """Left end, stretched middle, right end of one band."""
    left, mid, right = (bg(stem % p) for p in ("left", "center", "right"))
    put(canvas, left, x, y)
    put(canvas, right, x + w - right.size[0], y)
    put(canvas, mid, x + left.size[0], y, w - left.size[0] - right.size[0], h)


def rounded(img):
    mask = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(mask)
    w, h = img.size
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=5, fill=255)
    out = Image.new("RGB", img.size, DESKTOP)
    out.paste(img, (0, 0), mask)
    return out


def main_window(state="over"):
    W, H = 600, 450
    win = Image.new("RGB", (W, H), (255, 0, 255))
    d = ImageDraw.Draw(win)
    f12 = ImageFont.truetype(FONT, 12)
    mono = ImageFont.truetype(MONO, 11)
    # Title bar.
    left, mid, right = bg("bg_top_left.jpg"), bg("bg_top_center.jpg"), bg("bg_top_right.jpg")
    put(win, left, 0, 0)
    put(win, right, W - right.size[0], 0)
    put(win, mid, left.size[0], 0, W - left.size[0] - right.size[0], 26)
    put(win, bt("bt_logo.bmp"), 10, 6)
    off = W - 332
    for stem, x in (("bt_fullscreen", 257), ("bt_minimize", 274), ("bt_maximize2", 291),
                    ("bt_close", 308)):
        put(win, bt(stem + "_default.bmp"), x + off, 5)
    t = "Ruderezar Aredev"
    tw = d.textlength(t, font=f12)
    d.text((122 + (W - 122 - 82 - tw) / 2, 8), t, font=f12, fill=(204, 204, 204))
    # Player window.
    top, bottom = 26, H - 39 - 23
    ph = bottom - top
    put(win, bg("main_bg.jpg"), 6, top, W - 12, ph)
    put(win, bg("bg_center_left.jpg"), 0, top, 6, ph)
    put(win, bg("bg_center_right.jpg"), W - 6, top, 6, ph)
    logo = bg("main_img.jpg")
    put(win, logo, 6 + (W - 12 - logo.size[0]) // 2, top + (ph - logo.size[1]) // 2)
    # Seek bar and volume.
    y = bottom
    sw = W - 100
    put(win, bg("bg_bottom1_01.jpg"), 0, y)
    put(win, bg("bg_bottom1_02.jpg"), 121, y, sw - 121, 23)
    put(win, bg("bg_timescroll.jpg"), 121, y + 9, sw - 121, 5)
    put(win, bg("bg_timescroll_active.jpg"), 121, y + 9, sw - 121, 5)
    put(win, bt("bt_scrollbar10.bmp"), 121 + int((sw - 131) * 0.35), y + 8)
    amber = (205, 140, 33)
    d.text((17, y + 5), "00:12:34", font=mono, fill=amber)
    d.text((62, y + 4), "/", font=mono, fill=amber)
    d.text((71, y + 5), "01:45:00", font=mono, fill=amber)
    put(win, bg("bg_bottom1_03.jpg"), sw, y)
    put(win, bg("bg_bottom1_04.jpg"), sw + 28, y)
    put(win, bg("bg_bottom1_05.jpg"), sw + 88, y)
    put(win, bg("bg_soundscroll.jpg"), sw + 28, y + 9)
    thumb = sw + 28 + round(50 * 0.7)
    put(win, bg("bg_soundscroll_active.jpg"), sw + 28, y + 9, thumb - sw - 28, 5)
    put(win, bt("bt_scrollbar10.bmp"), thumb, y + 8)
    put(win, bt("bt_sound_default.bmp"), sw + 10, y + 5)
    # Control panel.
    y = H - 39
    left, mid, right = (bg("bg_bottom2_%s.jpg" % p) for p in ("left", "center", "right"))
    put(win, left, 0, y)
    put(win, right, W - right.size[0], y)
    put(win, mid, left.size[0], y, W - left.size[0] - right.size[0], 39)
    for stem, x in (("bt_prev", 15), ("bt_pause", 43), ("bt_stop", 71), ("bt_next", 99)):
        put(win, bt(stem + "_default.bmp"), x, y + 5)
    put(win, bt("bt_open_default.bmp"), W - 67, y + 5)
    put(win, bt("bt_list_default.bmp"), W - 40, y + 5)
    d.text((165, y + 11), "[ 재생 ]", font=f12, fill=(255, 186, 66))
    return rounded(win)


def playlist_window():
    W, H = 400, 200
    win = Image.new("RGB", (W, H), (255, 0, 255))
    d = ImageDraw.Draw(win)
    three(win, "bg_playlist_top_%s.jpg", 0, 0, W, 26)
    put(win, bt("bt_close_default.bmp"), W - 25, 5)
    lh = H - 26 - 28
    put(win, bg("bg_playlist_center_left.jpg"), 0, 26, 6, lh)
    put(win, bg("bg_playlist_center_right.jpg"), W - 6, 26, 6, lh)
    d.rectangle([6, 26, W - 7, 26 + lh - 1], fill=(0, 0, 0))
    f13 = ImageFont.truetype(FONT, 13)
    for i, t in enumerate(("1. 여름밤의 꿈.mp3", "2. Ocean Drive.flac",
                           "3. 다큐멘터리 - 제주의 바다.mkv", "4. concert_live_2009.avi")):
        if i == 2:
            d.rectangle([6, 28 + i * 18, W - 7, 28 + i * 18 + 17], fill=(0, 0, 128))
        d.text((10, 30 + i * 18), t, font=f13, fill=(255, 255, 0))
    y = H - 28
    three(win, "bg_playlist_bottom_%s.jpg", 0, y, W, 28)
    for n, x, yy in (("01", 14, 3), ("02", 52, 3), ("03", 91, 3), ("04", 145, 4), ("05", 165, 4)):
        put(win, bt("bt_playlist_%s_default.bmp" % n), x, y + yy)
    put(win, bt("bt_playlist_06_click.bmp"), W - 158, y + 5)
    put(win, bt("bt_playlist_07_default.bmp"), W - 82, y + 5)
    return rounded(win)


def preview():
    main, pl = main_window(), playlist_window()
    wide = main_window_wide()
    out = Image.new("RGB", (20 + 600 + 20 + 400 + 20, 20 + 450 + 20 + 260 + 20), DESKTOP)
    out.paste(main, (20, 20))
    out.paste(pl, (640, 20))
    out.paste(wide, (20, 490))
    # The playlist again, narrow-window test: stretched to 560 wide.
    out.save(os.path.join(OUT, "skin_preview.png"))


def main_window_wide():
    """A short, wide strip: title and control panel at 1000 px, to see seams."""
    W = 1000
    win = Image.new("RGB", (W, 26 + 30 + 23 + 39), (0, 0, 0))
    three(win, "bg_top_%s.jpg", 0, 0, W, 26)
    put(win, bg("main_bg.jpg"), 6, 26, W - 12, 30)
    put(win, bg("bg_center_left.jpg"), 0, 26, 6, 30)
    put(win, bg("bg_center_right.jpg"), W - 6, 26, 6, 30)
    y = 56
    put(win, bg("bg_bottom1_01.jpg"), 0, y)
    put(win, bg("bg_bottom1_02.jpg"), 121, y, W - 100 - 121, 23)
    put(win, bg("bg_timescroll.jpg"), 121, y + 9, W - 100 - 121, 5)
    put(win, bg("bg_bottom1_03.jpg"), W - 100, y)
    put(win, bg("bg_bottom1_04.jpg"), W - 72, y)
    put(win, bg("bg_bottom1_05.jpg"), W - 12, y)
    put(win, bg("bg_soundscroll.jpg"), W - 72, y + 9)
    three(win, "bg_bottom2_%s.jpg", 0, y + 23, W, 39)
    return rounded(win)


def button_sheet():
    rows = []
    names = sorted(os.listdir(os.path.join(SKIN, "BT")))
    stems = []
    for n in names:
        stem = n[:-4]
        for suf in ("_default", "_over", "_click"):
            if stem.endswith(suf):
                stem = stem[: -len(suf)]
        if stem not in stems:
            stems.append(stem)
    scale = 3
    f = ImageFont.truetype(FONT, 12)
    for stem in stems:
        imgs = []
        for suf in ("_default", "_over", "_click", ""):
            p = os.path.join(SKIN, "BT", stem + suf + ".bmp")
            if os.path.exists(p):
                imgs.append(Image.open(p).convert("RGB"))
        rows.append((stem, imgs))
    col_w = 4 * (114 * scale + 10) + 170
    height = sum(max(i.size[1] for i in imgs) * scale + 8 for _, imgs in rows) + 10
    sheet = Image.new("RGB", (col_w, height), (90, 90, 96))
    d = ImageDraw.Draw(sheet)
    y = 5
    for stem, imgs in rows:
        d.text((5, y), stem, font=f, fill=(255, 255, 255))
        x = 170
        for im in imgs:
            sheet.paste(im.resize((im.size[0] * scale, im.size[1] * scale),
                                  Image.Resampling.NEAREST), (x, y))
            x += im.size[0] * scale + 10
        y += max(i.size[1] for i in imgs) * scale + 8
    sheet.save(os.path.join(OUT, "skin_buttons.png"))


def dialogs():
    out = Image.new("RGB", (900, 820), (247, 247, 247))
    d = ImageDraw.Draw(out)
    up = bg("update_bg.jpg")
    put(up, bt("update_bt01_default.bmp"), 91, 312)
    put(up, bt("update_bt02_over.bmp"), 209, 312)
    put(up, bt("update_bt03_default.bmp"), 355, 2)
    ImageDraw.Draw(up).text((28, 115), "V 1.0.0.2 (2024-05-01) 변경사항 ",
                            font=ImageFont.truetype(
                                "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", 13),
                            fill=(0, 0, 0))
    ImageDraw.Draw(up).rectangle([19, 136, 383, 259], fill=(255, 255, 255), outline=(120, 120, 120))
    out.paste(up, (10, 10))
    up2 = bg("update2_bg.jpg")
    put(up2, bt("update2_bt01_default.bmp"), 161, 115)
    out.paste(up2, (430, 10))
    out.paste(bg("info.jpg"), (430, 180))
    pi = Image.new("RGB", (430, 120), (0xF7, 0xF7, 0xF7))
    put(pi, bg("playinfo_top_bg.jpg"), 0, 0)
    put(pi, bt("playinfo_bt02_default.bmp"), 306, 60)
    put(pi, bt("playinfo_bt02_over.bmp"), 180, 60)
    out.paste(pi, (430, 300))
    x, y = 10, 440
    for name in ("loading.gif", "glimmet_radio.gif"):
        g = Image.open(os.path.join(DATA, name))
        frames = []
        try:
            i = 0
            while True:
                g.seek(i)
                frames.append(g.convert("RGB"))
                i += 1
        except EOFError:
            pass
        d.text((x, y), "%s: %d frames %dx%d" % (name, len(frames), *g.size),
               font=ImageFont.truetype(FONT, 12), fill=(0, 0, 0))
        y += 16
        xx = x
        for fr in frames[:: max(1, len(frames) // 4)][:4]:
            out.paste(fr, (xx, y))
            xx += fr.size[0] + 8
        y += frames[0].size[1] + 10
    out.save(os.path.join(OUT, "skin_dialogs.png"))


if __name__ == "__main__":
    preview()
    button_sheet()
    dialogs()
