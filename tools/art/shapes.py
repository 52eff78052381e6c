"""Things the emoji set lacks, drawn in its spirit (rounded, two-stop gradients, a darker rim,
light from the top left): guns, bullets, bars, boats, figures' bodies."""
import math

from PIL import Image, ImageDraw, ImageFilter

import paint
from paint import Canvas, darker, lighter, rgba

# Gun looks by a word of the gun's name: barrel and body proportions of a 100 x 60 box.
GUN_LOOKS = {
    "pistol": dict(barrel=(46, 22, 92, 32), body=(30, 16, 62, 36), grip=(30, 30, 46, 56, -14), metal=paint.STEEL,
                   trim=((90, 170, 255), (30, 90, 200))),
    "shotgun": dict(barrel=(30, 20, 98, 30), body=(22, 18, 58, 38), grip=(4, 26, 30, 44, 0), metal=paint.DARK,
                    trim=paint.WOOD, pump=(50, 30, 80, 38)),
    "rifle": dict(barrel=(40, 22, 99, 29), body=(20, 16, 64, 36), grip=(2, 22, 26, 42, 0), metal=paint.DARK,
                  trim=((120, 200, 120), (40, 110, 60)), scope=(34, 6, 64, 16), mag=(44, 34, 54, 50)),
    "rocket": dict(barrel=(10, 14, 98, 38), body=(36, 30, 58, 50), grip=(40, 36, 52, 58, -8),
                   metal=((140, 190, 110), (60, 110, 50)), trim=paint.DANGER, tube=True),
    "frost": dict(barrel=(50, 20, 96, 32), body=(18, 12, 64, 40), grip=(28, 34, 42, 58, -12),
                  metal=((200, 240, 255), (90, 170, 230)), trim=((150, 255, 255), (40, 180, 220)), tank=(6, 8, 26, 34)),
    "machine": dict(barrel=(44, 22, 99, 30), body=(16, 14, 62, 38), grip=(26, 32, 40, 56, -10), metal=paint.DARK,
                    trim=((255, 200, 80), (200, 120, 20)), drum=(34, 30, 58, 54)),
}


def gun_kind(name):
    n = name.lower()
    for word in ("shotgun", "rifle", "rocket", "frost", "machine", "pistol"):
        if word in n:
            return word
    return "pistol"


def gun(kind, w, h, facing_right=True):
    """A gun seen from the side, muzzle to the right, filling w x h."""
    look = GUN_LOOKS.get(kind, GUN_LOOKS["pistol"])
    c = Canvas(100, 60, out=(w, h) if w * 60 <= h * 100 + 1 and h * 100 <= w * 60 + 1 else None)
    metal, trim = look["metal"], look["trim"]
    rim = darker(metal[1], 0.55)

    def rect(box, col, radius=4):
        c.rect(box, c.grad(box, col[0], col[1]), rim=darker(col[1], 0.55), rim_px=1.6, radius=radius)

    gx0, gy0, gx1, gy1, lean = look["grip"]
    c.poly([(gx0, gy0), (gx1, gy0), (gx1 + lean, gy1), (gx0 + lean, gy1)], c.grad((0, gy0, 0, gy1), *trim),
           rim=darker(trim[1], 0.5), rim_px=1.6)
    if look.get("tank"):
        rect(look["tank"], ((230, 255, 255), (80, 200, 240)), radius=8)
    if look.get("drum"):
        x0, y0, x1, y1 = look["drum"]
        c.ellipse((x0, y0, x1, y1), c.grad((0, y0, 0, y1), *trim), rim=darker(trim[1], 0.5), rim_px=1.6)
    if look.get("mag"):
        rect(look["mag"], metal, radius=2)
    rect(look["barrel"], metal, radius=5 if look.get("tube") else 3)
    if look.get("tube"):
        x0, y0, x1, y1 = look["barrel"]
        c.rect((x1 - 10, y0 - 2, x1, y1 + 2), c.grad((0, y0, 0, y1), *trim), rim=darker(trim[1], 0.5), radius=3)
        c.rect((x0, y0 - 1, x0 + 8, y1 + 1), c.grad((0, y0, 0, y1), *trim), rim=darker(trim[1], 0.5), radius=3)
    rect(look["body"], metal, radius=6)
    if look.get("pump"):
        rect(look["pump"], trim, radius=3)
    if look.get("scope"):
        x0, y0, x1, y1 = look["scope"]
        rect((x0, y0, x1, y1), paint.DARK, radius=5)
        c.ellipse((x1 - 5, y0 + 1, x1 + 1, y1 - 1), (120, 220, 255, 255))
    bx0, by0, bx1, by1 = look["body"]
    c.rect((bx0 + 4, by0 + 3, bx1 - 6, by0 + 8), c.grad((0, by0, 0, by0 + 8), *trim), radius=2)
    # gloss on top of the barrel
    x0, y0, x1, y1 = look["barrel"]
    c.rect((x0 + 2, y0 + 1.5, x1 - 4, y0 + 3.5), (255, 255, 255, 120), radius=1)
    img = c.done()
    img = paint.fit(img, w, h)
    return img if facing_right else img.transpose(Image.FLIP_LEFT_RIGHT)


def capsule(w, h, col, rim=None, horizontal=False):
    """A rounded limb or bar of w x h with a side-lit gradient."""
    w, h = max(2, int(w)), max(2, int(h))
    c = Canvas(w, h)
    r = min(w, h) / 2
    if horizontal:
        c.rect((0.5, 0.5, w - 0.5, h - 0.5), c.grad((0, 0, 0, h), col[0], col[1]), rim=rim or darker(col[1], 0.6),
               rim_px=1.2, radius=r)
    else:
        g = paint.vgrad(h * paint.SS, w * paint.SS, col[0], col[1]).rotate(90, expand=True)
        c.rect((0.5, 0.5, w - 0.5, h - 0.5), g, rim=rim or darker(col[1], 0.6), rim_px=1.2, radius=r)
    return c.done()


def blob_shadow(w, h, alpha=90):
    img = paint.new(w, h)
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([w * 0.08, h * 0.15, w * 0.92, h * 0.85], fill=alpha)
    m = m.filter(ImageFilter.GaussianBlur(max(1, h / 5)))
    img = paint.mask_fill(m, (10, 25, 50))
    return img


def torso(w, h, col, belt=None, facing_right=True, collar=None, armour=False):
    """A rounded body: a shirt or coat with a two-stop gradient, a belt, a collar, optional armour plate."""
    w, h = max(4, int(w)), max(4, int(h))
    c = Canvas(w, h)
    r = min(w * 0.42, h * 0.35)
    c.rect((1, 1, w - 1, h - 1), c.grad((0, 0, 0, h), col[0], col[1]), rim=darker(col[1], 0.55), rim_px=1.8, radius=r)
    if armour:
        c.rect((w * 0.14, h * 0.16, w * 0.86, h * 0.7), c.grad((0, h * 0.16, 0, h * 0.7), *paint.STEEL),
               rim=darker(paint.STEEL[1], 0.5), rim_px=1.4, radius=min(w, h) * 0.18)
        for k in (0.3, 0.5):
            c.ellipse((w * 0.2, h * k, w * 0.2 + 4, h * k + 4), (240, 240, 250, 255))
            c.ellipse((w * 0.8 - 4, h * k, w * 0.8, h * k + 4), (240, 240, 250, 255))
    if collar:
        c.poly([(w * 0.3, 1.5), (w * 0.5, h * 0.22), (w * 0.7, 1.5)], rgba(collar))
    if belt:
        by = h * 0.74
        c.rect((2, by, w - 2, by + max(3, h * 0.1)), c.grad((0, by, 0, by + h * 0.1), *belt), radius=2)
        bx = w * (0.62 if facing_right else 0.38)
        c.rect((bx - 3.5, by - 0.5, bx + 3.5, by + max(3, h * 0.1) + 0.5), (255, 214, 90, 255), rim=(150, 100, 20, 255),
               rim_px=0.8, radius=1.5)
    # light from the top left
    c.ellipse((w * 0.12, h * 0.06, w * 0.5, h * 0.32), (255, 255, 255, 46))
    return c.done()


def bar(w, h, col, radius=None, gloss=True):
    """The fill of a bar (health, rage): a rounded gradient strip with a gloss line."""
    c = Canvas(w, h)
    r = radius if radius is not None else h / 2
    c.rect((0, 0, w, h), c.grad((0, 0, 0, h), col[0], col[1]), radius=r)
    if gloss:
        c.rect((r * 0.6, h * 0.12, w - r * 0.6, h * 0.42), (255, 255, 255, 90), radius=h * 0.15)
    return c.done()


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
