"""The battle scene and its head-up display: the sea and sky backdrop with the hero's boat, the
boat's looks (raft, sloop, frigate), the right boat, bridge, shadow, cables and wreck, the HUD
(bars, heads, coin counter, clip, gun and tool buttons, rage button and light, boss warning, hurt
glow, drops, reward boxes, tutorial markers, pause button), the guns, tools and bullets, the
monster and ally icons and the hit-number and head-shot pictures."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import paint
import shapes
import sources
from paint import Canvas, darker, lighter, rgba
from registry import drawer

P = sources.placeholders
W, H = 1280, 720
DECK_Y = 408          # screen y of the hero boat's deck (the hero's feet)
HORIZON = 236         # screen y of the horizon
SEA_TOP = ((150, 225, 240), (40, 150, 200))
HULL = ((176, 112, 64), (104, 60, 30))
HULL_DARK = ((120, 74, 40), (70, 40, 20))
DECK = ((226, 180, 120), (176, 126, 74))
RED_TRIM = ((240, 90, 80), (170, 40, 40))


def grow(img, px):
    """The picture's shapes grown by px (for outlines and glows)."""
    return img.getchannel("A").filter(ImageFilter.MaxFilter(px * 2 + 1))


# -- the backdrop ------------------------------------------------------------------------

def clouds(img, rnd, y0, y1, count, scale=1.0, alpha=235):
    for _ in range(count):
        cw = int(rnd.uniform(130, 240) * scale)
        ch = int(cw * 0.42)
        # A full-width sky lets clouds run past its edges; a narrower picture keeps them whole.
        x = rnd.uniform(-60, W - cw + 60) if img.width >= W else rnd.uniform(0, max(0, img.width - cw))
        y = rnd.uniform(y0, y1)
        cl = Canvas(cw, ch)
        top = (255, 255, 255, alpha)
        bottom = (214, 232, 248, alpha)
        g = cl.grad((0, 0, 0, ch), top, bottom)
        for k in range(5):
            bx = cw * (0.12 + k * 0.17)
            r = ch * (0.26 + 0.16 * math.sin(k * 1.7 + rnd.random()))
            cl.ellipse((bx - r, ch * 0.62 - r * 1.3, bx + r * 1.3, ch * 0.62 + r * 0.5), g)
        cl.rect((cw * 0.06, ch * 0.5, cw * 0.94, ch * 0.86), g, radius=ch * 0.18)
        img.alpha_composite(cl.done(), (int(x), int(y)))


def island(w, h, rnd, tone):
    c = Canvas(w, h)
    pts = [(0, h)]
    n = 9
    for i in range(n + 1):
        t = i / n
        bump = math.sin(t * math.pi) ** 0.8
        pts.append((w * t, h - h * bump * (0.75 + 0.25 * rnd.random())))
    pts.append((w, h))
    c.poly(pts, c.grad((0, 0, 0, h), lighter(tone, 0.15), darker(tone, 0.85)))
    return c.done()


def backdrop():
    rnd = random.Random("battle_bg")
    img = paint.vgrad(W, H, (0, 0, 0), (0, 0, 0), stops=[
        (0.0, (70, 150, 235)), (HORIZON / H * 0.6, (120, 195, 245)), (HORIZON / H, (205, 242, 250)),
        (HORIZON / H + 0.001, (120, 210, 230)), (0.55, (60, 170, 215)), (1.0, (20, 100, 170))])
    # the sun's glow, high on the right
    # (between the two bars, so the bars and the heads stay clear of it)
    sun = paint.glow(420, 420, (255, 250, 215, 200), 1.0, 1.4)
    img.alpha_composite(sun, (378, -132))
    img.alpha_composite(paint.emoji("sun", 96), (540, 30))
    clouds(img, rnd, 10, 110, 5, 1.0)
    clouds(img, rnd, 120, 185, 4, 0.6, 200)
    # distant islands on the horizon
    for x, w, h, tone in ((40, 260, 38, (120, 160, 170)), (520, 180, 26, (130, 170, 180)),
                          (860, 320, 46, (110, 150, 165))):
        isl = island(w, h, rnd, tone)
        img.alpha_composite(isl, (x, HORIZON - h + 2))
    palm = paint.faded(paint.emoji("desert-island", 90), 200)
    img.alpha_composite(palm, (1120, HORIZON - 70))
    # the sea: soft bands of waves that get bigger towards the viewer
    sea = paint.new(W, H - HORIZON)
    d = ImageDraw.Draw(sea)
    y = 6.0
    row = 0
    while y < H - HORIZON:
        amp = 1.5 + y * 0.018
        step = 26 + y * 0.22
        light = (255, 255, 255, int(36 + 40 * (1 - y / (H - HORIZON))))
        dark = (10, 70, 130, int(26 + 30 * y / (H - HORIZON)))
        off = rnd.uniform(0, step)
        for x0 in range(-int(step), W + int(step), int(step)):
            x = x0 + off + (row % 2) * step / 2
            seg = [(x + i * step / 10, y + amp * math.sin(i / 10 * math.pi * 2)) for i in range(11)]
            if rnd.random() < 0.75:
                d.line(seg[:6], fill=light, width=max(1, int(1 + y / 140)))
            d.line(seg[5:], fill=dark, width=max(1, int(1 + y / 160)))
        y += 9 + y * 0.08
        row += 1
    sea = sea.filter(ImageFilter.GaussianBlur(0.6))
    img.alpha_composite(sea, (0, HORIZON))
    # a bright line where the sea meets the sky
    img.alpha_composite(paint.vgrad(W, 6, (255, 255, 255, 0), (255, 255, 255, 0),
                                    stops=[(0, (255, 255, 255, 0)), (0.5, (255, 255, 255, 150)),
                                           (1, (255, 255, 255, 0))]), (0, HORIZON - 3))
    # glints of the sun on the water
    for _ in range(70):
        gx, gy = rnd.uniform(700, 1260), rnd.uniform(HORIZON + 8, HORIZON + 200)
        gw = rnd.uniform(8, 26)
        img.alpha_composite(paint.glow(int(gw), 4, (255, 255, 240, 170)), (int(gx), int(gy)))
    img.alpha_composite(hero_boat(), (0, 0))
    return img


def hero_boat():
    """The hero's own boat at the left, deck at DECK_Y: a wooden hull with a red trim line, its
    reflection and foam where it meets the water."""
    out = paint.new(W, H)
    x0, x1 = 8, 352
    top, keel = DECK_Y, 560
    water = 548
    c = Canvas(W, H)
    hull = [(x0 - 4, top - 4), (x1 + 16, top - 10), (x1 - 8, water - 30), (x1 - 60, keel), (x0 + 40, keel),
            (x0 + 6, water - 40)]
    c.poly(hull, c.grad((0, top, 0, keel), *HULL), rim=darker(HULL[1], 0.55), rim_px=3)
    # planks
    for k in range(1, 5):
        yy = top + (keel - top) * k / 5
        inset = 8 + k * 7
        c.line([(x0 + inset * 0.5, yy), (x1 + 10 - inset * 1.2, yy - 3)], (90, 50, 25, 160), 2)
    # the red trim and the deck's edge
    c.poly([(x0 - 6, top - 8), (x1 + 20, top - 14), (x1 + 14, top + 10), (x0 - 2, top + 14)],
           c.grad((0, top - 14, 0, top + 14), *RED_TRIM), rim=darker(RED_TRIM[1], 0.6), rim_px=2)
    c.poly([(x0 - 6, top - 14), (x1 + 22, top - 20), (x1 + 20, top - 8), (x0 - 6, top - 2)],
           c.grad((0, top - 20, 0, top), *DECK), rim=darker(DECK[1], 0.6), rim_px=1.5)
    # portholes
    for px in (70, 150, 230):
        c.ellipse((px - 13, top + 34, px + 13, top + 60), c.grad((0, top + 34, 0, top + 60), (200, 240, 255), (80, 150, 200)),
                  rim=(230, 200, 110, 255), rim_px=3)
    # the bow's anchor
    c.paste(paint.emoji("anchor", 44), x1 - 66, top + 30)
    boat = c.done()
    # reflection in the water, faded and squashed
    refl = boat.crop((0, water - 60, W, water)).transpose(Image.FLIP_TOP_BOTTOM)
    refl = paint.faded(paint.tinted(refl, (20, 70, 120), 0.6), 90).resize((W, 40))
    out.alpha_composite(refl, (0, water))
    out.alpha_composite(boat)
    # foam along the waterline
    foam = paint.new(W, 30)
    fd = ImageDraw.Draw(foam)
    rnd = random.Random("foam")
    for i in range(40):
        fx = rnd.uniform(x0 + 10, x1)
        fd.ellipse([fx - 12, 10 + rnd.uniform(-3, 3), fx + 12, 20 + rnd.uniform(-3, 3)], fill=(255, 255, 255, 150))
    foam = foam.filter(ImageFilter.GaussianBlur(2))
    out.alpha_composite(foam, (0, water - 14))
    return out


def fills(w, h, c_top, c_bottom, rim_px=3):
    return Canvas(w, h), rgba(c_top), rgba(c_bottom)


def boat_parts(ctx):
    out = ctx.out
    sz = ctx.size
    # the boat's shadow on the water (fades in under the boat on deck levels)
    w, h = sz("gui/battle/boat_shadow.png")
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([w * 0.04, h * 0.2, w * 0.96, h * 0.8], fill=120)
    out.png("gui/battle/boat_shadow.png", paint.mask_fill(m.filter(ImageFilter.GaussianBlur(h / 5)), (10, 40, 80)))
    # the wreck at the bow: broken planks and a splinter
    w, h = sz("gui/battle/boat_destroy.png")
    c = Canvas(w, h)
    c.poly([(2, h * 0.55), (w * 0.55, h * 0.2), (w * 0.62, h * 0.45), (6, h * 0.85)], c.grad((0, 0, 0, h), *HULL),
           rim=darker(HULL[1], 0.5), rim_px=1.5)
    c.poly([(w * 0.3, h * 0.95), (w * 0.95, h * 0.5), (w * 0.98, h * 0.72), (w * 0.4, h * 0.99)],
           c.grad((0, 0, 0, h), *HULL_DARK), rim=darker(HULL_DARK[1], 0.5), rim_px=1.5)
    c.poly([(w * 0.5, h * 0.1), (w * 0.7, h * 0.02), (w * 0.62, h * 0.3)], rgba(DECK[0]), rim=darker(DECK[1], 0.5), rim_px=1)
    out.png("gui/battle/boat_destroy.png", c.done())
    # the right boat: a flat barge the monsters cross on deck levels
    w, h = sz("gui/battle/boat_right.png")
    c = Canvas(w, h)
    c.poly([(0, 22), (w, 16), (w - 24, h - 40), (w - 70, h - 6), (40, h - 6), (10, h - 40)],
           c.grad((0, 16, 0, h), *HULL_DARK), rim=darker(HULL_DARK[1], 0.5), rim_px=3)
    c.rect((-2, 6, w + 2, 30), c.grad((0, 6, 0, 30), *DECK), rim=darker(DECK[1], 0.55), rim_px=2, radius=4)
    for k in range(1, 12):
        c.line([(w * k / 12, 8), (w * k / 12 - 2, 28)], (140, 96, 50, 160), 1.5)
    for k in (1, 2, 3):
        yy = 30 + (h - 40) * k / 4
        c.line([(20 + k * 6, yy), (w - 20 - k * 10, yy - 2)], (60, 30, 15, 150), 2)
    c.rect((0, 34, w, 44), c.grad((0, 34, 0, 44), *RED_TRIM), radius=3)
    out.png("gui/battle/boat_right.png", c.done())
    # the bridge (a gangplank that swings down from upright)
    w, h = sz("gui/battle/bridge.png")
    c = Canvas(w, h)
    c.rect((1, 3, w - 1, h - 3), c.grad((0, 3, 0, h - 3), *DECK), rim=darker(DECK[1], 0.5), rim_px=2, radius=4)
    for k in range(1, 8):
        c.line([(w * k / 8, 5), (w * k / 8, h - 5)], (150, 100, 50, 200), 1.5)
    c.line([(2, 3), (w - 2, 3)], (120, 90, 60, 255), 2)
    out.png("gui/battle/bridge.png", c.done())
    # the boat's looks that allies bring: a raft of logs lashed to the hull, the sloop's
    # painted planks with portholes, the frigate's iron plates and cannons
    w, h = sz("gui/battle/badge_raft.png")
    c = Canvas(w, h)
    for k in range(6):
        y0 = 10 + k * (h - 20) / 6
        c.rect((6 + k * 3, y0, w - 10 - k * 5, y0 + (h - 20) / 6 - 2), c.grad((0, y0, 0, y0 + 16), (200, 150, 90), (130, 84, 40)),
               rim=(90, 56, 26, 255), rim_px=1.5, radius=8)
    for rx in (0.2, 0.5, 0.8):
        c.rect((w * rx - 5, 6, w * rx + 5, h - 8), c.grad((0, 0, 0, h), (240, 220, 160), (190, 160, 100)),
               rim=(140, 110, 60, 255), rim_px=1, radius=3)
    out.png("gui/battle/badge_raft.png", c.done())
    w, h = sz("gui/battle/badge_sloop.png")
    c = Canvas(w, h)
    c.poly([(0, 8), (w, 0), (w - 26, h - 24), (w - 70, h - 4), (34, h - 4), (6, h - 30)],
           c.grad((0, 0, 0, h), (90, 160, 230), (30, 80, 160)), rim=(20, 50, 110, 255), rim_px=3)
    c.rect((4, 26, w - 8, 40), c.grad((0, 26, 0, 40), (255, 255, 255), (210, 220, 235)), radius=5)
    for px in (0.22, 0.45, 0.68):
        c.ellipse((w * px - 12, 56, w * px + 12, 80), c.grad((0, 56, 0, 80), (220, 245, 255), (100, 170, 220)),
                  rim=(240, 200, 90, 255), rim_px=3)
    out.png("gui/battle/badge_sloop.png", c.done())
    w, h = sz("gui/battle/badge_frigate.png")
    c = Canvas(w, h)
    c.poly([(0, 10), (w, 0), (w - 24, h - 30), (w - 80, h - 4), (40, h - 4), (8, h - 36)],
           c.grad((0, 0, 0, h), *paint.STEEL), rim=darker(paint.STEEL[1], 0.5), rim_px=3)
    for k in range(8):
        for j in range(3):
            c.ellipse((18 + k * (w - 50) / 7 - 3, 22 + j * 40 - 3, 18 + k * (w - 50) / 7 + 3, 22 + j * 40 + 3),
                      (230, 235, 245, 255), rim=(80, 90, 110, 255), rim_px=0.8)
    c.rect((6, 40, w - 12, 56), c.grad((0, 40, 0, 56), (255, 214, 90), (200, 130, 20)), radius=4)
    for px in (0.2, 0.42, 0.64):
        c.rect((w * px - 18, 66, w * px + 18, 96), c.grad((0, 66, 0, 96), (60, 60, 70), (20, 20, 30)),
               rim=(200, 150, 50, 255), rim_px=2, radius=4)
        c.ellipse((w * px - 6, 74, w * px + 22, 90), c.grad((0, 74, 0, 90), (90, 95, 110), (30, 30, 40)),
                  rim=(10, 10, 15, 255), rim_px=1)
    out.png("gui/battle/badge_frigate.png", c.done())
    # the raft's rope railing along the deck; the sloop's mast with its rigging
    w, h = sz("gui/battle/cable_raft.png")
    c = Canvas(w, h)
    for px in range(0, w + 1, 48):
        c.rect((px + 2, 2, px + 10, h), c.grad((0, 0, 0, h), *paint.WOOD), rim=darker(paint.WOOD[1], 0.6), rim_px=1, radius=3)
    pts = [(x, 8 + 5 * math.sin(x / 48 * math.pi) ** 2) for x in range(0, w + 1, 4)]
    c.line(pts, (120, 84, 40, 255), 4)
    c.line([(x, y - 1) for x, y in pts], (230, 200, 140, 255), 2)
    out.png("gui/battle/cable_raft.png", c.done())
    w, h = sz("gui/battle/cable_sloop.png")
    c = Canvas(w, h)
    c.rect((w * 0.38, 0, w * 0.62, h), c.grad((0, 0, 0, h), *paint.WOOD), rim=darker(paint.WOOD[1], 0.6), rim_px=1.5, radius=4)
    c.rect((2, h * 0.08, w - 2, h * 0.12), c.grad((0, 0, 0, h), *paint.WOOD), radius=3)
    c.poly([(w * 0.5, 4), (w - 1, 20), (w * 0.55, 34)], c.grad((0, 4, 0, 34), *paint.DANGER))
    c.ellipse((w * 0.3, h - 16, w * 0.7, h - 2), rgba((230, 200, 90)), rim=(140, 100, 20, 255), rim_px=1)
    out.png("gui/battle/cable_sloop.png", c.done())
    # what a hero in dress uniform brings: bunting on the deck and a pennant pole
    w, h = sz("gui/battle/dress_boat.png")
    c = Canvas(w, h)
    pts = [(x, 6 + 10 * math.sin(x / w * math.pi)) for x in range(0, w + 1, 4)]
    c.line(pts, (90, 60, 30, 255), 2)
    cols = [paint.DANGER, paint.GOLD, paint.BLUE, paint.GREEN]
    for k in range(7):
        x = 8 + k * (w - 16) / 6
        y = 6 + 10 * math.sin(x / w * math.pi)
        col = cols[k % 4]
        c.poly([(x - 7, y), (x + 7, y), (x, y + 20)], c.grad((0, y, 0, y + 20), *col))
    out.png("gui/battle/dress_boat.png", c.done())
    w, h = sz("gui/battle/dress_cable.png")
    c = Canvas(w, h)
    c.rect((w * 0.12, 0, w * 0.24, h), c.grad((0, 0, 0, h), *paint.STEEL), radius=3)
    c.ellipse((w * 0.06, 0, w * 0.3, 12), c.grad((0, 0, 0, 12), *paint.GOLD))
    c.poly([(w * 0.24, 12), (w - 1, 30), (w * 0.24, 54)], c.grad((0, 12, 0, 54), *paint.BLUE))
    c.ellipse((w * 0.45, 24, w * 0.65, 40), (255, 255, 255, 230))
    out.png("gui/battle/dress_cable.png", c.done())
    # where the stab trap sits (hidden in play; a marker on the deck)
    w, h = sz("gui/battle/stab_spot.png")
    c = Canvas(w, h)
    c.ellipse((2, h * 0.55, w - 2, h - 2), (60, 40, 20, 140))
    out.png("gui/battle/stab_spot.png", c.done())


# -- the head-up display -----------------------------------------------------------------

def round_back(d, col, rim=None, ring=None):
    """A round button backing: glossy disc with a darker rim."""
    img = paint.circle_button(d, col[0], col[1], rim=rim)
    if ring:
        img.alpha_composite(ring_picture(d, d, (0.1, 0.1, 0.9, 0.86), ring, d * 0.03))
    return img


def ring_picture(w, h, box, colour, width):
    """An elliptic ring (box in shares of w x h), supersampled."""
    k = paint.SS
    m = Image.new("L", (int(w) * k, int(h) * k), 0)
    ImageDraw.Draw(m).ellipse([box[0] * w * k, box[1] * h * k, box[2] * w * k, box[3] * h * k], outline=255,
                              width=max(1, int(width * k)))
    return paint.down(paint.mask_fill(m, rgba(colour)), w, h)


def pause_button(d):
    img = round_back(d, paint.BLUE)
    c = Canvas(d, d)
    for x in (0.34, 0.56):
        c.rect((d * x, d * 0.3, d * (x + 0.12), d * 0.66), (255, 255, 255, 255), rim=(30, 80, 160, 255), rim_px=1.5,
               radius=d * 0.04)
    img.alpha_composite(c.done())
    return img


def hud(ctx):
    out, sz = ctx.out, ctx.size
    # the bars: a dark frame and glossy fills
    w, h = sz("gui/bar/bar_bg.png")
    out.png("gui/bar/bar_bg.png", paint.panel(w, h, (60, 50, 70), (25, 20, 35), rim=(250, 220, 150), rim_px=2.5,
                                              radius=h / 2, drop=False))
    for name, col, size in (("bar_green", paint.GREEN, (300, 24)), ("bar_red", paint.DANGER, (300, 24)),
                            ("bar_yellowred", ((255, 220, 70), (240, 80, 30)), (140, 14)),
                            ("clip_bar", ((255, 226, 120), (220, 140, 30)), (190, 16))):
        out.png(f"gui/bar/{name}.png", shapes.bar(size[0], size[1], col))
    # the heads at the bars' ends
    for path, em in (("gui/battle/hp_head.png", "man-red-hair-default"), ("gui/battle/hp_head_monster.png", "goblin")):
        w, h = sz(path)
        img = paint.circle_button(w, (255, 255, 255), (200, 210, 230), drop=False)
        img.alpha_composite(paint.emoji(em, int(w * 0.8), flip=path.endswith("monster.png")), (int(w * 0.1), int(w * 0.1)))
        out.png(path, img)
    for n, look in ((1, "angry-face-with-horns"), (2, "crab"), (3, "dragon-face")):
        path = f"icon/boss/icon_boss{n}.png"
        w, h = sz(path)
        img = paint.circle_button(w, (255, 120, 110), (160, 30, 40), rim=(255, 214, 90))
        face = paint.emoji(look, int(w * 0.62), flip=True)
        img.alpha_composite(face, (int(w * 0.19), int(w * 0.24)))
        img.alpha_composite(paint.emoji("crown", int(w * 0.42)), (int(w * 0.29), 0))
        out.png(path, img)
    # the coin counter
    w, h = sz("gui/battle/coin_bg.png")
    out.png("gui/battle/coin_bg.png", paint.panel(w, h, (40, 40, 60, 170), (10, 10, 30, 190), rim=(250, 220, 150, 220),
                                                  rim_px=2, radius=h / 2, gloss=False, drop=False))
    if not out.has("gui/icon/glodcoin.png"):
        w, h = sz("gui/icon/glodcoin.png")
        out.png("gui/icon/glodcoin.png", paint.emoji("coin", w, h))
    # the clip: a panel, a bar frame, bullet slots and rounds, the "full" badge
    w, h = sz("gui/battle/clip_bg.png")
    out.png("gui/battle/clip_bg.png", paint.panel(40, 43, (70, 80, 100), (30, 36, 52), rim=(230, 200, 130), rim_px=2,
                                                  radius=10, drop=False))
    w, h = sz("gui/battle/clip_bar_bg.png")
    img = paint.panel(w, h, (50, 50, 70, 220), (20, 20, 34, 230), rim=(230, 200, 130), rim_px=2, radius=h / 2, drop=False)
    c = Canvas(w, h)
    c.paste(paint.emoji("package", 26), 6, (h - 26) / 2)
    img.alpha_composite(c.done())
    out.png("gui/battle/clip_bar_bg.png", img)
    w, h = sz("gui/battle/clip_slot.png")
    out.png("gui/battle/clip_slot.png", paint.panel(w, h, (40, 40, 55, 200), (20, 20, 30, 220), rim=(120, 120, 140),
                                                    rim_px=1, radius=4, gloss=False, drop=False))
    w, h = sz("gui/battle/clip_round.png")
    c = Canvas(w, h)
    c.rect((1, h * 0.32, w - 1, h - 1), c.grad((0, h * 0.3, 0, h), (255, 220, 110), (190, 120, 30)), rim=(120, 70, 10, 255),
           rim_px=0.8, radius=1.5)
    c.ellipse((1, 0.5, w - 1, h * 0.5), c.grad((0, 0, 0, h * 0.5), (230, 230, 240), (140, 140, 160)), rim=(80, 80, 90, 255),
              rim_px=0.8)
    out.png("gui/battle/clip_round.png", c.done())
    w, h = sz("gui/battle/clip_max.png")
    img = paint.panel(w, h, *paint.GOLD, rim=(150, 80, 10), radius=h / 2, drop=True)
    img.alpha_composite(paint.text_picture("FULL", h * 0.55, box=(w, h)))
    out.png("gui/battle/clip_max.png", img)
    # the round button backings: normal (grey), tool (purple), selected (yellow), the former gun (blue)
    for name, col in (("iconbg_gray", ((200, 205, 215), (110, 115, 130))), ("iconbg_purple", paint.PURPLE),
                      ("iconbg_yellow", ((255, 236, 120), (236, 160, 20))), ("iconbg_blue", paint.BLUE)):
        path = f"gui/icon/{name}.png"
        if out.has(path):
            continue
        w, h = sz(path)
        out.png(path, round_back(w, col, ring=(255, 255, 255, 120)))
    w, h = sz("gui/icon/btn_pause.png")
    out.png("gui/icon/btn_pause.png", pause_button(w))
    # the rage button, its light and the full-rage icon
    w, h = sz("gui/icon/anger2.png")
    c = Canvas(w, h)
    c.paste(paint.emoji("fire", int(w * 0.78)), w * 0.11, w * 0.06)
    c.paste(paint.emoji("anger-symbol", int(w * 0.36)) if paint.emoji_exists("anger-symbol") else paint.emoji("collision", int(w * 0.36)),
            w * 0.56, w * 0.52)
    out.png("gui/icon/anger2.png", c.done())
    w, h = sz("gui/battle/anger_light.png")
    light = paint.glow(w, h, (255, 200, 60, 255), 1.0, 1.2)
    rays = paint.new(w, h)
    rd = ImageDraw.Draw(rays)
    for k in range(12):
        a = math.radians(k * 30)
        rd.polygon([(w / 2, h / 2), (w / 2 + w * 0.5 * math.cos(a - 0.08), h / 2 + h * 0.5 * math.sin(a - 0.08)),
                    (w / 2 + w * 0.5 * math.cos(a + 0.08), h / 2 + h * 0.5 * math.sin(a + 0.08))], fill=(255, 240, 160, 90))
    rays = rays.filter(ImageFilter.GaussianBlur(2))
    light.alpha_composite(rays)
    out.png("gui/battle/anger_light.png", light)
    if not out.has("gui/icon/bomb.png"):
        w, h = sz("gui/icon/bomb.png")
        out.png("gui/icon/bomb.png", paint.emoji("bomb", w, h))
    # the boss warning: a red banner with hazard stripes (its sign carries the word)
    w, h = sz("gui/battle/boss_warning.png")
    img = paint.panel(w, h, (255, 90, 80), (150, 10, 30), rim=(255, 220, 100), rim_px=4, radius=24)
    c = Canvas(w, h)
    for k in range(-2, 16):
        x = k * 34
        c.poly([(x, 10), (x + 16, 10), (x + 2, 34), (x - 14, 34)], (40, 20, 20, 160))
        c.poly([(x, h - 34), (x + 16, h - 34), (x + 2, h - 10), (x - 14, h - 10)], (40, 20, 20, 160))
    c.paste(paint.emoji("skull", 54), 16, (h - 54) / 2)
    c.paste(paint.emoji("skull", 54), w - 70, (h - 54) / 2)
    marks = c.done()
    marks.putalpha(Image.composite(marks.getchannel("A"), Image.new("L", img.size, 0),
                                   img.getchannel("A").point(lambda v: 255 if v > 200 else 0)))
    img.alpha_composite(marks)
    out.png("gui/battle/boss_warning.png", img)
    if not out.has("gui/txt/boss.png"):
        # drawn larger than the manifest's 100 x 40: the word fills the warning banner's middle
        w, h = 260, 96
        out.png("gui/txt/boss.png", paint.text_picture("BOSS!", h * 0.8, top=(255, 255, 255), bottom=(255, 220, 90),
                                                       outline=(90, 0, 10), box=(w, h)))
    # the hurt glow: red at the screen's edges, gone well before the controls
    w, h = sz("gui/battle/hurt_side.png")
    out.png("gui/battle/hurt_side.png", edge_glow(w, h, 150, 0.4, 1.2))
    w, h = sz("gui/battle/hurt_top.png")
    out.png("gui/battle/hurt_top.png", edge_glow(h, w, 140, 0.3, 2.0).transpose(Image.TRANSPOSE))
    # the level's title plate and the rage skill's band
    w, h = sz("gui/battle/title_bg.png")
    out.png("gui/battle/title_bg.png", paint.panel(w, h, (60, 110, 200, 220), (20, 50, 120, 230), rim=(250, 220, 150),
                                                   rim_px=3, radius=h / 2))
    w, h = sz("gui/battle/skill_bg.png")
    band = paint.vgrad(w, h, (0, 0, 0), (0, 0, 0), stops=[(0, (255, 200, 60, 0)), (0.15, (230, 90, 20, 220)),
                                                          (0.5, (150, 20, 30, 235)), (0.85, (230, 90, 20, 220)),
                                                          (1, (255, 200, 60, 0))])
    bd = ImageDraw.Draw(band)
    rnd = random.Random("skill")
    for _ in range(60):
        y = rnd.uniform(h * 0.2, h * 0.8)
        x = rnd.uniform(0, w)
        bd.line([(x, y), (x + rnd.uniform(80, 260), y)], fill=(255, 240, 180, 90), width=2)
    out.png("gui/battle/skill_bg.png", band)
    w, h = sz("gui/battle/skill_dec.png")
    img = paint.new(w, h)
    img.alpha_composite(paint.text_picture("RAGE!", h * 0.62, top=(255, 255, 255), bottom=(255, 200, 60), box=(w, h)))
    out.png("gui/battle/skill_dec.png", img)
    for n, head in ((1, "man-red-hair-default"), (2, "woman-default"), (3, "man-beard-default")):
        path = "gui/pic/hero_skillimg.png" if n == 1 else f"gui/pic/hero_skillimg{n}.png"
        w, h = sz(path)
        img = paint.glow(w, h, (255, 230, 120, 220), 1.0, 1.3)
        img.alpha_composite(paint.emoji(head, int(w * 0.78)), (int(w * 0.11), int(h * 0.11)))
        out.png(path, img)


def edge_glow(w, h, alpha, floor, rise):
    """Red light strongest at the left edge (x = 0), gone at the right; along the edge it dims
    towards both ends (to `floor` of its strength)."""
    img = paint.new(w, h)
    px = img.load()
    for x in range(w):
        a = int(alpha * (1 - x / w) ** 2.2)
        for y in range(h):
            along = min(y, h - 1 - y) / (h * 0.5)
            px[x, y] = (220, 20, 20, int(a * min(1, floor + along * rise)))
    return img


def icons(ctx):
    """Guns, tools, bullets, drops, monster and ally icons, hit and head-shot pictures."""
    out, sz = ctx.out, ctx.size
    for r in ctx.src.table("weapon"):
        path = str(r.get("icon", "")).strip()
        if path and not out.has(path):
            w, h = sz(path)
            img = shapes.gun(shapes.gun_kind(r.get("name", "")), int(w * 0.92), int(h * 0.86))
            out.png(path, paint.fit_shadow(paint.fit(img, w, h), w, h, blur=2))
    for path, kind in (("icon/weapon/handgun_2.png", "shotgun"), ("icon/weapon/handgun_3.png", "rocket"),
                       ("icon/weapon/handgun_4.png", "rifle")):
        w, h = sz(path)
        out.png(path, paint.fit(shapes.gun(kind, int(w * 0.95), int(w * 0.57)), w, h))
    # the tools: button icons, their flying and lying pictures
    tool_emoji = {1: "bomb", 2: "snowflake", 3: "oil-drum", 4: "bullseye", 5: "robot", 6: "cloud-with-lightning",
                  7: "bomb"}
    for r in ctx.src.table("tool"):
        tid = P.to_int(r.get("id"))
        em = tool_emoji.get(tid, "package")
        path = str(r.get("icon", "")).strip()
        if path and not out.has(path):
            w, h = sz(path)
            out.png(path, tool_picture(tid, w, h, icon=True))
        pic = str(r.get("pic", "")).strip()
        if pic and not out.has(pic):
            w, h = sz(pic)
            out.png(pic, tool_picture(tid, w, h))
        for i, b in enumerate(p for p in str(r.get("broke_pic", "")).split("|") if p.strip()):
            b = b.strip()
            if not out.has(b):
                w, h = sz(b)
                out.png(b, broken_barrel(w, h, i))
        del em
    for path, em in (("icon/tool/icon_frozen.png", "ice"), ("icon/tool/icon_lei.png", "bullseye")):
        w, h = sz(path)
        out.png(path, paint.emoji(em, w, h))
    w, h = sz("icon/tool/pic_yun.png")
    out.png("icon/tool/pic_yun.png", storm_cloud(w, h))
    for n in (1, 2, 3):
        w, h = sz(f"icon/tool/yun_thunder{n}.png")
        out.png(f"icon/tool/yun_thunder{n}.png", bolt(w, h, n))
    for n in (1, 2):
        w, h = sz(f"icon/tool/yun_top{n}.png")
        img = paint.emoji("high-voltage", w, h)
        out.png(f"icon/tool/yun_top{n}.png", img if n == 1 else paint.whiten(img, 0.4))
    w, h = sz("icon/other/xuehua.png")
    out.png("icon/other/xuehua.png", paint.faded(paint.emoji("snowflake", w, h), 230))
    # bullets
    for r in ctx.src.table("bullet"):
        path = str(r.get("pic", "")).strip()
        if not path.startswith("icon/bullet/") or out.has(path):
            continue
        w, h = sz(path)
        out.png(path, bullet(path.rsplit("/", 1)[-1][:-4], w, h))
    # drops and battle markers
    w, h = sz("other/addHp.png")
    img = paint.circle_button(w, (255, 140, 150), (210, 40, 70), rim=(255, 255, 255))
    c = Canvas(w, h)
    c.rect((w * 0.42, h * 0.22, w * 0.58, h * 0.74), (255, 255, 255, 255), radius=3)
    c.rect((w * 0.24, h * 0.4, w * 0.76, h * 0.56), (255, 255, 255, 255), radius=3)
    img.alpha_composite(c.done())
    out.png("other/addHp.png", img)
    w, h = sz("other/box.png")
    out.png("other/box.png", paint.fit(paint.emoji("wrapped-gift", h), w, h))
    w, h = sz("point.png")
    out.png("point.png", paint.new(w, h, (255, 255, 255, 255)))
    w, h = sz("other/die.png")
    c = Canvas(w, h)
    c.ellipse((2, h * 0.4, w - 2, h - 2), (40, 20, 30, 110))
    c.paste(paint.emoji("skull", int(h * 0.7)), w / 2 - h * 0.35, 0)
    out.png("other/die.png", c.done())
    w, h = sz("other/double.png")
    img = paint.text_picture("HEADSHOT", h * 0.5, top=(255, 255, 255), bottom=(255, 90, 60), outline=(90, 0, 10),
                             box=(w, h))
    out.png("other/double.png", img)
    w, h = sz("other/target_green.png")
    out.png("other/target_green.png", tap_arrow(w, h))
    w, h = sz("other/target_mon.png")
    out.png("other/target_mon.png", target(w, h, (255, 80, 70)))
    for path, col in (("other/bar_blood_bg.png", None), ("other/bar_blood.png", paint.DANGER)):
        w, h = sz(path)
        if col:
            out.png(path, shapes.bar(w, h, col, radius=h / 2))
        else:
            out.png(path, paint.panel(w, h, (30, 20, 30, 220), (10, 5, 10, 230), rim=(255, 255, 255, 200), rim_px=1,
                                      radius=h / 2, gloss=False, drop=False))
    # monster and ally icons: the figure's look in a round frame
    import drawers.figures as figures
    roles = {P.to_int(r["id"]): r.get("role", "") for r in ctx.src.table("avatar")}
    for r in ctx.src.table("monster"):
        path = str(r.get("icon", "")).strip()
        if not path or out.has(path):
            continue
        w, h = sz(path)
        role = roles.get(P.to_int(r.get("avatar")), "")
        look = figures.LOOKS.get(role, {})
        em = look.get("head") or look.get("body")
        mid = P.to_int(r.get("id"))
        boss = look.get("boss")
        if not em:
            em = {2000: "parrot", 3000: "canoe", 3001: "sailboat", 3002: "ship"}.get(mid, "package")
        ally = path.startswith("icon/ally/")
        col = paint.BLUE if ally else (((255, 120, 110), (160, 30, 40)) if boss else ((200, 230, 160), (90, 140, 70)))
        img = paint.circle_button(w, col[0], col[1], rim=(255, 214, 90) if boss else None)
        if mid == 3003:
            face = spikes(int(w * 0.7), int(w * 0.5))
        else:
            face = paint.emoji(em, int(w * 0.7), flip=not ally)
        img.alpha_composite(face, ((w - face.width) // 2, int(w * 0.14)))
        if boss:
            img.alpha_composite(paint.emoji("crown", int(w * 0.4)), (int(w * 0.3), 0))
        out.png(path, img)


def tool_picture(tid, w, h, icon=False):
    if tid == 3:
        img = barrel(int(min(w, h * 0.82)), int(h * 0.95))
    elif tid == 4 or tid == 7:
        img = mine(w if not icon else int(w * 0.8), h if not icon else int(h * 0.5), red=tid == 7)
    elif tid == 5:
        img = turret(int(min(w, h) * 0.9))
    elif tid == 6:
        img = storm_cloud(w if not icon else int(w * 0.9), h if not icon else int(h * 0.6))
    elif tid == 2:
        img = paint.tinted(paint.emoji("bomb", int(min(w, h) * 0.9)), (120, 220, 255), 0.55)
        img.alpha_composite(paint.emoji("snowflake", int(min(w, h) * 0.42)), (int(min(w, h) * 0.1), int(min(w, h) * 0.4)))
    else:
        img = paint.emoji("bomb", int(min(w, h) * 0.95))
    return paint.fit(img, w, h)


def barrel(w, h):
    c = Canvas(w, h)
    c.rect((w * 0.06, 2, w * 0.94, h - 2), c.grad((0, 0, 0, h), (200, 140, 80), (120, 70, 30)), rim=(80, 45, 20, 255),
           rim_px=2, radius=w * 0.2)
    for k in range(1, 5):
        c.line([(w * k / 5, 6), (w * k / 5, h - 6)], (100, 60, 25, 140), 1.5)
    for y in (0.18, 0.78):
        c.rect((w * 0.04, h * y, w * 0.96, h * y + h * 0.07), c.grad((0, h * y, 0, h * (y + 0.07)), *paint.STEEL), radius=3)
    c.ellipse((w * 0.15, h * 0.06, w * 0.4, h * 0.5), (255, 255, 255, 40))
    return c.done()


def broken_barrel(w, h, i):
    img = barrel(int(w * 0.9), int(h * 0.9))
    cut = img.crop((0, img.height // 2, img.width, img.height)) if i == 0 else img.crop((0, 0, img.width, img.height // 2))
    out = paint.new(w, h)
    cut = cut.rotate(12 if i == 0 else -18, expand=True, resample=Image.BICUBIC)
    out.alpha_composite(paint.fit(cut, w, h // 2), (0, h // 2 if i == 0 else h // 4))
    return out


def mine(w, h, red=False):
    c = Canvas(w, h)
    col = ((120, 120, 130), (50, 50, 60)) if not red else ((200, 80, 80), (100, 20, 30))
    c.ellipse((2, h * 0.3, w - 2, h - 2), c.grad((0, h * 0.3, 0, h), *col), rim=(20, 20, 25, 255), rim_px=1.5)
    for k in range(5):
        x = w * (0.2 + k * 0.15)
        c.rect((x - 2, h * 0.15, x + 2, h * 0.4), (90, 90, 100, 255), radius=1)
    c.ellipse((w * 0.42, h * 0.08, w * 0.58, h * 0.36), (255, 60, 40, 255), rim=(120, 10, 10, 255), rim_px=1)
    return c.done()


def turret(d):
    c = Canvas(d, d)
    c.rect((d * 0.2, d * 0.62, d * 0.8, d * 0.96), c.grad((0, d * 0.62, 0, d), *paint.STEEL), rim=(50, 60, 80, 255),
           rim_px=2, radius=6)
    c.rect((d * 0.42, d * 0.3, d * 0.98, d * 0.44), c.grad((0, d * 0.3, 0, d * 0.44), *paint.DARK), rim=(10, 10, 20, 255),
           rim_px=1.5, radius=4)
    c.ellipse((d * 0.18, d * 0.18, d * 0.66, d * 0.7), c.grad((0, d * 0.18, 0, d * 0.7), (120, 200, 120), (40, 110, 60)),
              rim=(20, 60, 30, 255), rim_px=2)
    c.ellipse((d * 0.28, d * 0.24, d * 0.46, d * 0.38), (255, 255, 255, 80))
    return c.done()


def storm_cloud(w, h):
    c = Canvas(w, h)
    g = c.grad((0, 0, 0, h), (170, 175, 200), (80, 80, 110))
    for bx, by, r in ((0.25, 0.55, 0.3), (0.45, 0.4, 0.36), (0.68, 0.5, 0.3), (0.82, 0.62, 0.22)):
        c.ellipse((w * bx - h * r, h * by - h * r, w * bx + h * r, h * by + h * r), g, rim=(60, 60, 90, 255), rim_px=2)
    c.rect((w * 0.12, h * 0.5, w * 0.92, h * 0.86), g, radius=h * 0.2)
    c.paste(paint.emoji("high-voltage", int(h * 0.5)), w * 0.42, h * 0.5)
    return c.done()


def bolt(w, h, n):
    rnd = random.Random(f"bolt{n}")
    img = paint.new(w, h)
    d = ImageDraw.Draw(img)
    pts = [(w / 2, 0)]
    y = 0
    while y < h:
        y += rnd.uniform(18, 34)
        pts.append((w / 2 + rnd.uniform(-w * 0.35, w * 0.35), min(h, y)))
    glow = paint.new(w, h)
    ImageDraw.Draw(glow).line(pts, fill=(140, 200, 255, 200), width=12)
    glow = glow.filter(ImageFilter.GaussianBlur(4))
    img.alpha_composite(glow)
    d.line(pts, fill=(255, 255, 255, 255), width=4)
    ImageDraw.Draw(img).line(pts, fill=(200, 240, 255, 255), width=2)
    return img


def spikes(w, h):
    c = Canvas(w, h)
    for k in range(5):
        x = w * (0.1 + k * 0.2)
        c.poly([(x - w * 0.08, h), (x, h * 0.1), (x + w * 0.08, h)], c.grad((0, 0, 0, h), *paint.STEEL), rim=(50, 60, 80, 255),
               rim_px=1)
    return c.done()


def tap_arrow(w, h):
    """The tutorial's drop marker, shown above a drop: "TAP" over a fat green arrow whose tip
    points down at the drop."""
    c = Canvas(w, h)
    g = c.grad((0, h * 0.3, 0, h), (150, 255, 140), (30, 170, 60))
    pts = [(w * 0.34, h * 0.3), (w * 0.66, h * 0.3), (w * 0.66, h * 0.6), (w * 0.9, h * 0.6), (w * 0.5, h * 0.98),
           (w * 0.1, h * 0.6), (w * 0.34, h * 0.6)]
    c.poly(pts, g, rim=(255, 255, 255, 255), rim_px=w * 0.035)
    c.poly([(w * 0.38, h * 0.33), (w * 0.5, h * 0.33), (w * 0.5, h * 0.58), (w * 0.38, h * 0.58)], (255, 255, 255, 70))
    img = c.done()
    word = paint.text_picture("TAP", h * 0.26, top=(255, 255, 255), bottom=(200, 255, 190), outline=(20, 90, 30),
                              box=(w, int(h * 0.32)))
    img.alpha_composite(word, (0, 0))
    halo = paint.mask_fill(grow(img, 2).filter(ImageFilter.GaussianBlur(2)), (20, 60, 20, 120))
    halo.alpha_composite(img)
    return halo


def target(w, h, col):
    c = Canvas(w, h)
    for k in (0.06, 0.22):
        c.paste(ring_picture(w, h, (k, k, 1 - k, 1 - k), col, w * 0.05), 0, 0)
    for x0, y0, x1, y1 in ((0.46, 0.0, 0.54, 0.26), (0.46, 0.74, 0.54, 1.0), (0.0, 0.46, 0.26, 0.54), (0.74, 0.46, 1.0, 0.54)):
        c.rect((w * x0, h * y0, w * x1, h * y1), rgba(col), rim=(20, 40, 20, 200), rim_px=0.8, radius=2)
    c.ellipse((w * 0.44, h * 0.44, w * 0.56, h * 0.56), rgba(col))
    img = c.done()
    halo = paint.mask_fill(grow(img, 2).filter(ImageFilter.GaussianBlur(2)), (255, 255, 255, 160))
    halo.alpha_composite(img)
    return halo


def bullet(name, w, h):
    if name == "rage_bomb":
        img = paint.emoji("bomb", w, h)
        img.alpha_composite(paint.faded(paint.emoji("fire", int(w * 0.5)), 230), (0, 0))
        return img
    if name in ("shell1", "shell2", "shell3"):
        col = {"shell1": ((255, 140, 80), (170, 50, 20)), "shell2": ((120, 200, 255), (30, 90, 180)),
               "shell3": ((200, 140, 255), (100, 40, 180))}[name]
        c = Canvas(w, h)
        g = paint.glow(w, h, rgba(col[0], 200), 1.0, 1.4)
        c.paste(g, 0, 0)
        c.ellipse((w * 0.2, h * 0.2, w * 0.8, h * 0.8), c.grad((0, h * 0.2, 0, h * 0.8), *col), rim=darker(col[1], 0.6), rim_px=1.5)
        c.ellipse((w * 0.3, h * 0.26, w * 0.5, h * 0.44), (255, 255, 255, 170))
        return c.done()
    if name == "spit":
        img = paint.tinted(paint.emoji("droplet", w, h), (140, 230, 60), 0.8)
        return img.rotate(-90, resample=Image.BICUBIC)
    if name == "feather":
        c = Canvas(w, h)
        c.poly([(0, h / 2), (w * 0.4, 1), (w, h / 2), (w * 0.4, h - 1)], c.grad((0, 0, 0, h), (90, 80, 110), (30, 25, 45)))
        c.line([(0, h / 2), (w, h / 2)], (200, 200, 220, 255), 1)
        return c.done()
    if name == "rocket":
        c = Canvas(w, h)
        c.poly([(0, h * 0.1), (w * 0.18, h * 0.35), (w * 0.18, h * 0.65), (0, h * 0.9)], rgba(paint.DANGER[1]))
        c.rect((w * 0.12, h * 0.28, w * 0.8, h * 0.72), c.grad((0, h * 0.28, 0, h * 0.72), (235, 240, 245), (150, 160, 175)),
               rim=(70, 80, 90, 255), rim_px=1, radius=3)
        c.poly([(w * 0.78, h * 0.28), (w, h / 2), (w * 0.78, h * 0.72)], c.grad((0, 0, 0, h), *paint.DANGER))
        flame = paint.glow(int(w * 0.3), int(h * 0.7), (255, 200, 60, 255), 1.0, 1.2)
        c.paste(flame, -w * 0.08, h * 0.15)
        return c.done()
    col = {"frost": ((200, 250, 255), (60, 180, 240)), "ally": ((170, 255, 170), (40, 170, 80)),
           "turret": ((170, 255, 170), (40, 170, 80))}.get(name, ((255, 240, 150), (240, 160, 30)))
    c = Canvas(w, h)
    trail = paint.vgrad(w, h, (0, 0, 0), (0, 0, 0), stops=[(0, rgba(col[1], 0)), (0.5, rgba(col[0], 160)), (1, rgba(col[1], 0))])
    fade = Image.linear_gradient("L").rotate(90).resize((w, h))
    fade = fade.transpose(Image.FLIP_LEFT_RIGHT)
    trail.putalpha(Image.composite(trail.getchannel("A"), Image.new("L", (w, h), 0), fade))
    c.paste(trail, 0, 0)
    c.ellipse((w * 0.5, h * 0.18, w - 0.5, h * 0.82), c.grad((0, h * 0.18, 0, h * 0.82), *col), rim=darker(col[1], 0.6),
              rim_px=0.8)
    return c.done()


# -- the tutorial's pictures and the reward boxes ---------------------------------------

def guide(ctx):
    out, sz = ctx.out, ctx.size
    # The tutorial's hands point up and to the left, the fingertip at (0.2, 0.1) of the picture
    # from its top left: the map guide's layout anchors the hand there, so it points at the
    # button it comes up to; centred, as the battle's are, the tip lies over the middle of the
    # boss chest it hints at and on the tool button the drag hint starts from.
    for path in ("gui/battle/guide_hand.png", "gui/guide/guide_hand.png"):
        w, h = sz(path)
        hand = paint.emoji("backhand-index-pointing-up-default", int(min(w, h) * 0.9))
        hand = hand.rotate(28, resample=Image.BICUBIC, expand=True)
        solid = hand.getchannel("A").point(lambda v: 255 if v > 128 else 0)
        top = solid.getbbox()[1]
        inked = [x for x in range(hand.width) if solid.getpixel((x, top))]
        tip = (sum(inked) // len(inked), top)
        pad = 8
        layer = paint.new(w + pad * 2, h + pad * 2)
        at = (pad + int(w * 0.2) - tip[0] + 2, pad + int(h * 0.1) - tip[1] + 2)
        layer.alpha_composite(paint.mask_fill(grow(hand, 3).filter(ImageFilter.GaussianBlur(2)), (255, 255, 255, 230)), at)
        layer.alpha_composite(hand, at)
        out.png(path, layer.crop((pad, pad, pad + w, pad + h)))
    w, h = sz("gui/guide/guide_light.png")
    out.png("gui/guide/guide_light.png", paint.glow(w, h, (255, 250, 190, 230), 1.0, 1.1))
    w, h = sz("gui/guide/guide_chatbg.png")
    img = paint.panel(w, h - 16, (255, 255, 255), (225, 235, 250), rim=(60, 90, 150), rim_px=3, radius=22)
    full = paint.new(w, h)
    full.alpha_composite(img)
    full.alpha_composite(paint.polygon(w, h, [(30, h - 22), (56, h - 22), (26, h - 1)], (225, 235, 250), rim=(60, 90, 150)))
    out.png("gui/guide/guide_chatbg.png", full)
    # the boss's reward chest, its holder, light and stars
    w, h = sz("gui/battle/boss_box.png")
    out.png("gui/battle/boss_box.png", chest(w, h, 0.0))
    w, h = sz("gui/battle/reward_holder.png")
    out.png("gui/battle/reward_holder.png", round_back(w, ((255, 236, 120), (236, 160, 20)), ring=(255, 255, 255, 140)))
    if not out.has("gui/pic/boos_light.png"):
        w, h = sz("gui/pic/boos_light.png")
        out.png("gui/pic/boos_light.png", rays(w, h, (255, 240, 150)))
    if not out.has("gui/pic/plistStar.png"):
        w, h = sz("gui/pic/plistStar.png")
        out.png("gui/pic/plistStar.png", sparkle(w, 1.0))


def chest(w, h, open_share, glow=0.0):
    c = Canvas(w, h)
    bh = h * 0.52
    y0 = h - bh - 2
    c.rect((w * 0.06, y0, w * 0.94, h - 2), c.grad((0, y0, 0, h), (200, 120, 60), (120, 60, 25)), rim=(70, 35, 10, 255),
           rim_px=2, radius=6)
    c.rect((w * 0.06, y0 + bh * 0.35, w * 0.94, y0 + bh * 0.5), c.grad((0, 0, 0, h), *paint.GOLD), radius=2)
    lid_h = h * 0.34
    lift = open_share * h * 0.3
    if glow > 0:
        c.paste(paint.glow(int(w), int(h * 0.8), (255, 240, 150, int(255 * glow))), 0, y0 - h * 0.45)
    c.rect((w * 0.04, y0 - lid_h - lift, w * 0.96, y0 + 4 - lift), c.grad((0, y0 - lid_h, 0, y0), (220, 140, 70), (150, 80, 35)),
           rim=(70, 35, 10, 255), rim_px=2, radius=w * 0.14)
    c.rect((w * 0.44, y0 - lid_h * 0.4 - lift, w * 0.56, y0 + bh * 0.3), c.grad((0, 0, 0, h), *paint.GOLD),
           rim=(140, 80, 10, 255), rim_px=1.2, radius=3)
    return c.done()


def rays(w, h, col, n=14):
    img = paint.new(w, h)
    d = ImageDraw.Draw(img)
    for k in range(n):
        a = math.radians(k * 360 / n)
        d.polygon([(w / 2, h / 2), (w / 2 + w * 0.7 * math.cos(a - 0.1), h / 2 + h * 0.7 * math.sin(a - 0.1)),
                   (w / 2 + w * 0.7 * math.cos(a + 0.1), h / 2 + h * 0.7 * math.sin(a + 0.1))], fill=rgba(col, 150))
    img = img.filter(ImageFilter.GaussianBlur(3))
    m = paint.radial(w, h, (0, 0, 0, 255), (0, 0, 0, 0), 1.3).getchannel("A")
    img.putalpha(Image.composite(img.getchannel("A"), Image.new("L", (w, h), 0), m))
    img.alpha_composite(paint.glow(w, h, rgba(col, 200), 0.9, 2.0))
    return img


def sparkle(d, k=1.0, col=(255, 250, 200)):
    c = Canvas(d, d)
    r = d * 0.48 * k
    c.poly(shapes.star_points(d / 2, d / 2, r, r * 0.22, n=4, turn=-90), rgba(col))
    img = paint.glow(d, d, rgba(col, 180), k, 1.6)
    img.alpha_composite(c.done())
    return img


def bitmap_font(ctx, fnt, chars, px, cell, line_height, advance, top, bottom, outline):
    """A bitmap font: one page picture of glyph cells and its .fnt text (plain BMFont format)."""
    cw, ch = cell
    cols = min(len(chars), 8)
    rows = (len(chars) + cols - 1) // cols
    page = paint.new(cols * cw, rows * ch)
    lines = []
    for i, c in enumerate(chars):
        g = paint.text_picture(c, px, top=top, bottom=bottom, outline=outline, outline_px=max(2, int(px * 0.12)),
                               face=paint.FALLBACK_FONT if c in "%x/:+" else None)
        g = g.crop(g.getbbox())
        k = min(1.0, cw / g.width, ch / g.height)
        if k < 1:
            g = g.resize((max(1, round(g.width * k)), max(1, round(g.height * k))), Image.LANCZOS)
        x, y = (i % cols) * cw, (i // cols) * ch
        page.alpha_composite(g, (x + (cw - g.width) // 2, y + (ch - g.height) // 2))
        lines.append(f"char id={ord(c)} x={x} y={y} width={cw} height={ch} xoffset={(advance - cw) // 2} "
                     f"yoffset={(line_height - ch) // 2} xadvance={advance} page=0 chnl=15")
    png = fnt[:-4] + ".png"
    name = png.rsplit("/", 1)[-1]
    ctx.out.png(png, page)
    ctx.out.text(fnt, f'info face="Quicksand Bold" size={px} bold=1 italic=0 charset="" unicode=1 stretchH=100 '
                      f'smooth=1 aa=1 padding=0,0,0,0 spacing=0,0 outline={max(2, int(px * 0.14))}\n'
                      f"common lineHeight={line_height} base={line_height - 4} scaleW={page.width} "
                      f"scaleH={page.height} pages=1 packed=0\n"
                      f'page id=0 file="{name}"\n'
                      f"chars count={len(chars)}\n" + "\n".join(lines) + "\n")


def fonts(ctx):
    """The hit numbers (tinted red by the game, so drawn light with a dark outline) and the HUD's
    digits; the bar and clip labels keep the advances and line height they are measured with."""
    bitmap_font(ctx, "gui/font/sjszzt.fnt", "-+0123456789", 38, (28, 38), 26, 21, (255, 255, 255), (255, 236, 200),
                (40, 0, 0))
    bitmap_font(ctx, "gui/font/num.fnt", "0123456789%x+-/:.", 31, (24, 32), 32, 19, (255, 255, 255), (255, 232, 150),
                (40, 24, 10))
    w, h = ctx.size("gui/font/num_atlas.png")
    cw = w // 10
    atlas = paint.new(w, h)
    for i in range(10):
        g = paint.text_picture(str(i), h * 1.2, top=(255, 250, 200), bottom=(255, 190, 40), outline=(90, 50, 0))
        g = g.crop(g.getbbox())
        g = paint.fit(g, cw, h) if g.width > cw or g.height > h else g
        atlas.alpha_composite(g, (i * cw + (cw - g.width) // 2, (h - g.height) // 2))
    ctx.out.png("gui/font/num_atlas.png", atlas)


def ending(ctx, backdrop_img):
    """What a battle ends on: the battle-over banner with its reward frames and lights, and the
    result screen's backdrops (won, lost), titles, cloud, rays and glows."""
    out, sz = ctx.out, ctx.size
    w, h = sz("gui/battle/over_banner.png")
    img = paint.new(w, h)
    ribbon = paint.panel(w - 120, h - 40, (60, 90, 170, 235), (20, 35, 90, 240), rim=(255, 214, 90), rim_px=4, radius=30)
    for side in (0, 1):
        tail = paint.polygon(90, 120, [(0, 10), (90, 10), (90, 110), (0, 110), (28, 60)] if side == 0 else
                             [(0, 10), (90, 10), (62, 60), (90, 110), (0, 110)], (150, 30, 40), rim=(90, 10, 20))
        img.alpha_composite(tail, (0 if side == 0 else w - 90, 40))
    img.alpha_composite(ribbon, (60, 20))
    out.png("gui/battle/over_banner.png", img)
    w, h = sz("gui/battle/reward_frame.png")
    frame = paint.panel(w, h, *paint.GOLD, rim=(150, 80, 10), radius=22)
    inner = paint.panel(w - 24, h - 24, (255, 255, 255), (220, 230, 245), rim=(200, 150, 60), rim_px=2, radius=14,
                        drop=False)
    frame.alpha_composite(inner, (12, 10))
    out.png("gui/battle/reward_frame.png", frame)
    w, h = sz("gui/battle/reward_light.png")
    out.png("gui/battle/reward_light.png", rays(w, h, (255, 240, 150)))
    w, h = sz("gui/battle/result_glow.png")
    out.png("gui/battle/result_glow.png", paint.glow(w, h, (255, 250, 200, 220), 1.0, 1.5))
    w, h = sz("gui/battle/result_ray.png")
    ray = paint.polygon(w, h, [(w * 0.5, h), (0, 0), (w, 0)], (255, 250, 200, 150))
    fade = Image.linear_gradient("L").resize((w, h))
    ray.putalpha(Image.composite(ray.getchannel("A"), Image.new("L", (w, h), 0), fade.point(lambda v: 255 - v)))
    out.png("gui/battle/result_ray.png", ray.filter(ImageFilter.GaussianBlur(1.5)))
    w, h = sz("gui/battle/result_cloud.png")
    cl = paint.new(w, h)
    clouds(cl, random.Random("result_cloud"), 0, h * 0.35, 7, 1.2)
    out.png("gui/battle/result_cloud.png", cl)
    w, h = sz("gui/battle/icon_map.png")
    out.png("gui/battle/icon_map.png", paint.emoji("world-map" if paint.emoji_exists("world-map") else "compass", w, h))
    for name, tint, amount in (("battle_win_bg", (20, 40, 90), 0.45), ("battle_fail_bg", (40, 30, 50), 0.62)):
        bg = backdrop_img.copy()
        if name == "battle_fail_bg":
            bg = paint.desaturate(bg, 0.6)
        dim = paint.new(W, H, rgba(tint, int(255 * amount)))
        bg.alpha_composite(dim)
        out.png(f"gui/background/{name}.png", bg)
    for name, word, top, bottom, line in (("battle_win", "VICTORY!", (255, 255, 220), (255, 190, 40), (110, 50, 0)),
                                          ("battle_fail", "DEFEAT", (230, 235, 245), (130, 140, 170), (30, 30, 60))):
        w, h = sz(f"gui/background/{name}.png")
        out.png(f"gui/background/{name}.png", paint.text_picture(word, h * 0.6, top=top, bottom=bottom, outline=line,
                                                                 box=(w, h)))


@drawer("battle", "the battle: backdrop, boat, HUD, guns, tools, bullets, icons, tutorial markers")
def battle(ctx):
    bg = backdrop()
    ctx.out.png("gui/background/battle_bg.png", bg)
    boat_parts(ctx)
    hud(ctx)
    icons(ctx)
    guide(ctx)
    fonts(ctx)
    ending(ctx, bg)
