#!/usr/bin/env python3
"""Writes the game's sounds: one short synthesized WAV for every row of datas/sound.txt.

Every sound is made here from tones, sweeps and noise (no samples), so the files are
small, ours, and the same on every run. Format: RIFF WAVE, PCM, mono, 16000 Hz,
8 bits unsigned, which SDL_mixer plays without extra decoders. Music rows (the
table's "max" 0 and "time" 0, ids 1001 and 1002) are a few seconds long and loop
without a click: every note fades to silence before the loop point.

The recipe for each sound is chosen by its id; a row with an id that has no recipe
gets a short blip of its own pitch, so a new row still has a playable file (and the
tool says so). Paths come from the table's "path" column and must be relative
".wav" names under the asset folder.

  make_sounds.py [--assets DIR] [--check]

--check writes nothing and exits 1 when a file the table names is missing or is not a
playable PCM WAV (or Ogg) file, or when the sounds outgrow their budget (one line per
problem).
"""
import argparse
import io
import math
import pathlib
import random
import struct
import sys
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from table_rows import read_table  # noqa: E402

RATE = 16000
# The whole sound folder stays under this many bytes (the game ships it).
BUDGET = 350 * 1024


def safe_path(name):
    """A relative ".wav" or ".ogg" name that stays inside the asset folder."""
    if not name or name.startswith("/") or "\\" in name or ".." in name.split("/") or \
            any(ord(c) < 0x21 or ord(c) > 0x7e for c in name) or not name.endswith((".wav", ".ogg")):
        raise ValueError(f"sound path \"{name}\" must be a relative .wav or .ogg name inside the asset folder")
    return name


# -- synthesis ---------------------------------------------------------------------------
# A sound is a list of floats in -1..1 at RATE.

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release):
    """Linear attack and release over n samples (attack, release in seconds)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if n - i <= r:
            g = min(g, (n - i - 1) / r)
        out.append(max(0.0, g))
    return out


def osc(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(2 * math.pi * p)
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "saw":
        return 2.0 * p - 1.0
    if shape == "tri":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    raise ValueError(shape)


def tone(f0, seconds, shape="sine", f1=None, gain=0.8, attack=0.005, release=0.03, decay=0.0, vibrato=0.0):
    """A tone gliding from f0 to f1 (exponentially), with an optional exponential decay
    (per second) and vibrato (Hz of depth at 6 Hz)."""
    n = max(1, int(seconds * RATE))
    f1 = f0 if f1 is None else f1
    env = envelope(n, attack, release)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        k = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** k
        if vibrato:
            f += vibrato * math.sin(2 * math.pi * 6 * t)
        phase += f / RATE
        g = gain * env[i] * (math.exp(-decay * t) if decay else 1.0)
        out.append(g * osc(shape, phase))
    return out


def noise(seconds, seed, gain=0.8, smooth=0.0, attack=0.002, release=0.03, decay=0.0):
    """White noise; smooth 0..1 low-passes it (higher is darker)."""
    rnd = random.Random(seed)
    n = max(1, int(seconds * RATE))
    env = envelope(n, attack, release)
    out = []
    y = 0.0
    for i in range(n):
        x = rnd.uniform(-1.0, 1.0)
        y = smooth * y + (1.0 - smooth) * x
        t = i / RATE
        g = gain * env[i] * (math.exp(-decay * t) if decay else 1.0)
        out.append(g * y * (1.0 + 2.0 * smooth))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def at(seconds, part):
    return silence(seconds) + part


def notes(freqs, step, shape, gain=0.5, length=None, release=0.04):
    """A melody: one note per step seconds (0 rests)."""
    out = []
    for f in freqs:
        if f:
            out.extend(tone(f, length or step, shape, gain=gain, release=release)
                       + silence(step - (length or step)))
        else:
            out.extend(silence(step))
    return out


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def music(bass, lead, step, lead_shape, bass_shape):
    """A loop: a bass line and a lead line of MIDI notes (0 rest), every note faded out
    before the next, so the end joins the start without a click."""
    b = notes([midi(n) if n else 0 for n in bass], step * 2, bass_shape, gain=0.35, length=step * 1.8,
              release=0.08)
    l_ = notes([midi(n) if n else 0 for n in lead], step, lead_shape, gain=0.3, length=step * 0.8,
               release=0.05)
    return mix(b, l_)


def recipes():
    """id -> a function giving the samples of that sound."""
    return {
        # music: 3.2 s and 4 s loops
        1001: lambda: music([48, 55, 53, 55, 48, 55, 52, 55], [72, 76, 79, 76, 77, 76, 74, 72,
                                                                72, 76, 79, 84, 83, 79, 76, 74], 0.2,
                            "tri", "sine"),
        1002: lambda: music([45, 45, 48, 50, 45, 45, 43, 44], [69, 0, 72, 69, 74, 72, 69, 0,
                                                                69, 0, 72, 76, 74, 71, 68, 0], 0.25,
                            "square", "saw"),
        # interface
        1003: lambda: tone(1800, 0.04, "square", gain=0.4, release=0.02),
        1004: lambda: seq(tone(523, 0.1, "square", gain=0.4), tone(659, 0.1, "square", gain=0.4),
                          tone(784, 0.25, "square", gain=0.4, release=0.1)),
        1005: lambda: seq(*(tone(f, d, "tri", gain=0.6, release=0.04) for f, d in
                            [(523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.45)])),
        1006: lambda: seq(*(tone(f, d, "saw", gain=0.4, release=0.05) for f, d in
                            [(392, 0.2), (370, 0.2), (349, 0.2), (262, 0.5)])),
        1007: lambda: seq(tone(300, 0.03, "square", gain=0.5), silence(0.03), tone(300, 0.03, "square", gain=0.5)),
        1008: lambda: seq(tone(988, 0.06, "sine", gain=0.6), tone(1319, 0.18, "sine", gain=0.6, decay=8)),
        1009: lambda: mix(tone(220, 0.12, "square", f1=440, gain=0.35), noise(0.05, 9, gain=0.3, smooth=0.5)),
        1010: lambda: tone(1200, 0.05, "tri", f1=900, gain=0.5),
        1011: lambda: tone(200, 0.5, "saw", f1=800, gain=0.35, release=0.1),
        1012: lambda: mix(tone(110, 0.7, "saw", f1=440, gain=0.35, vibrato=8, release=0.2),
                          noise(0.7, 12, gain=0.2, smooth=0.8, release=0.2)),
        1013: lambda: mix(noise(0.6, 13, gain=0.7, smooth=0.85, decay=5), tone(90, 0.6, "sine", f1=40, gain=0.6)),
        1014: lambda: mix(noise(0.25, 14, gain=0.6, smooth=0.4, decay=14), tone(160, 0.2, "square", f1=80, gain=0.25)),
        1015: lambda: seq(tone(180, 0.12, "square", gain=0.4), silence(0.04), tone(140, 0.18, "square", gain=0.4)),
        1016: lambda: tone(600, 0.3, "sine", f1=150, gain=0.6, vibrato=30),
        1017: lambda: seq(tone(1568, 0.05, "sine", gain=0.5), tone(2093, 0.12, "sine", gain=0.5, decay=15)),
        # the intro comic (short: the sound folder has a budget)
        1101: lambda: mix(noise(0.15, 51, gain=0.7, smooth=0.8, decay=18), tone(90, 0.12, "sine", f1=50, gain=0.5)),
        1102: lambda: seq(noise(0.06, 52, gain=0.5, smooth=0.2), noise(0.12, 53, gain=0.4, smooth=0.5, decay=20)),
        1103: lambda: tone(500, 0.18, "sine", f1=300, gain=0.4, vibrato=12),
        1104: lambda: seq(*(tone(f, 0.06, "tri", gain=0.45, release=0.02) for f in (660, 590, 660, 590))),
        1105: lambda: noise(0.2, 55, gain=0.4, smooth=0.1, attack=0.05, release=0.08),
        1106: lambda: seq(tone(523, 0.08, "tri", gain=0.5), tone(784, 0.16, "tri", gain=0.5, release=0.06)),
        # guns
        2001: lambda: mix(noise(0.12, 21, gain=0.8, smooth=0.3, decay=30), tone(400, 0.06, "square", f1=120, gain=0.3)),
        2002: lambda: mix(noise(0.25, 22, gain=0.9, smooth=0.55, decay=14), tone(120, 0.12, "sine", f1=50, gain=0.5)),
        2003: lambda: mix(noise(0.18, 23, gain=0.8, smooth=0.15, decay=22), tone(900, 0.05, "saw", f1=200, gain=0.3)),
        2004: lambda: seq(noise(0.35, 24, gain=0.6, smooth=0.7, attack=0.08, release=0.1)),
        2005: lambda: mix(tone(2400, 0.15, "sine", f1=1200, gain=0.4, vibrato=200), noise(0.1, 25, gain=0.2, decay=30)),
        2006: lambda: mix(noise(0.06, 26, gain=0.8, smooth=0.25, release=0.02, decay=40),
                          tone(300, 0.04, "square", f1=150, gain=0.2)),
        2010: lambda: seq(noise(0.04, 27, gain=0.6, smooth=0.2), silence(0.08), noise(0.05, 28, gain=0.7, smooth=0.1),
                          tone(2000, 0.03, "square", gain=0.2)),
        # monsters and the battle
        2020: lambda: tone(300, 0.3, "saw", f1=90, gain=0.45, vibrato=15),
        2021: lambda: tone(420, 0.25, "square", f1=140, gain=0.35, vibrato=25),
        2022: lambda: mix(tone(160, 1.0, "saw", f1=40, gain=0.45, release=0.3),
                          noise(1.0, 32, gain=0.5, smooth=0.9, decay=2, release=0.3)),
        2023: lambda: mix(tone(1200, 0.2, "square", f1=500, gain=0.3), noise(0.12, 33, gain=0.3, decay=20)),
        2030: lambda: seq(noise(0.03, 34, gain=0.7), tone(700, 0.1, "saw", f1=1400, gain=0.3)),
        2040: lambda: mix(noise(0.1, 35, gain=0.6, smooth=0.75, decay=25), tone(80, 0.1, "sine", gain=0.5)),
        2041: lambda: tone(700, 0.12, "tri", f1=300, gain=0.5),
        2042: lambda: tone(200, 0.6, "sine", f1=1000, gain=0.45, vibrato=40, release=0.15),
        2043: lambda: mix(noise(0.4, 37, gain=0.85, smooth=0.8, decay=7), tone(70, 0.3, "sine", f1=30, gain=0.5)),
        2044: lambda: noise(0.18, 38, gain=0.5, smooth=0.6, attack=0.06, release=0.08),
        2045: lambda: mix(noise(0.08, 39, gain=0.7, smooth=0.35, decay=35), tone(250, 0.06, "square", f1=180, gain=0.3)),
        2046: lambda: seq(noise(0.05, 40, gain=0.9), noise(0.5, 41, gain=0.7, smooth=0.9, decay=4, release=0.2)),
        2050: lambda: tone(400, 0.3, "sine", f1=2000, gain=0.4, vibrato=60),
        2051: lambda: seq(tone(600, 0.15, "saw", gain=0.35, vibrato=40), tone(500, 0.25, "saw", gain=0.35, vibrato=40)),
        2060: lambda: noise(0.05, 43, gain=0.6, smooth=0.3, decay=50, release=0.02),
        2061: lambda: mix(noise(0.6, 44, gain=0.9, smooth=0.85, decay=5), tone(60, 0.4, "sine", f1=30, gain=0.6)),
        2062: lambda: mix(noise(0.2, 45, gain=0.4, smooth=0.05, decay=20),
                          tone(3000, 0.15, "sine", f1=2500, gain=0.25, decay=20)),
    }


def fallback(sound_id):
    """A short blip of a pitch of its own, for a row without a recipe."""
    return tone(300 + (sound_id * 37) % 1500, 0.1, "tri", gain=0.5)


def wav_bytes(samples):
    """Mono 8-bit unsigned PCM at RATE; samples are clipped to -1..1."""
    data = bytes(max(0, min(255, int(round(128 + 127 * max(-1.0, min(1.0, s)))))) for s in samples)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)
    return buf.getvalue()


def plan(assets):
    """(id, path, bytes) for every row of the sound table, and the problems met."""
    rows = read_table(assets / "datas" / "sound.txt")
    if rows is None:
        return [], ["datas/sound.txt: missing"]
    table = recipes()
    out, problems = [], []
    for row in rows:
        try:
            sid = int(row.get("id", "").strip())
        except ValueError:
            continue
        path = safe_path(row.get("path", "").strip())
        if sid not in table:
            problems.append(f"sound {sid}: no recipe, wrote a plain blip")
        out.append((sid, path, wav_bytes(table[sid]() if sid in table else fallback(sid))))
    return out, problems


def check(sounds, assets):
    """Every file the table names is there and playable: a PCM WAV with samples (or an
    Ogg stream, should one replace ours); the folder stays within the budget."""
    problems = []
    total = 0
    for sid, path, _data in sounds:
        f = assets / path
        if not f.is_file():
            problems.append(f"{path} (sound {sid}): missing")
            continue
        total += f.stat().st_size
        if path.endswith(".ogg"):
            if f.read_bytes()[:4] != b"OggS":
                problems.append(f"{path} (sound {sid}): not an Ogg file")
            continue
        try:
            with wave.open(str(f), "rb") as w:
                if w.getnframes() < 1:
                    problems.append(f"{path} (sound {sid}): no samples")
        except (wave.Error, EOFError) as e:
            problems.append(f"{path} (sound {sid}): not a PCM WAV file ({e})")
    if total > BUDGET:
        problems.append(f"sounds take {total} bytes, more than {BUDGET}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assert"))
    ap.add_argument("--check", action="store_true", help="verify the files, write nothing")
    args = ap.parse_args()
    assets = pathlib.Path(args.assets)
    try:
        sounds, problems = plan(assets)
    except ValueError as e:
        print(f"make_sounds: {e}", file=sys.stderr)
        return 1
    if args.check:
        problems = [p for p in problems if "no recipe" not in p] + check(sounds, assets)
        for p in problems:
            print(p)
        print(f"sounds: {len(problems)} problems")
        return 1 if problems else 0
    total = 0
    for sid, path, data in sounds:
        if not path.endswith(".wav"):
            print(f"make_sounds: {path} (sound {sid}) is not ours to write (only .wav), left as it is",
                  file=sys.stderr)
            continue
        f = assets / path
        f.parent.mkdir(parents=True, exist_ok=True)
        tmp = f.with_name(f.name + ".tmp")
        tmp.write_bytes(data)
        tmp.replace(f)
        total += len(data)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"sounds: wrote {len(sounds)} files, {total} bytes, under {assets}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
