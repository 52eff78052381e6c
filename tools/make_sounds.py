#!/usr/bin/python3
"""Writes the game's sounds: one synthesized file for every row of datas/sound.txt.

Every sound is made here (no samples, no recordings), so the files are ours and the
same on every run. Effects are mono 16-bit PCM WAV at 44100 Hz, each designed by its
row: layered oscillators and filtered noise under attack/decay/release envelopes,
pitch slides, echoes and a short room; the big ones stack several voices. The music
rows (the table's "max" 0 and "time" 0: 1001 the menu, 1002 the battle) are composed
tunes, each over a minute, with melody, bass, harmony and drums in a key and a tempo
of their own and sections that change (A, B, A', ...), rendered around a circle so the
last sample runs into the first one and the loop has no seam; they are stereo Ogg
Vorbis, encoded by oggenc with a fixed serial number so two runs give the same bytes.

Loudness: every sound is measured with the same weighting (a high-pass below 100 Hz
and a lift above 2 kHz, as the ear hears); every effect is brought to EFFECT_LOUDNESS
plus its row's level in LEVELS (dB, the row's volume against the others), every tune
to MUSIC_LOUDNESS, and nothing passes PEAK (a look-ahead limiter, never hard clipping).
Every effect starts and ends on silence.

Needs Debian's python3-numpy (the synthesis) and vorbis-tools (oggenc, oggdec);
Pillow (python3-pil) only for --pictures:
  apt-get install python3-numpy vorbis-tools python3-pil

  make_sounds.py [--assets DIR] [--check] [--pictures DIR] [--self-test]

--check writes nothing and exits 1 when a file the table names is missing or not a
WAV or Ogg file, runs below 44100 Hz or 16 bits, has a clipped sample, a click (an
effect that does not start or end on silence; a tune whose last and first samples
jump), a tune shorter than a minute, a loudness off its target, an effect louder
than the music's loudest moment by more than its row's level allows, or when the
sound folder outgrows BUDGET (one line per problem).
--pictures DIR writes a picture of each sound (waveform above, spectrogram below) to
DIR, named by the row's id, for looking at what cannot be listened to.
--self-test breaks copies of the shipped files in a scratch folder, one fault at a
time, and exits 1 unless --check finds each fault.
"""
import argparse
import functools
import io
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import wave

try:
    import numpy as np
except ImportError:  # reported by main()
    np = None

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from table_rows import read_table  # noqa: E402

RATE = 44100
# The whole sound folder stays under this many bytes (the game ships it).
BUDGET = 8 * 1024 * 1024
# Loudness targets (dB of the weighted mean square; see loudness()).
EFFECT_LOUDNESS = -15.0
MUSIC_LOUDNESS = -19.0
# How far a measured loudness may stray from its target.
TOLERANCE = 1.5
# An effect may be louder than the music's loudest moment by its level plus this.
OVER_MUSIC = 3.0
# No sample goes above this (-1 dBFS; a little lower for Ogg, whose decoding overshoots).
PEAK = 0.89
MUSIC_PEAK = 0.8
# A sample at full scale counts as clipped.
CLIP = 32767
# An effect's first and last samples stay within this of silence.
EDGE = 0.01
# The loop point is judged against the steps of this many samples on either side.
LOOP_NEAR = 2048
# A tune is at least this long before it loops.
MIN_TUNE = 60.0
OGG_QUALITY = "5"


def safe_path(name):
    """A relative ".wav" or ".ogg" name that stays inside the asset folder."""
    if not name or name.startswith("/") or "\\" in name or ".." in name.split("/") or \
            any(ord(c) < 0x21 or ord(c) > 0x7e for c in name) or not name.endswith((".wav", ".ogg")):
        raise ValueError(f"sound path \"{name}\" must be a relative .wav or .ogg name inside the asset folder")
    return name


# -- synthesis core ---------------------------------------------------------------------
# A mono sound is a float array in -1..1 at RATE; a tune is a (2, n) array.

def ns(seconds):
    return max(1, int(round(seconds * RATE)))


def times(n):
    return np.arange(n) / RATE


def white(n, seed):
    """Uniform white noise (the generator's raw doubles, the same on every numpy)."""
    return np.random.default_rng(seed).random(n) * 2.0 - 1.0


def spectral(x, response):
    """x filtered by a zero-phase magnitude response(freqs); circular over x."""
    bins = np.fft.rfft(x)
    return np.fft.irfft(bins * response(np.fft.rfftfreq(len(x), 1.0 / RATE)), len(x))


def lowpass(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def highpass(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order))


def bandpass(lo, hi, order=2):
    lp, hp = lowpass(hi, order), highpass(lo, order)
    return lambda f: lp(f) * hp(f)


def band(n, lo, hi, seed, order=2):
    """Noise between lo and hi Hz at unit mean square."""
    x = spectral(white(n, seed), bandpass(lo, hi, order))
    return x / (np.sqrt(np.mean(x * x)) + 1e-12)


def filtered(x, response, pad=0.3):
    """x filtered without wrapping round: padded with silence first (to a power of two,
    where the FFT is quickest)."""
    size = 1 << (len(x) + ns(pad) - 1).bit_length()
    p = np.concatenate([x, np.zeros(size - len(x))])
    return spectral(p, response)[:len(x)]


def decay(n, tau, attack=0.001):
    """A linear attack, then an exponential decay with time constant tau, closed by a
    5 ms fade so a layer cut off before it has died away ends without a click."""
    t = times(n)
    a = max(attack, 1.0 / RATE)
    env = np.minimum(t / a, 1.0) * np.exp(-np.maximum(t - a, 0.0) / tau)
    return env * end_fade(n)


def end_fade(n, seconds=0.005):
    """1 along the sound, falling to 0 by a raised cosine over its last `seconds`."""
    f = np.ones(n)
    k = min(ns(seconds), n // 4)
    if k > 0:
        f[n - k:] = 0.5 + 0.5 * np.cos(np.pi * np.arange(1, k + 1) / k)
    return f


def points(n, pts):
    """An envelope through (seconds, value) points."""
    ts, vs = zip(*pts)
    return np.interp(times(n), ts, vs)


def adsr(n, attack, dec, sustain, release, gate=None):
    """Attack, decay to the sustain level, hold until gate seconds, release to 0."""
    t = times(n)
    gate = n / RATE - release if gate is None else gate
    a = np.minimum(t / max(attack, 1e-4), 1.0)
    d = sustain + (1.0 - sustain) * np.exp(-np.maximum(t - attack, 0.0) / max(dec, 1e-4))
    e = np.where(t < attack, a, d)
    level_at_gate = sustain + (1.0 - sustain) * math.exp(-max(gate - attack, 0.0) / max(dec, 1e-4))
    r = np.clip(1.0 - (t - gate) / max(release, 1e-4), 0.0, 1.0) ** 2
    return np.where(t < gate, e, level_at_gate * r)


def glide(n, f0, f1, curve=1.0):
    """A frequency sliding from f0 to f1 along the sound (exponentially)."""
    k = np.linspace(0.0, 1.0, n) ** curve
    return f0 * (f1 / f0) ** k


def cycles(freq, n):
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    c = np.concatenate(([0.0], np.cumsum(f[:-1]))) / RATE
    return c, f / RATE


def sine(freq, n, phase=0.0):
    c, _ = cycles(freq, n)
    return np.sin(2 * np.pi * (c + phase))


def _blep(p, dt):
    out = np.zeros_like(p)
    m = p < dt
    x = p[m] / dt[m]
    out[m] = x + x - x * x - 1.0
    m = p > 1.0 - dt
    x = (p[m] - 1.0) / dt[m]
    out[m] = x * x + x + x + 1.0
    return out


def saw(freq, n, phase=0.0):
    """A band-limited sawtooth (polyBLEP)."""
    c, dt = cycles(freq, n)
    p = (c + phase) % 1.0
    return 2.0 * p - 1.0 - _blep(p, dt)


def pulse(freq, n, duty=0.5):
    """A band-limited pulse: the difference of two sawtooths."""
    x = saw(freq, n) - saw(freq, n, duty)
    return x - np.mean(x)


def fm(freq, n, ratio, index, phase=0.0):
    """Two-operator FM: a sine carrier whose phase a sine at ratio x freq modulates."""
    c, _ = cycles(freq, n)
    return np.sin(2 * np.pi * (c + phase) + index * np.sin(2 * np.pi * c * ratio))


def additive(freq, n, amp, fmax=15000.0, kmax=80):
    """Harmonics k = 1.. of freq with amplitude amp(k, fk) (fk: the harmonic's frequency)."""
    c, _ = cycles(freq, n)
    f0 = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    out = np.zeros(n)
    for k in range(1, kmax + 1):
        fk = k * f0
        if fk.min() >= fmax:
            break
        out += amp(k, fk) * np.clip((fmax - fk) / 1500.0, 0.0, 1.0) * np.sin(2 * np.pi * k * c)
    return out


def svf(x, fc, q=0.707, mode="lp"):
    """A state-variable filter (low, band or high pass) whose cutoff may move."""
    n = len(x)
    f = np.clip(np.broadcast_to(np.asarray(fc, dtype=float), (n,)), 20.0, RATE * 0.45)
    g = np.tan(np.pi * f / RATE)
    k = 1.0 / q
    a1 = 1.0 / (1.0 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
    ic1 = ic2 = 0.0
    lp, bp = [], []
    for v0, b1, b2, b3 in zip(x.tolist(), a1.tolist(), a2.tolist(), a3.tolist()):
        v3 = v0 - ic2
        v1 = b1 * ic1 + b2 * v3
        v2 = ic2 + b2 * ic1 + b3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        lp.append(v2)
        bp.append(v1)
    lp, bp = np.array(lp), np.array(bp)
    if mode == "lp":
        return lp
    if mode == "bp":
        return bp * k
    return x - k * bp - lp


def mix(*parts):
    """Parts summed, each (start seconds, samples) or samples at 0."""
    parts = [p if isinstance(p, tuple) else (0.0, p) for p in parts]
    n = max(ns(s) + len(x) for s, x in parts)
    out = np.zeros(n)
    for s, x in parts:
        i = int(round(s * RATE))
        out[i:i + len(x)] += x
    return out


def convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]


def room_ir(seconds, seed, bright=0.5, predelay=0.01):
    """A room's response: decaying noise whose highs die sooner, at unit energy."""
    n = ns(seconds)
    t = times(n)
    low = band(n, 40, 1800, seed) * np.exp(-6.9 * t / seconds)
    high = band(n, 1800, 12000, seed + 1) * np.exp(-6.9 * t / (seconds * 0.4)) * bright
    ir = (low + high) * np.minimum(t / 0.004, 1.0)
    ir = np.concatenate([np.zeros(ns(predelay)), ir])
    return ir / np.sqrt(np.sum(ir * ir))


def reverb(x, seconds, wet, seed=7, bright=0.5, predelay=0.012):
    """x with the tail of a room of the given decay time mixed in."""
    y = convolve(x, room_ir(seconds, seed, bright, predelay))
    out = np.zeros(len(y))
    out[:len(x)] = x
    return out + wet * y


def echo(x, delay, feedback, taps, darken=3000.0):
    """Repeats of x every delay seconds, each feedback times the last and darker."""
    d = ns(delay)
    out = np.zeros(len(x) + taps * d)
    out[:len(x)] = x
    cur = x
    for i in range(1, taps + 1):
        cur = filtered(cur, lowpass(darken, 1)) * feedback
        out[i * d:i * d + len(x)] += cur
    return out


def midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """"C5", "Bb4", "F#3" -> a MIDI number."""
    pc = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "b#":
        pc += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


# -- finishing and measuring ------------------------------------------------------------

def weighting(f):
    """Roughly how the ear weights loudness: lows below 100 Hz count less, highs a little more."""
    return highpass(100.0, 1)(f) * (1.0 + 0.6 * (f / 2000.0) ** 2 / (1.0 + (f / 2000.0) ** 2))


def loudness(x, window=0.3):
    """(loudest window, whole sound) of the weighted mean square in dB; x mono or (2, n)."""
    chans = x if x.ndim == 2 else x[None, :]
    w = ns(window)
    ms = None
    total = 0.0
    for ch in chans:
        y = filtered(ch, weighting, 0.2) ** 2
        total += float(np.mean(y))
        if len(y) < w:
            y = np.concatenate([y, np.zeros(w - len(y))])
        c = np.concatenate(([0.0], np.cumsum(y)))
        m = (c[w:] - c[:-w]) / w
        ms = m if ms is None else ms + m
    ms = ms / len(chans)
    total = total / len(chans)
    return 10 * math.log10(float(ms.max()) + 1e-20), 10 * math.log10(total + 1e-20)


def limit(x, ceiling, circular=False, release=0.08):
    """A look-ahead limiter: the gain falls smoothly before any peak above ceiling and
    comes back over `release` seconds, so nothing passes it and nothing is clipped.
    x mono or (2, n) (one gain for both channels). Circular: the end leads into the start."""
    a = np.abs(x) if x.ndim == 1 else np.max(np.abs(x), axis=0)
    g = np.minimum(1.0, ceiling / np.maximum(a, 1e-9))
    if g.min() >= 1.0:
        return x
    w = 64
    n = len(g)
    ext = np.concatenate([g[-w:], g, g[:w]]) if circular else np.concatenate([np.ones(w), g, np.ones(w)])
    gmin = np.lib.stride_tricks.sliding_window_view(ext, 2 * w + 1).min(axis=1)
    ext = np.concatenate([gmin[-w:], gmin, gmin[:w]]) if circular else \
        np.concatenate([np.full(w, gmin[0]), gmin, np.full(w, gmin[-1])])
    c = np.concatenate(([0.0], np.cumsum(ext)))
    smooth = (c[2 * w + 1:] - c[:-2 * w - 1]) / (2 * w + 1)
    coef = 1.0 / (release * RATE)
    s = smooth.tolist()
    out = [0.0] * n
    level = 1.0
    for _ in range(2 if circular else 1):
        for i in range(n):
            level = min(s[i], level + (1.0 - level) * coef)
            out[i] = level
    gain = np.minimum(np.array(out), smooth)
    return x * gain


def edge_fades(x, fade_in=0.002, fade_out=0.012):
    n = len(x)
    a = min(ns(fade_in), n // 4)
    b = min(ns(fade_out), n // 2)
    y = x.copy()
    if a > 0:
        y[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    if b > 0:
        y[n - b:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, b + 1) / b)
    return y


def finish_effect(x, level):
    """An effect ready to write: no DC, trimmed, faded at both ends, at its loudness, limited."""
    x = np.asarray(x, dtype=float)
    x = x - filtered(x, lowpass(18.0, 1), 0.5)
    peak = np.max(np.abs(x)) + 1e-12
    loud = np.nonzero(np.abs(x) > peak * 10 ** (-60 / 20))[0]
    x = x[:loud[-1] + ns(0.01)] if len(loud) else x
    x = edge_fades(x)
    target = EFFECT_LOUDNESS + level
    for _ in range(10):
        x = x * 10 ** ((target - loudness(x)[0]) / 20)
        x = limit(x, PEAK)
        if abs(loudness(x)[0] - target) < 0.2:
            break
    return x


def finish_tune(x):
    """A tune ready to encode: at the music's loudness and under its peak, loop-safe."""
    x = x - np.mean(x, axis=1, keepdims=True)
    for _ in range(4):
        x = x * 10 ** ((MUSIC_LOUDNESS - loudness(x)[1]) / 20)
        x = limit(x, MUSIC_PEAK, circular=True)
        if abs(loudness(x)[1] - MUSIC_LOUDNESS) < 0.2:
            break
    return x


# -- instruments --------------------------------------------------------------------------
# Each renders one note: (MIDI number, held seconds, velocity 0..1) -> mono samples with
# its release. Renders are kept, since the tunes repeat their notes.

def vibrato(n, f, depth=0.006, rate=5.5, delay=0.25):
    t = times(n)
    return f * (1.0 + depth * np.minimum(np.maximum(t - delay, 0.0) / 0.3, 1.0) * np.sin(2 * np.pi * rate * t))


@functools.lru_cache(maxsize=None)
def inst_flute(m, held, vel):
    """A soft breathy lead: a few harmonics, delayed vibrato, a touch of breath."""
    n = ns(held + 0.25)
    f = vibrato(n, midi(m), 0.005, 5.2, 0.2)
    tone = additive(f, n, lambda k, fk: [1.0, 0.35, 0.18, 0.1, 0.05, 0.03][k - 1] if k <= 6 else 0.0)
    breath = band(n, 1500, 6000, m) * 0.04 * decay(n, 0.08, 0.01)
    return (tone + breath) * adsr(n, 0.04, 0.3, 0.8, 0.22, held) * vel


@functools.lru_cache(maxsize=None)
def inst_bell(m, held, vel):
    """A glassy bell: FM at an inharmonic ratio, bright at the strike."""
    n = ns(held + 1.2)
    f = midi(m)
    idx = 3.0 * decay(n, 0.25, 0.001) + 0.3
    x = fm(f, n, 3.5, idx) * 0.6 + sine(f * 2.0, n) * 0.2 * decay(n, 0.4)
    return x * decay(n, 0.9, 0.002) * end_fade(n, 0.4) * vel


@functools.lru_cache(maxsize=None)
def inst_marimba(m, held, vel):
    """A soft mallet: a sine with its fourth partial, struck."""
    n = ns(0.7)
    f = midi(m)
    x = sine(f, n) + 0.25 * sine(f * 4.0, n) * decay(n, 0.05) + 0.1 * fm(f, n, 1.0, 1.5 * decay(n, 0.04))
    return x * decay(n, 0.28, 0.002) * vel


@functools.lru_cache(maxsize=None)
def inst_pad(m, held, vel):
    """A warm pad: three slightly detuned sawtooths, slow in and out (the bus darkens it)."""
    n = ns(held + 0.7)
    f = midi(m)
    x = saw(f * 0.997, n) + saw(f * 1.003, n, 0.3) + 0.6 * saw(f * 0.5, n, 0.6) * 0.5
    return x * adsr(n, 0.35, 0.5, 0.85, 0.6, held) * vel * 0.35


@functools.lru_cache(maxsize=None)
def inst_strings(m, held, vel):
    """Strings for the battle: detuned sawtooths with a slower vibrato."""
    n = ns(held + 0.5)
    f = vibrato(n, midi(m), 0.003, 4.8, 0.3)
    x = saw(f * 0.996, n) + saw(f * 1.004, n, 0.5) + saw(f, n, 0.25)
    return x * adsr(n, 0.15, 0.4, 0.8, 0.4, held) * vel * 0.3


@functools.lru_cache(maxsize=None)
def inst_round_bass(m, held, vel):
    """A round plucked bass: FM whose brightness fades, over a sine."""
    n = ns(held + 0.12)
    f = midi(m)
    x = 0.7 * fm(f, n, 1.0, 1.6 * decay(n, 0.12) + 0.35) + 0.5 * sine(f, n)
    return x * adsr(n, 0.005, 0.4, 0.6, 0.1, held) * vel


@functools.lru_cache(maxsize=None)
def inst_drive_bass(m, held, vel):
    """A driving bass: a sawtooth whose filter snaps shut, with a sine below."""
    n = ns(held + 0.06)
    f = midi(m)
    x = svf(saw(f, n) * 0.8, 250.0 + 2200.0 * decay(n, 0.07), 1.1) + 0.6 * sine(f, n)
    return x * adsr(n, 0.003, 0.2, 0.7, 0.05, held) * vel


@functools.lru_cache(maxsize=None)
def inst_brass(m, held, vel):
    """A brassy lead: harmonics that open up at the attack, then vibrato."""
    n = ns(held + 0.15)
    f = vibrato(n, midi(m), 0.007, 5.6, 0.18)
    bright = 900.0 + 2600.0 * points(n, [(0, 0.2), (0.04, 1.0), (0.25, 0.6), (10, 0.6)]) * vel
    x = additive(f, n, lambda k, fk: (1.0 / k) / (1.0 + (fk / bright) ** 2), 12000.0, 40)
    return x * adsr(n, 0.02, 0.25, 0.75, 0.12, held) * vel


@functools.lru_cache(maxsize=None)
def inst_pluck(m, held, vel):
    """A short bright pluck for arpeggios: a pulse whose filter closes fast."""
    n = ns(min(held, 0.2) + 0.12)
    f = midi(m)
    x = svf(pulse(f, n, 0.3), 400.0 + 5000.0 * decay(n, 0.05), 0.9)
    return x * decay(n, 0.14, 0.002) * vel * 0.8


INSTRUMENTS = {
    "flute": inst_flute, "bell": inst_bell, "marimba": inst_marimba, "pad": inst_pad,
    "strings": inst_strings, "round_bass": inst_round_bass, "drive_bass": inst_drive_bass,
    "brass": inst_brass, "pluck": inst_pluck,
}


@functools.lru_cache(maxsize=None)
def drum(kind, vel=1.0):
    """One drum hit."""
    if kind == "kick":
        n = ns(0.45)
        f = 45.0 + 110.0 * decay(n, 0.035, 0.0001)
        body = sine(f, n) * decay(n, 0.22, 0.001)
        click = band(n, 1500, 6000, 3) * decay(n, 0.004, 0.0002) * 0.3
        return (body + click) * vel
    if kind == "softkick":
        n = ns(0.35)
        f = 50.0 + 70.0 * decay(n, 0.03, 0.0001)
        return sine(f, n) * decay(n, 0.18, 0.002) * vel * 0.9
    if kind == "snare":
        n = ns(0.3)
        tone = (sine(185.0, n) + 0.5 * sine(330.0, n)) * decay(n, 0.05, 0.001) * 0.5
        rattle = band(n, 1200, 9000, 11) * decay(n, 0.09, 0.001) * 0.35
        return (tone + rattle) * vel
    if kind == "rim":
        n = ns(0.12)
        x = (sine(1700.0, n) * 0.5 + band(n, 2000, 8000, 12) * 0.25) * decay(n, 0.012, 0.0005)
        return x * vel
    if kind == "clap":
        n = ns(0.3)
        x = np.zeros(n)
        for i, s in enumerate((0.0, 0.011, 0.022)):
            burst = mix((s, band(ns(0.02), 900, 3500, 20 + i) * decay(ns(0.02), 0.006)))
            x[:len(burst)] += burst * 0.3
        x += band(n, 900, 4000, 23) * decay(n, 0.07, 0.025) * 0.25
        return x * vel
    if kind == "hat":
        n = ns(0.08)
        return band(n, 7000, 16000, 31) * decay(n, 0.018, 0.0005) * 0.18 * vel
    if kind == "openhat":
        n = ns(0.4)
        return band(n, 6500, 16000, 32) * decay(n, 0.14, 0.001) * 0.14 * vel
    if kind == "shaker":
        n = ns(0.09)
        return band(n, 5000, 12000, 33) * points(n, [(0, 0), (0.02, 1), (0.09, 0)]) * 0.08 * vel
    if kind == "crash":
        n = ns(2.2)
        metal = sum(sine(f, n) * 0.05 for f in (3150.0, 4420.0, 5870.0, 7130.0))
        x = (band(n, 3500, 16000, 41) * 0.2 + metal) * decay(n, 0.6, 0.002)
        return x * vel
    if kind in ("tom_hi", "tom_lo"):
        base = 150.0 if kind == "tom_hi" else 95.0
        n = ns(0.45)
        f = base * (1.0 + 0.5 * decay(n, 0.04))
        x = sine(f, n) * decay(n, 0.2, 0.001) + band(n, 300, 3000, 44) * decay(n, 0.02) * 0.15
        return x * vel
    raise ValueError(kind)


# -- the tunes ---------------------------------------------------------------------------

CHORD_STEPS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "sus": (0, 5, 7)}


def chord_tones(name):
    """"Dm" -> (root pitch class, intervals)."""
    root = name[0]
    rest = name[1:]
    pc = NOTE_NAMES[root]
    while rest and rest[0] in "b#":
        pc += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return pc % 12, CHORD_STEPS[rest]


def voicing(name, low=53):
    """The chord's tones as MIDI numbers from low up (one octave)."""
    pc, steps = chord_tones(name)
    root = low + (pc - low) % 12
    notes_ = sorted(((root + s - low) % 12) + low for s in steps)
    return notes_


def bass_root(name, low=38):
    pc, _ = chord_tones(name)
    return low + (pc - low) % 12


def melody(text):
    """"C5:1 A4:.5 r:.5 | ..." -> bars of (MIDI or None, beats); each bar must fill 4 beats."""
    bars = []
    for bar in text.split("|"):
        notes_ = []
        for tok in bar.split():
            name, beats = tok.split(":")
            notes_.append((None if name == "r" else note(name), float(beats)))
        if abs(sum(b for _, b in notes_) - 4.0) > 1e-9:
            raise ValueError(f"bar \"{bar.strip()}\" has {sum(b for _, b in notes_)} beats, not 4")
        bars.append(notes_)
    return bars


class Score:
    """Notes and drum hits on buses, placed by beat; rendered around a circle (a loop) or
    straight (a jingle)."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.length = bars * 4 * self.beat
        self.events = {}

    def add(self, bus, start_beat, sound):
        self.events.setdefault(bus, []).append((start_beat * self.beat, sound))

    def play(self, bus, inst, m, start_beat, beats, vel, legato=0.92):
        self.add(bus, start_beat, INSTRUMENTS[inst](m, round(beats * self.beat * legato, 4), round(vel, 3)))

    def render_bus(self, bus, circular):
        n = ns(self.length)
        if circular:
            out = np.zeros(n)
            for s, x in self.events.get(bus, []):
                i = int(round(s * RATE)) % n
                first = min(len(x), n - i)
                out[i:i + first] += x[:first]
                rest = x[first:]
                while len(rest):
                    out[:min(len(rest), n)] += rest[:n]
                    rest = rest[n:]
            return out
        tail = max((ns(s) + len(x) for s, x in self.events.get(bus, [])), default=n)
        out = np.zeros(max(n, tail))
        for s, x in self.events.get(bus, []):
            i = int(round(s * RATE))
            out[i:i + len(x)] += x
        return out


def circular_filter(x, response):
    return spectral(x, response)


def circular_reverb(x, seconds, seed, bright=0.5, predelay=0.02):
    ir = room_ir(seconds, seed, bright, predelay)
    n = len(x)
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, n), n)


def circular_delay(x, delay, feedback, taps):
    d = ns(delay)
    out = x.copy()
    cur = x
    for i in range(1, taps + 1):
        cur = spectral(np.roll(cur, d), lowpass(3500.0, 1)) * feedback
        out += cur
    return out


def mixdown(score, buses, circular, reverb_seconds=1.6, reverb_seed=5):
    """buses: name -> (gain, pan -1..1, reverb send, response or None, delay or None)."""
    rendered = {}
    for name, (gain, pan, send, response, delay_) in buses.items():
        x = score.render_bus(name, circular) * gain
        if response is not None:
            x = circular_filter(x, response) if circular else filtered(x, response)
        if delay_ is not None:
            x = circular_delay(x, *delay_) if circular else echo(x, delay_[0], delay_[1], delay_[2])
        rendered[name] = (x, pan, send)
    n = max(len(x) for x, _, _ in rendered.values())
    out = np.zeros((2, n))
    wet = np.zeros((2, n))
    for x, pan, send in rendered.values():
        x = np.concatenate([x, np.zeros(n - len(x))])
        left = math.cos((pan + 1) * math.pi / 4) * math.sqrt(2)
        right = math.sin((pan + 1) * math.pi / 4) * math.sqrt(2)
        out[0] += x * min(left, 1.0)
        out[1] += x * min(right, 1.0)
        wet[0] += x * send * min(left, 1.0)
        wet[1] += x * send * min(right, 1.0)
    if circular:
        out[0] += circular_reverb(wet[0], reverb_seconds, reverb_seed)
        out[1] += circular_reverb(wet[1], reverb_seconds, reverb_seed + 100)
    else:
        tail = ns(reverb_seconds)
        out = np.concatenate([out, np.zeros((2, tail))], axis=1)
        for c in (0, 1):
            r = convolve(wet[c], room_ir(reverb_seconds, reverb_seed + 100 * c))
            out[c, :len(r)] += r[:out.shape[1]]
    return out


def drum_bar(score, bar, pattern, vel=1.0, bus="drums"):
    """pattern: kind -> 16 steps of 'x' (full), 'o' (soft), '.' (rest)."""
    humanize = np.random.default_rng(1000 + bar).random(64)
    for j, (kind, steps) in enumerate(pattern.items()):
        for i, c in enumerate(steps.replace(" ", "")):
            if c == ".":
                continue
            v = (1.0 if c == "x" else 0.55) * vel * (0.92 + 0.08 * humanize[(i + 16 * j) % 64])
            score.add(bus, bar * 4 + i * 0.25, drum(kind, round(v, 2)))


def lay_melody(score, bars, first_bar, inst, vel, bus="lead", octave=0, legato=0.92):
    for b, notes_ in enumerate(bars):
        beat = (first_bar + b) * 4
        for m, beats in notes_:
            if m is not None:
                accent = 1.0 if abs(beat % 1.0) < 1e-9 else 0.9
                score.play(bus, inst, m + 12 * octave, beat, beats, vel * accent, legato)
            beat += beats


MENU_CHORDS = {
    "A": ["F", "C", "Dm", "Bb", "F", "C", "Bb", "C"],
    "B": ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "C"],
    "A2": ["F", "C", "Dm", "Bb", "F", "C", "Bb", "F"],
    "D": ["Bb", "C", "Am", "Dm", "Gm", "Am", "Bb", "C"],
}
MENU_MELODY = {
    "A": "C5:1 A4:.5 C5:.5 F5:1.5 E5:.5 | D5:.5 C5:.5 G4:1 r:.5 G4:.5 C5:1 | D5:1 F5:.5 E5:.5 D5:1 A4:1 |"
         "Bb4:1.5 C5:.5 D5:1 F5:1 | C5:1 A4:.5 C5:.5 F5:1 A5:1 | G5:1.5 F5:.5 E5:1 C5:1 |"
         "D5:1 Bb4:1 D5:1 F5:1 | E5:1 D5:.5 E5:.5 G5:2",
    "B": "A5:2 G5:1 F5:1 | F5:1.5 G5:.5 F5:1 D5:1 | C5:2 A4:1 C5:1 | E5:2 D5:1 E5:1 |"
         "F5:1 A5:1 D6:1.5 C6:.5 | Bb5:2 A5:1 F5:1 | G5:1 Bb5:1 A5:1 G5:1 | E5:2 G5:1 C5:1",
    "A2": "C5:1 A4:.5 C5:.5 F5:1.5 E5:.5 | D5:.5 C5:.5 G4:1 r:.5 G4:.5 C5:1 | D5:1 F5:.5 E5:.5 D5:1 A4:1 |"
          "Bb4:1.5 C5:.5 D5:1 F5:1 | C5:1 A4:.5 C5:.5 F5:1 A5:1 | G5:1.5 F5:.5 E5:1 C5:1 |"
          "D5:1 F5:1 Bb5:1 G5:1 | F5:3 r:1",
    "D": "D5:1 F5:1 Bb5:2 | C6:1 Bb5:.5 A5:.5 G5:2 | A5:1 E5:1 C5:2 | D5:1 F5:1 A5:2 |"
         "Bb5:1.5 A5:.5 G5:1 D5:1 | C5:1 E5:1 A5:2 | F5:1 D5:1 F5:1 Bb5:1 | C6:1 G5:1 E5:1 C5:.5 r:.5",
}


def menu_theme():
    """"Harbour morning", the menu's theme: F major, 104 beats a minute, A B A' D (32 bars),
    a flute over marimba and pad, a round bass and a light kit."""
    sections = ["A", "B", "A2", "D"]
    score = Score(104, 8 * len(sections))
    for s, name in enumerate(sections):
        first = s * 8
        chords = MENU_CHORDS[name]
        lay_melody(score, melody(MENU_MELODY[name]), first, "flute", 0.8)
        if name == "A2":
            lay_melody(score, melody(MENU_MELODY[name]), first, "bell", 0.28, bus="bells", octave=1)
        for b, ch in enumerate(chords):
            bar = first + b
            tones = voicing(ch, 55)
            if name in ("A", "A2"):
                arp = tones + [tones[0] + 12] + tones[::-1][1:] + [tones[0] + 12, tones[1] + 12, tones[0] + 12]
                for i in range(8):
                    score.play("arp", "marimba", arp[i % len(arp)], bar * 4 + i * 0.5, 0.5, 0.55 if i % 2 else 0.7)
            if name in ("B", "A2", "D"):
                for m in tones:
                    score.play("pad", "pad", m, bar * 4, 4, 0.6 if name != "D" else 0.5, 1.0)
            root = bass_root(ch, 38)
            if name in ("A", "A2"):
                line = [(root, 1.5), (root + 7, 0.5), (root, 1.0), (root + 12, 0.5), (root + 7, 0.5)]
            elif name == "B":
                line = [(root, 2.0), (root + 7, 1.0), (root + 12, 1.0)]
            else:
                line = [(root, 3.0), (root + 7, 1.0)]
            beat = bar * 4
            for m, beats in line:
                score.play("bass", "round_bass", m, beat, beats, 0.8, 0.85)
                beat += beats
            last = b == 7
            if name == "D":
                pattern = {"shaker": "o.o.o.o.o.o.o.o.", "rim": "....o.......o...",
                           "softkick": "x.......x......."}
            elif name == "B":
                pattern = {"softkick": "x.....x.x.......", "clap": "....x.......x...",
                           "hat": "o.o.o.o.o.o.o.o.", "openhat": "..o...o...o...o."}
            else:
                pattern = {"softkick": "x.......x.x.....", "rim": "....x.......x...",
                           "hat": "o.o.o.o.o.o.o.o."}
            if last:
                pattern = dict(pattern, rim="....x...o.o.x.xx" if name != "D" else "....o...o.o.o.oo")
            drum_bar(score, bar, pattern, 0.9)
    buses = {
        "lead": (0.5, 0.1, 0.35, None, (score.beat * 0.75, 0.25, 2)),
        "bells": (0.5, -0.3, 0.5, None, None),
        "arp": (0.33, -0.35, 0.3, lowpass(5000.0, 1), None),
        "pad": (0.4, 0.0, 0.5, lowpass(1600.0, 2), None),
        "bass": (0.55, 0.0, 0.05, lowpass(2500.0, 1), None),
        "drums": (0.55, 0.0, 0.18, None, None),
    }
    return finish_tune(mixdown(score, buses, True, 1.8, 5))


BATTLE_CHORDS = {
    "A": ["Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A"],
    "A2": ["Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A"],
    "B": ["Gm", "A", "Dm", "F", "Bb", "C", "A", "A"],
    "C": ["Dm", "Dm", "C", "C", "Bb", "Bb", "A", "A"],
    "A3": ["Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A"],
}
BATTLE_A = ("D5:.75 D5:.25 A5:1 F5:.5 E5:.5 D5:1 | F5:1 D5:.5 F5:.5 Bb5:1.5 A5:.5 |"
            "G5:1 E5:.5 C5:.5 G5:1 A5:.5 G5:.5 | E5:1.5 C#5:.5 A4:1 r:1 |"
            "D5:.75 D5:.25 A5:1 C6:.5 Bb5:.5 A5:1 | Bb5:1 A5:.5 G5:.5 F5:1 D5:1 |"
            "G5:1 Bb5:1 D6:1 C6:.5 Bb5:.5 |")
BATTLE_MELODY = {
    "A": BATTLE_A + "A5:2 G5:.5 E5:.5 C#5:1",
    "A2": BATTLE_A + "A5:1 C#6:1 E6:1 C#6:1",
    "B": "Bb5:2 A5:1 G5:1 | A5:3 E5:1 | F5:2 E5:1 D5:1 | C5:1 F5:1 A5:2 |"
         "D6:2 C6:1 Bb5:1 | C6:1.5 Bb5:.5 A5:1 G5:1 | A5:1 C#6:1 E6:1 C#6:1 | A5:4",
    "C": "D5:2 A4:2 | r:4 | E5:2 C5:2 | r:4 | F5:2 D5:2 | r:4 | E5:2 C#5:2 | r:4",
    "A3": BATTLE_A + "A5:2 G5:.5 E5:.5 C#5:1",
}


def battle_theme():
    """"Bow waves", the battle's theme: D minor, 140 beats a minute, A A2 B C A' (40 bars),
    a brass lead over plucked arpeggios and strings, a driving bass and a full kit."""
    sections = ["A", "A2", "B", "C", "A3"]
    score = Score(140, 8 * len(sections))
    for s, name in enumerate(sections):
        first = s * 8
        chords = BATTLE_CHORDS[name]
        lead_vel = 0.65 if name == "C" else 0.85
        lay_melody(score, melody(BATTLE_MELODY[name]), first, "brass", lead_vel)
        if name == "B":
            lay_melody(score, melody(BATTLE_MELODY[name]), first, "brass", 0.45, bus="lead2", octave=-1)
        for b, ch in enumerate(chords):
            bar = first + b
            tones = voicing(ch, 57)
            if name in ("A2", "C", "A3"):
                arp = [tones[0], tones[1], tones[2], tones[0] + 12]
                arp = arp + arp[::-1][1:3]
                for i in range(16):
                    v = 0.75 if i % 4 == 0 else 0.55
                    score.play("arp", "pluck", arp[i % len(arp)] + 12, bar * 4 + i * 0.25, 0.25, v)
            if name in ("B", "A3", "C"):
                for m in tones:
                    score.play("strings", "strings", m, bar * 4, 4, 0.55 if name != "C" else 0.4, 1.0)
            root = bass_root(ch, 38)
            if name == "C":
                line = [(root, 0.5)] * 8 if b >= 4 else [(root, 1.5), (root, 0.5), (root, 2.0)]
            else:
                line = [(root, 0.5), (root, 0.5), (root + 12, 0.5), (root, 0.5),
                        (root, 0.5), (root + 12, 0.5), (root + 7, 0.5), (root, 0.5)]
            beat = bar * 4
            for m, beats in line:
                score.play("bass", "drive_bass", m, beat, beats, 0.85, 0.8)
                beat += beats
            last = b == 7
            if name == "C":
                pattern = {"kick": "x.......x.......", "snare": "........x.......",
                           "hat": "..o...o...o...o.", "tom_lo": "......o.......o."}
                if b >= 6:
                    pattern = {"kick": "x...x...x...x...", "snare": "o.o.o.o.x.x.xxxx" if last else "o...o...o.o.o.o."}
            else:
                pattern = {"kick": "x.....x.x.......", "snare": "....x.......x...",
                           "hat": "x.o.x.o.x.o.x.o." if name != "A" else "o.o.o.o.o.o.o.o."}
                if name == "B":
                    pattern["openhat"] = "..o...o...o...o."
                if last and name != "C":
                    pattern = dict(pattern, snare="....x.......xoxx", tom_hi="........x.x.....",
                                   tom_lo="..........x.x...")
            if b == 0:
                score.add("drums", bar * 4, drum("crash", 0.8 if name != "C" else 0.5))
            drum_bar(score, bar, pattern, 0.95)
    buses = {
        "lead": (0.42, 0.1, 0.3, None, (score.beat * 0.75, 0.2, 2)),
        "lead2": (0.3, -0.2, 0.3, lowpass(2500.0, 1), None),
        "arp": (0.22, -0.45, 0.25, None, None),
        "strings": (0.35, 0.2, 0.45, lowpass(2400.0, 2), None),
        "bass": (0.5, 0.0, 0.03, lowpass(3000.0, 1), None),
        "drums": (0.6, 0.0, 0.12, None, None),
    }
    return finish_tune(mixdown(score, buses, True, 1.3, 9))


def to_mono(x):
    return (x[0] + x[1]) * 0.5


def jingle(bpm, bars, lines, buses, drums_=(), reverb_seconds=1.4):
    """A short straight (not looped) phrase: lines of (bus, instrument, melody text, vel,
    octave), drum hits (beat, kind, vel); mono."""
    score = Score(bpm, bars)
    for bus, inst, text, vel, octave in lines:
        lay_melody(score, melody(text), 0, inst, vel, bus=bus, octave=octave)
    for beat, kind, vel in drums_:
        score.add("drums", beat, drum(kind, vel))
    return to_mono(mixdown(score, buses, False, reverb_seconds, 3))


def chord_hits(bpm, bars, hits, inst, bus="chords"):
    """Chords struck at beats: (beat, [MIDI...], beats, vel)."""
    score = Score(bpm, bars)
    for beat, notes_, beats, vel in hits:
        for m in notes_:
            score.play(bus, inst, m, beat, beats, vel, 1.0)
    return score


# -- effects ------------------------------------------------------------------------------

def thump(seconds, f0, f1, tau, seed=0):
    """A low body blow: a sine falling from f0 to f1 Hz."""
    n = ns(seconds)
    return sine(f1 + (f0 - f1) * decay(n, tau * 0.35, 0.0001), n) * decay(n, tau, 0.001)


def crack(seconds, lo, hi, tau, seed):
    """A sharp burst of band noise."""
    n = ns(seconds)
    return band(n, lo, hi, seed) * decay(n, tau, 0.0005)


def blast(seconds, seed, bands):
    """Noise whose bands each decay at their own rate: bands (lo, hi, gain, tau)."""
    n = ns(seconds)
    out = np.zeros(n)
    for i, (lo, hi, gain, tau) in enumerate(bands):
        out += band(n, lo, hi, seed + i) * decay(n, tau, 0.002) * gain
    return out


def rumble(seconds, seed, fc=180.0, wobble=6.0):
    """A low rolling rumble: dark noise swelling and ebbing."""
    n = ns(seconds)
    x = band(n, 25, fc, seed)
    mod = 0.6 + 0.4 * band(n, 0.5, wobble, seed + 1, 1) / 3.0
    return x * np.clip(mod, 0.1, 1.4)


def tinkles(seconds, seed, count, lo, hi, tau=0.05, spread=None):
    """Small glassy rings scattered in time."""
    r = np.random.default_rng(seed).random((count, 3))
    parts = []
    for i in range(count):
        f = lo * (hi / lo) ** r[i, 0]
        n = ns(tau * 6)
        start = (spread if spread is not None else seconds) * r[i, 1] ** 1.6
        parts.append((start, (sine(f, n) + 0.4 * sine(f * 2.76, n)) * decay(n, tau * (0.5 + r[i, 2]), 0.0005)
                      * (0.4 + 0.6 * r[i, 2])))
    return mix(*parts)


def formant_voice(f0, n, formants, breath=0.0, seed=0):
    """A voiced sound: harmonics of f0 (array or scalar) shaped by formant peaks (freq, bw, gain)."""
    def amp(k, fk):
        a = np.zeros_like(fk)
        for fc, bw, g in formants:
            a = a + g / (1.0 + ((fk - fc) / bw) ** 2)
        return a / k ** 0.3
    x = additive(f0, n, amp, 9000.0, 60)
    if breath:
        x = x + band(n, 500, 5000, seed) * breath
    return x


def click_tick(f, seconds, seed, body=600.0):
    n = ns(seconds)
    tick = band(n, 2500, 9000, seed) * decay(n, 0.002, 0.0002) * 0.5
    tone = (sine(f, n) * 0.6 + sine(body, n) * 0.4) * decay(n, seconds * 0.2, 0.0008)
    return tick + tone


def metal(seconds, seed, freqs, tau, strike=0.3):
    """A struck metal part: inharmonic rings with a short noise strike."""
    n = ns(seconds)
    x = sum(sine(f, n) * decay(n, tau * (1.0 - 0.12 * i), 0.0005) / (1 + i * 0.5) for i, f in enumerate(freqs))
    return x * end_fade(n, seconds * 0.3) + band(n, 2000, 10000, seed) * decay(n, 0.004, 0.0003) * strike


def gunshot(seconds, seed, crack_band, crack_tau, body_f, body_tau, room, wet, echo_=None, bright=0.5):
    """A shot: the report (band noise), the body (a falling sine) and the place's answer."""
    n = ns(seconds)
    x = crack(seconds, crack_band[0], crack_band[1], crack_tau, seed) + \
        0.9 * thump(seconds, body_f * 2.0, body_f, body_tau) + \
        0.5 * band(n, 300, 2500, seed + 5) * decay(n, crack_tau * 2.5, 0.001)
    if echo_:
        x = echo(x, *echo_)
    return reverb(x, room, wet, seed, bright)


def whoosh(seconds, seed, f0, f1, peak=0.5, q=1.5):
    """Air rushing by: band noise whose centre slides from f0 to f1, swelling at peak."""
    n = ns(seconds)
    env = points(n, [(0, 0), (seconds * peak, 1.0), (seconds, 0)]) ** 1.5
    return svf(white(n, seed), glide(n, f0, f1), q, "bp") * env * 2.0


def sfx_pistol():
    return gunshot(0.25, 201, (1500, 9000), 0.012, 140.0, 0.05, 0.35, 0.12, bright=0.6)


def sfx_shotgun():
    n = ns(0.5)
    boom = blast(0.5, 210, [(40, 250, 1.0, 0.12), (250, 1500, 0.9, 0.07), (1500, 7000, 0.6, 0.03)])
    body = 1.1 * thump(0.5, 160.0, 48.0, 0.14)
    pellets = tinkles(0.08, 211, 10, 2500, 6000, 0.004) * 0.3
    x = boom + body + mix(pellets, np.zeros(n))[:n]
    return reverb(x, 0.7, 0.18, 212, 0.4)


def sfx_rifle():
    x = gunshot(0.45, 203, (2500, 14000), 0.006, 220.0, 0.04, 0.9, 0.16, (0.085, 0.35, 2, 2500.0), bright=0.7)
    return x


def sfx_rocket():
    n = ns(1.0)
    pop = thump(0.3, 220.0, 70.0, 0.08) + crack(0.3, 800, 5000, 0.015, 240) * 0.6
    hiss = svf(white(n, 241), glide(n, 900.0, 3800.0, 0.6), 0.8, "bp") * points(n, [(0, 0), (0.05, 1), (0.6, 0.7),
                                                                                     (1.0, 0)]) * 1.6
    roar = band(n, 40, 300, 242) * points(n, [(0, 0), (0.06, 0.9), (1.0, 0)]) * 0.5
    return reverb(mix(pop, hiss, roar), 0.8, 0.15, 243)


def sfx_frost():
    n = ns(0.45)
    zap = fm(glide(n, 2600.0, 900.0, 0.7), n, 1.5, 2.5 * decay(n, 0.1)) * decay(n, 0.16, 0.002) * 0.6
    ice = band(n, 6000, 15000, 250) * decay(n, 0.09, 0.002) * 0.35
    shimmer = tinkles(0.35, 251, 14, 3000, 9000, 0.03) * 0.25
    body = thump(0.45, 300.0, 120.0, 0.05) * 0.4
    return reverb(mix(zap, ice, shimmer, body), 0.6, 0.22, 252, 0.8)


def sfx_machine():
    """One round of the machine gun: a tight shot and the bolt's tick as it cycles."""
    shot = gunshot(0.14, 206, (1800, 10000), 0.007, 120.0, 0.025, 0.2, 0.08, bright=0.4)
    bolt = metal(0.06, 207, [3400.0, 5100.0], 0.006, 0.4) * 0.3
    return mix(shot, (0.04, bolt))


def sfx_reload():
    click1 = metal(0.12, 260, [2400.0, 3710.0, 5200.0], 0.012, 0.5)
    slide = whoosh(0.09, 261, 3000.0, 1800.0, 0.5, 3.0) * 0.3
    click2 = metal(0.15, 262, [1800.0, 2950.0, 4400.0], 0.016, 0.6)
    clack = thump(0.1, 500.0, 260.0, 0.02) * 0.5
    return reverb(mix(click1, (0.12, slide), (0.2, click2), (0.2, clack)), 0.3, 0.1, 263)


def sfx_empty_clip():
    a = metal(0.08, 270, [3100.0, 4700.0, 6200.0], 0.008, 0.6)
    b = metal(0.1, 271, [2900.0, 4300.0], 0.01, 0.5) * 0.8
    return reverb(mix(a, (0.07, b)), 0.25, 0.08, 272)


def sfx_click():
    return reverb(click_tick(1250.0, 0.05, 100), 0.2, 0.05, 101)


def sfx_hud_button():
    return reverb(mix(click_tick(1900.0, 0.04, 102, 800.0), (0.018, click_tick(1300.0, 0.03, 103) * 0.5)),
                  0.2, 0.05, 104)


def sfx_coin():
    """The reward chime: two quick coin pings a fifth apart, the second ringing a little longer."""
    def ping(m, ring, vel):
        n = ns(ring * 5)
        f = midi(m)
        x = fm(f, n, 2.0, 1.8 * decay(n, 0.03, 0.0005)) * 0.6 + sine(f * 2.01, n) * 0.25 * decay(n, ring * 0.4)
        return x * decay(n, ring, 0.0008) * vel
    return reverb(mix(ping(note("B5"), 0.07, 0.7), (0.075, ping(note("E6"), 0.16, 1.0))), 0.5, 0.18, 110, 0.8)


def sfx_buy():
    """Buy, unlock, upgrade: a register's clack and a rising bright chime."""
    clack = metal(0.1, 120, [1500.0, 2300.0], 0.02, 0.7) * 0.6
    bells = mix(*[(0.05 + i * 0.07, inst_bell(m, 0.1, 0.8)) for i, m in enumerate((note("G5"), note("C6"),
                                                                                     note("E6"), note("G6")))])
    sparkle = tinkles(0.5, 121, 10, 4000, 10000, 0.03, 0.4) * 0.12
    return reverb(mix(clack, bells, (0.15, sparkle)), 0.8, 0.2, 122, 0.8)


def sfx_equip():
    """A gun taken up or put down: a metal slide and a latch."""
    slide = whoosh(0.14, 130, 2000.0, 5000.0, 0.6, 2.0) * 0.35
    latch = metal(0.2, 131, [1200.0, 2650.0, 4100.0], 0.03, 0.6)
    knock = thump(0.15, 300.0, 150.0, 0.03) * 0.5
    return reverb(mix(slide, (0.12, latch), (0.12, knock)), 0.35, 0.12, 132)


def sfx_refuse():
    """A no: two low buzzy notes falling."""
    def buzz(f, s):
        n = ns(s)
        return svf(pulse(f, n, 0.4), 1400.0, 0.8) * adsr(n, 0.01, 0.1, 0.7, 0.05)
    return reverb(mix(buzz(196.0, 0.13), (0.17, buzz(147.0, 0.22))), 0.3, 0.1, 140)


def sfx_energy():
    """Energy spent: a magic zap sinking, with a sparkle."""
    n = ns(0.55)
    zap = fm(glide(n, 1400.0, 330.0, 0.8), n, 2.0, 1.5 * decay(n, 0.2)) * decay(n, 0.22, 0.003) * 0.6
    sparkle = tinkles(0.4, 150, 12, 2500, 8000, 0.03) * 0.25
    return reverb(mix(zap, sparkle), 0.7, 0.25, 151, 0.8)


def sfx_battle_start():
    """The boats meet: a horn call over a drum boom."""
    bpm = 120
    score = chord_hits(bpm, 1, [(0.0, [note("D4"), note("A4")], 0.45, 0.8),
                                (0.5, [note("D4"), note("A4"), note("D5")], 1.6, 1.0)], "brass")
    score.add("drums", 0.5, drum("tom_lo", 1.0))
    score.add("drums", 0.5, drum("crash", 0.7))
    score.add("drums", 0.0, drum("tom_hi", 0.7))
    buses = {"chords": (0.6, 0.0, 0.25, None, None), "drums": (0.8, 0.0, 0.2, None, None)}
    return to_mono(mixdown(score, buses, False, 1.2, 13))


def sfx_battle_won():
    """The battle won: a rising fanfare that lands on a bright held chord."""
    lines = [("lead", "brass", "G4:.33 C5:.33 E5:.34 G5:1 E5:.5 G5:.5 C6:1 | C6:4", 0.9, 0),
             ("bells", "bell", "r:2 E6:.5 G6:.5 C7:1 | r:4", 0.5, 0)]
    score = Score(132, 2)
    for bus, inst, text, vel, octave in lines:
        lay_melody(score, melody(text), 0, inst, vel, bus=bus, octave=octave)
    for m in (note("C4"), note("E4"), note("G4"), note("C5")):
        score.play("chords", "strings", m, 4, 3.0, 0.7, 1.0)
    for beat, kind, vel in ((0, "tom_hi", 0.6), (1, "tom_lo", 0.8), (4, "kick", 1.0), (4, "crash", 0.8),
                            (3.5, "snare", 0.5), (3.75, "snare", 0.6)):
        score.add("drums", beat, drum(kind, vel))
    buses = {"lead": (0.55, 0.0, 0.3, None, None), "bells": (0.35, 0.0, 0.4, None, None),
             "chords": (0.5, 0.0, 0.4, lowpass(2500.0), None), "drums": (0.6, 0.0, 0.2, None, None)}
    x = to_mono(mixdown(score, buses, False, 1.6, 17))
    return x[:ns(4.2)] * points(ns(4.2), [(0, 1), (3.2, 1), (4.2, 0)])


def sfx_battle_lost():
    """The battle lost: a sad trombone falling by half steps, the last note wavering down."""
    n_last = ns(1.5)
    parts = []
    for i, m in enumerate((note("G3"), note("F#3"), note("F3"))):
        parts.append((i * 0.42, inst_brass(m, 0.34, 0.75)))
    f = midi(note("E3")) * (1.0 + 0.02 * np.sin(2 * np.pi * 5.0 * times(n_last))) * glide(n_last, 1.0, 0.94)
    last = additive(f, n_last, lambda k, fk: (1.0 / k) / (1.0 + (fk / 1200.0) ** 2), 8000.0, 30)
    last *= adsr(n_last, 0.03, 0.4, 0.7, 0.5)
    parts.append((1.26, last * 0.8))
    x = mix(*parts)
    drums_ = mix((1.26, drum("tom_lo", 0.6)), (0.0, np.zeros(1)))
    return reverb(mix(x, drums_ * 0.5), 1.2, 0.25, 160)


def sfx_battle_open():
    """The battle screen opens: a rising whoosh that lands on a deep hit."""
    n = ns(1.3)
    rise = whoosh(0.9, 170, 300.0, 4000.0, 0.95, 1.2) * 0.7
    swell = sine(glide(ns(0.9), 50.0, 90.0), ns(0.9)) * points(ns(0.9), [(0, 0), (0.85, 0.6), (0.9, 0)])
    hit = thump(0.6, 140.0, 45.0, 0.2) + blast(0.6, 171, [(200, 2000, 0.5, 0.08), (2000, 9000, 0.3, 0.03)])
    return reverb(mix(rise, swell, (0.88, hit), np.zeros(n)), 1.0, 0.25, 172)


def sfx_rage_start():
    """The rage attack starts: a power-up swelling through a rising chord, with heartbeats."""
    n = ns(1.2)
    rise = np.zeros(n)
    for i, m in enumerate((note("D3"), note("A3"), note("D4"), note("F4"))):
        f = glide(n, midi(m), midi(m) * 2.0, 1.3)
        rise += svf(saw(f * (1.0 + 0.003 * i), n), glide(n, 400.0, 5000.0, 1.5), 1.8) * 0.3
    rise *= points(n, [(0, 0), (1.0, 1.0), (1.2, 0)])
    air = whoosh(1.2, 180, 500.0, 6000.0, 0.85, 1.0) * 0.4
    beats = mix(*[(t, thump(0.3, 110.0, 50.0, 0.08) * 0.8) for t in (0.0, 0.28, 0.56, 0.8, 1.0)])
    return reverb(mix(rise, air, beats), 0.9, 0.2, 181)


def sfx_rage_strike():
    """The rage attack lands: a huge blow, the sky cracking and a long tail."""
    boom = thump(2.0, 120.0, 28.0, 0.45) * 1.2
    body = blast(2.0, 190, [(30, 200, 1.0, 0.6), (200, 1000, 0.8, 0.35), (1000, 4000, 0.5, 0.15),
                            (4000, 14000, 0.35, 0.05)])
    sky = crack(0.4, 2000, 12000, 0.03, 191) * 0.6
    return reverb(mix(boom, body, sky), 1.8, 0.3, 192, 0.4)


def sfx_barrel():
    """A barrel breaking: wood cracking and splinters falling."""
    cracks = mix(*[(t, crack(0.08, 700, 3500, 0.012, 300 + i) * g) for i, (t, g) in
                   enumerate(((0.0, 1.0), (0.025, 0.7), (0.06, 0.8), (0.11, 0.4)))])
    n = ns(0.4)
    wood = sum(sine(f, n) * decay(n, tau, 0.001) * g for f, tau, g in
               ((210.0, 0.07, 0.6), (430.0, 0.05, 0.4), (690.0, 0.03, 0.3)))
    rattle = mix(*[(0.08 + 0.3 * r ** 1.3, crack(0.03, 1500, 5000, 0.006, 310 + i) * (0.4 - 0.3 * r))
                   for i, r in enumerate(np.random.default_rng(311).random(10).tolist())])
    return reverb(mix(cracks, wood, rattle), 0.4, 0.12, 312)


def sfx_monster_die(high):
    """A monster's death cry: a voiced howl falling away, and a squelch."""
    seconds = 0.55 if not high else 0.45
    n = ns(seconds)
    f0 = glide(n, 260.0, 80.0, 0.8) if not high else glide(n, 620.0, 180.0, 1.2)
    f0 = f0 * (1.0 + 0.04 * np.sin(2 * np.pi * (18.0 if high else 11.0) * times(n)))
    vowel = [(650.0, 120.0, 1.0), (1100.0, 150.0, 0.6), (2600.0, 250.0, 0.25)] if not high else \
        [(800.0, 150.0, 1.0), (1600.0, 200.0, 0.7), (3000.0, 300.0, 0.3)]
    voice = formant_voice(f0, n, vowel, 0.05, 320 + high) * adsr(n, 0.02, 0.15, 0.7, 0.2)
    squelch = band(ns(0.12), 300, 1500, 322 + high) * decay(ns(0.12), 0.03, 0.002) * 0.4
    return reverb(mix(voice * 0.8, squelch), 0.4, 0.15, 323)


def sfx_boss_die():
    """A boss falls: a great roar sinking, three blasts and a long rumble."""
    n = ns(1.4)
    f0 = glide(n, 150.0, 45.0, 0.9) * (1.0 + 0.05 * np.sin(2 * np.pi * 9.0 * times(n)))
    roar = formant_voice(f0, n, [(500.0, 150.0, 1.0), (900.0, 200.0, 0.7), (2300.0, 300.0, 0.3)], 0.15, 330)
    roar *= adsr(n, 0.05, 0.4, 0.7, 0.5)
    booms = mix(*[(t, (thump(1.2, 110.0, 32.0, 0.3) + blast(1.2, 331 + i, [(40, 300, 0.7, 0.4),
                                                                              (300, 2000, 0.5, 0.2),
                                                                              (2000, 9000, 0.3, 0.06)])) * g)
                  for i, (t, g) in enumerate(((0.35, 0.8), (0.75, 0.9), (1.15, 1.2)))])
    tail = (0.9, rumble(1.5, 335) * decay(ns(1.5), 0.5, 0.05) * 0.6)
    return reverb(mix(roar * 0.6, booms, tail), 1.6, 0.25, 336, 0.4)


def sfx_shield_hit():
    """The saucer hit: a ringing clang on its metal shell and an electric crackle."""
    clang = metal(1.2, 340, [820.0, 1370.0, 2310.0, 3490.0], 0.25, 0.8)
    n = ns(0.5)
    hum = fm(glide(n, 1800.0, 600.0), n, 0.5, 3.0) * decay(n, 0.12, 0.002) * 0.3
    crackle = band(n, 3000, 12000, 341) * decay(n, 0.1, 0.001) * (np.random.default_rng(342).random(n) > 0.85) * 0.8
    return reverb(mix(clang, hum, crackle), 0.6, 0.15, 343, 0.7)


def sfx_spike_trap():
    """Spikes shooting out: a quick metal scrape and sharp rings."""
    scrape = whoosh(0.12, 350, 2000.0, 7000.0, 0.6, 3.0) * 0.4
    rings = mix(*[(0.08 + i * 0.022, metal(0.3, 351 + i, [f, f * 1.51], 0.05, 0.4) * 0.5)
                  for i, f in enumerate((2100.0, 2600.0, 3300.0))])
    thunk = thump(0.2, 300.0, 150.0, 0.04) * 0.6
    return reverb(mix(scrape, (0.08, thunk), rings), 0.35, 0.12, 354)


def sfx_melee():
    """A monster's blow on the boat: a heavy knock on wood."""
    n = ns(0.3)
    knock = thump(0.3, 180.0, 85.0, 0.06)
    wood = (sine(320.0, n) * 0.4 + sine(560.0, n) * 0.25) * decay(n, 0.04, 0.001)
    slap = crack(0.3, 600, 3500, 0.01, 360) * 0.6
    return reverb(mix(knock, wood, slap), 0.3, 0.12, 361)


def sfx_monster_shot():
    """A monster spits or flings a shot: a wet pop with a falling tail."""
    n = ns(0.25)
    pop = svf(white(n, 370), glide(n, 2500.0, 500.0), 2.5, "bp") * decay(n, 0.05, 0.002) * 1.5
    tone = sine(glide(n, 700.0, 250.0), n) * decay(n, 0.06, 0.002) * 0.4
    return reverb(mix(pop, tone), 0.3, 0.12, 371)


def sfx_summon():
    """A boss summons: a swirling chorus rising into a shimmer."""
    n = ns(1.1)
    x = np.zeros(n)
    for i, r in enumerate((1.0, 1.25, 1.5, 2.0)):
        f = glide(n, 220.0 * r, 440.0 * r, 0.8) * (1.0 + 0.01 * np.sin(2 * np.pi * (5 + i) * times(n)))
        x += sine(f, n) * (0.5 + 0.5 * np.sin(2 * np.pi * 7.0 * times(n) + i)) * 0.3
    x *= points(n, [(0, 0), (0.6, 1.0), (1.1, 0)])
    sparkle = tinkles(0.9, 380, 20, 2000, 8000, 0.04) * 0.2
    air = whoosh(1.1, 381, 400.0, 3000.0, 0.7, 1.0) * 0.25
    return reverb(mix(x, (0.2, sparkle), air), 1.2, 0.3, 382, 0.8)


def sfx_explosion(seconds, seed, size):
    """A blast: a low thump, a noisy body whose highs die first, crackles and the tail."""
    boom = thump(seconds, 90.0 + 30 * size, 30.0, 0.18 + 0.12 * size) * 1.2
    body = blast(seconds, seed, [(30, 200, 1.0, 0.25 + 0.2 * size), (200, 1000, 0.8, 0.16 + 0.1 * size),
                                 (1000, 4000, 0.55, 0.08 + 0.04 * size), (4000, 14000, 0.35, 0.025)])
    debris = tinkles(seconds * 0.8, seed + 10, 12, 1500, 5000, 0.01, seconds * 0.6) * 0.15
    return reverb(mix(boom, body, (0.08, debris)), 0.8 + 0.6 * size, 0.22, seed + 20, 0.4)


def sfx_throw():
    """A tool thrown: a whoosh past."""
    return reverb(whoosh(0.32, 390, 500.0, 1800.0, 0.45, 1.6), 0.3, 0.08, 391)


def sfx_turret():
    """A turret fires: a mechanical pop with a metal ring."""
    shot = gunshot(0.22, 400, (1500, 8000), 0.009, 180.0, 0.03, 0.3, 0.1)
    ring = metal(0.2, 401, [1800.0, 2900.0], 0.03, 0.2) * 0.3
    return mix(shot, (0.01, ring))


def sfx_thunder():
    """A thunderbolt: the crack of the strike and the thunder rolling away."""
    strike = mix(crack(0.3, 1500, 14000, 0.03, 410), crack(0.2, 3000, 14000, 0.01, 411) * 0.8)
    boom = thump(1.8, 90.0, 30.0, 0.3)
    n = ns(1.8)
    roll = rumble(1.8, 412, 250.0, 8.0) * points(n, [(0, 0), (0.1, 1.0), (0.6, 0.7), (1.8, 0)]) * 0.9
    return reverb(mix(strike, (0.02, boom), (0.03, roll)), 1.5, 0.25, 413, 0.4)


def sfx_teleport():
    """A blink away: an FM sweep up with a shimmering tail."""
    n = ns(0.6)
    f = glide(n, 300.0, 2400.0, 0.6)
    x = fm(f, n, 1.01, 2.0 * points(n, [(0, 1), (0.6, 0.2)])) * points(n, [(0, 0), (0.05, 1), (0.35, 0.7), (0.6, 0)])
    x *= 0.6 + 0.4 * np.sin(2 * np.pi * 24.0 * times(n))
    return reverb(x * 0.6, 0.8, 0.3, 420, 0.9)


def sfx_sheep():
    """The sheep spell: a magic flourish and a sheep's bleat."""
    n = ns(0.6)
    f0 = 330.0 * (1.0 + 0.06 * np.sin(2 * np.pi * 26.0 * times(n))) * glide(n, 1.0, 0.85)
    bleat = formant_voice(f0, n, [(900.0, 120.0, 1.0), (1500.0, 180.0, 0.6), (2800.0, 300.0, 0.3)], 0.04, 430)
    bleat *= adsr(n, 0.03, 0.2, 0.7, 0.2)
    flourish = tinkles(0.25, 431, 10, 2000, 7000, 0.03) * 0.3
    return reverb(mix(flourish, (0.12, bleat * 0.8)), 0.5, 0.15, 432)


def sfx_bullet_hit():
    """A bullet in a body: a short wet thwack."""
    n = ns(0.14)
    thud = thump(0.14, 220.0, 110.0, 0.025)
    smack = svf(white(n, 440), glide(n, 2200.0, 700.0), 1.4, "bp") * decay(n, 0.025, 0.0008) * 3.2
    squish = band(n, 400, 2500, 442) * decay(n, 0.04, 0.002) * 0.5
    return reverb(mix(thud * 0.7, smack, squish), 0.15, 0.05, 441)


def sfx_ice():
    """Ice shattering: a crunch and many falling shards."""
    n = ns(0.4)
    crunch = band(n, 2500, 12000, 450) * decay(n, 0.05, 0.001) * 0.8
    shards = tinkles(0.5, 451, 30, 2500, 9000, 0.02, 0.45) * 0.6
    thunk = thump(0.2, 400.0, 180.0, 0.03) * 0.4
    return reverb(mix(crunch, shards, thunk), 0.6, 0.2, 452, 0.8)


def sfx_parcel_drops():
    """The comic's parcel lands: a dull thud of cardboard and a little bounce."""
    n = ns(0.3)
    thud = thump(0.35, 130.0, 60.0, 0.07)
    box = band(n, 250, 1500, 500) * decay(n, 0.03, 0.001) * 0.6
    bounce = (thump(0.2, 150.0, 80.0, 0.04) + band(ns(0.2), 300, 1500, 501) * decay(ns(0.2), 0.015)) * 0.35
    return reverb(mix(thud, box, (0.16, bounce)), 0.4, 0.12, 502)


def sfx_parcel_opens():
    """The comic's parcel opens: tape torn off in jerks, flaps folding back."""
    n = ns(0.5)
    r = np.random.default_rng(510).random(n)
    grains = (r > 0.93) * 1.0
    grains = filtered(grains, lowpass(2000.0, 1)) * 3.0
    tear = svf(white(n, 511), glide(n, 1500.0, 3500.0), 1.2, "bp") * (0.4 + grains) * \
        points(n, [(0, 0), (0.03, 1), (0.4, 0.8), (0.5, 0)])
    flaps = mix(*[(0.55 + 0.12 * i, band(ns(0.08), 200, 1500, 512 + i) * decay(ns(0.08), 0.02) * 0.7)
                  for i in range(2)])
    return reverb(mix(tear * 0.7, flaps), 0.35, 0.12, 514)


def sfx_sip():
    """The comic's sip: a slurp through the lips, a gulp and a satisfied breath."""
    n = ns(0.35)
    slurp = svf(white(n, 520), glide(n, 900.0, 2200.0), 4.0, "bp") * points(n, [(0, 0), (0.05, 1), (0.3, 0.8),
                                                                               (0.35, 0)]) * 1.2
    g = ns(0.12)
    gulp = sine(glide(g, 180.0, 520.0, 0.5), g) * decay(g, 0.04, 0.003) * 0.8
    b = ns(0.3)
    ahh = formant_voice(glide(b, 190.0, 160.0), b, [(750.0, 150.0, 1.0), (1200.0, 200.0, 0.5)], 0.3, 521)
    ahh *= points(b, [(0, 0), (0.05, 0.4), (0.3, 0)])
    return reverb(mix(slurp, (0.4, gulp), (0.6, ahh * 0.5)), 0.3, 0.1, 522)


def sfx_laugh():
    """The comic's laugh: "ha ha ha ha", breathy, falling in pitch."""
    parts = []
    for i, (t, f) in enumerate(((0.0, 300.0), (0.2, 280.0), (0.4, 262.0), (0.6, 240.0))):
        s = 0.16 if i < 3 else 0.3
        n = ns(s)
        f0 = glide(n, f * 1.05, f * 0.92)
        v = formant_voice(f0, n, [(800.0, 110.0, 1.0), (1250.0, 140.0, 0.6), (2600.0, 250.0, 0.25)], 0.0, 530 + i)
        h = band(n, 600, 4000, 540 + i) * points(n, [(0, 0), (0.015, 1.0), (0.05, 0.15), (s, 0.05)]) * 0.3
        v *= points(n, [(0, 0), (0.03, 0.0), (0.05, 1.0), (s * 0.6, 0.7), (s, 0)])
        parts.append((t, v + h))
    return reverb(mix(*parts), 0.3, 0.1, 545)


def sfx_paper_flies():
    """The comic's paper flies in: air fluttering past the sheet."""
    n = ns(0.7)
    flutter = 0.5 + 0.5 * np.sin(2 * np.pi * (times(n) * 18.0 + 0.6 * np.sin(2 * np.pi * 3.0 * times(n))))
    x = svf(white(n, 550), glide(n, 800.0, 2500.0, 0.7), 1.0, "bp") * (0.3 + 0.7 * flutter) * \
        points(n, [(0, 0), (0.35, 1.0), (0.7, 0)]) * 1.5
    return reverb(x, 0.3, 0.1, 551)


def sfx_last_picture():
    """The comic's last picture: the menu theme's opening phrase on bells and flute,
    closing on a held F major chord as the picture pans."""
    bpm = 104
    score = Score(bpm, 2)
    lay_melody(score, melody("C5:1 A4:.5 C5:.5 F5:1.5 E5:.5 | F5:4"), 0, "flute", 0.8)
    lay_melody(score, melody("C5:1 A4:.5 C5:.5 F5:1.5 E5:.5 | F5:4"), 0, "bell", 0.35, bus="bells", octave=1)
    for m in (note("F3"), note("A3"), note("C4"), note("F4")):
        score.play("pad", "pad", m, 0, 7.5, 0.55, 1.0)
    for i, m in enumerate((note("F4"), note("A4"), note("C5"), note("F5"), note("A5"), note("C6"))):
        score.play("arp", "marimba", m, 4 + i * 0.33, 0.33, 0.5)
    score.add("drums", 4, drum("softkick", 0.7))
    buses = {"lead": (0.5, 0.0, 0.35, None, None), "bells": (0.4, 0.0, 0.45, None, None),
             "pad": (0.35, 0.0, 0.45, lowpass(1600.0), None), "arp": (0.3, 0.0, 0.3, None, None),
             "drums": (0.5, 0.0, 0.1, None, None)}
    x = to_mono(mixdown(score, buses, False, 1.8, 21))
    keep = ns(5.2)
    return x[:keep] * points(keep, [(0, 1), (4.2, 1), (5.2, 0)])


# id -> (kind, level dB against the common loudness, recipe). The level is the row's
# volume: interface sounds sit under the battle, explosions on top of it.
RECIPES = {
    1001: ("music", 0.0, menu_theme),
    1002: ("music", 0.0, battle_theme),
    1003: ("effect", -9.0, sfx_click),
    1004: ("effect", -2.0, sfx_battle_start),
    1005: ("effect", -3.0, sfx_battle_won),
    1006: ("effect", -3.0, sfx_battle_lost),
    1007: ("effect", -7.0, sfx_empty_clip),
    1008: ("effect", -4.0, sfx_buy),
    1009: ("effect", -6.0, sfx_equip),
    1010: ("effect", -9.0, sfx_hud_button),
    1011: ("effect", -3.0, sfx_battle_open),
    1012: ("effect", -2.0, sfx_rage_start),
    1013: ("effect", 0.0, sfx_rage_strike),
    1014: ("effect", -2.0, sfx_barrel),
    1015: ("effect", -6.0, sfx_refuse),
    1016: ("effect", -6.0, sfx_energy),
    1017: ("effect", -6.0, sfx_coin),
    1101: ("effect", -4.0, sfx_parcel_drops),
    1102: ("effect", -5.0, sfx_parcel_opens),
    1103: ("effect", -5.0, sfx_sip),
    1104: ("effect", -4.0, sfx_laugh),
    1105: ("effect", -6.0, sfx_paper_flies),
    1106: ("effect", -4.0, sfx_last_picture),
    2001: ("effect", -1.0, sfx_pistol),
    2002: ("effect", 0.0, sfx_shotgun),
    2003: ("effect", -1.0, sfx_rifle),
    2004: ("effect", -1.0, sfx_rocket),
    2005: ("effect", -2.0, sfx_frost),
    2006: ("effect", -3.0, sfx_machine),
    2010: ("effect", -6.0, sfx_reload),
    2020: ("effect", -3.0, lambda: sfx_monster_die(0)),
    2021: ("effect", -3.0, lambda: sfx_monster_die(1)),
    2022: ("effect", 0.0, sfx_boss_die),
    2023: ("effect", -2.0, sfx_shield_hit),
    2030: ("effect", -3.0, sfx_spike_trap),
    2040: ("effect", -3.0, sfx_melee),
    2041: ("effect", -4.0, sfx_monster_shot),
    2042: ("effect", -3.0, sfx_summon),
    2043: ("effect", 0.0, lambda: sfx_explosion(1.0, 460, 0.5)),
    2044: ("effect", -6.0, sfx_throw),
    2045: ("effect", -3.0, sfx_turret),
    2046: ("effect", 0.0, sfx_thunder),
    2050: ("effect", -4.0, sfx_teleport),
    2051: ("effect", -3.0, sfx_sheep),
    2060: ("effect", -5.0, sfx_bullet_hit),
    2061: ("effect", 1.0, lambda: sfx_explosion(1.6, 470, 1.0)),
    2062: ("effect", -3.0, sfx_ice),
}


def fallback(sound_id):
    """A short chime of a pitch of its own, for a row without a recipe."""
    return inst_bell(72 + sound_id % 12, 0.1, 0.8)


# -- files ----------------------------------------------------------------------------------

def pcm16(x):
    """Float samples (mono, or (2, n) interleaved) as 16-bit little-endian PCM bytes."""
    y = np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
    if y.ndim == 2:
        y = y.T.reshape(-1)
    return y.tobytes()


def wav_bytes(x):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else 2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm16(x))
    return buf.getvalue()


def ogg_bytes(x, serial):
    """Ogg Vorbis by oggenc, with a fixed serial number so the bytes repeat."""
    with tempfile.TemporaryDirectory() as d:
        src = pathlib.Path(d) / "in.wav"
        dst = pathlib.Path(d) / "out.ogg"
        src.write_bytes(wav_bytes(x))
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", str(dst), str(src)],
                       check=True)
        return dst.read_bytes()


def read_sound(path):
    """(rate, bits, channels, float samples as (channels, n)) of a WAV or Ogg file."""
    if path.suffix == ".ogg":
        with tempfile.TemporaryDirectory() as d:
            out = pathlib.Path(d) / "out.wav"
            r = subprocess.run(["oggdec", "-Q", "-o", str(out), str(path)], capture_output=True)
            if r.returncode != 0 or not out.is_file():
                raise ValueError("oggdec cannot decode it")
            rate, bits, ch, data = read_sound(out)
            return rate, 16, ch, data
    with wave.open(str(path), "rb") as w:
        rate, width, ch, frames = w.getframerate(), w.getsampwidth(), w.getnchannels(), w.getnframes()
        raw = w.readframes(frames)
    if width == 1:
        data = (np.frombuffer(raw, dtype=np.uint8).astype(float) - 128.0) * 256.0
    elif width == 2:
        data = np.frombuffer(raw, dtype="<i2").astype(float)
    else:
        raise ValueError(f"{8 * width}-bit samples")
    return rate, 8 * width, ch, data.reshape(-1, ch).T


def plan(assets):
    """(id, path, kind, level, recipe) for every row of the sound table, and the problems met."""
    rows = read_table(assets / "datas" / "sound.txt")
    if rows is None:
        return [], ["datas/sound.txt: missing"]
    out, problems = [], []
    for row in rows:
        try:
            sid = int(row.get("id", "").strip())
        except ValueError:
            continue
        path = safe_path(row.get("path", "").strip())
        looped = row.get("max", "").strip() == "0" and row.get("time", "").strip() in ("0", "0.0")
        if sid in RECIPES:
            kind, level, recipe = RECIPES[sid]
        else:
            problems.append(f"sound {sid}: no recipe, wrote a plain chime")
            kind, level, recipe = "effect", -6.0, functools.partial(fallback, sid)
        if looped != (kind == "music"):
            problems.append(f"sound {sid}: the table {'loops' if looped else 'does not loop'} it, "
                            f"but its recipe is {'an effect' if looped else 'a tune'}")
        if kind == "music" and not path.endswith(".ogg"):
            problems.append(f"{path} (sound {sid}): music must be an .ogg file")
        out.append((sid, path, kind, level, recipe))
    return out, problems


def encode(sid, path, kind, level, recipe):
    x = recipe()
    if kind == "effect":
        x = finish_effect(x, level)
    return ogg_bytes(x, sid) if path.endswith(".ogg") else wav_bytes(x)


# -- checking -------------------------------------------------------------------------------

def inspect(sid, path, kind, data, rate, bits, ch):
    """Problems with one decoded sound, and its (loudest moment, whole) loudness."""
    problems = []
    name = f"{path} (sound {sid})"
    if rate < 44100:
        problems.append(f"{name}: {rate} Hz, below 44100")
    if bits < 16:
        problems.append(f"{name}: {bits}-bit samples, below 16")
    if data.shape[1] < 2:
        return problems + [f"{name}: no samples"], (-200.0, -200.0)
    clipped = int(np.sum(np.abs(data) >= CLIP))
    if clipped:
        problems.append(f"{name}: {clipped} clipped samples")
    x = data / 32768.0
    if kind == "music":
        seconds = data.shape[1] / rate
        if seconds < MIN_TUNE:
            problems.append(f"{name}: {seconds:.1f} s before it loops, shorter than {MIN_TUNE:.0f}")
        # The loop's seam against the music on either side of it: twice the largest step
        # between neighbouring samples in the last and first LOOP_NEAR samples.
        near = np.concatenate([x[:, -LOOP_NEAR:], x[:, :LOOP_NEAR]], axis=1)
        steps = np.abs(np.diff(near, axis=1))
        steps[:, LOOP_NEAR - 1] = 0.0  # the seam itself
        for c in range(x.shape[0]):
            jump = abs(x[c, -1] - x[c, 0])
            allowed = max(EDGE, 2.0 * float(steps[c].max()))
            if jump > allowed:
                problems.append(f"{name}: a click at the loop point (a jump of {jump:.3f} from the last "
                                f"sample to the first, more than {allowed:.3f})")
                break
    else:
        if np.max(np.abs(x[:, 0])) > EDGE or np.max(np.abs(x[:, -1])) > EDGE:
            problems.append(f"{name}: a click at its start or end (it does not start and end on silence)")
    return problems, loudness(x if x.shape[0] == 2 else x[0])


def check(sounds, assets):
    """Every file the table names is there and sound; the folder stays within the budget."""
    problems = []
    measured = {}
    for sid, path, kind, level, _recipe in sounds:
        f = assets / path
        if not f.is_file():
            problems.append(f"{path} (sound {sid}): missing")
            continue
        head = f.read_bytes()[:4]
        if path.endswith(".ogg") and head != b"OggS":
            problems.append(f"{path} (sound {sid}): not an Ogg file")
            continue
        try:
            rate, bits, ch, data = read_sound(f)
        except (wave.Error, EOFError, ValueError) as e:
            problems.append(f"{path} (sound {sid}): not a playable PCM WAV or Ogg Vorbis file ({e})")
            continue
        found, loud = inspect(sid, path, kind, data, rate, bits, ch)
        problems += found
        measured[sid] = (path, kind, level, loud)
    music_peak = max((loud[0] for _p, kind, _l, loud in measured.values() if kind == "music"), default=None)
    for sid, (path, kind, level, (moment, whole)) in sorted(measured.items()):
        name = f"{path} (sound {sid})"
        if kind == "music":
            if abs(whole - MUSIC_LOUDNESS) > TOLERANCE:
                problems.append(f"{name}: loudness {whole:.1f} dB, the music's is {MUSIC_LOUDNESS:.1f}")
            continue
        target = EFFECT_LOUDNESS + level
        if abs(moment - target) > TOLERANCE:
            problems.append(f"{name}: loudness {moment:.1f} dB, its row's is {target:.1f}")
        if music_peak is not None and moment > music_peak + level + OVER_MUSIC:
            problems.append(f"{name}: {moment - music_peak:.1f} dB over the music's loudest moment, "
                            f"more than its level {level:+.1f} allows")
    folder = assets / "sounds"
    total = sum(p.stat().st_size for p in folder.rglob("*") if p.is_file()) if folder.is_dir() else 0
    if total > BUDGET:
        problems.append(f"sounds take {total} bytes, more than {BUDGET}")
    return problems


# -- pictures -------------------------------------------------------------------------------

def picture(data, rate, title, out):
    """A waveform (top) and a spectrogram from 40 Hz to 16 kHz (bottom, log frequency, log power)."""
    from PIL import Image, ImageDraw
    x = data.mean(axis=0) / 32768.0
    width, wave_h, gram_h, top = 900, 120, 256, 18
    img = Image.new("RGB", (width, top + wave_h + gram_h), (16, 16, 24))
    d = ImageDraw.Draw(img)
    d.text((4, 3), title, fill=(230, 230, 230))
    cols = np.array_split(x, width)
    mid = top + wave_h // 2
    for i, c in enumerate(cols):
        if len(c):
            lo, hi = float(c.min()), float(c.max())
            d.line([(i, mid - hi * wave_h / 2), (i, mid - lo * wave_h / 2)], fill=(90, 200, 255))
    d.line([(0, mid), (width, mid)], fill=(60, 60, 80))
    size = 4096 if len(x) > 10 * rate else 1024
    hop = max(1, (len(x) - size) // width) if len(x) > size else 1
    pad = np.concatenate([x, np.zeros(size + hop * width)])
    win = np.hanning(size)
    frames = np.stack([pad[i * hop:i * hop + size] * win for i in range(width)])
    power = np.abs(np.fft.rfft(frames, axis=1)) ** 2
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    rows = np.geomspace(40.0, 16000.0, gram_h)  # a log axis: the low thumps get room too
    idx = np.clip(np.searchsorted(freqs, rows), 0, len(freqs) - 1)
    db = 10 * np.log10(power[:, idx] + 1e-12)
    db = np.clip((db - (db.max() - 80.0)) / 80.0, 0.0, 1.0)
    r = (255 * np.clip(db * 2.0 - 0.6, 0, 1)).astype(np.uint8)
    g = (255 * np.clip(db * 1.6 - 0.4, 0, 1) ** 1.5).astype(np.uint8)
    b = (255 * np.clip(np.sin(db * np.pi) * 0.9, 0, 1)).astype(np.uint8)
    rgb = np.stack([r, g, b], axis=2)[:, ::-1, :].transpose(1, 0, 2)
    img.paste(Image.fromarray(np.ascontiguousarray(rgb), "RGB"), (0, top + wave_h))
    for hz, label in ((100, "100"), (300, "300"), (1000, "1k"), (3000, "3k"), (8000, "8k")):
        y = top + wave_h + gram_h - int(math.log(hz / 40.0) / math.log(16000.0 / 40.0) * gram_h)
        d.line([(0, y), (14, y)], fill=(180, 180, 180))
        d.text((16, y - 6), label, fill=(180, 180, 180))
    img.save(out)


def pictures(sounds, assets, folder):
    folder.mkdir(parents=True, exist_ok=True)
    rows = {int(r["id"]): r.get("name", "") for r in read_table(assets / "datas" / "sound.txt") or []
            if r.get("id", "").strip().isdigit()}
    for sid, path, kind, level, _recipe in sounds:
        f = assets / path
        if not f.is_file():
            continue
        rate, _bits, ch, data = read_sound(f)
        moment, whole = loudness(data[0] / 32768.0 if ch == 1 else data / 32768.0)
        title = (f"{sid} {rows.get(sid, '')}  {path}  {data.shape[1] / rate:.2f} s  "
                 f"loudest {moment:.1f} dB  whole {whole:.1f} dB  peak {np.max(np.abs(data)) / 32768:.2f}")
        picture(data, rate, title, folder / f"sound_{sid}.png")
    print(f"sounds: pictures of {len(sounds)} sounds in {folder}")


# -- self test ------------------------------------------------------------------------------

def self_test(sounds, assets):
    """Each fault the check must find, planted in a copy of the shipped sounds."""
    effect = next(s for s in sounds if s[2] == "effect" and s[1].endswith(".wav"))
    tune = next(s for s in sounds if s[2] == "music")
    failures = []

    def write_wav(f, x, rate=RATE, width=2):
        with wave.open(str(f), "wb") as w:
            w.setnchannels(1 if x.ndim == 1 else 2)
            w.setsampwidth(width)
            w.setframerate(rate)
            if width == 1:
                w.writeframes(np.round(128 + np.clip(x, -1, 1) * 127).astype(np.uint8).tobytes())
            else:
                w.writeframes(pcm16(x))

    def ogg_of(f, x):
        f.write_bytes(ogg_bytes(x, 1))

    rate, _b, _c, e = read_sound(assets / effect[1])
    e = e[0] / 32768.0
    _r, _b, _c, m = read_sound(assets / tune[1])
    m = m / 32768.0
    big = 9 * 1024 * 1024
    cases = [
        ("a 22050 Hz effect", effect, lambda f: write_wav(f, e[::2], 22050), "below 44100"),
        ("an 8-bit effect", effect, lambda f: write_wav(f, e, RATE, 1), "below 16"),
        ("a clipped effect", effect, lambda f: write_wav(f, np.clip(e * 8.0, -1, 1)), "clipped"),
        ("an effect that starts with a click", effect,
         lambda f: write_wav(f, np.concatenate([[0.5], e[1:]])), "click at its start"),
        # (the tunes are cut short to keep the encoding quick: the check must name the seam)
        ("a tune with a click at its loop point", tune,
         lambda f: ogg_of(f, m[:, :RATE * 8] * 0.5 + np.linspace(0.4, -0.4, RATE * 8)[None, :]), "loop point"),
        ("a tune of 20 s", tune, lambda f: ogg_of(f, m[:, :RATE * 20]), "shorter than"),
        ("a folder over its budget", None, None, "more than"),
    ]
    for what, sound, spoil, expect in cases:
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            shutil.copytree(assets / "sounds", root / "sounds")
            shutil.copytree(assets / "datas", root / "datas")
            if sound is None:
                (root / "sounds" / "padding.bin").write_bytes(bytes(big))
            else:
                spoil(root / sound[1])
            found = check([sound] if sound else [], root)
            if not any(expect in p for p in found):
                failures.append(f"--check missed {what} (it said: {found or 'nothing'})")
            else:
                print(f"self-test: {what}: found")
    for f in failures:
        print(f)
    return failures


# -- main -----------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assert"))
    ap.add_argument("--check", action="store_true", help="verify the files, write nothing")
    ap.add_argument("--pictures", metavar="DIR", help="write a picture of every sound to DIR")
    ap.add_argument("--self-test", action="store_true", help="plant each fault and see --check find it")
    ap.add_argument("--only", metavar="ID", type=int, action="append", help="write only these rows")
    args = ap.parse_args()
    if np is None:
        print("make_sounds: needs numpy (apt-get install python3-numpy)", file=sys.stderr)
        return 1
    if shutil.which("oggenc") is None or shutil.which("oggdec") is None:
        print("make_sounds: needs oggenc and oggdec (apt-get install vorbis-tools)", file=sys.stderr)
        return 1
    assets = pathlib.Path(args.assets)
    try:
        sounds, problems = plan(assets)
    except ValueError as e:
        print(f"make_sounds: {e}", file=sys.stderr)
        return 1
    if args.self_test:
        return 1 if self_test(sounds, assets) else 0
    if args.pictures:
        pictures(sounds, assets, pathlib.Path(args.pictures))
        return 0
    if args.check:
        problems = [p for p in problems if "no recipe" not in p] + check(sounds, assets)
        for p in problems:
            print(p)
        print(f"sounds: {len(problems)} problems")
        return 1 if problems else 0
    total = written = 0
    for sid, path, kind, level, recipe in sounds:
        if args.only and sid not in args.only:
            continue
        written += 1
        data = encode(sid, path, kind, level, recipe)
        f = assets / path
        f.parent.mkdir(parents=True, exist_ok=True)
        tmp = f.with_name(f.name + ".tmp")
        tmp.write_bytes(data)
        tmp.replace(f)
        total += len(data)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"sounds: wrote {written} files, {total} bytes, under {assets}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
