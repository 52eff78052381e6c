"""The words drawn as pictures outside the battle (tab titles, button captions, result titles) and
the digit strips of the atlas labels."""
from PIL import Image

import paint
from registry import drawer
from drawers import ui_kit as kit

# picture -> (words, colours). Files keep their names: the layouts and the code load them by path.
WORDS = {
    "gui/txt/ally.png": ("Allies", kit.WHITE_GOLD),
    "gui/txt/boat.png": ("Boats", kit.WHITE_GOLD),
    "gui/txt/boss.png": ("BOSS", kit.RED_WORDS),
    "gui/txt/buy2.png": ("Buy", kit.WHITE_GOLD),
    "gui/txt/buy_bullet.png": ("Ammo full", kit.WHITE_BLUE),
    "gui/txt/buy_bullet2.png": ("Buy ammo", kit.WHITE_GOLD),
    "gui/txt/buy_dir.png": ("Unlock", kit.WHITE_GOLD),
    "gui/txt/code_reward_title.png": ("Gift code", kit.WHITE_GOLD),
    "gui/txt/dangqian.png": ("In use", kit.GREY_WORDS),
    "gui/txt/energy_full.png": ("FULL", kit.WHITE_GREEN),
    "gui/txt/equipment.png": ("Equip", kit.WHITE_GOLD),
    "gui/txt/gun.png": ("Guns", kit.WHITE_GOLD),
    "gui/txt/heji.png": ("Total", kit.WHITE_GOLD),
    "gui/txt/item.png": ("Items", kit.WHITE_GOLD),
    "gui/txt/login_canget.png": ("Tap to claim", kit.WHITE_GOLD),
    "gui/txt/role.png": ("Heroes", kit.WHITE_GOLD),
    "gui/txt/shiyongdaoju.png": ("Revive", kit.WHITE_GOLD),
    "gui/txt/shop_ally.png": ("Allies", kit.WHITE_BLUE),
    "gui/txt/shop_boat.png": ("Boats", kit.WHITE_BLUE),
    "gui/txt/shop_gun.png": ("Guns", kit.WHITE_BLUE),
    "gui/txt/shop_item.png": ("Tools", kit.WHITE_BLUE),
    "gui/txt/shop_role.png": ("Heroes", kit.WHITE_BLUE),
    "gui/txt/shop_sheep.png": ("Items", kit.WHITE_BLUE),
    "gui/txt/shop_txt_equiped.png": ("Equipped", kit.WHITE_GREEN),
    "gui/txt/tool.png": ("Tools", kit.WHITE_GOLD),
    "gui/txt/upgrade.png": ("Upgrade", kit.WHITE_GOLD),
    "gui/txt/upgrade_gun2.png": ("Upgrade", kit.WHITE_GOLD),
    "gui/txt/xuanze.png": ("Choose", kit.WHITE_GOLD),
    "gui/txt/yizhuangbei.png": ("Equipped", kit.WHITE_GREEN),
}

# The result screen's titles (drawn over the result backdrop).
TITLES = {
    "gui/background/battle_win.png": ("Victory!", ((255, 255, 230), (255, 190, 40), (110, 50, 0))),
    "gui/background/battle_fail.png": ("Defeat", ((240, 240, 255), (150, 160, 190), (40, 30, 60))),
}

# Digit strips of atlas labels: picture -> (first char, cell width, cell height, colours).
DIGITS = {
    "gui/font/level_num.png": ("0", 19, 30, kit.WHITE_GOLD),
    "gui/font/reborn_num.png": ("0", 32, 48, kit.RED_WORDS),
}


SQUEEZE = 0.8  # the digit strips' width to height, against the face's own


def digit_strip(start, cw, ch, colours, count=10):
    """The digits side by side, one a cell, as large as the cell takes them: the largest size at
    which every digit with its outline and shadow fits its cell with a pixel to spare (so none
    is shrunk twice and all stand the same height)."""
    top, bottom, rim = colours
    chars = [chr(ord(start) + i) for i in range(count)]

    def glyph(c, px):
        g = paint.text_picture(c, px, top=top, bottom=bottom, outline=rim, outline_px=max(2, int(px * 0.1)),
                               face=paint.FALLBACK_FONT)
        g = g.crop(g.getbbox())  # the ink alone: the picture's padding would waste the cell
        # A little narrower than the face draws them: the cells are taller than wide, and a
        # number should be read by its height.
        return g.resize((max(1, round(g.width * SQUEEZE)), g.height), Image.LANCZOS)

    px = ch
    while px > 8 and any(g.width > cw - 2 or g.height > ch - 2 for g in (glyph(c, px) for c in chars)):
        px -= 1
    out = paint.new(cw * count, ch)
    for i, c in enumerate(chars):
        g = glyph(c, px)
        # The narrow "1" leans to the right of its cell: the numbers from 10 to 19 then read
        # as one number rather than a "1" standing apart from its second digit.
        room = cw - g.width
        x = room * 3 // 4 if c == "1" else room // 2
        out.alpha_composite(g, (i * cw + x, (ch - g.height) // 2))
    return out


@drawer("ui_words", "the words drawn as pictures outside the battle and the menus' digit strips")
def ui_words(ctx):
    for path, (text, colours) in WORDS.items():
        if ctx.out.has(path):
            continue
        w, h = ctx.size(path)
        ctx.out.png(path, kit.words(text, w, h, colours, shown=kit.use_size(ctx.src, path)))
    for path, (text, colours) in TITLES.items():
        if ctx.out.has(path):
            continue
        w, h = ctx.size(path)
        img = kit.words(text, w, int(h * 0.8), colours, px=h * 0.6)
        out = paint.new(w, h)
        if "win" in path:
            for x in (0.12, 0.88):
                s = kit.star_shape(int(h * 0.36), int(h * 0.36))
                out.alpha_composite(s, (int(w * x - s.width / 2), int(h * 0.5 - s.height / 2)))
        out.alpha_composite(img, (0, int(h * 0.1)))
        ctx.out.png(path, out)
    for path, (start, cw, ch, colours) in DIGITS.items():
        if not ctx.out.has(path):
            ctx.out.png(path, digit_strip(start, cw, ch, colours))
