"""The screens outside the battle: title and about, the main menu with its map, loading, sign-in,
reward box, slot machine, gift codes, the shop and the other windows. One function a picture,
drawn at the manifest's size; pictures another drawer made already are left alone."""
from PIL import Image, ImageDraw, ImageFilter

import paint
from registry import drawer
from drawers import ui_kit as kit

PICS = {}


def pic(*paths):
    def wrap(fn):
        for p in paths:
            PICS[p] = fn
        return fn
    return wrap


def blank(w, h):
    return paint.new(w, h)


# ---- backdrops ------------------------------------------------------------------------------

@pic("gui/background/login_bg.png")
def title_bg(w, h):
    img = kit.sea_scene(w, h, "title", horizon=0.66, islands=3, clouds=5)
    return img


@pic("gui/background/loading_bg.png")
def loading_bg(w, h):
    return kit.sea_scene(w, h, "loading", sky=((40, 110, 200), (150, 210, 250)), horizon=0.7, islands=2)


@pic("gui/background/mainui_sky.png")
def menu_sky(w, h):
    return kit.sea_scene(w, h, "menu", horizon=0.86, islands=0, clouds=6, sea=((60, 190, 220), (20, 110, 170)))


@pic("gui/background/mainui_map.png")
def map_strip(w, h):
    """One tile of the level map: sea with sandbars and small islands; the tiles join end to end."""
    img = kit.waves(w, h, "map", (70, 190, 220), (30, 120, 180))
    rnd = __import__("random").Random("map-islands")
    for i in range(5):
        iw = int(w * rnd.uniform(0.07, 0.12))
        isl = kit.island(iw, int(iw * 0.45))
        x = int((i + rnd.uniform(0.1, 0.6)) * w / 5)
        y = int(h * (0.06 if i % 2 else 0.78))
        img.alpha_composite(isl, (min(w - iw, x), y))
    fade = paint.vgrad(w, 24, (255, 255, 255, 90), (255, 255, 255, 0))
    img.alpha_composite(fade, (0, 0))
    return img


@pic("gui/background/shop_bg.png")
def shop_bg(w, h):
    """The harbour shop: the sea seen dim behind a wooden counter."""
    img = kit.sea_scene(w, h, "shop", horizon=0.55, clouds=3, islands=2)
    img.alpha_composite(paint.new(w, h, (10, 24, 50, 130)))
    planks = paint.vgrad(w, int(h * 0.2), (150, 100, 60), (90, 56, 30))
    d = ImageDraw.Draw(planks, "RGBA")
    for x in range(0, w, 96):
        d.line([(x, 0), (x, planks.height)], fill=(60, 30, 10, 120), width=3)
    img.alpha_composite(planks, (0, h - planks.height))
    return img


@pic("gui/background/battle_win_bg.png")
def win_bg(w, h):
    img = kit.sea_scene(w, h, "win", sky=((255, 190, 90), (255, 236, 170)), horizon=0.72, clouds=3, islands=2,
                        sun=False)
    img.alpha_composite(kit.rays(w, int(h * 1.4), (255, 250, 210), 16, 110), (0, -int(h * 0.45)))
    img.alpha_composite(paint.new(w, h, (0, 20, 50, 60)))
    return img


@pic("gui/background/battle_fail_bg.png")
def fail_bg(w, h):
    img = kit.sea_scene(w, h, "fail", sky=((30, 34, 70), (110, 90, 130)), sea=((40, 60, 100), (15, 25, 50)),
                        horizon=0.72, clouds=4, islands=1, dusk=True)
    img.alpha_composite(paint.new(w, h, (0, 0, 20, 70)))
    return img


def framed(seed_band=paint.WOOD):
    def f(w, h):
        return kit.window_frame(w, h, band=seed_band)
    return f


@pic("gui/common/alert_bg.png")
def alert_bg(w, h):
    """The confirm box: light, for its dark words."""
    return kit.window_frame(w, h, body=((252, 248, 236), (232, 218, 188)))


for p in ("gui/common/pause_frame.png", "gui/common/reborn_bg.png", "gui/common/pbb_bg.png",
          "gui/common/about_bg.png", "gui/background/code_bg.png", "gui/background/slot_bg.png"):
    PICS[p] = framed()


@pic("gui/background/login_reward_bg.png", "gui/background/rewardbox_bg.png", "gui/background/buy_success_bg.png")
def sea_window(w, h):
    return kit.sea_frame(w, h, "sea-window-%d" % w)


@pic("gui/background/pack_bg.png")
def pack_bg(w, h):
    img = kit.sea_frame(w, h, "pack")
    img.alpha_composite(paint.glow(int(w * 0.5), int(h * 0.8), (255, 200, 255, 120)), (int(w * 0.02), int(h * 0.1)))
    return img


@pic("gui/background/shop_item_bg.png")
def shop_card(w, h):
    return paint.panel(w, h, (70, 110, 170), (34, 58, 104), rim=(200, 220, 255), radius=18)


@pic("gui/background/shop_role_card.png")
def role_card(w, h):
    return paint.panel(w, h, (70, 110, 170), (34, 58, 104), rim=(200, 220, 255), radius=22)


@pic("gui/background/shop_btn_bg.png")
def shop_btn_bg(w, h):
    return paint.panel(w, h, (40, 66, 116), (24, 40, 76), rim=(120, 150, 200), radius=16, gloss=False)


@pic("gui/common/code_entry_bg.png", "gui/common/item_bg.png", "gui/common/pbb_item.png", "gui/common/shop_info_alter.png")
def inset_panel(w, h):
    return paint.panel(w, h, (36, 58, 104), (22, 36, 70), rim=(150, 180, 230), radius=min(w, h) * 0.16, gloss=False)


@pic("gui/common/code_input_bg.png")
def input_bg(w, h):
    return paint.panel(w, h, (20, 30, 56), (34, 48, 84), rim=(200, 220, 255), radius=h * 0.3, gloss=False, drop=False)


@pic("gui/common/des_bg.png")
def des_bg(w, h):
    return kit.window_frame(w, h, band=paint.BLUE, body=((46, 70, 120), (24, 38, 74)))


@pic("gui/common/tip_bg.png")
def tip_bg(w, h):
    return paint.panel(w, h, (40, 60, 100, 220), (20, 30, 60, 230), rim=(255, 255, 255, 140), radius=h * 0.35, gloss=False)


@pic("gui/common/title_bg.png")
def title_band(w, h):
    return paint.panel(w, h, *paint.BLUE, radius=h * 0.45)


@pic("gui/common/num_bg.png", "gui/common/shop_num_bg.png", "gui/common/time_bg.png")
def counter_bg(w, h):
    return paint.panel(w, h, (40, 60, 100, 200), (20, 30, 60, 220), rim=(255, 255, 255, 160), radius=h * 0.48,
                       gloss=False, rim_px=2)


@pic("gui/common/line.png", "gui/common/des_line.png")
def line(w, h):
    img = paint.new(w, h)
    g = paint.vgrad(w, h, (180, 140, 90, 255), (120, 80, 40, 255))
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=255)
    fade = paint.radial(w, h * 40, (255, 255, 255, 255), (255, 255, 255, 0), 3).getchannel("A").resize((w, h))
    from PIL import ImageChops
    img.alpha_composite(paint.mask_fill(ImageChops.multiply(m, fade), g))
    return img


# ---- plates and buttons ---------------------------------------------------------------------

PLATES = {
    "gui/icon/iconbg_blue.png": paint.BLUE,
    "gui/icon/iconbg_yellow.png": ((250, 180, 60), (196, 104, 14)),   # deep enough for the light price digits
    "gui/icon/iconbg_purple.png": paint.PURPLE,
    "gui/icon/iconbg_gray.png": paint.GREY,
    "gui/icon/shop_btnbg.png": paint.GREEN,
    "gui/button/shopbtn2.png": ((110, 170, 230), (40, 90, 170)),
    "gui/button/shopbtn1.png": ((255, 214, 110), (230, 140, 30)),
    "gui/button/labelbg.png": paint.GREEN,
    "gui/button/labelbg2.png": paint.GREY,
    "gui/button/labelbg3.png": paint.GOLD,
    "gui/icon/shop_slot_bg.png": ((236, 222, 196), (200, 176, 140)),
    "gui/common/des_icon_bg.png": ((236, 244, 255), (190, 210, 236)),
    "gui/chat/face_bg.png": ((255, 250, 236), (226, 206, 170)),
    "gui/common/tip_sign_bg.png": ((255, 255, 255), (200, 214, 236)),
    "gui/icon/shop_btn_numbg.png": ((50, 70, 110, 210), (20, 30, 60, 230)),
    "gui/icon/shop_btn_numbg2.png": ((120, 70, 20, 210), (80, 40, 10, 230)),
}


def plate_for(colours, path):
    def f(w, h, ctx=None):
        shown = kit.use_size(ctx.src, path) if ctx else None
        bw, bh = shown or (w, h)
        img = paint.panel(bw, bh, *colours, radius=min(bw, bh) * 0.3)
        return img if (bw, bh) == (w, h) else img.resize((w, h), Image.LANCZOS)
    f.wants_ctx = True
    return f


for p, c in PLATES.items():
    PICS[p] = plate_for(c, p)


@pic("gui/icon/btn_gray.png")
def unavailable(w, h):
    """A button that cannot be pressed now: flat, sunken and grey, no gloss."""
    img = paint.panel(w, h, (150, 150, 156), (186, 186, 192), rim=(110, 110, 118), radius=min(w, h) * 0.3, gloss=False,
                      rim_px=2)
    m = paint.rounded_mask(w, h, int(min(w, h) * 0.3), 5)
    img.alpha_composite(paint.mask_fill(m, paint.vgrad(w, h, (0, 0, 0, 0), (0, 0, 0, 0), stops=[(0, (40, 40, 50, 70)),
                                                                                            (0.25, (40, 40, 50, 0)),
                                                                                            (1, (40, 40, 50, 0))])))
    return img


@pic("gui/button/shopbtn_light.png", "gui/button/mainui_btn_light.png")
def button_light(w, h):
    """The glow behind a selected or beckoning button: a soft warm halo round its shape that
    fades out towards the picture's edge (the button covers its middle)."""
    pad = max(3, int(min(w, h) * 0.08))
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([pad, pad, w - 1 - pad, h - 1 - pad], radius=min(w, h) * 0.3, fill=230)
    m = m.filter(ImageFilter.GaussianBlur(pad * 0.6))
    return paint.mask_fill(m, (255, 236, 120))


@pic("gui/button/btn_close_light.png")
def round_button_light(w, h):
    """The same glow round a round button."""
    return paint.glow(w, h, (255, 236, 120, 235), 1.0, 3.0)


@pic("gui/button/btn_close.png", "gui/common/btn_close.png")
def close_button(w, h):
    img = paint.circle_button(min(w, h), *paint.DANGER)
    d = min(w, h)
    c = paint.Canvas(100, 100, (d, d))
    for a, b in (((32, 32), (68, 68)), ((68, 32), (32, 68))):
        c.line([a, b], (255, 255, 255), 13)
    img.alpha_composite(c.done())
    return img


def icon_button(name, colours, caption="", size_k=0.62):
    """A round glossy button with its emoji and (caption) its word on a ribbon across the bottom."""
    def f(w, h):
        d = min(w, h)
        img = paint.new(w, h)
        img.alpha_composite(paint.circle_button(d, *colours), ((w - d) // 2, (h - d) // 2))
        k = size_k * (0.86 if caption else 1)
        s = int(d * k)
        img.alpha_composite(paint.emoji(name, s), ((w - s) // 2, int((h - s) * (0.3 if caption else 0.5))))
        if caption:
            rh = int(h * 0.3)
            rib = paint.panel(w, rh, (255, 250, 235), (236, 214, 170), rim=(110, 70, 30), radius=rh * 0.45, rim_px=2,
                              gloss=False, drop=False)
            img.alpha_composite(rib, (0, h - rh))
            img.alpha_composite(kit.words(caption, w - 6, rh - 2, ((120, 60, 20), (90, 40, 10), (255, 255, 255))),
                                (3, h - rh + 1))
        return img
    return f


for p, (name, col, cap) in {
        "gui/login/login_btn_set.png": ("gear", paint.BLUE, "Settings"),
        "gui/login/login_btn_che.png": ("video-game", paint.BLUE, "More"),
        "gui/login/login_btn_share.png": ("information", paint.BLUE, "About"),
        "gui/login/login_btn_shipin.png": ("clapper-board", paint.BLUE, "Intro"),
        "gui/login/login_btn_code.png": ("wrapped-gift", paint.PURPLE, "Gift code"),
        "gui/button/mainui_btn_login.png": ("house", paint.BLUE, "Title"),
        "gui/button/mainui_btn_pack.png": ("man-mage-default", paint.PURPLE, "Offer"),
}.items():
    PICS[p] = icon_button(name if paint.emoji_exists(name) else "star", col, cap)


@pic("gui/login/login_btn_start.png")
def start_button(w, h):
    img = paint.panel(w, h, (140, 240, 110), (30, 150, 60), radius=h * 0.42, rim_px=4)
    img.alpha_composite(kit.words("Start", w, int(h * 0.86), kit.WHITE_GREEN), (0, int(h * 0.03)))
    return img


@pic("gui/button/mainui_btn_shop.png")
def menu_shop(w, h):
    return menu_button(w, h, "shopping-cart", "Shop", paint.GOLD, 0.5)


@pic("gui/button/mainui_btn_slot.png")
def menu_slot(w, h):
    return menu_button(w, h, "slot-machine", "Spin", paint.PURPLE, 0.12)


def menu_button(w, h, em, text, colours, text_y):
    """A wide menu button: its emoji on the left, its word on the right (at text_y of the height,
    so a counter the layout puts under it stays free)."""
    img = paint.panel(w, h, *colours, radius=h * 0.3, rim_px=3)
    s = int(h * 0.66)
    img.alpha_composite(paint.emoji(em, s), (int(w * 0.06), (h - s) // 2 - 2))
    th = int(h * 0.5)
    t = kit.words(text, int(w * 0.56), th, kit.WHITE_GOLD)
    img.alpha_composite(t, (int(w * 0.4), int(h * text_y) if text_y < 0.5 else (h - th) // 2))
    return img


# ---- icons ----------------------------------------------------------------------------------

def em(name, k=0.9, bg=None):
    def f(w, h):
        return kit.badge(name, w, h, bg=bg, pad=(1 - k) / 2)
    return f


for p, name in {
        "gui/icon/bread.png": "bread", "gui/icon/coin_gold.png": "gem-stone", "gui/icon/glodcoin.png": "coin",
        "gui/icon/oilbottle.png": "high-voltage", "gui/icon/bomb.png": "bomb", "gui/icon/warning.png": "warning",
        "gui/icon/icon_vip.png": "crown", "gui/icon/shop_lock.png": "locked", "gui/icon/shop_info.png": "information",
        "gui/icon/reborn_die.png": "cross-mark", "gui/icon/reborn_reborn.png": "red-heart", "gui/icon/boos_iskill.png": "skull",
        "gui/icon/battleR_icon1.png": "check-mark-button", "gui/icon/anger2.png": "anger-symbol", "gui/icon/pack_heart.png": "red-heart",
        "gui/common/icon_music.png": "musical-note", "gui/common/icon_sound.png": "speaker-high-volume",
        "gui/common/icon_continue.png": "play-button", "gui/common/img_cha.png": "cross-mark",
        "gui/icon/mainui_dian.png": "red-circle", "gui/icon/btn_pause.png": "pause-button",
}.items():
    PICS[p] = em(name if paint.emoji_exists(name) else "star")


@pic("gui/icon/shop_use.png")
def tick(w, h):
    return kit.badge("check-mark-button", w, h, pad=0.04)


@pic("gui/icon/shop_new.png", "gui/icon/mainui_new.png")
def new_badge(w, h):
    img = paint.panel(w, h, (255, 120, 100), (210, 30, 40), radius=h * 0.45, rim_px=2, drop=False)
    img.alpha_composite(kit.words("NEW", w, h, ((255, 255, 255), (255, 240, 200), (110, 10, 10))))
    return img


@pic("gui/icon/shop_slot_empty.png")
def empty_slot(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.rect((8, 8, 92, 92), (255, 255, 255, 60), rim=(255, 255, 255, 150), rim_px=2, radius=18)
    c.rect((44, 28, 56, 72), (255, 255, 255, 170), radius=4)
    c.rect((28, 44, 72, 56), (255, 255, 255, 170), radius=4)
    return c.done()


@pic("gui/icon/reborn_tick.png")
def countdown_ring(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.ellipse((4, 4, 96, 96), c.grad((0, 4, 0, 96), (255, 240, 200), (240, 170, 60)), rim=(150, 80, 20), rim_px=3)
    c.ellipse((16, 16, 84, 84), c.grad((0, 16, 0, 84), (40, 60, 100), (20, 30, 60)))
    return c.done()


@pic("gui/icon/mainui_lvlbtn0.png")
def level_locked(w, h):
    return level_button(w, h, paint.GREY, lock=True)


@pic("gui/icon/mainui_lvlbtn1.png")
def level_passed(w, h):
    return level_button(w, h, ((120, 220, 255), (30, 120, 210)))


def level_button(w, h, colours, lock=False, stars=False):
    d = int(min(w, h) * 0.86)
    img = paint.new(w, h)
    img.alpha_composite(paint.circle_button(d, *colours), ((w - d) // 2, (h - d) // 2))
    if stars:
        s = int(d * 0.24)
        for i, dx in enumerate((-0.28, 0, 0.28)):
            st = kit.star_shape(s, s)
            img.alpha_composite(st, (int(w / 2 + dx * d - s / 2), int(h / 2 - d * 0.5 - s * (0.1 if i == 1 else -0.15))))
    if lock:
        s = int(d * 0.42)   # in the middle: the level's number sits at the lower right
        img.alpha_composite(paint.emoji("locked", s), ((w - s) // 2, (h - s) // 2 - int(d * 0.04)))
    return img


@pic("gui/icon/mainui_lu0.png")
def road_dark(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.ellipse((18, 18, 82, 82), (255, 255, 255, 120), rim=(40, 60, 90, 120), rim_px=4)
    return c.done()


@pic("gui/icon/mainui_lu1.png")
def road_lit(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.ellipse((12, 12, 88, 88), c.grad((0, 12, 0, 88), (255, 246, 160), (240, 170, 30)), rim=(140, 80, 10), rim_px=4)
    return c.done()


@pic("gui/icon/mainui_curlevellight.png", "gui/pic/boos_light.png", "gui/pic/box_light.png", "gui/pic/code_light.png",
     "gui/guide/guide_light.png")
def round_light(w, h):
    img = kit.rays(w, h, (255, 246, 180), 14, 130)
    img.alpha_composite(paint.glow(w, h, (255, 250, 200, 170)))
    return img


@pic("gui/icon/mainui_reward_bg.png")
def reward_bg(w, h):
    return paint.circle_button(min(w, h), (255, 250, 230), (240, 200, 120))


@pic("gui/icon/mainui_next.png")
def next_mark(w, h):
    c = paint.Canvas(100, 100, (w, h))
    c.poly([(30, 20), (80, 50), (30, 80)], c.grad((0, 20, 0, 80), (255, 240, 140), (240, 150, 20)), rim=(140, 70, 10), rim_px=3)
    img = paint.glow(w, h, (255, 240, 160, 120))
    img.alpha_composite(c.done())
    return img


@pic("gui/pic/ufo.png")
def saucer(w, h):
    return paint.fit(paint.emoji("flying-saucer", w, h), w, h)


@pic("gui/pic/mainui_ship.png")
def ship(w, h):
    return paint.fit(paint.emoji("sailboat", h, h), w, h)


@pic("gui/pic/star.png")
def small_star(w, h):
    return kit.sparkle(w, h)


@pic("gui/pic/plistStar.png")
def falling_star(w, h):
    """The win's twinkles around the title (the screen scales them up to eight times): a soft,
    see-through glint, so the title stays readable under them."""
    from PIL import ImageFilter
    img = kit.sparkle(w * 4, h * 4, (255, 240, 170)).filter(ImageFilter.GaussianBlur(3))
    return paint.faded(img.resize((w, h), Image.LANCZOS), 150)


@pic("gui/bar/bar_bg.png", "gui/bar/load_bar_bg.png")
def bar_bg(w, h):
    return paint.panel(w, h, (40, 50, 80), (20, 26, 44), rim=(255, 255, 255, 170), radius=h * 0.48, gloss=False, rim_px=2)


@pic("gui/bar/load_bar.png", "gui/bar/bar_green.png")
def bar_green(w, h):
    return paint.panel(w, h, (160, 250, 120), (40, 170, 60), radius=h * 0.48, drop=False, rim_px=1)


@pic("gui/bar/bar_red.png")
def bar_red(w, h):
    return paint.panel(w, h, *paint.DANGER, radius=h * 0.48, drop=False, rim_px=1)


@pic("gui/bar/bar_yellowred.png", "gui/bar/shop_bar.png", "gui/bar/clip_bar.png")
def bar_gold(w, h):
    return paint.panel(w, h, (255, 236, 110), (240, 140, 20), radius=h * 0.48, drop=False, rim_px=1)


@pic("gui/bar/shop_bar_head.png")
def bar_head(w, h):
    return kit.star_shape(w, h)


# ---- title --------------------------------------------------------------------------------

@pic("gui/login/login_title.png")
def title(w, h):
    img = paint.new(w, h)
    t = paint.text_picture("ZAVEL", h * 0.62, top=(255, 255, 240), bottom=(255, 170, 40), outline=(80, 30, 0),
                           box=(int(w * 0.92), int(h * 0.78)))
    img.alpha_composite(t, ((w - t.width) // 2, int(h * 0.02)))
    sub = kit.words("sea hunters", int(w * 0.5), int(h * 0.2), kit.WHITE_BLUE)
    img.alpha_composite(sub, ((w - sub.width) // 2, int(h * 0.76)))
    return img


@pic("gui/login/login_title_light.png")
def title_light(w, h):
    return paint.glow(w, h, (255, 240, 170, 190), power=1.3)


@pic("gui/login/login_monster1.png")
def title_m1(w, h):
    return paint.fit_shadow(paint.fit(paint.emoji("ogre", w, h, flip=True), w, h), w, h)


@pic("gui/login/login_monster2.png")
def title_m2(w, h):
    return paint.fit_shadow(paint.fit(paint.emoji("goblin", w, h, flip=True), w, h), w, h)


@pic("gui/login/login_monster3.png")
def title_m3(w, h):
    return paint.fit_shadow(paint.fit(paint.emoji("octopus", w, h, flip=True), w, h), w, h)


@pic("gui/login/login_bullet.png")
def title_bullet(w, h):
    c = paint.Canvas(60, 24, (w, h))
    c.ellipse((0, 6, 40, 18), (255, 220, 120, 110))
    c.rect((14, 6, 52, 18), c.grad((0, 6, 0, 18), (255, 240, 170), (220, 150, 40)), rim=(120, 70, 10), rim_px=1, radius=6)
    c.ellipse((40, 6, 58, 18), c.grad((0, 6, 0, 18), (250, 220, 150), (200, 130, 40)), rim=(120, 70, 10), rim_px=1)
    return c.done()


# ---- loading, sign-in, boxes, slot ---------------------------------------------------------

@pic("gui/pic/loading_girl.png", "gui/guide/guide_girl.png")
def girl(w, h):
    return kit.porthole("woman-pilot-default", w, h)


@pic("gui/video/video_girl.png")
def comic_girl(w, h):
    """In the comic she is one of the figures of its scenes, drawn as plainly as the hero."""
    return paint.fit_shadow(paint.fit(paint.emoji("woman-pilot-default", w, h), w, h, anchor="bottom"), w, h)


@pic("gui/pic/loading_effect.png")
def loading_spin(w, h):
    c = paint.Canvas(100, 100, (w, h))
    for i in range(8):
        import math
        a = i / 8 * 2 * math.pi
        x, y = 50 + 34 * math.cos(a), 50 + 34 * math.sin(a)
        r = 5 + i
        c.ellipse((x - r, y - r, x + r, y + r), (255, 255, 255, 80 + i * 22))
    return c.done()


@pic("gui/pic/login_box_close.png")
def day_box(w, h):
    return kit.chest(w, h)


@pic("gui/pic/login_box_open.png")
def day_box_open(w, h):
    return kit.chest(w, h, open_=True)


@pic("gui/pic/login_bigbox_close.png")
def big_box(w, h):
    return kit.chest(w, h, big=True)


@pic("gui/pic/login_bigbox_open.png")
def big_box_open(w, h):
    return kit.chest(w, h, open_=True, big=True)


@pic("gui/pic/box_down.png")
def box_down(w, h):
    return kit.chest_base(w, h)


@pic("gui/pic/box_up_close.png")
def box_up_close(w, h):
    return kit.chest_lid(w, h)


@pic("gui/pic/box_up_open.png")
def box_up_open(w, h):
    return kit.chest_lid(w, h, open_=True)


@pic("gui/pic/slot_line.png")
def slot_window(w, h):
    img = paint.panel(w, h, (60, 30, 90), (30, 10, 50), rim=(255, 210, 90), radius=18, rim_px=4)
    d = ImageDraw.Draw(img, "RGBA")
    d.line([(10, h // 2), (w - 10, h // 2)], fill=(255, 80, 80, 200), width=3)
    return img


@pic("gui/pic/slot_rocker.png")
def lever(w, h):
    c = paint.Canvas(80, 240, (w, h))
    c.rect((30, 40, 50, 200), c.grad((0, 40, 0, 200), (230, 236, 246), (120, 130, 150)), rim=(60, 70, 90), rim_px=2, radius=8)
    c.rect((10, 190, 70, 236), c.grad((0, 190, 0, 236), (150, 160, 180), (70, 80, 100)), rim=(40, 50, 70), rim_px=2, radius=10)
    c.ellipse((8, 4, 72, 68), c.grad((0, 4, 0, 68), (255, 130, 120), (200, 20, 40)), rim=(120, 10, 20), rim_px=2)
    c.ellipse((20, 12, 40, 30), (255, 255, 255, 150))
    return c.done()


@pic("gui/pic/slot_touch.png")
def slot_touch(w, h):
    return kit.badge("backhand-index-pointing-down-default", w, h, pad=0.1)


@pic("gui/pic/buy_success_title.png")
def buy_success_title(w, h):
    img = kit.rays(w, h, (255, 240, 200), 14, 120)
    t = kit.words("Got it!", w, int(h * 0.26), kit.WHITE_GOLD)
    img.alpha_composite(t, (0, int(h * 0.02)))
    return img


@pic("gui/pic/hero_skillimg.png", "gui/pic/hero_skillimg2.png", "gui/pic/hero_skillimg3.png")
def skill_img(w, h):
    img = paint.circle_button(min(w, h), (255, 160, 120), (200, 40, 60))
    s = int(min(w, h) * 0.6)
    img.alpha_composite(paint.emoji("fire", s), ((w - s) // 2, (h - s) // 2))
    return img


def role_picture(index):
    def f(w, h):
        """The backdrop the hero's own figure stands on in the shop: sea, sky and a deck."""
        sea = kit.sea_scene(w, h, "role%d" % index, horizon=0.62, islands=1, clouds=2, sun=False)
        deck = paint.vgrad(w, int(h * 0.16), (196, 136, 82), (120, 72, 36))
        sea.alpha_composite(deck, (0, int(h * 0.58)))
        # a dusk band along the top, where the card writes the hero's name in white
        band_h = int(h * 0.16)
        sea.alpha_composite(paint.vgrad(w, band_h, (16, 32, 72, 190), (16, 32, 72, 0)), (0, 0))
        m = paint.rounded_mask(w, h, int(min(w, h) * 0.08))
        return paint.mask_fill(m, sea)
    return f


for i in (1, 2, 3):
    PICS["gui/pic/role%d_bg.png" % i] = role_picture(i)


# ---- guide, chat --------------------------------------------------------------------------

@pic("gui/guide/guide_hand.png")
def guide_hand(w, h):
    return paint.fit(paint.emoji("backhand-index-pointing-up-default", w, h), w, h)


@pic("gui/guide/guide_chatbg.png")
def guide_bubble(w, h):
    """The tutorial girl's bubble: light, for its dark words; its tail points at her (left)."""
    return speech(w, h, True, ((255, 255, 250), (238, 230, 210)), (120, 90, 50))


@pic("gui/chat/chat_left.png", "gui/chat/chat_right.png")
def bubble(w, h, path=""):
    """A dialogue line's bubble: light, for its dark words; the tail points at the speaker."""
    return speech(w, h, "right" not in path, ((255, 255, 250), (238, 230, 210)), (120, 90, 50))


def speech(w, h, tail_left, body, rim):
    c = paint.Canvas(w, h)
    c.rect((4, 4, w - 4, h - 18), rim, radius=min(w, h) * 0.18)
    c.rect((7, 7, w - 7, h - 21), c.grad((0, 7, 0, h - 21), *body), radius=min(w, h) * 0.16)
    x = w * 0.18 if tail_left else w * 0.82
    c.poly([(x - 16, h - 24), (x + 16, h - 24), (x - 4 if tail_left else x + 4, h - 2)], rim)
    c.poly([(x - 11, h - 24), (x + 11, h - 24), (x - 3 if tail_left else x + 3, h - 8)], body[1])
    return c.done()


# ---- the comic ------------------------------------------------------------------------------

def comic_frame(img):
    w, h = img.size
    m = paint.rounded_mask(w, h, 16)
    out = paint.new(w, h)
    out.alpha_composite(paint.mask_fill(m, (250, 246, 236)))
    inner = paint.mask_fill(paint.rounded_mask(w - 12, h - 12, 12), img.resize((w - 12, h - 12)))
    out.alpha_composite(inner, (6, 6))
    return out


def scene(w, h, seed, night=False, horizon=0.62, **kw):
    if night:
        return kit.sea_scene(w, h, seed, sky=(kit.NIGHT_TOP, kit.NIGHT_LOW), sea=((40, 60, 120), (12, 20, 50)),
                             horizon=horizon, dusk=True, sun=False, **kw)
    return kit.sea_scene(w, h, seed, horizon=horizon, **kw)


def put(img, name, x, y, s, flip=False):
    e = paint.emoji(name, int(s), flip=flip)
    img.alpha_composite(e, (int(x - e.width / 2), int(y - e.height / 2)))


@pic("gui/video/video_pic1.png")
def comic1(w, h):
    img = scene(w, h, "comic1", night=True, horizon=0.6, clouds=2, islands=0)
    put(img, "crescent-moon", w * 0.85, h * 0.2, h * 0.22)
    put(img, "anchor", w * 0.55, h * 0.75, h * 0.2)
    put(img, "lighthouse" if paint.emoji_exists("lighthouse") else "house", w * 0.08, h * 0.45, h * 0.4)
    return comic_frame(img)


@pic("gui/video/video_pic2.png")
def comic2(w, h):
    img = scene(w, h, "comic2", night=True, horizon=0.5, clouds=1, islands=0)
    deck = paint.vgrad(w, int(h * 0.42), (180, 120, 70), (110, 64, 30))
    img.alpha_composite(deck, (0, h - deck.height))
    return comic_frame(img)


@pic("gui/video/video_pic3.png")
def comic3(w, h):
    img = paint.vgrad(w, h, (240, 222, 170), (210, 180, 120))
    put(img, "world-map", w * 0.15, h * 0.5, h * 0.7)
    for i, m in enumerate(("ogre", "goblin", "octopus", "shark", "crab")):
        put(img, m, w * (0.38 + i * 0.12), h * 0.62, h * 0.38, flip=True)
    return comic_frame(img)


@pic("gui/video/video_pic4.png")
def comic4(w, h):
    img = scene(w, h, "comic4", horizon=0.7, clouds=3, islands=1)
    put(img, "wind-face", w * 0.45, h * 0.3, h * 0.3)
    put(img, "man-red-hair-default", w * 0.88, h * 0.5, h * 0.45)
    return comic_frame(img)


@pic("gui/video/video_pic5.png")
def comic5(w, h):
    img = scene(w, h, "comic5", horizon=0.7, clouds=2, islands=2)
    img.alpha_composite(paint.new(w, h, (255, 160, 80, 40)))
    put(img, "man-red-hair-default", w * 0.15, h * 0.55, h * 0.55)
    put(img, "sailboat", w * 0.85, h * 0.68, h * 0.42)
    return comic_frame(img)


@pic("gui/video/video_pic_big.png")
def comic_big(w, h):
    img = scene(w, h, "comic-big", horizon=0.6, clouds=6, islands=3)
    put(img, "speedboat", w * 0.2, h * 0.66, h * 0.36)
    put(img, "man-red-hair-default", w * 0.2, h * 0.47, h * 0.18)
    for i, (m, y, s) in enumerate((("ogre", 0.62, 0.26), ("shark", 0.72, 0.2), ("goblin", 0.6, 0.2),
                                   ("octopus", 0.7, 0.24), ("bat", 0.3, 0.14), ("dragon", 0.36, 0.3))):
        put(img, m, w * (0.5 + i * 0.08), h * y, h * s, flip=True)
    return img


@pic("gui/video/video_card.png")
def comic_card(w, h):
    img = kit.sea_scene(w, h, "card", horizon=0.68, islands=2, clouds=4)
    img.alpha_composite(paint.new(w, h, (0, 20, 60, 80)))
    return img


@pic("gui/video/video_hero.png")
def comic_hero(w, h):
    return paint.fit_shadow(paint.fit(paint.emoji("man-red-hair-default", w, h), w, h, anchor="bottom"), w, h)


@pic("gui/video/video_eye.png")
def comic_eye(w, h):
    return paint.fit(paint.emoji("zzz" if paint.emoji_exists("zzz") else "eyes", h, h), w, h)


@pic("gui/video/video_item.png")
def comic_item(w, h):
    return paint.fit(paint.emoji("lantern" if paint.emoji_exists("lantern") else "candle", h, h), w, h)


@pic("gui/video/video_item1.png")
def comic_item1(w, h):
    return paint.fit(paint.emoji("package", h, h), w, h)


@pic("gui/video/video_bag.png")
def comic_bag(w, h):
    return paint.fit(paint.emoji("backpack", h, h), w, h)


@pic("gui/video/video_paper.png")
def comic_paper(w, h):
    return paint.fit(paint.emoji("scroll", h, h), w, h)


@pic("gui/video/video_black.png")
def comic_shadow(w, h):
    """The night's shadow that slides off the girl."""
    return paint.glow(w, h, (10, 14, 36, 240), power=0.6)


@pic("gui/video/video_skip.png")
def skip(w, h):
    img = paint.panel(w, h, (80, 100, 140, 230), (30, 40, 70, 240), rim=(255, 255, 255, 170), radius=h * 0.45)
    t = kit.words("Skip", int(w * 0.62), int(h * 0.7), kit.WHITE_BLUE)
    img.alpha_composite(t, (int(w * 0.1), int(h * 0.12)))
    c = paint.Canvas(40, 40, (int(h * 0.42), int(h * 0.42)))
    c.poly([(6, 6), (22, 20), (6, 34)], (255, 255, 255))
    c.poly([(20, 6), (36, 20), (20, 34)], (255, 255, 255))
    a = c.done()
    img.alpha_composite(a, (int(w * 0.72), (h - a.height) // 2))
    return img


# ---- the drawer -----------------------------------------------------------------------------

@drawer("ui_menus", "the backdrops, panels, buttons, icons and pictures of the windows outside the battle")
def ui_menus(ctx):
    for path in sorted(PICS):
        if ctx.out.has(path):
            continue
        fn = PICS[path]
        w, h = ctx.size(path)
        if getattr(fn, "wants_ctx", False):
            img = fn(w, h, ctx)
        elif fn.__code__.co_varnames[:fn.__code__.co_argcount][-1:] == ("path",):
            img = fn(w, h, path)
        else:
            img = fn(w, h)
        if img.size != (w, h):
            img = img.resize((w, h), Image.LANCZOS)
        ctx.out.png(path, img)
