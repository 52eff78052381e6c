#!/usr/bin/env python3
"""Lists every picture the tables and the game's code name in assert/art_manifest.json.

A picture that is not shipped as a file still gets a texture of the size its manifest
entry gives (engine/ui/art_catalog.h), so layouts, hit boxes and the level map keep
their geometry without the art. This tool adds an entry for:

- every picture path in a cell of the tables: role.txt "ui_bg", bullet.txt "pic",
  weapon.txt "icon", tool.txt "icon", "pic" and "broke_pic", monster.txt "icon",
  game.txt "boss_path", store.txt "icon", chat_role.txt "iconpath" and
  perbattlebuff.txt "icon", sized by what the picture is;
- every picture the game's code loads by a fixed name (CODE_ART below).

Sizes are for the 1280x720 design: item icons 80-120 px, portraits 200 px, full
backgrounds 1280x720. An entry that is already in the manifest stays as it is (sizes
set by hand, by tools/make_placeholders.py or taken from real art win), and so do
entries this tool does not know; a picture shipped as a file needs no entry.

  make_art_manifest.py [--assets DIR] [--check]

--check writes nothing and exits 1 when a picture named by a table or by the code is
neither a file under the asset folder nor in the manifest (one line per problem).
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_placeholders import MANIFEST, read_manifest, read_table, safe_name, to_int, update_manifest  # noqa: E402

ICON = [96, 96]        # item icons: monsters, allies, tools, store goods, battle buffs
SMALL_ICON = [80, 80]  # currency and status icons beside a number or a line of text
TXT = [160, 48]        # pictures of words (titles, button captions)
SCREEN = [1280, 720]

# Pictures the game's code loads by name, by the screen that shows them.
CODE_ART = {
    # currencies and rewards (icons of item types, the money plates)
    "gui/icon/glodcoin.png": SMALL_ICON,
    "gui/icon/coin_gold.png": SMALL_ICON,
    "gui/icon/oilbottle.png": SMALL_ICON,
    "gui/icon/bread.png": SMALL_ICON,
    "gui/icon/icon_vip.png": SMALL_ICON,
    "gui/icon/bomb.png": SMALL_ICON,
    "other/addHp.png": SMALL_ICON,
    "other/box.png": SMALL_ICON,
    "point.png": [4, 4],
    "gui/point.png": [4, 4],
    # toasts and the revive window
    "gui/icon/battleR_icon1.png": SMALL_ICON,
    "gui/icon/reborn_die.png": SMALL_ICON,
    "gui/icon/warning.png": SMALL_ICON,
    "gui/icon/reborn_reborn.png": [120, 120],
    "gui/txt/shiyongdaoju.png": TXT,
    # icon backs and buttons
    "gui/icon/iconbg_yellow.png": [110, 110],
    "gui/icon/iconbg_gray.png": [110, 110],
    "gui/icon/iconbg_purple.png": [110, 110],
    "gui/icon/iconbg_blue.png": [110, 110],
    "gui/icon/btn_gray.png": [200, 80],
    "gui/icon/shop_btnbg.png": [200, 80],
    "gui/icon/shop_btn_numbg.png": [140, 40],
    "gui/icon/shop_btn_numbg2.png": [140, 40],
    "gui/button/labelbg.png": [200, 60],
    "gui/button/labelbg2.png": [200, 60],
    "gui/button/labelbg3.png": [200, 60],
    "gui/button/shopbtn1.png": [160, 70],
    "gui/button/shopbtn2.png": [160, 70],
    # bars
    "gui/bar/shop_bar.png": [300, 24],
    "gui/bar/load_bar.png": [600, 30],
    "gui/bar/bar_green.png": [300, 24],
    "gui/bar/bar_red.png": [300, 24],
    "gui/bar/bar_yellowred.png": [300, 24],
    "other/bar_blood_bg.png": [80, 10],
    "other/bar_blood.png": [80, 10],
    # words on the shop, the cards and the battle screens
    "gui/txt/upgrade.png": TXT,
    "gui/txt/upgrade_gun2.png": TXT,
    "gui/txt/shop_txt_equiped.png": TXT,
    "gui/txt/yizhuangbei.png": TXT,
    "gui/txt/equipment.png": TXT,
    "gui/txt/dangqian.png": TXT,
    "gui/txt/buy_dir.png": TXT,
    "gui/txt/buy2.png": TXT,
    "gui/txt/buy_bullet.png": TXT,
    "gui/txt/buy_bullet2.png": TXT,
    "gui/txt/xuanze.png": TXT,
    "gui/txt/boss.png": [100, 40],
    "gui/txt/gun.png": TXT,
    "gui/txt/tool.png": TXT,
    "gui/txt/role.png": TXT,
    "gui/txt/item.png": TXT,
    "gui/txt/boat.png": TXT,
    "gui/txt/ally.png": TXT,
    "gui/txt/heji.png": TXT,
    "gui/txt/shop_sheep.png": TXT,
    "gui/txt/shop_role.png": TXT,
    "gui/txt/shop_item.png": TXT,
    "gui/txt/shop_gun.png": TXT,
    "gui/txt/shop_boat.png": TXT,
    "gui/txt/shop_ally.png": TXT,
    # the level map
    "gui/icon/mainui_lvlbtn0.png": [120, 120],
    "gui/icon/mainui_lvlbtn1.png": [120, 120],
    "gui/icon/mainui_lu0.png": [24, 24],
    "gui/icon/mainui_lu1.png": [24, 24],
    "gui/icon/mainui_curlevellight.png": [160, 160],
    "gui/icon/boos_iskill.png": [60, 60],
    # the battle screen and its results
    "gui/icon/anger2.png": [100, 100],
    "gui/pic/plistStar.png": [32, 32],
    "gui/pic/hero_skillimg.png": [200, 200],
    "gui/pic/hero_skillimg2.png": [200, 200],
    "gui/pic/hero_skillimg3.png": [200, 200],
    "gui/pic/ufo.png": [120, 80],
    "gui/pic/boos_light.png": [300, 300],
    "gui/background/battle_win_bg.png": SCREEN,
    "gui/background/battle_fail_bg.png": SCREEN,
    "gui/background/battle_win.png": [600, 200],
    "gui/background/battle_fail.png": [600, 200],
    "icon/weapon/handgun_2.png": SMALL_ICON,
    "icon/weapon/handgun_3.png": SMALL_ICON,
    "icon/weapon/handgun_4.png": SMALL_ICON,
    "icon/tool/icon_lei.png": SMALL_ICON,
    "icon/tool/icon_frozen.png": SMALL_ICON,
    # in the battle field
    "other/die.png": [96, 48],
    "other/double.png": [120, 60],
    "other/target_green.png": [100, 100],
    "other/target_mon.png": [100, 100],
    "icon/other/xuehua.png": [24, 24],
    "icon/other/sheep.png": ICON,
    "icon/tool/pic_yun.png": [260, 140],
    "icon/tool/yun_top1.png": [80, 80],
    "icon/tool/yun_top2.png": [80, 80],
    "icon/tool/yun_thunder1.png": [60, 300],
    "icon/tool/yun_thunder2.png": [60, 300],
    "icon/tool/yun_thunder3.png": [60, 300],
}

# Battle pictures of the tools by tool type: 1 bomb, 2 ice bomb, 3 barrel, 4 mine,
# 5 turret, 6 thunder cloud.
TOOL_PIC = {1: [64, 64], 2: [64, 64], 3: [90, 110], 4: [72, 40], 5: [110, 110], 6: [260, 140]}
# Plain bullet pictures by a word of their name; others are small rounds.
BULLET_PIC = {"rocket": [48, 20], "shell": [36, 36], "rage_bomb": [56, 56], "feather": [32, 12],
              "spit": [24, 24], "frost": [28, 14]}
BULLET_ROUND = [24, 10]


def bullet_size(path):
    name = path.rsplit("/", 1)[-1]
    for word, size in BULLET_PIC.items():
        if word in name:
            return size
    return BULLET_ROUND


def table_art(datas):
    """(table, column, path, size) for every picture a table cell names."""
    out = []

    def each(table, column, size_of, split=None):
        for row in read_table(datas / f"{table}.txt") or []:
            cell = row.get(column, "").strip()
            for path in (cell.split(split) if split else [cell]):
                path = path.strip()
                if path and path not in ("0", "-1"):
                    out.append((table, column, safe_name(path, f"{table}.txt {column}"), size_of(row, path)))

    each("role", "ui_bg", lambda r, p: [360, 500])  # the role card's background
    each("bullet", "pic", lambda r, p: bullet_size(p))
    each("weapon", "icon", lambda r, p: [160, 96])  # guns are wide
    each("tool", "icon", lambda r, p: ICON)
    each("tool", "pic", lambda r, p: TOOL_PIC.get(to_int(r.get("type")), SMALL_ICON))
    each("tool", "broke_pic", lambda r, p: TOOL_PIC.get(to_int(r.get("type")), SMALL_ICON), split="|")
    each("monster", "icon", lambda r, p: ICON)
    each("game", "boss_path", lambda r, p: [220, 180])  # a boss level's button on the map
    each("store", "icon", lambda r, p: ICON)
    each("chat_role", "iconpath", lambda r, p: [200, 200])  # a speaker's portrait
    each("perbattlebuff", "icon", lambda r, p: ICON)
    return out


def wanted(assets):
    """path -> (size, where it is named), tables first, then the code's own names."""
    out = {}
    for table, column, path, size in table_art(assets / "datas"):
        out.setdefault(path, (size, f"datas/{table}.txt {column}"))
    for path, size in CODE_ART.items():
        out.setdefault(path, (size, "the game's code"))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assert"))
    ap.add_argument("--check", action="store_true", help="verify the manifest, write nothing")
    args = ap.parse_args()
    assets = pathlib.Path(args.assets)
    manifest_path = assets / MANIFEST
    try:
        need = wanted(assets)
    except ValueError as e:
        print(f"make_art_manifest: {e}", file=sys.stderr)
        return 1
    data = read_manifest(manifest_path)
    if data is None and manifest_path.exists():
        print(f"make_art_manifest: {manifest_path} is not a JSON object; fix or remove it first", file=sys.stderr)
        return 1
    art = (data or {}).get("art", {})
    if not isinstance(art, dict):
        print(f"make_art_manifest: {manifest_path}: \"art\" is not an object", file=sys.stderr)
        return 1
    missing = {p: v for p, v in need.items() if p not in art and not (assets / p).is_file()}
    if args.check:
        for path, (_size, where) in sorted(missing.items()):
            print(f"{path} (named by {where}): neither a file nor in {MANIFEST}")
        print(f"art manifest: {len(missing)} problems")
        return 1 if missing else 0
    update_manifest(manifest_path, {p: size for p, (size, _where) in missing.items()})
    print(f"art manifest: added {len(missing)} entries, {len(need) - len(missing)} already listed or shipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
