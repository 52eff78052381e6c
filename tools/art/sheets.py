"""Packing pictures into one texture and writing the property-list sheet the engine reads
(docs/animation-format.md, "Sprite sheet"). Packing is deterministic: frames are placed by
height, then name, on shelves of a fixed width."""
import math
from xml.sax.saxutils import escape

from PIL import Image

PAD = 2  # transparent pixels between frames, so filtering never bleeds a neighbour in


class Sequence:
    """A run of equal cells: prefix + number (zero-padded to digits) + suffix, from first to
    last, `columns` per row; pictures[i] is the cell of number first + i."""

    def __init__(self, prefix, first, pictures, digits=4, columns=8, suffix=".png"):
        self.prefix, self.first, self.pictures = prefix, first, list(pictures)
        self.digits, self.columns, self.suffix = digits, max(1, min(columns, len(self.pictures) or 1)), suffix
        self.cw = max(p.width for p in self.pictures)
        self.ch = max(p.height for p in self.pictures)

    @property
    def last(self):
        return self.first + len(self.pictures) - 1

    def names(self):
        return [f"{self.prefix}{n:0{self.digits}d}{self.suffix}" if self.digits else f"{self.prefix}{n}{self.suffix}"
                for n in range(self.first, self.last + 1)]

    def size(self):
        rows = math.ceil(len(self.pictures) / self.columns)
        return self.columns * self.cw, rows * self.ch


def pack(frames, sequences=(), width=None):
    """Places named pictures ({name: Image}) and sequences in one texture.
    Returns (texture Image, {name: (x, y, w, h)}, [(sequence, x, y)])."""
    seq_place = []
    y = 0
    max_w = max([s.size()[0] for s in sequences] + [p.width + PAD for p in frames.values()] + [1])
    area = sum((p.width + PAD) * (p.height + PAD) for p in frames.values())
    width = width or max(max_w, min(2048, 1 << max(6, math.ceil(math.log2(max(1, math.sqrt(area) * 1.15))))))
    for s in sequences:
        seq_place.append((s, 0, y))
        y += s.size()[1] + (PAD if frames else 0)
    rects = {}
    x, shelf = 0, 0
    for name in sorted(frames, key=lambda n: (-frames[n].height, n)):
        p = frames[name]
        if x + p.width > width:
            x, y, shelf = 0, y + shelf + PAD, 0
        rects[name] = (x, y, p.width, p.height)
        x += p.width + PAD
        shelf = max(shelf, p.height)
    total_h = y + shelf
    total_w = max([s.size()[0] for s in sequences] + [r[0] + r[2] for r in rects.values()] + [1])
    tex = Image.new("RGBA", (max(1, total_w), max(1, total_h)), (0, 0, 0, 0))
    for s, sx, sy in seq_place:
        for i, p in enumerate(s.pictures):
            cx = sx + (i % s.columns) * s.cw + (s.cw - p.width) // 2
            cy = sy + (i // s.columns) * s.ch + (s.ch - p.height) // 2
            tex.alpha_composite(p, (cx, cy))
    for name, (rx, ry, _w, _h) in rects.items():
        tex.alpha_composite(frames[name], (rx, ry))
    return tex, rects, seq_place


def plist_text(texture_path, size, rects, seq_place):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n',
           '<plist version="1.0">\n<dict>\n',
           "  <key>format</key><string>zavel-sheet</string>\n",
           "  <key>version</key><integer>1</integer>\n"]
    if texture_path:
        out.append(f"  <key>texture</key><string>{escape(texture_path)}</string>\n")
    out.append(f"  <key>textureSize</key><array><integer>{size[0]}</integer><integer>{size[1]}</integer></array>\n")
    if rects:
        out.append("  <key>frames</key>\n  <dict>\n")
        for name in sorted(rects):
            x, y, w, h = rects[name]
            out.append(f"    <key>{escape(name)}</key><dict><key>rect</key><array><integer>{x}</integer>"
                       f"<integer>{y}</integer><integer>{w}</integer><integer>{h}</integer></array></dict>\n")
        out.append("  </dict>\n")
    if seq_place:
        out.append("  <key>sequences</key>\n  <array>\n")
        for s, x, y in seq_place:
            out.append("    <dict>\n"
                       f"      <key>prefix</key><string>{escape(s.prefix)}</string>\n"
                       f"      <key>first</key><integer>{s.first}</integer>\n"
                       f"      <key>last</key><integer>{s.last}</integer>\n"
                       f"      <key>digits</key><integer>{s.digits}</integer>\n")
            if s.suffix != ".png":
                out.append(f"      <key>suffix</key><string>{escape(s.suffix)}</string>\n")
            out.append(f"      <key>width</key><integer>{s.cw}</integer>\n"
                       f"      <key>height</key><integer>{s.ch}</integer>\n"
                       f"      <key>columns</key><integer>{s.columns}</integer>\n"
                       f"      <key>x</key><integer>{x}</integer>\n"
                       f"      <key>y</key><integer>{y}</integer>\n"
                       "    </dict>\n")
        out.append("  </array>\n")
    out.append("</dict>\n</plist>\n")
    return "".join(out)
