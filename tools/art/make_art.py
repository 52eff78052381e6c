#!/usr/bin/python3
"""Draws the game's pictures, sheets and skeletons into assert/ from the tables, the layouts and
the art manifest. Same inputs, same bytes.

  /usr/bin/python3 tools/art/make_art.py [--assets DIR] [--only NAME,...] [--check] [--list]

Each drawer module in tools/art/drawers/ registers itself for a set of pictures (see README.md).
--only runs the named drawers; --check writes nothing and exits 1 when a file the drawers make
differs from the one in the asset folder (the committed art is out of date); --list names the
drawers. Pictures of the manifest that no drawer makes are logged: they stay placeholders of the
manifest's size.

Needs Debian's python3-pil and librsvg2-bin, and `npm ci` run once in tools/art (the emoji).
"""
import argparse
import importlib
import io
import json
import pathlib
import pkgutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import registry  # noqa: E402
import sheets  # noqa: E402
import sources  # noqa: E402


class Output:
    """Where the drawers write: every file goes through here, so a check run can compare instead
    of writing, and two drawers never write one file."""

    def __init__(self, assets, check):
        self.assets = pathlib.Path(assets)
        self.check = check
        self.written = {}   # path -> drawer
        self.changed = []
        self.drawer = "?"

    def _put(self, path, data):
        path = sources.placeholders.safe_name(path, "output")
        if path in self.written:
            raise ValueError(f"{path}: written by both {self.written[path]} and {self.drawer}")
        self.written[path] = self.drawer
        f = self.assets / path
        old = f.read_bytes() if f.is_file() else None
        if old == data:
            return
        self.changed.append(path)
        if not self.check:
            f.parent.mkdir(parents=True, exist_ok=True)
            f.write_bytes(data)

    def png(self, path, img):
        """A picture; RGBA, written without any time stamp or text chunk."""
        buf = io.BytesIO()
        img.convert("RGBA").save(buf, "PNG", optimize=True)
        self._put(path, buf.getvalue())

    def text(self, path, text):
        self._put(path, text.encode("utf-8"))

    def json(self, path, obj):
        self.text(path, json.dumps(obj, indent=1, sort_keys=False) + "\n")

    def sheet(self, png_path, plist_path, frames=None, sequences=(), width=None):
        """Packs named pictures and sequences into one texture with its sheet. Returns the rects."""
        tex, rects, seq_place = sheets.pack(frames or {}, sequences, width)
        self.png(png_path, tex)
        self.text(plist_path, sheets.plist_text(png_path, tex.size, rects, seq_place))
        return rects

    def has(self, path):
        return path in self.written


def load_drawers():
    import drawers
    for m in sorted(pkgutil.iter_modules(drawers.__path__), key=lambda m: m.name):
        importlib.import_module(f"drawers.{m.name}")
    return registry.DRAWERS


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=str(HERE.parent.parent / "assert"))
    ap.add_argument("--only", default="", help="comma-separated drawer names")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 when the art is out of date")
    ap.add_argument("--list", action="store_true", help="name the drawers and what they draw")
    args = ap.parse_args()
    found = load_drawers()
    if args.list:
        for d in found:
            print(f"{d.name:12} {d.what}")
        return 0
    only = {n for n in args.only.split(",") if n}
    unknown = only - {d.name for d in found}
    if unknown:
        print(f"make_art: no drawer {', '.join(sorted(unknown))} (see --list)", file=sys.stderr)
        return 2
    src = sources.Sources(args.assets)
    out = Output(args.assets, args.check)
    for d in found:
        if only and d.name not in only:
            continue
        out.drawer = d.name
        before = len(out.written)
        d.fn(registry.Context(src, out, d.name))
        print(f"{d.name}: {len(out.written) - before} files")
    if not only:
        left = [p for p in src.manifest if not out.has(p) and not (src.assets / p).is_file()]
        for p in sorted(left):
            w, h = src.size_of(p)
            print(f"no drawer for {p}: stays a placeholder ({w}x{h})")
        print(f"art: {len(out.written)} files made, {len(out.changed)} changed, {len(left)} pictures left as placeholders")
    if args.check and out.changed:
        for p in out.changed:
            print(f"out of date: {p}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
