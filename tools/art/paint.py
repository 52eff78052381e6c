"""Shared painting for every drawer: gradients, glossy panels, shadows, text pictures,
emoji, glows. Everything here is deterministic: same arguments, same pixels.

Conventions: colours are (r, g, b) or (r, g, b, a) tuples; sizes are in output pixels.
Shapes are drawn at SS times the size and scaled down with a Lanczos filter (smooth edges).
"""
import functools
import io
import math
import pathlib
import subprocess

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 2  # supersampling of drawn shapes

FONT_DIRS = [pathlib.Path("/usr/share/fonts/truetype/quicksand"), pathlib.Path("/usr/share/fonts/truetype/dejavu")]
DISPLAY_FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"   # the display face of text pictures
FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"     # digits and signs Quicksand lacks
EMOJI_DIR = pathlib.Path(__file__).resolve().parent / "node_modules" / "fluentui-emoji" / "icons" / "modern"

# Colour roles (the art direction's palette).
GOLD = ((255, 226, 92), (226, 150, 20))
PREMIUM = ((255, 210, 80), (240, 120, 20))
BREAD = ((222, 160, 96), (150, 90, 40))
ENERGY = ((120, 255, 200), (20, 170, 170))
DANGER = ((255, 110, 100), (200, 30, 40))
BLUE = ((120, 200, 255), (30, 110, 210))
GREEN = ((150, 240, 110), (40, 160, 60))
PURPLE = ((210, 150, 255), (120, 60, 200))
GREY = ((200, 200, 200), (120, 120, 120))
WOOD = ((196, 136, 82), (120, 72, 36))
STEEL = ((190, 200, 214), (92, 104, 122))
DARK = ((70, 80, 100), (30, 36, 52))


def rgba(c, a=None):
    c = tuple(int(v) for v in c)
    if len(c) == 3:
        c = c + (255,)
    if a is not None:
        c = c[:3] + (int(a),)
    return c


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def darker(c, f=0.6):
    c = rgba(c)
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def lighter(c, f=0.5):
    return mix(c, (255, 255, 255), f)


def new(w, h, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (max(1, int(w)), max(1, int(h))), rgba(fill))


def down(img, w, h):
    """A supersampled picture brought to its output size."""
    return img.resize((max(1, int(w)), max(1, int(h))), Image.LANCZOS)


def vgrad(w, h, top, bottom, stops=None):
    """A vertical gradient, top colour to bottom colour (or through stops [(t, colour), ...])."""
    w, h = max(1, int(w)), max(1, int(h))
    stops = stops or [(0.0, top), (1.0, bottom)]
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for i in range(len(stops) - 1):
            t0, c0 = stops[i]
            t1, c1 = stops[i + 1]
            if t <= t1 or i == len(stops) - 2:
                u = 0 if t1 <= t0 else min(1, max(0, (t - t0) / (t1 - t0)))
                px[0, y] = mix(c0, c1, u)
                break
    return col.resize((w, h), Image.NEAREST)


def radial(w, h, inner, outer, power=1.0):
    """An elliptic radial gradient from the middle (inner) to the corners of the ellipse (outer)."""
    w, h = max(1, int(w)), max(1, int(h))
    img = Image.new("RGBA", (w, h))
    px = img.load()
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / max(1, w / 2), (y - cy) / max(1, h / 2))
            px[x, y] = mix(inner, outer, min(1.0, d) ** power)
    return img


def mask_fill(mask, fill):
    """A picture of `fill` (an image or a colour) shown through an L mask."""
    if not isinstance(fill, Image.Image):
        fill = new(mask.width, mask.height, fill)
    out = fill.resize(mask.size) if fill.size != mask.size else fill.copy()
    a = out.getchannel("A")
    out.putalpha(ImageChops.multiply(a, mask))
    return out


def rounded_mask(w, h, r, inset=0):
    m = Image.new("L", (int(w), int(h)), 0)
    ImageDraw.Draw(m).rounded_rectangle([inset, inset, w - 1 - inset, h - 1 - inset],
                                        radius=max(0, r - inset), fill=255)
    return m


def ellipse_mask(w, h, inset=0):
    m = Image.new("L", (int(w), int(h)), 0)
    ImageDraw.Draw(m).ellipse([inset, inset, w - 1 - inset, h - 1 - inset], fill=255)
    return m


def shadow(img, offset=(0, 4), blur=4, alpha=110, spread=0):
    """The picture with a soft dark drop shadow under it; the canvas grows to hold the shadow."""
    pad = blur * 2 + max(abs(offset[0]), abs(offset[1])) + spread
    out = new(img.width + pad * 2, img.height + pad * 2)
    a = img.getchannel("A").point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", img.size, (10, 20, 40, 255))
    sh.putalpha(a)
    layer = new(out.width, out.height)
    layer.alpha_composite(sh, (pad + offset[0], pad + offset[1]))
    if spread:
        layer = layer.filter(ImageFilter.MaxFilter(spread * 2 + 1))
    layer = layer.filter(ImageFilter.GaussianBlur(blur))
    layer.alpha_composite(img, (pad, pad))
    return layer


def fit_shadow(img, w, h, offset=(0, 3), blur=3, alpha=100):
    """A drop shadow that stays inside the picture's own box (the picture shrinks a little)."""
    margin = blur * 2 + max(abs(offset[0]), abs(offset[1]))
    inner = img.resize((max(1, w - margin * 2), max(1, h - margin * 2)), Image.LANCZOS)
    s = shadow(inner, offset, blur, alpha)
    return s.crop(((s.width - w) // 2, (s.height - h) // 2, (s.width - w) // 2 + w, (s.height - h) // 2 + h))


def panel(w, h, top, bottom, rim=None, radius=None, rim_px=3, gloss=True, drop=True, inner_glow=None):
    """A rounded glossy panel filling w x h: a two-stop vertical gradient, a darker rim, a light
    gloss band on its upper half and (drop) a soft shadow below, kept inside the box."""
    W, H = int(w) * SS, int(h) * SS
    margin = (3 * SS if drop else 0)
    bw, bh = W - margin * 2, H - margin * 2 - (2 * SS if drop else 0)
    if bw < 4 or bh < 4:
        margin, bw, bh, drop = 0, W, H, False
    r = int((radius if radius is not None else min(w, h) * 0.22) * SS)
    r = min(r, bw // 2, bh // 2)
    rim = rgba(rim) if rim else darker(bottom, 0.62)
    body = new(bw, bh)
    rp = max(1, int(rim_px * SS))
    body.alpha_composite(mask_fill(rounded_mask(bw, bh, r), rim))
    inner = mask_fill(rounded_mask(bw, bh, r, rp), vgrad(bw, bh, top, bottom))
    body.alpha_composite(inner)
    if inner_glow:
        glow = mask_fill(rounded_mask(bw, bh, r, rp), radial(bw, bh, rgba(inner_glow, 120), rgba(inner_glow, 0)))
        body.alpha_composite(glow)
    if gloss and bh > 8 * SS:
        gh = int((bh - 2 * rp) * 0.46)
        gm = Image.new("L", (bw, bh), 0)
        ImageDraw.Draw(gm).rounded_rectangle([rp + bw * 0.04, rp + 1, bw - 1 - rp - bw * 0.04, rp + gh],
                                             radius=max(0, r - rp), fill=255)
        # the band is shorter than the body, so its corners round less: keep it inside the rim
        gm = ImageChops.multiply(gm, rounded_mask(bw, bh, r, rp))
        band = vgrad(bw, bh, (255, 255, 255, 0), (255, 255, 255, 0),
                     stops=[(0, (255, 255, 255, 120)), ((rp + gh) / bh, (255, 255, 255, 18)), (1, (255, 255, 255, 0))])
        body.alpha_composite(mask_fill(gm, band))
    out = new(W, H)
    if drop:
        sh = new(W, H)
        sm = Image.new("L", (W, H), 0)
        ImageDraw.Draw(sm).rounded_rectangle([margin, margin + 3 * SS, margin + bw - 1, margin + bh - 1 + 3 * SS],
                                             radius=r, fill=120)
        sh = mask_fill(sm.filter(ImageFilter.GaussianBlur(2 * SS)), (10, 20, 40))
        out.alpha_composite(sh)
    out.alpha_composite(body, (margin, margin))
    return down(out, w, h)


def circle_button(d, top, bottom, rim=None, drop=True):
    """A round glossy button of diameter d."""
    return panel(d, d, top, bottom, rim=rim, radius=d / 2, drop=drop)


@functools.lru_cache(maxsize=64)
def font(size, face=DISPLAY_FONT):
    return ImageFont.truetype(face, int(size))


def _face_for(text):
    # Quicksand has Latin letters and digits; other scripts fall back to DejaVu Sans Bold.
    return DISPLAY_FONT if all(ord(c) < 0x250 for c in text) else FALLBACK_FONT


def text_picture(text, px, top=(255, 255, 255), bottom=(255, 214, 90), outline=(60, 30, 10), outline_px=None,
                 box=None, face=None, shadow_px=None):
    """Words drawn as a picture: the display face, a light top gradient, a dark outline and a small
    shadow. With box=(w, h) the words are fitted and centred inside that box; else the picture
    is as large as the words."""
    face = face or _face_for(text)
    outline_px = outline_px if outline_px is not None else max(2, int(px * 0.12))
    shadow_px = shadow_px if shadow_px is not None else max(1, int(px * 0.06))
    size = int(px) * SS
    while True:
        f = font(size, face)
        l, t, r, b = f.getbbox(text, stroke_width=outline_px * SS)
        tw, th = r - l, b - t
        if not box or size <= 6 * SS or (tw <= (box[0] - 4) * SS and th <= (box[1] - 2) * SS):
            break
        size = int(size * 0.92)
    pad = outline_px * SS + shadow_px * SS + 2 * SS
    W, H = tw + pad * 2, th + pad * 2
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).text((pad - l, pad - t), text, font=f, fill=255)
    stroke = Image.new("L", (W, H), 0)
    ImageDraw.Draw(stroke).text((pad - l, pad - t), text, font=f, fill=255, stroke_width=outline_px * SS,
                                stroke_fill=255)
    out = new(W, H)
    sh = mask_fill(stroke, (0, 0, 0, 110))
    out.alpha_composite(sh, (0, shadow_px * SS))
    out.alpha_composite(mask_fill(stroke, outline))
    gl, gt, gr, gb = mask.getbbox() or (0, 0, W, H)
    fill = vgrad(W, H, top, bottom, stops=[(0, top), (max(0.01, gt / H), top), (min(1, gb / H), bottom), (1, bottom)])
    out.alpha_composite(mask_fill(mask, fill))
    out = down(out, max(1, W // SS), max(1, H // SS))
    if box:
        canvas = new(*box)
        if out.width > box[0] or out.height > box[1]:
            k = min(box[0] / out.width, box[1] / out.height)
            out = out.resize((max(1, int(out.width * k)), max(1, int(out.height * k))), Image.LANCZOS)
        canvas.alpha_composite(out, ((box[0] - out.width) // 2, (box[1] - out.height) // 2))
        return canvas
    return out


def emoji_exists(name):
    return (EMOJI_DIR / f"{name}.svg").is_file()


@functools.lru_cache(maxsize=256)
def _emoji_png(name, w, h):
    svg = EMOJI_DIR / f"{name}.svg"
    if not svg.is_file():
        raise FileNotFoundError(f"emoji \"{name}\" is not in {EMOJI_DIR} (run npm ci in tools/art)")
    png = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-a", str(svg)], check=True,
                         capture_output=True).stdout
    return png


def emoji(name, w, h=None, flip=False):
    """A Fluent emoji rendered at w x h (aspect kept, centred), rendered at twice the size and
    scaled down. flip mirrors it (emoji face left; monsters face the boat)."""
    h = h or w
    img = Image.open(io.BytesIO(_emoji_png(name, int(w) * SS, int(h) * SS))).convert("RGBA")
    canvas = new(int(w) * SS, int(h) * SS)
    canvas.alpha_composite(img, ((canvas.width - img.width) // 2, (canvas.height - img.height) // 2))
    out = down(canvas, w, h)
    return out.transpose(Image.FLIP_LEFT_RIGHT) if flip else out


def fit(img, w, h, anchor="center"):
    """The picture scaled to fit inside w x h (aspect kept), placed on a canvas of that size."""
    k = min(w / img.width, h / img.height)
    s = img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)
    out = new(w, h)
    x = (w - s.width) // 2
    y = (h - s.height) // 2 if anchor == "center" else (h - s.height if anchor == "bottom" else 0)
    out.alpha_composite(s, (x, y))
    return out


def stretch(img, w, h):
    return img.resize((max(1, int(w)), max(1, int(h))), Image.LANCZOS)


def glow(w, h, colour, strength=1.0, power=1.6):
    """A soft round light: full in the middle, gone at the edge."""
    c = rgba(colour)
    return radial(w, h, rgba(c, int(c[3] * strength)), rgba(c, 0), power)


def tinted(img, colour, amount=1.0):
    """The picture's shapes in one colour (amount 1) or mixed towards it; alpha kept."""
    flat = Image.new("RGBA", img.size, rgba(colour))
    flat.putalpha(img.getchannel("A"))
    return Image.blend(img, flat, amount) if amount < 1 else flat


def whiten(img, amount=0.7):
    return tinted(img, (255, 255, 255), amount)


def faded(img, alpha):
    out = img.copy()
    out.putalpha(out.getchannel("A").point(lambda v: v * alpha // 255))
    return out


def desaturate(img, amount=0.5):
    """Locked grey: saturation down by `amount`."""
    grey = img.convert("LA").convert("RGBA")
    grey.putalpha(img.getchannel("A"))
    return Image.blend(img, grey, amount)


def outline(img, colour=(40, 30, 20), px=2):
    """The picture with an outline around its shapes (for bitmap digits on any background)."""
    a = img.getchannel("A")
    grown = a.filter(ImageFilter.MaxFilter(px * 2 + 1))
    out = mask_fill(grown, colour)
    out.alpha_composite(img)
    return out


def polygon(w, h, points, fill, rim=None, rim_px=2):
    """A filled polygon (points in output pixels) with an optional rim, supersampled."""
    W, H = int(w) * SS, int(h) * SS
    m = Image.new("L", (W, H), 0)
    pts = [(x * SS, y * SS) for x, y in points]
    ImageDraw.Draw(m).polygon(pts, fill=255)
    out = new(W, H)
    if rim:
        rm = Image.new("L", (W, H), 0)
        ImageDraw.Draw(rm).polygon(pts, fill=255, outline=255, width=rim_px * SS * 2)
        rm = rm.filter(ImageFilter.MaxFilter(rim_px * 2 * SS // 2 * 2 + 1))
        out.alpha_composite(mask_fill(rm, rim))
    out.alpha_composite(mask_fill(m, fill if isinstance(fill, Image.Image) else rgba(fill)))
    return down(out, w, h)


class Canvas:
    """A supersampled drawing surface for shapes drawn by hand: coordinates in units of a w x h
    box, drawn at `out` pixels (default w x h); fills may be colours or gradient pictures made
    by grad(). `done()` gives the output-size picture."""

    def __init__(self, w, h, out=None):
        self.w, self.h = w, h
        self.ow, self.oh = (int(out[0]), int(out[1])) if out else (int(w), int(h))
        self.k = SS * self.ow / w
        self.ky = SS * self.oh / h
        self.img = new(self.ow * SS, self.oh * SS)

    def _pt(self, x, y):
        return x * self.k, y * self.ky

    def _shape(self, kind, box, fill, rim=None, rim_px=2, **kw):
        W, H = self.img.size
        if kind == "polygon":
            pts = [self._pt(box[i], box[i + 1]) for i in range(0, len(box), 2)]
            box = [c for p in pts for c in p]
        else:
            x0, y0 = self._pt(box[0], box[1])
            x1, y1 = self._pt(box[2], box[3])
            box = [min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)]
        m = Image.new("L", (W, H), 0)
        d = ImageDraw.Draw(m)
        getattr(d, kind)(box, fill=255, **kw)
        if rim:
            g = m.filter(ImageFilter.MaxFilter(max(1, int(rim_px * self.k)) * 2 + 1))
            self.img.alpha_composite(mask_fill(g, rim))
        if isinstance(fill, Image.Image):
            fill = fill.resize((W, H)) if fill.size != (W, H) else fill
        self.img.alpha_composite(mask_fill(m, fill))
        return m

    def ellipse(self, box, fill, rim=None, rim_px=2):
        return self._shape("ellipse", box, fill, rim, rim_px)

    def rect(self, box, fill, rim=None, rim_px=2, radius=0):
        return self._shape("rounded_rectangle", box, fill, rim, rim_px, radius=radius * self.k)

    def poly(self, pts, fill, rim=None, rim_px=2):
        return self._shape("polygon", [c for p in pts for c in p], fill, rim, rim_px)

    def line(self, pts, colour, width):
        ImageDraw.Draw(self.img).line([self._pt(x, y) for x, y in pts], fill=rgba(colour), width=max(1, int(width * self.k)),
                                      joint="curve")

    def grad(self, box, top, bottom):
        """A gradient picture spanning the canvas whose colours change over box's height."""
        W, H = self.img.size
        y0, y1 = box[1] * self.ky, box[3] * self.ky
        return vgrad(W, H, top, bottom, stops=[(0, top), (max(0, y0 / H), top), (min(1, max(y0 + 1, y1) / H), bottom),
                                               (1, bottom)])

    def paste(self, img, x, y, w=None, h=None):
        """A picture placed with its top-left corner at (x, y), w x h units (default its own size)."""
        w = w or img.width * self.w / self.ow
        h = h or img.height * self.h / self.oh
        pw, ph = max(1, int(w * self.k)), max(1, int(h * self.ky))
        big = img.resize((pw, ph), Image.LANCZOS)
        layer = new(*self.img.size)
        px, py = self._pt(x, y)
        layer.paste(big, (int(px), int(py)), big)
        self.img.alpha_composite(layer)

    def done(self):
        return down(self.img, self.ow, self.oh)
