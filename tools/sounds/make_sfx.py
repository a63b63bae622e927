#!/usr/bin/env python3
"""Renders the game's short sound effects as small mono WAV files.

    tools/sounds/make_sfx.py [OUT_DIR]      (default: assets/audio/sfx)

Each effect is synthesised from a few sine partials and shaped noise, so the
sounds are ours and reproducible: same script, same bytes.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def impact():
    """A soft, round thud with a little crumble: a sweet falling on the table."""
    rng = random.Random(7)
    out = []
    length = 0.28
    noise = 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        pitch = 150 * math.exp(-t * 9) + 55
        body = math.sin(2 * math.pi * pitch * t) * envelope(t, 0.004, 0.07)
        noise = 0.82 * noise + 0.18 * rng.uniform(-1, 1)  # low-passed crumbs
        crumbs = noise * envelope(t, 0.002, 0.05) * 0.9
        out.append(0.75 * body + crumbs)
    return out


def complete():
    """A bright rising arpeggio with a shimmer: the song is done."""
    notes = [523.25, 659.25, 783.99, 1046.5]
    length = 1.4
    out = [0.0] * int(RATE * length)
    for n, freq in enumerate(notes):
        start = int(RATE * 0.11 * n)
        for i in range(start, len(out)):
            t = (i - start) / RATE
            env = envelope(t, 0.006, 0.35 if n < 3 else 0.6)
            tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2 * freq * t)
            out[i] += 0.3 * env * tone
    return out


def click(accent=False):
    """A short woodblock tick: two bright partials that die within 30 ms."""
    out = []
    base = 2000 if accent else 1500
    for i in range(int(RATE * 0.045)):
        t = i / RATE
        env = envelope(t, 0.0005, 0.008)
        out.append(env * (math.sin(2 * math.pi * base * t) + 0.5 * math.sin(2 * math.pi * base * 1.6 * t)))
    return out


def button():
    """A soft, rounded pop for interface buttons: a short falling bubble."""
    out = []
    for i in range(int(RATE * 0.07)):
        t = i / RATE
        pitch = 620 * math.exp(-t * 18) + 380
        env = envelope(t, 0.002, 0.018)
        out.append(env * (math.sin(2 * math.pi * pitch * t) + 0.25 * math.sin(2 * math.pi * 2 * pitch * t)))
    return out


def score_count():
    """The result's count: bright coin ticks, 14 a second, rising a little in pitch.

    As long as the longest count (2.5 s); the window stops it when its count ends.
    """
    length = 2.5
    out = [0.0] * int(RATE * length)
    ticks = int(length * 14)
    for k in range(ticks):
        start = int(RATE * k / 14)
        base = 1800 + 12 * k
        for i in range(int(RATE * 0.04)):
            if start + i >= len(out):
                break
            t = i / RATE
            env = envelope(t, 0.0008, 0.01)
            out[start + i] += env * (math.sin(2 * math.pi * base * t) + 0.4 * math.sin(2 * math.pi * 2.5 * base * t))
    return out


def chime(notes, spacing, ring):
    """Soft bell notes one after the other: the new-song and new-character calls."""
    length = spacing * (len(notes) - 1) + ring * 3
    out = [0.0] * int(RATE * length)
    for n, freq in enumerate(notes):
        start = int(RATE * spacing * n)
        for i in range(start, len(out)):
            t = (i - start) / RATE
            env = envelope(t, 0.004, ring)
            out[i] += env * (math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(2 * math.pi * 3 * freq * t))
    return out


def new_song():
    """Two rising notes: here comes another song."""
    return chime([659.25, 987.77], 0.12, 0.18)


def new_item():
    """A little fanfare of four notes: a new cat may join."""
    return chime([783.99, 987.77, 1174.66, 1567.98], 0.09, 0.22)


CLICK_BEAT_FRAMES = int(RATE * 0.6)  # 100 beats per minute, exact in frames
CLICK_BEATS = 25


def click_track():
    """The calibration's steady clicks: one every 0.6 s from 0, an accent every 4.

    The clip's length is a whole number of beats, so it loops without a seam:
    the clicks sit at k x 0.6 s on the song clock, whatever the loop.
    """
    out = [0.0] * (CLICK_BEAT_FRAMES * CLICK_BEATS)
    for k in range(CLICK_BEATS):
        tick = click(accent=k % 4 == 0)
        start = k * CLICK_BEAT_FRAMES
        for i, s in enumerate(tick):
            out[start + i] += s
    return out


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.8 / peak
    fade = int(RATE * 0.01)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for i, s in enumerate(samples):
            if i >= len(samples) - fade:
                s *= (len(samples) - i) / fade
            frames += struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767))
        w.writeframes(bytes(frames))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "audio", "sfx")
    os.makedirs(out_dir, exist_ok=True)
    sounds = (("impact", impact), ("complete", complete), ("click_track", click_track), ("button", button),
              ("score_count", score_count), ("new_song", new_song), ("new_item", new_item))
    for name, make in sounds:
        path = os.path.join(out_dir, name + ".wav")
        write(path, make())
        print(path)


if __name__ == "__main__":
    main()
