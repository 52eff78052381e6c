#!/usr/bin/env python3
"""Writes placeholder skeleton descriptors and sprite sheets for the shipped tables.

For every row of datas/avatar.txt: a descriptor at the row's "xml" path, named by
its "role", holding every movement name the battle and the shop can ask of that
avatar, with lengths that outlast the attack waits of the units that use it, and
the bones that change.txt swaps. When the row names a "plist", a sheet with the
swapped display names as frames.

For every row of datas/effect.txt: a sheet at "path" + ".plist" with the frames
"name" + %04d + ".png" from "start" to "end" and "name" + "point.png". For frame
bullets of datas/bullet.txt ("maxframe" 1 or more): a sheet at "effpath" + ".plist"
with the frames "effect" + index + ".png".

The files reference no image; the engine's texture store gives placeholders of the
declared sizes. This is the fallback of the art tool (tools/art/make_art.py): a descriptor
or sheet whose picture ships as a real file was drawn there and is never overwritten here. Formats: docs/animation-format.md.

  make_placeholders.py [--assets DIR] [--check]

--check writes nothing and exits 1 when a file is missing or lacks a movement or
frame that the tables need (one line per problem).
"""
import argparse
import json
import math
import pathlib
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import table_rows  # noqa: E402

FPS = 24
MANIFEST = "art_manifest.json"  # picture sizes for art that is absent (engine/ui)
EFFECT_FRAME = 96  # placeholder cell of an effect frame, in pixels
BULLET_FRAME = 32
COLUMNS = 8

HERO_BASES = ["idle", "run", "atk", "atk_hide", "load", "magic", "hit", "hurt", "dead", "tele", "tele_back"]
UNIT_NAMES = ["idle", "run", "atk", "atk_hide", "load", "magic", "hit", "hurt", "dead", "zhihui", "tele",
              "tele_back", "run1", "run2", "atk1", "atk2", "atk3", "idle_s", "run_s", "atk_s"]
# Frames of each kind of movement before the tables ask for more.
BASE_FRAMES = {"idle": 24, "run": 18, "atk": 12, "atk_hide": 12, "load": 18, "magic": 18, "hit": 12, "hurt": 18,
               "dead": 18, "zhihui": 24, "tele": 12, "tele_back": 12}
LOOPING = {"idle", "run"}


def read_table(path):
    """The numbered rows (an "id" of 1 or more) of a table, as table_rows.read_table reads
    it; None when there is no such file."""
    rows = table_rows.read_table(path)
    if rows is None:
        return None
    return [row for row in rows if to_int(row.get("id")) >= 1]


def read_ini(path):
    values = {}
    if not path.is_file():
        return values
    for line in path.read_bytes().decode("latin-1").splitlines():
        line = line.strip()
        if not line or line.startswith((";", "#", "[")) or "=" not in line:
            continue
        k, v = line.split("=", 1)
        values[k.strip()] = v.strip()
    return values


def to_float(text, default=0.0):
    try:
        v = float(str(text).strip())
        return v if math.isfinite(v) else default
    except (TypeError, ValueError):
        return default


def to_int(text, default=0):
    return int(to_float(text, default))


def rects(text):
    """x_y_w_h|... as a list of four floats each."""
    out = []
    for piece in str(text or "").split("|"):
        f = [to_float(x) for x in piece.split("_")] if piece else []
        if len(f) >= 2:
            out.append((f + [0, 0, 0, 0])[:4])
    return out


def safe_name(name, what):
    """A search-path name: relative, no '..', no backslash, printable ASCII."""
    if not name or name.startswith("/") or "\\" in name or ".." in name.split("/") or \
            any(ord(c) < 0x20 or ord(c) > 0x7e for c in name):
        raise ValueError(f"unsafe {what} \"{name}\"")
    return name


def frames_for(seconds):
    return max(1, math.ceil(seconds * FPS))


class Plan:
    """What every avatar and sheet must hold, gathered from the tables."""

    def __init__(self, datas):
        self.problems = []
        t = {name: read_table(datas / f"{name}.txt") for name in
             ["avatar", "effect", "role", "weapon", "monster", "skill", "change", "bullet"]}
        for name in ["avatar", "effect"]:
            if t[name] is None:
                self.problems.append(f"datas/{name}.txt: missing")
        self.tables = {k: (v or []) for k, v in t.items()}
        ini = read_ini(datas / "gameconfig.ini")
        self.ani_speed = to_float(ini.get("default_ani_speed"), 1.0) or 1.0
        self.bullet_frame_max = max(10, to_int(ini.get("bullet_frame_max"), 10))
        self.avatars = {}   # avatar id -> {"row", "names": {movement: frames}, "bones": set, "displays": set}
        self.sheets = {}    # sheet path -> {"texture", "frames": {name: (w, h)}, "sequences": [...]}
        self._avatars()
        self._effects()

    # -- avatars ---------------------------------------------------------------------
    def _need(self, avatar_id, name, frames):
        a = self.avatars.get(avatar_id)
        if a is None:
            return
        a["names"][name] = max(a["names"].get(name, 0), frames)

    def _avatars(self):
        tables = self.tables
        for row in tables["avatar"]:
            self.avatars[to_int(row["id"])] = {"row": row, "names": {}, "bones": set(), "displays": set()}
        skills = {to_int(r["id"]): r for r in tables["skill"]}
        guns = {to_int(r["id"]): r for r in tables["weapon"]}
        hero_avatars = {to_int(r.get("avatar")) for r in tables["role"]}
        card_avatars = {to_int(r["id"]) for r in tables["role"]}

        # Every avatar gets the unit names; lengths grow below where the tables ask.
        for aid in self.avatars:
            for name in UNIT_NAMES:
                self._need(aid, name, BASE_FRAMES[name.rstrip("123").removesuffix("_s")])
            self._need(aid, "idle", 6)  # a gun change jumps to frame 5
            self._need(aid, "run1", 17)  # a runner's hit boxes follow frames 0 to 16

        # The hero: every name but "zhihui" carries the gun id; the shop's role card plays "idle1".
        for aid in hero_avatars | card_avatars:
            self._need(aid, "idle1", BASE_FRAMES["idle"])
        for aid in hero_avatars:
            self._need(aid, "zhihui", BASE_FRAMES["zhihui"])
            runner = aid in self.avatars and to_int(self.avatars[aid]["row"].get("move_type")) == 1
            for gid, gun in guns.items():
                for base in HERO_BASES:
                    self._need(aid, f"{base}{gid}", BASE_FRAMES[base])
                if runner:
                    # A hero on a runner's avatar plays "run" + gun id + run variant.
                    for variant in (1, 2):
                        self._need(aid, f"run{gid}{variant}", BASE_FRAMES["run"])
                self._need(aid, f"idle{gid}", 6)
                wait = to_float(gun.get("atk_wait"))
                self._need(aid, f"atk{gid}", frames_for(wait * self.ani_speed + 0.25))
                for jump in (1, to_int(gun.get("load_index"))):
                    self._need(aid, f"load{gid}", jump + 2)
                self._need(aid, f"atk{gid}", 3)  # guns 2 and 6 jump to frame 1

        # Monsters, allies and the saucer: attack names outlast the attack wait (and the
        # volley of a multi-shot skill); an exploder's attack starts at its "explode" frame.
        for row in tables["monster"]:
            aid = to_int(row.get("avatar"))
            if aid not in self.avatars:
                continue  # boats and the spike trap keep other things in "avatar"; the data check reports the rest
            for sid in {to_int(row.get("skill")), to_int(row.get("skill_s"))}:
                skill = skills.get(sid)
                if not skill:
                    continue
                wait = to_float(skill.get("atk_wait"))
                gap = to_float(skill.get("continue_cd"))
                shots = max(1, len([w for w in str(skill.get("call_pos", "")).split("_") if w.strip()]))
                explode = to_int(skill.get("explode"))
                base = frames_for(wait * self.ani_speed + 0.25)
                for name in ["atk", "atk_s"]:
                    self._need(aid, name, max(base, explode + 2))
                if to_int(skill.get("sptype")) == 2:
                    for k in range(1, min(shots, 9) + 1):
                        self._need(aid, f"atk{k}", frames_for((wait + (k - 1) * gap) * self.ani_speed + 0.25))
                else:
                    for k in (1, 2, 3):
                        self._need(aid, f"atk{k}", base)
        # Bones that change.txt swaps (its id is the monster's id).
        monsters = {to_int(r["id"]): r for r in tables["monster"]}
        for row in tables["change"]:
            m = monsters.get(to_int(row["id"]))
            if not m:
                continue
            aid = to_int(m.get("avatar"))
            if aid not in self.avatars:
                continue
            for col in ("bones", "drop_change"):
                for piece in str(row.get(col, "")).split("|"):
                    parts = piece.split(":")
                    if len(parts) >= 2 and parts[0]:
                        self.avatars[aid]["bones"].add(parts[0])
                        if parts[1]:
                            self.avatars[aid]["displays"].add(parts[1])

    # -- sheets ----------------------------------------------------------------------
    def _sheet(self, path, texture):
        return self.sheets.setdefault(path, {"texture": texture, "frames": {}, "sequences": {}})

    def _effects(self):
        for row in self.tables["effect"]:
            base = str(row.get("path", "")).strip()
            if not base:
                continue
            name = str(row.get("name", "")).strip()
            sheet = self._sheet(base + ".plist", base + ".png")
            a, b = to_int(row.get("start")), to_int(row.get("end"))
            lo, hi = max(0, min(a, b)), max(0, a, b)
            # "ani1".."ani3" are positions inside start..end: they need no frames of their own.
            key = (name, 4)
            seq = sheet["sequences"].get(key)
            sheet["sequences"][key] = (min(lo, seq[0]), max(hi, seq[1]), EFFECT_FRAME) if seq else \
                (lo, hi, EFFECT_FRAME)
            sheet["frames"][name + "point.png"] = (BULLET_FRAME, BULLET_FRAME)
        for row in self.tables["bullet"]:
            if to_int(row.get("maxframe")) < 1:
                continue
            base = str(row.get("effpath", "")).strip()
            prefix = str(row.get("effect", "")).strip()
            if not base or not prefix:
                continue
            sheet = self._sheet(base + ".plist", base + ".png")
            hi = max(self.bullet_frame_max, to_int(row.get("maxframe")), to_int(row.get("bulletnum")))
            key = (prefix, 0)
            seq = sheet["sequences"].get(key)
            sheet["sequences"][key] = (0, max(hi, seq[1]) if seq else hi, BULLET_FRAME)
        for aid, a in self.avatars.items():
            plist = str(a["row"].get("plist", "")).strip()
            if plist:
                # The loader reads the row's sheet; it holds the skins that change.txt swaps in.
                sheet = self._sheet(plist, str(a["row"].get("png", "")).strip())
                for d in a["displays"]:
                    sheet["frames"][d] = (64, 64)


def descriptor_path(row):
    return str(row.get("xml", "")).strip()


def make_descriptor(aid, a):
    row = a["row"]
    role = str(row.get("role", "")).strip() or f"avatar{aid}"
    hit = rects(row.get("hit_rect"))
    head = rects(row.get("head_rect"))
    # The body box holds the hit and head boxes (x counts from the body's left edge).
    boxes = [r for r in hit + head if r[2] > 0 and r[3] > 0]
    width = max([r[0] * 2 + r[2] for r in boxes]) if boxes else 100.0
    height = max([r[1] + r[3] for r in boxes] + [to_float(row.get("bloodheight"))]) if boxes else \
        max(150.0, to_float(row.get("bloodheight")))
    bones = [{"name": "body", "displays": []}]
    for b in sorted(a["bones"]):
        if b != "body":
            bones.append({"name": b, "parent": "body", "displays": []})
    movements = []
    for name in sorted(a["names"]):
        base = name.rstrip("0123456789").removesuffix("_s")
        movements.append({"name": name, "frames": a["names"][name], "loop": base in LOOPING})
    return {
        "format": "zavel-armature", "version": 1, "name": role,
        "size": [round(width, 2), round(height, 2)], "anchor": [0.5, 0.0], "fps": FPS,
        "bones": bones, "movements": movements,
    }


def dump_descriptor(d):
    # One movement per line keeps the files small and diffs readable.
    head = {k: v for k, v in d.items() if k != "movements"}
    text = json.dumps(head, separators=(", ", ": "))[:-1]
    lines = [json.dumps(m, separators=(", ", ": ")) for m in d["movements"]]
    return text + ', "movements": [\n  ' + ",\n  ".join(lines) + "\n]}\n"


def make_sheet(sheet):
    frames = []
    y = 0
    used_w = 0
    seq_xml = []
    for (prefix, digits), (lo, hi, cell) in sorted(sheet["sequences"].items()):
        count = hi - lo + 1
        rows = math.ceil(count / COLUMNS)
        used_w = max(used_w, min(count, COLUMNS) * cell)
        seq_xml.append(
            "    <dict>\n"
            f"      <key>prefix</key><string>{escape(prefix)}</string>\n"
            f"      <key>first</key><integer>{lo}</integer>\n"
            f"      <key>last</key><integer>{hi}</integer>\n"
            f"      <key>digits</key><integer>{digits}</integer>\n"
            f"      <key>width</key><integer>{cell}</integer>\n"
            f"      <key>height</key><integer>{cell}</integer>\n"
            f"      <key>columns</key><integer>{COLUMNS}</integer>\n"
            f"      <key>y</key><integer>{y}</integer>\n"
            "    </dict>\n")
        y += rows * cell
    x = 0
    row_h = 0
    width = COLUMNS * EFFECT_FRAME
    for name, (w, h) in sorted(sheet["frames"].items()):
        if x + w > width:
            x, y = 0, y + row_h
            row_h = 0
        frames.append(f"    <key>{escape(name)}</key><dict><key>rect</key><array><integer>{x}</integer>"
                      f"<integer>{y}</integer><integer>{w}</integer><integer>{h}</integer></array></dict>\n")
        x += w
        used_w = max(used_w, x)
        row_h = max(row_h, h)
    height = y + row_h
    if used_w == 0 or height == 0:
        width, height = 64, 64  # a sheet without frames: the picture's size matters to nobody
    else:
        width = used_w
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n',
           '<plist version="1.0">\n<dict>\n',
           "  <key>format</key><string>zavel-sheet</string>\n",
           "  <key>version</key><integer>1</integer>\n"]
    if sheet["texture"]:
        out.append(f"  <key>texture</key><string>{escape(sheet['texture'])}</string>\n")
    out.append(f"  <key>textureSize</key><array><integer>{width}</integer><integer>{height}</integer>"
               "</array>\n")
    if frames:
        out += ["  <key>frames</key>\n  <dict>\n"] + frames + ["  </dict>\n"]
    if seq_xml:
        out += ["  <key>sequences</key>\n  <array>\n"] + seq_xml + ["  </array>\n"]
    out.append("</dict>\n</plist>\n")
    return "".join(out), width, height


def sheet_frame_names(sheet):
    names = set(sheet["frames"])
    for (prefix, digits), (lo, hi, _cell) in sheet["sequences"].items():
        for n in range(lo, hi + 1):
            names.add(f"{prefix}{n:0{digits}d}.png" if digits else f"{prefix}{n}.png")
    return names


def check(plan, assets):
    problems = list(plan.problems)
    for aid, a in sorted(plan.avatars.items()):
        path = descriptor_path(a["row"])
        where = f"datas/avatar.txt: avatar {aid}"
        if not path:
            problems.append(f"{where}: \"xml\" names no skeleton file")
            continue
        try:
            d = json.loads((assets / safe_name(path, "skeleton file")).read_text())
        except (OSError, ValueError) as e:
            problems.append(f"{where}: {path}: {e}")
            continue
        role = str(a["row"].get("role", "")).strip()
        if d.get("name") != role:
            problems.append(f"{where}: {path}: names the skeleton \"{d.get('name')}\", the row's role is \"{role}\"")
        have = {m.get("name"): m.get("frames", 0) for m in d.get("movements", [])}
        for name, frames in sorted(a["names"].items()):
            if name not in have:
                problems.append(f"{where}: {path}: no movement \"{name}\"")
            elif have[name] < frames:
                problems.append(f"{where}: {path}: movement \"{name}\" has {have[name]} frames, needs {frames}")
        bones = {b.get("name") for b in d.get("bones", [])}
        for b in sorted(a["bones"] - bones):
            problems.append(f"{where}: {path}: no bone \"{b}\" (change.txt swaps it)")
    for path, sheet in sorted(plan.sheets.items()):
        try:
            f = assets / safe_name(path, "sheet")
        except ValueError as e:
            problems.append(f"{path}: {e}")
            continue
        if not f.is_file():
            problems.append(f"{path}: missing")
            continue
        text = f.read_text(errors="replace")
        for name in sorted(sheet["frames"]):
            if f"<key>{escape(name)}</key>" not in text:
                problems.append(f"{path}: no frame \"{name}\"")
        for (prefix, digits), (lo, hi, _c) in sorted(sheet["sequences"].items()):
            if f"<string>{escape(prefix)}</string>" not in text:
                problems.append(f"{path}: no frames \"{prefix}\" {lo}..{hi}")
    art = (read_manifest(assets / MANIFEST) or {}).get("art", {})
    for path, sheet in sorted(plan.sheets.items()):
        tex = sheet["texture"]
        if tex and tex not in art and not (assets / tex).is_file():
            problems.append(f"{path}: its picture \"{tex}\" is neither a file nor in {MANIFEST}")
    return problems


def read_manifest(path):
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return None
    return data if isinstance(data, dict) else None


def update_manifest(path, textures):
    """Lists the sheets' pictures with the sizes the sheets declare, so a missing
    picture stands in at the right size. Other entries stay as they are."""
    data = read_manifest(path)
    if data is None:
        data = {"comment": "Sizes of the game's pictures, so hit boxes and layouts are right when a picture "
                           "file is absent. A real PNG file gives its own size.", "default": [64, 64], "art": {}}
    art = data.setdefault("art", {})
    art.update(textures)
    head = [f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in data.items() if k != "art"]
    body = [f"    {json.dumps(k)}: {json.dumps(art[k])}" for k in sorted(art)]
    path.write_text("{\n" + ",\n".join(head + ['  "art": {\n' + ",\n".join(body) + "\n  }"]) + "\n}\n")


def write(plan, assets):
    """Writes the stand-ins for what tools/art has not drawn: a descriptor or sheet whose
    picture ships as a real file is kept as it is (each kept or written file is counted)."""
    written = kept = 0
    textures = {}
    for aid, a in sorted(plan.avatars.items()):
        path = descriptor_path(a["row"])
        if not path:
            print(f"datas/avatar.txt: avatar {aid}: \"xml\" names no skeleton file; skipped", file=sys.stderr)
            continue
        out = assets / safe_name(path, "skeleton file")
        png = str(a["row"].get("png", "")).strip()
        if out.is_file() and png and (assets / safe_name(png, "picture")).is_file():
            kept += 1   # drawn by tools/art: a real figure is never replaced by a stand-in
            continue
        print(f"{path}: no drawn figure; written as a placeholder", file=sys.stderr)
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(dump_descriptor(make_descriptor(aid, a)))
        written += 1
    for path, sheet in sorted(plan.sheets.items()):
        out = assets / safe_name(path, "sheet")
        if out.is_file() and sheet["texture"] and (assets / safe_name(sheet["texture"], "picture")).is_file():
            kept += 1   # a drawn sheet with its picture stays as tools/art made it
            continue
        print(f"{path}: no drawn sheet; written as a placeholder", file=sys.stderr)
        out.parent.mkdir(parents=True, exist_ok=True)
        text, width, height = make_sheet(sheet)
        out.write_text(text)
        written += 1
        if sheet["texture"]:
            textures[sheet["texture"]] = [width, height]
    update_manifest(assets / MANIFEST, textures)
    if kept:
        print(f"placeholders: kept {kept} drawn files", file=sys.stderr)
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assert"))
    ap.add_argument("--check", action="store_true", help="verify the files, write nothing")
    args = ap.parse_args()
    assets = pathlib.Path(args.assets)
    plan = Plan(assets / "datas")
    try:
        if args.check:
            problems = check(plan, assets)
            for p in problems:
                print(p)
            print(f"placeholders: {len(problems)} problems")
            return 1 if problems else 0
        for p in plan.problems:
            print(p, file=sys.stderr)
        n = write(plan, assets)
    except ValueError as e:
        print(f"make_placeholders: {e}", file=sys.stderr)
        return 1
    print(f"placeholders: wrote {n} files under {assets}")
    return 1 if plan.problems else 0


if __name__ == "__main__":
    sys.exit(main())
