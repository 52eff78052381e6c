#!/usr/bin/env python3
"""Walks the draw lists the game wrote next to its window shots (window_<id>.txt under DIR) and
fails on what a player would see as unfinished:

  - a picture drawn as a stand-in because its file is missing ("missing" in the draw list);
  - a button (a widget named btn..., ..._btn, button...) drawn as a bare box, or with a missing
    picture, and no caption on it.

  window_shots_check.py DIR

Exit 1 on a problem, 2 on bad use. Standard library only.
"""
import pathlib
import re
import sys

ITEM = re.compile(r"^(\w+)\s+pos=\(([-\d.e]+),([-\d.e]+)\) size=\(([-\d.e]+)x([-\d.e]+)\)(.*)$")
BUTTON = re.compile(r"^(btn|button)|_btn$|^btn_", re.I)


def field(rest, key):
    m = re.search(rf'\b{key}=("(?:[^"\\]|\\.)*"|\S+)', rest)
    if not m:
        return None
    v = m.group(1)
    return v[1:-1] if v.startswith('"') else v


def parse(path):
    items = []
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        m = ITEM.match(line)
        if not m:
            continue
        kind, x, y, w, h, rest = m.groups()
        items.append(dict(kind=kind, x=float(x), y=float(y), w=float(w), h=float(h), rest=rest,
                          name=field(rest, "name") or "", art=field(rest, "art") or "",
                          text=field(rest, "text") or "", missing=" missing" in rest))
    return items


def inside(a, b):
    cx, cy = a["x"] + a["w"] / 2, a["y"] + a["h"] / 2
    return b["x"] <= cx <= b["x"] + b["w"] and b["y"] <= cy <= b["y"] + b["h"]


def check(items):
    problems = []
    for it in items:
        if it["missing"]:
            problems.append(f"picture missing: {it['art']} (widget {it['name']})")
    for it in items:
        if not BUTTON.search(it["name"]):
            continue
        bare = it["kind"] == "box" or it["missing"]
        if not bare:
            continue
        captioned = any(o is not it and (o["text"] or (o["art"] and not o["missing"])) and inside(o, it) for o in items)
        if not captioned:
            problems.append(f"button {it['name']} has neither a picture nor a caption")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    lists = sorted(root.rglob("window_*.txt"))
    if not lists:
        print(f"window_shots_check: no window_*.txt under {root}", file=sys.stderr)
        return 2
    bad = 0
    for path in lists:
        problems = check(parse(path))
        for p in sorted(set(problems)):
            print(f"{path.relative_to(root)}: {p}")
            bad += 1
    print(f"window shots: {len(lists)} draw lists, {bad} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
