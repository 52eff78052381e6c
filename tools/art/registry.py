"""The drawers: each module of drawers/ registers one or more functions with @drawer. A drawer
gets a Context and writes its pictures through it; drawers run in name order."""
import dataclasses

DRAWERS = []


@dataclasses.dataclass
class Drawer:
    name: str
    what: str
    fn: object


def drawer(name, what):
    """Registers fn(ctx) as the drawer `name` ("battle", "hud", "menus", ...)."""
    def wrap(fn):
        DRAWERS.append(Drawer(name, what, fn))
        DRAWERS.sort(key=lambda d: d.name)
        return fn
    return wrap


class Context:
    """What a drawer works with: src (sources.Sources: tables, layouts, manifest sizes), out
    (make_art.Output: png, sheet, json, text), and a log that names the drawer."""

    def __init__(self, src, out, name):
        self.src, self.out, self.name = src, out, name

    def log(self, msg):
        print(f"{self.name}: {msg}")

    def size(self, path, default=(64, 64)):
        return self.src.size_of(path, default)
