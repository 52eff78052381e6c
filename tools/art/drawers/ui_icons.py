"""Item pictures as the shop, the map's rewards, the sign-in boxes and the reward cards show them:
guns, tools, allies, boats, store items, monsters, bosses and the dialogue portraits. A picture
the battle's drawers made already is kept as it is."""
import paint
from registry import drawer
from drawers import figures
from drawers import ui_kit as kit

ALLY = {
    "a2000": "parrot", "a2001": "man-default", "a2002": "woman-red-hair-default", "a2003": "man-mage-default",
    "a3000": "canoe", "a3001": "sailboat", "a3002": "ship",
}
OTHER = {
    "ammo_crate": "package", "pack": "wrapped-gift", "pbb_attack": "bullseye", "pbb_health": "shield",
    "pbb_rage": "anger-symbol", "rage_potion": "test-tube", "sheep": "ewe", "tool_kit": "toolbox", "xuehua": "snowflake",
}
TOOLS = {"tool1": "bomb", "tool3": "oil-drum", "tool6": "cloud-with-lightning"}
CHAT = {"mira": "woman-pilot-default", "oldsalt": "old-man-default"}
BOSS_ROLES = {1: "warlord", 2: "crab", 3: "overlord"}

GUN_COLOURS = {
    1: ((120, 130, 150), (60, 66, 80)), 2: ((170, 120, 80), (100, 60, 30)), 3: ((120, 150, 110), (60, 80, 50)),
    4: ((110, 150, 110), (50, 90, 60)), 5: ((140, 220, 255), (40, 130, 200)), 6: ((110, 110, 130), (40, 40, 60)),
}


def head_of(role):
    look = figures.LOOKS.get(role, {})
    return look.get("head") or look.get("body") or "alien-monster"


def gun(n, w, h):
    """A side view of the gun, muzzle to the right."""
    body = GUN_COLOURS.get(n, GUN_COLOURS[1])
    wood = ((196, 136, 82), (120, 72, 36))
    c = paint.Canvas(160, 96, (w, h))
    rim = (30, 34, 44)
    long_ = n in (2, 3, 6)
    if n == 4:      # rocket launcher: a tube on the shoulder with a warhead
        c.rect((16, 30, 136, 58), c.grad((0, 30, 0, 58), *body), rim=rim, rim_px=2, radius=10)
        c.poly([(136, 30), (156, 44), (136, 58)], c.grad((0, 30, 0, 58), (255, 120, 90), (190, 40, 30)), rim=rim, rim_px=2)
        c.rect((60, 56, 76, 84), c.grad((0, 56, 0, 84), *wood), rim=rim, rim_px=2, radius=3)
        c.rect((26, 34, 40, 54), (255, 220, 90))
    else:
        barrel_end = 154 if long_ else 132
        c.rect((40, 32, barrel_end, 44), c.grad((0, 32, 0, 44), paint.lighter(body[0], 0.3), body[1]), rim=rim, rim_px=2,
               radius=4)
        c.rect((30, 28, 112, 56), c.grad((0, 28, 0, 56), *body), rim=rim, rim_px=2, radius=8)
        if long_:
            c.poly([(8, 36), (34, 32), (34, 58), (6, 66)], c.grad((0, 32, 0, 66), *wood), rim=rim, rim_px=2)
        c.poly([(42, 52), (62, 52), (56, 90), (36, 90)], c.grad((0, 52, 0, 90), *wood), rim=rim, rim_px=2)
        if n == 6:
            c.rect((72, 54, 92, 80), c.grad((0, 54, 0, 80), (230, 190, 80), (160, 110, 30)), rim=rim, rim_px=2, radius=3)
        if n == 5:
            c.ellipse((84, 16, 112, 40), c.grad((0, 16, 0, 40), (220, 250, 255), (80, 180, 240)), rim=rim, rim_px=2)
        c.rect((34, 31, 108, 36), (255, 255, 255, 90), radius=2)
    return paint.fit_shadow(c.done(), w, h, offset=(0, 2), blur=2)


def mine(w, h, skull=False):
    c = paint.Canvas(100, 100, (w, h))
    c.ellipse((10, 40, 90, 84), c.grad((0, 40, 0, 84), (120, 130, 140), (50, 56, 66)), rim=(30, 30, 40), rim_px=2)
    c.ellipse((24, 30, 76, 66), c.grad((0, 30, 0, 66), (150, 160, 170), (80, 86, 96)), rim=(30, 30, 40), rim_px=2)
    c.ellipse((42, 22, 58, 38), (255, 70, 60), rim=(120, 10, 10), rim_px=1)
    img = c.done()
    if skull:
        s = int(min(w, h) * 0.32)
        img.alpha_composite(paint.emoji("skull", s), ((w - s) // 2, int(h * 0.5)))
    return img


def turret(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.rect((20, 70, 80, 90), c.grad((0, 70, 0, 90), (150, 120, 80), (90, 70, 40)), rim=(40, 30, 20), rim_px=2, radius=4)
    c.rect((44, 46, 56, 74), (90, 100, 110), rim=(30, 30, 40), rim_px=2)
    c.ellipse((24, 26, 70, 60), c.grad((0, 26, 0, 60), (170, 190, 210), (80, 100, 120)), rim=(30, 30, 40), rim_px=2)
    c.rect((60, 36, 94, 46), c.grad((0, 36, 0, 46), (130, 140, 150), (60, 66, 76)), rim=(30, 30, 40), rim_px=2, radius=3)
    return c.done()


def ice_bomb(w, h):
    img = paint.tinted(paint.emoji("bomb", w, h), (120, 200, 255), 0.45)
    s = int(min(w, h) * 0.42)
    img.alpha_composite(paint.emoji("snowflake", s), (w - s, h - s))
    return img


def spikes(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.rect((6, 70, 94, 88), c.grad((0, 70, 0, 88), (150, 110, 70), (90, 60, 30)), rim=(40, 30, 20), rim_px=2, radius=4)
    for i in range(5):
        x = 12 + i * 17
        c.poly([(x, 72), (x + 8, 22 + (i % 2) * 10), (x + 16, 72)], c.grad((0, 22, 0, 72), (230, 236, 246), (120, 130, 150)),
               rim=(40, 50, 70), rim_px=2)
    return c.done()


def emoji_icon(name, w, h, flip=False):
    name = name if paint.emoji_exists(name) else "star"
    return paint.fit_shadow(paint.emoji(name, w, h, flip=flip), w, h, offset=(0, 2), blur=2)


def portrait(name, w, h):
    d = min(w, h)
    img = paint.new(w, h)
    img.alpha_composite(paint.circle_button(d, (255, 244, 214), (226, 190, 130)), ((w - d) // 2, (h - d) // 2))
    s = int(d * 0.78)
    img.alpha_composite(paint.emoji(name if paint.emoji_exists(name) else "person-default", s), ((w - s) // 2, (h - s) // 2))
    return img


def boss_button(name, w, h):
    d = int(min(w, h) * 0.95)
    img = paint.new(w, h)
    img.alpha_composite(paint.circle_button(d, (255, 130, 110), (170, 20, 40)), ((w - d) // 2, (h - d) // 2))
    s = int(d * 0.74)
    img.alpha_composite(paint.emoji(name, s, flip=True), ((w - s) // 2, (h - s) // 2))
    return img


@drawer("ui_icons", "item pictures of the shop, the map's rewards and the reward cards; portraits")
def ui_icons(ctx):
    avatars = {sources_id: r for sources_id, r in ctx.src.rows("avatar").items()}

    def put(path, make):
        if ctx.out.has(path) or path not in ctx.src.manifest:
            return
        w, h = ctx.size(path)
        ctx.out.png(path, make(w, h))

    for r in ctx.src.table("weapon"):
        n = int(r["id"])
        put(r["icon"], lambda w, h, n=n: gun(n, w, h))
    for key, name in TOOLS.items():
        put(f"icon/tool/{key}.png", lambda w, h, name=name: emoji_icon(name, w, h))
    put("icon/tool/tool2.png", ice_bomb)
    put("icon/tool/tool4.png", lambda w, h: mine(w, h))
    put("icon/tool/tool5.png", turret)
    put("icon/tool/tool7.png", lambda w, h: mine(w, h, skull=True))
    for key, name in ALLY.items():
        put(f"icon/ally/{key}.png", lambda w, h, name=name: emoji_icon(name, w, h))
    put("icon/ally/a3003.png", spikes)
    for key, name in OTHER.items():
        put(f"icon/other/{key}.png", lambda w, h, name=name: emoji_icon(name, w, h))
    for r in ctx.src.table("monster"):
        icon = r.get("icon", "")
        if not icon.startswith("icon/monster/"):
            continue
        row = avatars.get(sources_int(r.get("avatar")))
        role = row["role"] if row else ""
        put(icon, lambda w, h, role=role: emoji_icon(head_of(role), w, h, flip=True))
    for key, role in BOSS_ROLES.items():
        put(f"icon/boss/icon_boss{key}.png", lambda w, h, role=role: portrait(head_of(role), w, h))
        put(f"gui/icon/mainui_boss{key}.png", lambda w, h, role=role: boss_button(head_of(role), w, h))
    for r in ctx.src.table("chat_role"):
        path = r["iconpath"]
        key = path.rsplit("/", 1)[-1][:-4]
        name = CHAT.get(key) or head_of({"crab": "crab"}.get(key, key))
        put(path, lambda w, h, name=name: portrait(name, w, h))


def sources_int(v):
    try:
        return int(v)
    except (TypeError, ValueError):
        return -1


def app_icon(size):
    """The game's icon: a rounded tile of sea and sky with the hero's boat and a monster."""
    sea = kit.sea_scene(size, size, "app-icon", horizon=0.56, clouds=1, islands=0)
    out = paint.mask_fill(paint.rounded_mask(size, size, int(size * 0.22)), sea)
    boat = paint.emoji("sailboat", int(size * 0.62))
    out.alpha_composite(boat, (int(size * 0.04), int(size * 0.3)))
    monster = paint.emoji("ogre", int(size * 0.42), flip=True)
    out.alpha_composite(monster, (int(size * 0.56), int(size * 0.5)))
    return out


@drawer("ui_zicon", "the game's icon: the window's and the desktop entry's")
def ui_app_icon(ctx):
    for size in (48, 128, 256):
        ctx.out.png(f"icon/zavel_{size}.png", app_icon(size))


@drawer("ui_zpoint", "the empty point picture a widget shows until the game gives it its own")
def ui_point(ctx):
    for path in ("gui/point.png", "point.png"):
        if not ctx.out.has(path):
            ctx.out.png(path, paint.new(*ctx.size(path, (4, 4))))
