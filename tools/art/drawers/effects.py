"""The frame effects of datas/effect.txt and the frame bullets of datas/bullet.txt: every sheet
the tables ask for, with their frame counts: explosions that grow and fade, sparks, ice, fire,
shock, daze stars, blood, the sheep, the reward boxes, the spike trap, the mine's light."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import paint
import sheets
import shapes
from paint import Canvas, rgba
from registry import drawer
from drawers import battle as B

# cell size (w, h) and kind of every effect sheet
LOOKS = {
    "explosion_big": ((176, 176), "blast"), "rocket_blast": ((150, 150), "blast"), "turret_blast": ((140, 140), "blast"),
    "explosion_small": ((96, 96), "blast_small"), "hit_spark": ((72, 72), "spark"), "ice_burst": ((120, 120), "ice"),
    "freeze_block": ((110, 140), "freeze"), "mine_blink": ((48, 48), "blink"), "barrel_shield": ((110, 130), "barrel"),
    "energy_cost": ((96, 140), "energy"), "reward_box": ((120, 120), "reward"), "boss_box": ((150, 150), "boss"),
    "burn": ((90, 90), "burn"), "burn_fly": ((80, 80), "burn"), "sheep_die_ground": ((120, 120), "puff"),
    "sheep_die_other": ((120, 120), "puff"), "daze_ground": ((90, 50), "daze"), "daze_other": ((80, 44), "daze"),
    "sheep_change": ((130, 130), "change"), "sheep": ((90, 80), "sheep"), "bleed": ((70, 80), "bleed"),
    "spike_trap": ((120, 70), "spikes"), "shock_barrel": ((110, 130), "shock"), "shock_walker": ((100, 140), "shock"),
    "shock_runner": ((100, 110), "shock"), "shock_flyer": ((100, 80), "shock"), "shock_hopper": ((100, 130), "shock"),
    "shock_sneak": ((90, 130), "shock"), "shock_brute": ((150, 190), "shock"), "shock_brute_rage": ((150, 190), "shock"),
}


def ease_out(t):
    return 1 - (1 - t) ** 3


def blast(w, h, t, rnd, small=False):
    img = paint.new(w, h)
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.14 + 0.34 * ease_out(min(1, t * 1.6)))
    fade = 1.0 if t < 0.45 else max(0.0, 1 - (t - 0.45) / 0.55)
    # smoke that lingers and darkens
    if t > 0.25:
        smoke = paint.glow(int(r * 2.4), int(r * 2.2), (90, 80, 80, int(200 * fade)), 1.0, 1.2)
        img.alpha_composite(smoke, (int(cx - smoke.width / 2), int(cy - smoke.height / 2 - t * h * 0.08)))
    heat = max(0.0, 1 - t * 1.4)
    outer = paint.mix((255, 120, 30), (160, 60, 40), t)
    fire = paint.radial(int(r * 2), int(r * 2), rgba(paint.mix((255, 255, 220), (255, 200, 60), 1 - heat), int(255 * fade)),
                        rgba(outer, 0), 1.1)
    img.alpha_composite(fire, (int(cx - r), int(cy - r)))
    # billowing puffs: hot yellow at first, orange, then grey smoke
    if t < 0.3:
        hot = paint.mix((255, 250, 190), (255, 170, 40), t / 0.3)
    elif t < 0.6:
        hot = paint.mix((255, 170, 40), (230, 80, 30), (t - 0.3) / 0.3)
    else:
        hot = paint.mix((200, 80, 40), (110, 100, 100), (t - 0.6) / 0.4)
    for k in range(11):
        a = rnd.uniform(0, 2 * math.pi)
        d = r * rnd.uniform(0.15, 0.8)
        pr = r * rnd.uniform(0.32, 0.58)
        puff = paint.radial(int(pr * 2), int(pr * 2), rgba(hot, int(250 * fade)), rgba(paint.darker(hot, 0.8), 0), 0.7)
        img.alpha_composite(puff, (int(cx + d * math.cos(a) - pr), int(cy + d * math.sin(a) - pr - t * h * 0.06)))
    if t < 0.5:
        core = paint.radial(int(r * 1.2), int(r * 1.2), (255, 255, 235, int(255 * (1 - t * 2))), (255, 210, 90, 0), 0.9)
        img.alpha_composite(core, (int(cx - r * 0.55), int(cy - r * 0.55)))
    # a shock ring at the start
    if t < 0.25 and not small:
        ring = Image.new("L", (w, h), 0)
        rr = min(w, h) * (0.2 + 1.0 * t)
        ImageDraw.Draw(ring).ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=int(220 * (1 - t * 4)),
                                     width=max(2, int(w * 0.03)))
        img.alpha_composite(paint.mask_fill(ring.filter(ImageFilter.GaussianBlur(1.5)), (255, 250, 220)))
    # flying sparks
    d = ImageDraw.Draw(img)
    for k in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        s = r * (0.9 + 1.1 * t) * rnd.uniform(0.8, 1.2)
        x, y = cx + s * math.cos(a), cy + s * math.sin(a)
        if 0 < x < w and 0 < y < h and fade > 0:
            d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(255, 230, 120, int(255 * fade)))
    return img


def spark(w, h, t, rnd):
    img = paint.new(w, h)
    cx, cy = w / 2, h / 2
    fade = 1 - t
    img.alpha_composite(paint.glow(int(w * (0.4 + 0.5 * t)), int(h * (0.4 + 0.5 * t)), (255, 240, 170, int(230 * fade))),
                        (int(w * (0.3 - 0.25 * t)), int(h * (0.3 - 0.25 * t))))
    d = ImageDraw.Draw(img)
    for k in range(8):
        a = k * math.pi / 4 + 0.3
        r0 = w * 0.1 + w * 0.3 * t
        r1 = r0 + w * 0.18 * (1 - t * 0.6)
        d.line([(cx + r0 * math.cos(a), cy + r0 * math.sin(a)), (cx + r1 * math.cos(a), cy + r1 * math.sin(a))],
               fill=(255, 250, 200, int(255 * fade)), width=3)
    return img


def ice(w, h, t, rnd):
    img = paint.new(w, h)
    cx, cy = w / 2, h / 2
    fade = 1 if t < 0.5 else 1 - (t - 0.5) * 2
    img.alpha_composite(paint.glow(w, h, (170, 240, 255, int(200 * fade))))
    for k in range(9):
        a = k * 2 * math.pi / 9 + 0.2
        s = w * (0.1 + 0.36 * ease_out(t))
        x, y = cx + s * math.cos(a), cy + s * math.sin(a)
        L = w * 0.12
        pts = [(x + L * math.cos(a), y + L * math.sin(a)), (x + L * 0.3 * math.cos(a + 1.6), y + L * 0.3 * math.sin(a + 1.6)),
               (x - L * 0.6 * math.cos(a), y - L * 0.6 * math.sin(a)), (x + L * 0.3 * math.cos(a - 1.6), y + L * 0.3 * math.sin(a - 1.6))]
        shard = paint.polygon(w, h, pts, (220, 250, 255, int(255 * fade)), rim=(60, 170, 230, int(255 * fade)), rim_px=1)
        img.alpha_composite(shard)
    flake = paint.faded(paint.emoji("snowflake", int(w * (0.3 + 0.2 * t))), int(255 * fade))
    img.alpha_composite(flake, (int(cx - flake.width / 2), int(cy - flake.height / 2)))
    return img


def freeze(w, h, t, rnd):
    c = Canvas(w, h)
    c.rect((4, 6, w - 4, h - 2), c.grad((0, 0, 0, h), (210, 245, 255, 170), (120, 200, 240, 190)), rim=(230, 255, 255, 230),
           rim_px=2.5, radius=14)
    c.poly([(10, 14), (w * 0.4, 10), (14, h * 0.5)], (255, 255, 255, 110))
    c.line([(w * 0.6, h * 0.2), (w * 0.7, h * 0.45), (w * 0.62, h * 0.7)], (255, 255, 255, 150), 2)
    img = c.done()
    # a glint that runs across the block
    gx = -w * 0.3 + w * 1.6 * t
    g = paint.glow(int(w * 0.3), h, (255, 255, 255, 150), 1.0, 1.0)
    layer = paint.new(w, h)
    layer.alpha_composite(g, (int(gx), 0))
    layer.putalpha(Image.composite(layer.getchannel("A"), Image.new("L", (w, h), 0), img.getchannel("A")))
    img.alpha_composite(layer)
    return img


def blink(w, h, t, rnd):
    on = t < 0.5
    img = paint.glow(w, h, (255, 60, 40, 230 if on else 60), 1.0, 1.3)
    c = Canvas(w, h)
    c.ellipse((w * 0.38, h * 0.38, w * 0.62, h * 0.62), (255, 230, 220, 255) if on else (160, 40, 30, 255))
    img.alpha_composite(c.done())
    return img


def barrel_shield(w, h, t, rnd):
    img = paint.new(w, h)
    b = B.barrel(int(w * 0.9), int(h * 0.9))
    b = b.rotate(4 * math.sin(t * 2 * math.pi), expand=False, resample=Image.BICUBIC)
    img.alpha_composite(b, (int(w * 0.05), int(h * 0.08 + 2 * math.sin(t * 2 * math.pi))))
    return img


def energy(w, h, t, rnd):
    img = paint.new(w, h)
    fade = 1 if t < 0.6 else 1 - (t - 0.6) / 0.4
    y = h * 0.6 - h * 0.5 * ease_out(t)
    bolt = paint.faded(paint.emoji("high-voltage", int(w * 0.6)), int(255 * fade))
    img.alpha_composite(paint.glow(int(w * 0.9), int(w * 0.9), (120, 255, 200, int(180 * fade))), (int(w * 0.05), int(y - w * 0.15)))
    img.alpha_composite(bolt, (int(w * 0.2), int(y)))
    return img


def reward(w, h, i, n, rnd, boss):
    img = paint.new(w, h)
    phase, k = divmod(i, 8)
    t = k / 7
    if boss:
        if phase == 0:
            share, glow, dy = 0.0, 0.0, 2 * math.sin(t * 2 * math.pi)
            rot = 4 * math.sin(t * 4 * math.pi)
        elif phase == 1:
            share, glow, dy, rot = ease_out(t), t, 0, 0
        else:
            share, glow, dy, rot = 1.0, 0.7 + 0.3 * math.sin(t * 2 * math.pi), 0, 0
        if glow > 0:
            img.alpha_composite(B.rays(w, h, (255, 240, 150)).rotate(t * 25, resample=Image.BICUBIC) if phase == 2 else
                                paint.glow(w, h, (255, 240, 150, int(200 * glow))))
        box = B.chest(int(w * 0.7), int(h * 0.62), share, glow)
        box = box.rotate(rot, resample=Image.BICUBIC)
        img.alpha_composite(box, (int(w * 0.15), int(h * 0.3 + dy)))
        if phase == 2:
            for j in range(3):
                a = t * 2 * math.pi + j * 2.1
                s = B.sparkle(18, 0.6 + 0.4 * abs(math.sin(a)))
                img.alpha_composite(s, (int(w / 2 + w * 0.3 * math.cos(a) - 9), int(h * 0.3 + h * 0.15 * math.sin(a))))
        return img
    gift = paint.emoji("wrapped-gift", int(w * 0.62))
    if phase == 0:
        y = -gift.height + (h * 0.3 + gift.height) * ease_out(t)
        a = 255
    elif phase == 1:
        y = h * 0.3 + 4 * math.sin(t * 2 * math.pi)
        a = 255
        img.alpha_composite(paint.glow(w, h, (255, 240, 150, int(120 + 80 * math.sin(t * 2 * math.pi)))))
    else:
        y = h * 0.3 - h * 0.2 * t
        a = int(255 * (1 - t))
        img.alpha_composite(B.sparkle(int(w * 0.8), 0.4 + 0.6 * t), (int(w * 0.1), int(h * 0.1)))
    img.alpha_composite(paint.faded(gift, a), (int((w - gift.width) / 2), int(y)))
    return img


def burn(w, h, t, rnd):
    img = paint.new(w, h)
    for k, (x, s) in enumerate(((0.22, 0.5), (0.5, 0.66), (0.76, 0.46))):
        ph = t * 2 * math.pi + k * 2
        size = int(w * s * (0.9 + 0.12 * math.sin(ph)))
        fl = paint.emoji("fire", size)
        fl = fl.resize((size, int(size * (1 + 0.12 * math.sin(ph * 2)))), Image.LANCZOS)
        img.alpha_composite(fl, (int(w * x - size / 2), h - fl.height))
    return img


def puff(w, h, t, rnd, sheep=False):
    img = paint.new(w, h)
    fade = 1 if t < 0.4 else 1 - (t - 0.4) / 0.6
    for k in range(7):
        a = k * 2 * math.pi / 7
        s = w * (0.08 + 0.26 * ease_out(t))
        r = w * (0.14 + 0.08 * t)
        x, y = w / 2 + s * math.cos(a), h / 2 + s * math.sin(a) * 0.8 - t * h * 0.1
        p = paint.radial(int(r * 2), int(r * 2), (255, 255, 255, int(240 * fade)), (220, 225, 240, 0), 1.5)
        img.alpha_composite(p, (int(x - r), int(y - r)))
    if sheep and t < 0.6:
        s = paint.faded(paint.emoji("ewe", int(w * 0.6)), int(255 * (1 - t / 0.6)))
        img.alpha_composite(s, (int(w * 0.2), int(h * 0.2)))
    return img


def change(w, h, t, rnd):
    img = paint.new(w, h)
    if t > 0.45:
        s = paint.emoji("ewe", int(w * 0.62), flip=True)
        img.alpha_composite(paint.faded(s, int(255 * min(1, (t - 0.45) / 0.3))), (int(w * 0.19), int(h * 0.22)))
    p = puff(w, h, min(1, t * 1.2), rnd)
    img.alpha_composite(p)
    for j in range(4):
        a = t * 4 + j * 1.6
        img.alpha_composite(B.sparkle(20, 0.5 + 0.5 * abs(math.sin(a))), (int(w / 2 + w * 0.36 * math.cos(a) - 10),
                                                                          int(h / 2 + h * 0.36 * math.sin(a) - 10)))
    return img


def sheep(w, h, t, rnd):
    img = paint.new(w, h)
    s = paint.emoji("ewe", int(min(w, h) * 0.92), flip=True)
    hop = abs(math.sin(t * 2 * math.pi)) * h * 0.08
    s = s.rotate(5 * math.sin(t * 2 * math.pi), resample=Image.BICUBIC)
    img.alpha_composite(shapes.blob_shadow(int(w * 0.7), 12), (int(w * 0.15), h - 12))
    img.alpha_composite(s, (int((w - s.width) / 2), int(h - s.height - 4 - hop)))
    return img


def daze(w, h, t, rnd):
    img = paint.new(w, h)
    for j in range(3):
        a = t * 2 * math.pi + j * 2 * math.pi / 3
        x = w / 2 + w * 0.36 * math.cos(a)
        y = h * 0.45 + h * 0.3 * math.sin(a)
        s = int(h * (0.38 + 0.14 * math.sin(a)))
        star = paint.emoji("star", s)
        img.alpha_composite(star, (int(x - s / 2), int(y - s / 2)))
    return img


def bleed(w, h, t, rnd):
    img = paint.new(w, h)
    fade = 1 if t < 0.6 else 1 - (t - 0.6) / 0.4
    for j in range(5):
        x = w * (0.15 + 0.17 * j) + rnd.uniform(-4, 4)
        y = h * 0.15 + h * 0.65 * ease_out(t) * rnd.uniform(0.6, 1.0)
        s = int(w * rnd.uniform(0.16, 0.26))
        drop = paint.tinted(paint.emoji("droplet", s), (210, 20, 30), 0.85)
        img.alpha_composite(paint.faded(drop, int(255 * fade)), (int(x - s / 2), int(y)))
    return img


def spikes(w, h, t, rnd):
    img = paint.new(w, h)
    up = math.sin(min(1, t * 1.4) * math.pi) if t < 0.72 else 0
    base = Canvas(w, h)
    base.rect((2, h * 0.72, w - 2, h - 2), base.grad((0, h * 0.72, 0, h), (110, 80, 60), (60, 40, 25)), rim=(40, 25, 15, 255),
              rim_px=1.2, radius=5)
    img.alpha_composite(base.done())
    sp = B.spikes(int(w * 0.9), int(h * 0.7))
    hh = max(1, int(sp.height * (0.15 + 0.85 * up)))
    sp = sp.crop((0, 0, sp.width, hh))
    img.alpha_composite(sp, (int(w * 0.05), int(h * 0.76) - hh))
    return img


def shock(w, h, i, n, rnd, rage=False):
    img = paint.new(w, h)
    col = (255, 120, 80) if rage else (120, 200, 255)
    flash = i % 2 == 0
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([w * 0.1, h * 0.05, w * 0.9, h * 0.95], fill=120 if flash else 60)
    img.alpha_composite(paint.mask_fill(m.filter(ImageFilter.GaussianBlur(w * 0.08)), col))
    d = ImageDraw.Draw(img)
    for j in range(4):
        pts = []
        x, y = rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(0, h * 0.2)
        for _ in range(6):
            pts.append((x, y))
            x += rnd.uniform(-w * 0.25, w * 0.25)
            y += h * 0.15
        d.line(pts, fill=rgba(col, 220), width=5)
        d.line(pts, fill=(255, 255, 255, 255), width=2)
    return img


def pellets(n, cell, rnd):
    img = paint.new(cell, cell)
    for k in range(max(1, n)):
        a = k * 2.4
        r = 2 + 1.2 * math.sqrt(k) * 2.2
        x, y = cell / 2 + r * math.cos(a), cell / 2 + r * math.sin(a)
        ImageDraw.Draw(img).ellipse([x - 2.5, y - 2.5, x + 2.5, y + 2.5], fill=(255, 230, 120, 255), outline=(160, 100, 20, 255))
    return img


def frame(kind, i, n, cell, name):
    w, h = cell
    rnd = random.Random(f"{name}{i}")
    t = i / max(1, n - 1)
    if kind in ("blast", "blast_small"):
        return blast(w, h, t, rnd, kind == "blast_small")
    if kind == "reward":
        return reward(w, h, i, n, rnd, False)
    if kind == "boss":
        return reward(w, h, i, n, rnd, True)
    if kind == "shock":
        return shock(w, h, i, n, rnd, name.endswith("rage"))
    if kind == "puff":
        return puff(w, h, t, rnd, True)
    loop_t = i / max(1, n)
    fn = {"spark": spark, "ice": ice, "freeze": freeze, "blink": blink, "barrel": barrel_shield, "energy": energy,
          "burn": burn, "daze": daze, "change": change, "sheep": sheep, "bleed": bleed, "spikes": spikes}[kind]
    looping = kind in ("freeze", "blink", "barrel", "burn", "daze", "sheep")
    return fn(w, h, loop_t if looping else t, rnd)


@drawer("effects", "the effect sheets of the effect table and the frame bullets of the bullet table")
def effects(ctx):
    plan = ctx.src.plan()
    for plist, sheet in sorted(plan.sheets.items()):
        tex = sheet["texture"]
        if not tex.startswith("effect/") or ctx.out.has(tex):
            continue
        base = tex.rsplit("/", 1)[-1][:-4]
        seqs = []
        for (prefix, digits), (lo, hi, cell) in sorted(sheet["sequences"].items()):
            count = hi - lo + 1
            if digits == 0:   # a frame bullet: frame k shows k pellets
                pics = [pellets(lo + k, 32, random.Random(f"{prefix}{k}")) for k in range(count)]
            else:
                size, kind = LOOKS.get(base, ((96, 96), "spark"))
                if base not in LOOKS:
                    ctx.log(f"{tex}: no look of its own; drawn as sparks")
                pics = [frame(kind, k, count, size, base) for k in range(count)]
            seqs.append(sheets.Sequence(prefix, lo, pics, digits=digits))
        frames = {}
        for name in sheet["frames"]:
            frames[name] = B.sparkle(32, 0.7, (255, 240, 200))
        ctx.out.sheet(tex, plist, frames=frames, sequences=seqs)
