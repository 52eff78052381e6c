"""The pictures of the battle-over banner and the result screen that sit in the battle's folder:
drawn here only when the battle's drawers have not made them (their windows belong to the menus'
look: panels, rays, frames)."""
import paint
from registry import drawer
from drawers import ui_kit as kit


def banner(w, h):
    """The battle-over banner: a wide ribbon panel; its words are the window's own label."""
    out = paint.new(w, h)
    body = paint.panel(w, int(h * 0.86), (70, 110, 190), (30, 50, 110), rim=(255, 220, 120), radius=h * 0.16, rim_px=5,
                       gloss=False)
    sea = kit.waves(int(w * 0.9), int(h * 0.22), "banner", (60, 120, 200, 0), (40, 90, 170, 200))
    body.alpha_composite(paint.mask_fill(paint.rounded_mask(sea.width, sea.height, int(h * 0.08)), sea),
                         (int(w * 0.05), body.height - sea.height - int(h * 0.04)))
    out.alpha_composite(body, (0, int(h * 0.07)))
    band = paint.panel(int(w * 0.56), int(h * 0.24), *paint.GOLD, radius=h * 0.1)
    out.alpha_composite(band, ((w - band.width) // 2, int(h * 0.167) - band.height // 2))
    return out


def reward_frame(w, h):
    return paint.panel(w, h, (255, 250, 236), (230, 206, 160), rim=(200, 140, 40), radius=min(w, h) * 0.2, rim_px=4)


def ray(w, h):
    """One light beam from the bottom end (the rotation point is the middle)."""
    out = paint.new(w, h)
    half = paint.vgrad(w, h // 2, (255, 250, 210, 0), (255, 250, 210, 170))
    m = paint.polygon(w, h // 2, [(w * 0.5, h // 2), (0, 0), (w, 0)], (255, 255, 255)).getchannel("A")
    out.alpha_composite(paint.mask_fill(m, half), (0, 0))
    return out


def cloud_band(w, h):
    out = paint.new(w, h)
    for i, x in enumerate((0.0, 0.22, 0.45, 0.66)):
        c = kit.cloud(int(w * 0.36), int(h * 0.7))
        out.alpha_composite(c, (int(w * x), int(h * (0.3 if i % 2 else 0.2))))
    return out


PIECES = {
    "gui/battle/over_banner.png": banner,
    "gui/battle/reward_light.png": lambda w, h: kit.rays(w, h, (255, 240, 150), 12, 170),
    "gui/battle/reward_frame.png": reward_frame,
    "gui/battle/result_ray.png": ray,
    "gui/battle/result_glow.png": lambda w, h: paint.glow(w, h, (255, 250, 200, 200)),
    "gui/battle/result_cloud.png": cloud_band,
    "gui/battle/icon_map.png": lambda w, h: kit.badge("world-map", w, h, pad=0.06),
}


@drawer("ui_windows", "the battle-over banner's and the result screen's panels, rays and frames")
def ui_windows(ctx):
    for path, fn in PIECES.items():
        if not ctx.out.has(path):
            w, h = ctx.size(path)
            ctx.out.png(path, fn(w, h))


@drawer("ui_zpoint", "the empty point picture a widget shows until the game gives it its own")
def ui_point(ctx):
    for path in ("gui/point.png", "point.png"):
        if not ctx.out.has(path):
            ctx.out.png(path, paint.new(*ctx.size(path, (4, 4))))
