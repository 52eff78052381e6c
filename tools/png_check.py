#!/usr/bin/env python3
"""Checks screenshots the game wrote (8-bit RGB or RGBA PNGs, not interlaced).

  png_check.py info FILE                 prints "WxH colours=N"
  png_check.py expect FILE W H           fails unless FILE is W x H and not all one colour
  png_check.py differ A B                fails unless A and B have the same size and some pixels differ
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if w is None:
        raise ValueError(f"{path}: no header")
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        ftype, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def colours(rows, bpp):
    seen = set()
    for r in rows:
        for x in range(0, len(r), bpp):
            seen.add(r[x:x + bpp])
            if len(seen) > 1000:
                return len(seen)
    return len(seen)


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "info":
            w, h, bpp, rows = read_png(argv[2])
            print(f"{w}x{h} colours={colours(rows, bpp)}")
            return 0
        if len(argv) == 5 and argv[1] == "expect":
            w, h, bpp, rows = read_png(argv[2])
            if (w, h) != (int(argv[3]), int(argv[4])):
                print(f"{argv[2]}: {w}x{h}, expected {argv[3]}x{argv[4]}", file=sys.stderr)
                return 1
            if colours(rows, bpp) < 2:
                print(f"{argv[2]}: every pixel is one colour", file=sys.stderr)
                return 1
            return 0
        if len(argv) == 4 and argv[1] == "differ":
            a, b = read_png(argv[2]), read_png(argv[3])
            if a[:2] != b[:2]:
                print("the pictures differ in size", file=sys.stderr)
                return 1
            changed = sum(1 for ra, rb in zip(a[3], b[3]) if ra != rb)
            if changed == 0:
                print(f"{argv[2]} and {argv[3]} show the same picture", file=sys.stderr)
                return 1
            print(f"{changed} rows changed")
            return 0
    except (OSError, ValueError, zlib.error) as e:
        print(e, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
