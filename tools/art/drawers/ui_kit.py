"""Shared shapes of the screens outside the battle: sea scenes, framed windows, icon plates, emoji
badges and words sized for the widgets that show them. Not a drawer itself."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import paint

SKY_TOP, SKY_LOW = (70, 150, 235), (190, 236, 255)
SEA_TOP, SEA_LOW = (40, 170, 210), (12, 80, 150)
NIGHT_TOP, NIGHT_LOW = (22, 30, 70), (90, 70, 130)


def use_size(src, path):
    """The size most of a picture's widgets show it at (a stretched picture is drawn in that
    shape and scaled to its manifest size, so the stretch gives it back undistorted)."""
    count = {}
    for name in src.layout_names():
        for uses in src.layout(name).pictures().get(path, []):
            s = uses[2].get("size")
            if s and uses[2].get("adaptToContent") is False:
                k = (int(s[0]), int(s[1]))
                count[k] = count.get(k, 0) + 1
    if not count:
        return None
    return max(count.items(), key=lambda kv: (kv[1], kv[0]))[0]


def words(text, w, h, colours=None, shown=None, px=None):
    """Words as a picture of w x h; `shown` is the size a widget stretches it to, so the letters
    keep their shape there."""
    top, bottom, rim = colours or ((255, 255, 255), (255, 214, 90), (60, 30, 10))
    bw, bh = shown or (w, h)
    img = paint.text_picture(text, px or bh * 0.78, top=top, bottom=bottom, outline=rim, box=(bw, bh))
    return img if (bw, bh) == (w, h) else img.resize((w, h), Image.LANCZOS)


WHITE_GOLD = ((255, 255, 255), (255, 214, 90), (70, 36, 8))
WHITE_BLUE = ((255, 255, 255), (190, 230, 255), (20, 50, 110))
WHITE_GREEN = ((255, 255, 255), (200, 255, 170), (20, 80, 30))
RED_WORDS = ((255, 236, 200), (255, 90, 60), (90, 10, 10))
GREY_WORDS = ((235, 235, 235), (170, 170, 170), (50, 50, 55))


def sea_scene(w, h, seed, sky=(SKY_TOP, SKY_LOW), sea=(SEA_TOP, SEA_LOW), horizon=0.62, sun=True, islands=2,
              clouds=4, dusk=False):
    """The game's bright cartoon sea: sky gradient, sun glow, clouds, islands, wave bands."""
    rnd = random.Random(seed)
    img = paint.vgrad(w, h, *sky)
    hy = int(h * horizon)
    if sun:
        sx, sy, r = int(w * 0.78), int(hy * 0.35), int(min(w, h) * 0.12)
        g = paint.glow(r * 5, r * 5, (255, 250, 210, 200) if not dusk else (255, 160, 90, 220))
        img.alpha_composite(g, (sx - r * 5 // 2, sy - r * 5 // 2))
        c = paint.Canvas(r * 2, r * 2)
        c.ellipse((0, 0, r * 2, r * 2), (255, 252, 225) if not dusk else (255, 190, 120))
        img.alpha_composite(c.done(), (sx - r, sy - r))
    for i in range(clouds):
        cw = int(w * rnd.uniform(0.12, 0.22))
        cl = cloud(cw, int(cw * 0.45), (255, 255, 255, 235) if not dusk else (250, 190, 200, 220))
        img.alpha_composite(cl, (int(rnd.uniform(-0.05, 0.95) * w), int(rnd.uniform(0.04, 0.4) * hy)))
    for i in range(islands):
        iw = int(w * rnd.uniform(0.12, 0.2))
        isl = island(iw, int(iw * 0.2), far=True)
        img.alpha_composite(isl.crop((0, 0, isl.width, isl.height // 2 + 2)), (int(rnd.uniform(0.02, 0.85) * w),
                                                                              hy - isl.height // 2))
    img.alpha_composite(waves(w, h - hy, seed, *sea), (0, hy))
    return img


def cloud(w, h, colour=(255, 255, 255, 235)):
    c = paint.Canvas(100, 45, (w, h))
    shade = paint.mix(colour, (170, 200, 230), 0.35)
    for (x0, y0, x1, y1) in [(5, 18, 45, 44), (25, 5, 65, 42), (50, 12, 90, 44), (12, 26, 95, 45)]:
        c.ellipse((x0, y0 + 1.5, x1, y1 + 1.5), shade)
    for (x0, y0, x1, y1) in [(5, 18, 45, 42), (25, 5, 65, 40), (50, 12, 90, 42), (12, 26, 95, 43)]:
        c.ellipse((x0, y0, x1, y1), colour)
    return c.done()


def island(w, h, far=False):
    c = paint.Canvas(100, 42, (w, h))
    if far:   # a low hazy hill on the horizon
        c.ellipse((0, 18, 100, 70), (120, 176, 190))
        c.ellipse((20, 8, 70, 60), (108, 166, 182))
        return c.done()
    c.ellipse((0, 22, 100, 50), (236, 214, 150))
    c.ellipse((14, 6, 70, 40), (80, 170, 90))
    c.ellipse((40, 0, 92, 38), (70, 150, 80))
    c.rect((60, 4, 63, 22), (130, 90, 50))
    c.ellipse((50, -2, 74, 8), (60, 150, 70))
    return c.done()


def waves(w, h, seed, top=SEA_TOP, bottom=SEA_LOW):
    rnd = random.Random(seed + "-waves")
    img = paint.vgrad(w, h, top, bottom)
    d = ImageDraw.Draw(img, "RGBA")
    rows = max(3, h // 40)
    for i in range(rows):
        y = int((i + 0.5) * h / rows)
        amp = 2 + i * 1.2
        step = 36 + i * 10
        ph = rnd.uniform(0, step)
        pts = [(x, y + amp * math.sin((x + ph) / step * 2 * math.pi)) for x in range(-10, w + 10, 6)]
        d.line(pts, fill=(255, 255, 255, 70 - min(50, i * 6)), width=max(2, 2 + i // 2))
    return img


def window_frame(w, h, body=((62, 98, 156), (30, 50, 96)), rim=(120, 72, 36), band=paint.WOOD, title_h=0):
    """A window's panel: a wooden rim, a light body and (title_h) a coloured band on top."""
    out = paint.panel(w, h, *band, radius=min(w, h) * 0.08, rim_px=3)
    inset = max(10, int(min(w, h) * 0.035))
    inner = paint.panel(w - inset * 2, h - inset * 2 - 4, *body, rim=paint.darker(body[1], 0.8), radius=min(w, h) * 0.06,
                        rim_px=2, gloss=False, drop=False)
    out.alpha_composite(inner, (inset, inset))
    if title_h:
        t = paint.panel(int(w * 0.6), title_h, *paint.BLUE, drop=False)
        out.alpha_composite(t, ((w - t.width) // 2, inset // 2))
    return out


def sea_frame(w, h, seed):
    """A window whose body shows a small sea scene (reward and offer windows)."""
    out = paint.panel(w, h, *paint.WOOD, radius=min(w, h) * 0.08, rim_px=3)
    inset = max(10, int(min(w, h) * 0.035))
    sc = sea_scene(w - inset * 2, h - inset * 2 - 4, seed, sky=((36, 90, 170), (110, 180, 235)), horizon=0.74,
                   clouds=0, islands=1, sun=False)
    m = paint.rounded_mask(sc.width, sc.height, int(min(w, h) * 0.06))
    out.alpha_composite(paint.mask_fill(m, sc), (inset, inset))
    return out


def badge(name, w, h, bg=None, pad=0.14, shadow=True):
    """An emoji on an optional round plate, inside w x h."""
    out = paint.new(w, h)
    if bg:
        d = min(w, h)
        out.alpha_composite(paint.circle_button(d, *bg), ((w - d) // 2, (h - d) // 2))
    s = int(min(w, h) * (1 - pad * 2))
    e = paint.emoji(name, s, s)
    if shadow:
        e = paint.fit_shadow(e, s, s, offset=(0, 2), blur=2, alpha=90)
    out.alpha_composite(e, ((w - s) // 2, (h - s) // 2))
    return out


def rays(w, h, colour=(255, 240, 160), count=12, alpha=150):
    """Light rays from the middle, fading out."""
    W, H = w * 2, h * 2
    m = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(m)
    cx, cy, R = W / 2, H / 2, max(W, H)
    for i in range(count):
        a0 = (i / count) * 2 * math.pi
        a1 = a0 + math.pi / count * 0.9
        d.polygon([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                  fill=alpha)
    fade = paint.radial(W, H, (255, 255, 255, 255), (255, 255, 255, 0), 1.2).getchannel("A")
    from PIL import ImageChops
    m = ImageChops.multiply(m, fade).filter(ImageFilter.GaussianBlur(3))
    return paint.down(paint.mask_fill(m, colour), w, h)


def star_shape(w, h, colours=((255, 240, 120), (240, 160, 20)), rim=(150, 80, 10), points=5, inner=0.45):
    cx, cy, R = w / 2, h / 2 + h * 0.03, min(w, h) * 0.48
    pts = []
    for i in range(points * 2):
        r = R if i % 2 == 0 else R * inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return paint.polygon(w, h, pts, paint.vgrad(w * paint.SS, h * paint.SS, *colours), rim=rim, rim_px=max(1, int(min(w, h) / 24)))


def sparkle(w, h, colour=(255, 250, 200)):
    """A four-point twinkle with a soft glow."""
    out = paint.glow(w, h, paint.rgba(colour, 160))
    cx, cy = w / 2, h / 2
    pts = [(cx, 0), (cx + w * 0.1, cy - h * 0.1), (w, cy), (cx + w * 0.1, cy + h * 0.1), (cx, h),
           (cx - w * 0.1, cy + h * 0.1), (0, cy), (cx - w * 0.1, cy - h * 0.1)]
    out.alpha_composite(paint.polygon(w, h, pts, (255, 255, 255)))
    return out


def chest(w, h, open_=False, big=False, lid_only=None):
    """A treasure chest (closed or open with light); lid_only 'up'/'down' draws one half."""
    c = paint.Canvas(100, 90, (w, h))
    wood = ((206, 130, 60), (140, 70, 30))
    band = ((255, 222, 110), (210, 140, 30))
    if lid_only != "up":
        c.rect((6, 38, 94, 88), c.grad((0, 38, 0, 88), *wood), rim=(90, 45, 20), rim_px=2, radius=6)
        c.rect((6, 46, 94, 52), c.grad((0, 46, 0, 52), *band))
        c.rect((44, 40, 56, 62), c.grad((0, 40, 0, 62), *band), rim=(130, 80, 10), rim_px=1, radius=2)
        c.ellipse((47, 48, 53, 54), (90, 50, 10))
    if lid_only != "down":
        if open_:
            if lid_only is None:
                g = paint.glow(int(w * 0.9), int(h * 0.7), (255, 240, 150, 230))
                c.paste(g, 5, 5, 90, 55)
            c.poly([(8, 34), (92, 34), (84, 4), (16, 4)], c.grad((0, 4, 0, 34), *wood), rim=(90, 45, 20), rim_px=2)
            c.rect((14, 10, 86, 15), c.grad((0, 10, 0, 15), *band))
        else:
            c.rect((4, 14, 96, 44), c.grad((0, 14, 0, 44), wood[0], paint.darker(wood[1], 0.9)), rim=(90, 45, 20), rim_px=2,
                   radius=14)
            c.rect((4, 34, 96, 40), c.grad((0, 34, 0, 40), *band))
            c.rect((44, 30, 56, 46), c.grad((0, 30, 0, 46), *band), rim=(130, 80, 10), rim_px=1, radius=2)
    img = c.done()
    if big:
        g = paint.glow(w, h, (255, 230, 120, 90))
        g.alpha_composite(img)
        img = g
    return img


WOOD_C = ((206, 130, 60), (140, 70, 30))
BAND_C = ((255, 222, 110), (210, 140, 30))


def chest_base(w, h):
    """The lower half of the reward chest, filling its picture (the lid sits on its top edge)."""
    c = paint.Canvas(100, 60, (w, h))
    c.rect((4, 4, 96, 58), c.grad((0, 4, 0, 58), *WOOD_C), rim=(90, 45, 20), rim_px=2, radius=6)
    c.rect((4, 14, 96, 22), c.grad((0, 14, 0, 22), *BAND_C))
    c.rect((42, 4, 58, 32), c.grad((0, 4, 0, 32), *BAND_C), rim=(130, 80, 10), rim_px=1, radius=2)
    c.ellipse((46, 14, 54, 22), (90, 50, 10))
    return c.done()


def chest_lid(w, h, open_=False):
    """The reward chest's lid, filling its picture: closed a rounded cover, open tipped back."""
    c = paint.Canvas(100, 50, (w, h))
    if open_:
        c.poly([(8, 48), (92, 48), (82, 4), (18, 4)], c.grad((0, 4, 0, 48), *WOOD_C), rim=(90, 45, 20), rim_px=2)
        c.rect((16, 12, 84, 18), c.grad((0, 12, 0, 18), *BAND_C))
        c.rect((10, 40, 90, 46), (80, 40, 16))
    else:
        c.rect((3, 4, 97, 48), c.grad((0, 4, 0, 48), WOOD_C[0], paint.darker(WOOD_C[1], 0.9)), rim=(90, 45, 20), rim_px=2,
               radius=18)
        c.rect((3, 34, 97, 42), c.grad((0, 34, 0, 42), *BAND_C))
        c.rect((42, 28, 58, 48), c.grad((0, 28, 0, 48), *BAND_C), rim=(130, 80, 10), rim_px=1, radius=2)
    return c.done()


def porthole(emoji, w, h):
    """A figure seen through a brass porthole (the game's guide): the ring fills the width, sits at
    the bottom of the picture, and the bust inside is cut by the glass's lower edge."""
    img = paint.new(w, h)
    d = int(min(w * 0.9, h))
    ox, oy = (w - d) // 2, h - d - int(h * 0.02)
    img.alpha_composite(paint.circle_button(d, (255, 226, 140), (176, 118, 36)), (ox, oy))
    rim = int(d * 0.07)
    di = d - 2 * rim - 6
    glass = paint.vgrad(di, di, (150, 214, 250), (60, 140, 210))
    s = int(di * 0.92)
    glass.alpha_composite(paint.emoji(emoji, s), ((di - s) // 2, di - s + int(s * 0.06)))
    img.alpha_composite(paint.mask_fill(paint.ellipse_mask(di, di), glass), (ox + rim + 3, oy + rim + 3))
    return img
