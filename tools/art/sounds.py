"""Synthesises the six sound effects as 8-bit unsigned mono PCM WAVE files.

The game plays every clip at 11025 samples a second, and each clip's length and chunk layout is
fixed (LAYOUTS), so a sound is a list of notes fitted into an exact number of samples. Tones are
built from odd harmonics below the Nyquist limit, which keeps the square and triangle waves free
of aliasing whistles at these low rates.
"""
import math
import struct

SILENCE = 128
PEAK = 92  # the loudest sample may stray this far from silence: no clipping, room for two voices
FADE_SECONDS = 0.004  # every clip starts and ends at silence without a click
NOTE_RAMP_SECONDS = 0.0015  # notes swell in and out this fast, so they join without clicks

# id -> (rate, sample bytes, fmt chunk size, chunks in order)
LAYOUTS = {
    5001: (8000, 218, 18, ("fmt ", "fact", "data")),
    5002: (11025, 4544, 16, ("fmt ", "data", "LIST")),
    5003: (11025, 2415, 18, ("fmt ", "data")),
    5004: (11025, 9646, 16, ("fmt ", "data")),
    5005: (11025, 6928, 16, ("fmt ", "data", "LIST")),
    5006: (11025, 4836, 16, ("fmt ", "data", "LIST")),
}
TITLES = {
    5001: "Dot", 5002: "Energizer", 5003: "Bonus", 5004: "Caught", 5005: "Ghost eaten",
    5006: "Extra life",
}


def note(name):
    """Frequency of a note such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    semitone = steps[pitch[0]] + pitch.count("#") - pitch.count("b") + 12 * (octave - 4)
    return 440.0 * 2 ** (semitone / 12)


class Voice:
    """One oscillator whose pitch and loudness follow the notes given to it."""

    def __init__(self, rate, wave="square"):
        self.rate = rate
        self.wave = wave
        self.phase = 0.0

    def sample(self, freq):
        limit = int(0.45 * self.rate / freq) if freq > 0 else 0
        value = 0.0
        for k in range(1, limit + 1, 2):
            if self.wave == "square":
                value += math.sin(k * self.phase) / k
            elif self.wave == "triangle":
                value += (-1) ** (k // 2) * math.sin(k * self.phase) / (k * k)
            else:
                value += math.sin(self.phase) if k == 1 else 0.0
        scale = {"square": 4 / math.pi, "triangle": 8 / math.pi ** 2}.get(self.wave, 1.0)
        self.phase = (self.phase + 2 * math.pi * freq / self.rate) % (2 * math.pi)
        return value * scale

    def play(self, out, start, seconds, f0, f1=None, v0=1.0, v1=None, vibrato=0.0, curve=1.0):
        """Adds a tone gliding from f0 to f1 and from loudness v0 to v1 into out."""
        f1 = f0 if f1 is None else f1
        v1 = v0 if v1 is None else v1
        count = int(seconds * self.rate)
        ramp = max(1, int(NOTE_RAMP_SECONDS * self.rate))
        for i in range(count):
            if start + i >= len(out):
                break
            t = i / max(count - 1, 1)
            freq = f0 * (f1 / f0) ** t if f0 > 0 and f1 > 0 else f0 + (f1 - f0) * t
            if vibrato:
                freq *= 1 + 0.03 * math.sin(2 * math.pi * vibrato * i / self.rate)
            loud = (v0 + (v1 - v0) * t ** curve) * min(1.0, i / ramp, (count - 1 - i) / ramp)
            out[start + i] += loud * self.sample(freq)
        return start + count


def _dot(rate, count):
    out = [0.0] * count
    Voice(rate, "triangle").play(out, 0, count / rate, 760, 380, 1.0, 0.2)
    return out


def _energizer(rate, count):
    out = [0.0] * count
    lead, shimmer = Voice(rate, "square"), Voice(rate, "triangle")
    at = 0
    for i, base in enumerate((330, 440, 587, 784)):
        lead.play(out, at, 0.09, base, base * 1.5, 0.45, 0.25)
        at = shimmer.play(out, at, 0.09, base * 2, base * 3, 0.3, 0.1)
        at += int(0.01 * rate)
    return out


def _bonus(rate, count):
    out = [0.0] * count
    voice = Voice(rate, "triangle")
    at = 0
    for name, seconds in (("E6", 0.05), ("G6", 0.05), ("C7", 0.115)):
        at = voice.play(out, at, seconds, note(name), v0=1.0, v1=0.5 if name != "C7" else 0.0)
    return out


def _caught(rate, count):
    out = [0.0] * count
    voice = Voice(rate, "square")
    at = 0
    # Each step droops a little before the next starts lower: the tune falls away.
    for name in ("B5", "A#5", "A5", "G#5", "G5", "F#5", "F5", "E5"):
        at = voice.play(out, at, 0.07, note(name), note(name) * 0.86, 0.55, 0.35, vibrato=9)
    at = voice.play(out, at, 0.16, note("E5") * 0.86, note("E3"), 0.45, 0.0, curve=0.6)
    low = Voice(rate, "triangle")
    for _ in range(2):
        at = low.play(out, at, 0.05, note("C4"), note("G3"), 0.9, 0.0) + int(0.02 * rate)
    return out


def _ghost_eaten(rate, count):
    out = [0.0] * count
    voice = Voice(rate, "square")
    at = voice.play(out, 0, 0.16, 220, 1760, 0.35, 0.55)
    chirp = Voice(rate, "triangle")
    loud = 1.0
    while at < count:
        at = chirp.play(out, at, 0.075, 1600, 700, loud, loud * 0.4) + int(0.012 * rate)
        loud *= 0.75
    return out


def _extra_life(rate, count):
    out = [0.0] * count
    lead, bass = Voice(rate, "square"), Voice(rate, "triangle")
    at = 0
    for name in ("C5", "E5", "G5"):
        bass.play(out, at, 0.07, note(name) / 2, v0=0.6, v1=0.4)
        at = lead.play(out, at, 0.07, note(name), v0=0.45, v1=0.35) + int(0.008 * rate)
    bass.play(out, at, 0.19, note("C5") / 2, v0=0.6, v1=0.0)
    lead.play(out, at, 0.19, note("C6"), v0=0.5, v1=0.0, vibrato=7, curve=2.0)
    return out


SOUNDS = {
    5001: _dot, 5002: _energizer, 5003: _bonus, 5004: _caught, 5005: _ghost_eaten,
    5006: _extra_life,
}


def samples(rid):
    """The clip's PCM bytes, exactly as long as its layout says."""
    rate, count, _, _ = LAYOUTS[rid]
    wave = SOUNDS[rid](rate, count)[:count]
    wave += [0.0] * (count - len(wave))
    top = max(abs(v) for v in wave) or 1.0
    fade = int(FADE_SECONDS * rate)
    out = bytearray()
    for i, v in enumerate(wave):
        edge = min(1.0, i / fade, (count - 1 - i) / fade)
        out.append(SILENCE + round(PEAK * edge * v / top))
    return bytes(out)


def _chunk(tag, body):
    data = tag.encode("ascii") + struct.pack("<I", len(body)) + body
    return data + b"\0" if len(body) % 2 else data


def _info_list(rid):
    entries = b""
    for tag, text in (("INAM", TITLES[rid]), ("ISFT", "Nomlet 2 sound generator")):
        entries += _chunk(tag, text.encode("ascii") + b"\0")
    return b"INFO" + entries


def wave_file(rid):
    rate, count, fmt_size, order = LAYOUTS[rid]
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    if fmt_size == 18:
        fmt += struct.pack("<H", 0)
    bodies = {"fmt ": fmt, "fact": struct.pack("<I", count), "data": samples(rid),
              "LIST": _info_list(rid)}
    body = b"WAVE" + b"".join(_chunk(tag, bodies[tag]) for tag in order)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def make(rtype, rid, params):
    if rtype != "WAVE":
        raise ValueError(f"sounds make waves, not {rtype}")
    return wave_file(rid)
