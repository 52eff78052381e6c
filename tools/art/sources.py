"""What the drawers read: the tables (datas/*.txt), the INI, the layouts (gui/*.json), the art
manifest and the skeleton descriptors already shipped."""
import json
import pathlib
import re
import sys

TOOLS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))
import make_placeholders as placeholders  # noqa: E402  (the tables' rows, rects and the movement plan)

read_table = placeholders.read_table
read_ini = placeholders.read_ini
to_int = placeholders.to_int
to_float = placeholders.to_float
rects = placeholders.rects


def strip_comments(text):
    """JSON with // and /* */ comments (the layouts and descriptors allow them) as plain JSON."""
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_json(path):
    return json.loads(strip_comments(pathlib.Path(path).read_text(encoding="utf-8")))


class Layout:
    """One layout file: every widget with its path of names, its type, its size and its pictures."""

    def __init__(self, path):
        self.path = pathlib.Path(path)
        self.name = self.path.stem
        self.root = read_json(path)["root"]

    def widgets(self):
        """(names path, widget dict) for every widget, depth first in file order."""
        def walk(w, trail):
            trail = trail + [w.get("name", "")]
            yield trail, w
            for c in w.get("children", []) or []:
                yield from walk(c, trail)
        yield from walk(self.root, [])

    def pictures(self):
        """{picture path: [(widget names path, key, widget)]} for image, pressedImage, disabledImage and
        a loading bar's or an atlas's image."""
        out = {}
        for trail, w in self.widgets():
            for key in ("image", "pressedImage", "disabledImage"):
                v = w.get(key)
                if isinstance(v, str) and v:
                    out.setdefault(v, []).append(("/".join(trail), key, w))
            atlas = w.get("atlas")
            if isinstance(atlas, dict) and atlas.get("image"):
                out.setdefault(atlas["image"], []).append(("/".join(trail), "atlas", w))
        return out


class Sources:
    """Everything a drawer may read, loaded once."""

    def __init__(self, assets):
        self.assets = pathlib.Path(assets)
        self.datas = self.assets / "datas"
        self._tables = {}
        self._layouts = {}
        m = placeholders.read_manifest(self.assets / placeholders.MANIFEST) or {}
        self.manifest = m.get("art", {})
        self.ini = read_ini(self.datas / "gameconfig.ini")

    def table(self, name):
        if name not in self._tables:
            self._tables[name] = read_table(self.datas / f"{name}.txt") or []
        return self._tables[name]

    def rows(self, name):
        """{id: row} of a table."""
        return {to_int(r["id"]): r for r in self.table(name)}

    def layout(self, name):
        if name not in self._layouts:
            self._layouts[name] = Layout(self.assets / "gui" / f"{name}.json")
        return self._layouts[name]

    def layout_names(self):
        return sorted(p.stem for p in (self.assets / "gui").glob("*.json"))

    def size_of(self, path, default=(64, 64)):
        """The size the manifest lists for a picture (the size the game's geometry expects)."""
        v = self.manifest.get(path)
        return (int(round(v[0])), int(round(v[1]))) if v else tuple(default)

    def manifest_under(self, prefix):
        return sorted(p for p in self.manifest if p.startswith(prefix))

    def plan(self):
        """The movements, bones and sheets the tables ask for (tools/make_placeholders.py)."""
        return placeholders.Plan(self.datas)


def words(text):
    return re.findall(r"[a-z]+", text.lower())
