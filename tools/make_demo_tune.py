#!/usr/bin/env python3
"""Writes assets/audio/demo/demo_tune.wav: a short plucked loop for the platform
demo scene (two bars of melody over a bass line). Standard library only.

    python3 tools/make_demo_tune.py
"""
import math
import os
import struct
import wave

RATE = 22050
BPM = 100
BEAT = 60.0 / BPM
BARS = 4
# Melody as (beat, midi note, beats long); bass one note per beat.
MELODY = [(0, 72, 1), (1, 76, 1), (2, 79, 1), (3, 76, 1), (4, 74, 1), (5, 77, 1), (6, 81, 2),
          (8, 79, 1), (9, 76, 1), (10, 72, 1), (11, 74, 1), (12, 76, 0.5), (12.5, 74, 0.5), (13, 72, 3)]
BASS = [48, 48, 55, 55, 50, 50, 53, 53, 52, 52, 48, 48, 43, 43, 48, 48]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def pluck(samples, start, note, seconds, volume):
    f = freq(note)
    n = int(seconds * RATE)
    base = int(start * RATE)
    for i in range(n):
        if base + i >= len(samples):
            break
        t = i / RATE
        env = math.exp(-4.0 * t / max(seconds, 0.2)) * min(1.0, t * 400)
        s = math.sin(2 * math.pi * f * t) + 0.35 * math.sin(4 * math.pi * f * t) + 0.1 * math.sin(6 * math.pi * f * t)
        samples[base + i] += volume * env * s


def main():
    total = BARS * 4 * BEAT
    samples = [0.0] * int(total * RATE)
    for beat, note, length in MELODY:
        pluck(samples, beat * BEAT, note, length * BEAT, 0.28)
    for i, note in enumerate(BASS):
        pluck(samples, i * BEAT, note, BEAT, 0.22)
    # A soft tick on every beat keeps the pulse audible for sync checks.
    for i in range(BARS * 4):
        pluck(samples, i * BEAT, 96, 0.05, 0.08)
    peak = max(abs(s) for s in samples) or 1.0
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "audio", "demo", "demo_tune.wav")
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32000 * s / peak * 0.9)) for s in samples))
    print(f"wrote {os.path.normpath(out)}: {total:.2f} s")


if __name__ == "__main__":
    main()
