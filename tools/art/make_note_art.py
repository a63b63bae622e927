#!/usr/bin/env python3
"""Draws the note-field art of Mivo Cats: four note themes and the field pieces.

Run from the repository root:  python3 tools/art/make_note_art.py
It rewrites assets/art/notes/<theme>/*.svg, assets/art/field/*.svg and
assets/art/notes/themes.json. Edit the drawing here, not the SVG files, then
look at the result with tools/art/contact_sheet (see its header).

House style: flat shapes with soft gradient shading, the same silhouette in a
darker colour a few units lower as a rim, a white gloss highlight at the upper
left, sprinkles. The left cat's notes are brown (chocolate, caramel) and darker;
the right cat's are pink (strawberry) and lighter, so the two differ in
lightness as well as hue and stay apart for colour-blind players too.

Sizes: short, heavy, broken, base and top pieces are 128 x 128; mid layers and
line textures are 128 x 64. Every piece is 128 wide so the game can scale all
of a note's pieces by the lane width alike. Mid layers are stacked 0.35 of a
note height (44.8 units) apart, so their art spans about 58 units of their 64
and neighbours overlap by about 13: a join that holds whichever of two
neighbours is drawn over the other.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_kit import (Svg, band, circle_d, clip_convex, ellipse_pts, fmt, heart_d, lune_d, pts_path,  # noqa: E402
                     smooth_path, sparkle_d, spiral_arm, wobbly_ring)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOTES = os.path.join(ROOT, "assets", "art", "notes")
FIELD = os.path.join(ROOT, "assets", "art", "field")

GOLD = "#ffd54a"
GOLD_DARK = "#e0962a"
WHITE = "#ffffff"
CHERRY = "#e8334f"
CHERRY_DARK = "#a51c35"


def save(svg, folder, name):
    os.makedirs(folder, exist_ok=True)
    svg.save(os.path.join(folder, name + ".svg"))


def twinkle(svg, cx, cy, r, color=GOLD, rim=GOLD_DARK, ol=None):
    """A gold four-pointed twinkle with a white heart: the mark of a heavy note."""
    if ol:
        r *= 1.15
        svg.path(sparkle_d(cx, cy, r, waist=0.28), fill=WHITE, stroke=WHITE, stroke_width="8", stroke_linejoin="round")
        svg.path(sparkle_d(cx, cy, r, waist=0.28), fill=color, stroke=ol, stroke_width="3", stroke_linejoin="round")
        svg.path(sparkle_d(cx, cy, r * 0.4, waist=0.3), fill=WHITE)
        return
    svg.path(sparkle_d(cx, cy + r * 0.12, r * 1.08), fill=rim)
    svg.path(sparkle_d(cx, cy, r), fill=color)
    svg.path(sparkle_d(cx, cy, r * 0.45), fill=WHITE)


# --------------------------------------------------------------------------- donut

DONUT = {
    "brown": dict(glaze="#7b4322", glaze_light="#a0613a", glaze_dark="#5a2e14",
                  dough="#dc9a52", dough_light="#f0bb77", dough_rim="#8e5223", dough_wall="#a8672f",
                  drizzle="#fff1d9", sprinkles=["#fff1d9", "#ffd54a", "#8fd8ff", "#ffffff"],
                  alt_glaze=("#a9622c", "#c98748", "#7a4220"), alt_drizzle="#5a2e14",
                  dark_glaze=("#54290f", "#7a4322", "#3c1c08")),
    "pink": dict(glaze="#f27aa5", glaze_light="#ffa8c8", glaze_dark="#d0527f",
                 dough="#f3c27c", dough_light="#ffdca3", dough_rim="#c5844a", dough_wall="#d89b5c",
                 drizzle="#ffffff", sprinkles=["#7fd6ff", "#fff176", "#ffffff", "#9cf0a0"],
                 alt_glaze=("#ffb6cf", "#ffd3e2", "#ee8db0"), alt_drizzle="#e2558b",
                 dark_glaze=("#e24f86", "#f27aa5", "#b93468")),
}


def donut_top_view(svg, p, r_out, r_hole, glaze_r, drips, rim_drop, seed, sprinkle_count=9, glaze=None):
    cx, cy = 64, 64 - rim_drop / 2
    gz, gz_light, gz_dark = glaze or (p["glaze"], p["glaze_light"], p["glaze_dark"])
    # Rim: the whole ring a little lower, in the darkest dough colour.
    svg.path(circle_d(cx, cy + rim_drop, r_out) + " " + circle_d(cx, cy + rim_drop, r_hole),
             fill=p["dough_rim"], fill_rule="evenodd")
    dough = svg.radial(cx - 14, cy - 18, r_out * 1.25, [(0, p["dough_light"]), (0.55, p["dough"]), (1, p["dough"])])
    svg.path(circle_d(cx, cy, r_out) + " " + circle_d(cx, cy, r_hole), fill=dough, fill_rule="evenodd")
    # Inner wall of the hole, seen over its far edge.
    svg.path(lune_d(cx, cy, r_hole, rim_drop * 0.9), fill=p["dough_wall"])
    # Glaze: a wavy ring with drips, darker on its lower side.
    outer = wobbly_ring(cx, cy, glaze_r, drips, phase=0.05)
    inner = wobbly_ring(cx, cy, r_hole + 5, [(a + 17, -1.8, 14) for a in range(0, 360, 72)])
    ring = smooth_path(outer) + " " + smooth_path(inner[::-1])
    svg.path(ring, fill=gz_dark, fill_rule="evenodd", transform=f"translate(0 {fmt(rim_drop * 0.45)})")
    shade = svg.radial(cx - 16, cy - 20, glaze_r * 1.35, [(0, gz_light), (0.5, gz), (1, gz)])
    svg.path(ring, fill=shade, fill_rule="evenodd")
    # Sprinkles around the ring, kept off the gloss at the upper left.
    rnd = random.Random(seed)
    colors = p["sprinkles"]
    mid_r = (glaze_r + r_hole + 5) / 2
    for i in range(sprinkle_count):
        a = math.radians(-150 + 360 * (i + 0.5) / (sprinkle_count + 1.6) + rnd.uniform(-8, 8) + 35)
        rr = mid_r + rnd.uniform(-6, 6)
        svg.sprinkle(cx + rr * math.cos(a), cy + rr * math.sin(a), rnd.uniform(0, 180), colors[i % len(colors)],
                     length=11, thick=4.2)
    return cx, cy


def donut_gloss(svg, cx, cy, scale=1.0):
    svg.gloss(cx - 22 * scale, cy - 25 * scale, 15 * scale, 7.5 * scale, -38, 0.6)
    svg.circle(cx - 3 * scale, cy - 37 * scale, 3.2 * scale, WHITE, fill_opacity="0.6")


def donut_short(p):
    svg = Svg(128, 128)
    drips = [(20, 4, 10), (75, 5.5, 9), (130, 3.5, 9), (200, 3, 10), (255, 4, 9), (320, 3, 10)]
    cx, cy = donut_top_view(svg, p, 57, 16, 46, drips, 7, seed=3)
    donut_gloss(svg, cx, cy)
    return svg


def donut_heavy(p):
    svg = Svg(128, 128)
    # Fills the whole box, deeper rim, a second glaze drizzled round the ring and two twinkles.
    drips = [(10, 5, 9), (55, 7, 8), (100, 5, 9), (150, 6, 8), (200, 4.5, 9), (245, 6, 8), (300, 5, 9), (340, 4, 8)]
    cx, cy = donut_top_view(svg, p, 61, 15, 51, drips, 9, seed=11, sprinkle_count=0)
    zig = []
    mid_r = 35
    for i in range(36):
        a = 2 * math.pi * i / 36
        rr = mid_r + (8 if i % 2 == 0 else -8)
        zig.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    svg.path(pts_path(zig, closed=True), stroke=p["glaze_dark"], stroke_width="6.5", stroke_linejoin="round",
             transform="translate(0 2)")
    svg.path(pts_path(zig, closed=True), stroke=p["drizzle"], stroke_width="5", stroke_linejoin="round")
    donut_gloss(svg, cx, cy, 1.05)
    twinkle(svg, 108, 18, 17)
    twinkle(svg, 20, 108, 10)
    return svg


def side_donut(svg, p, x, y, w, h, seed, glaze=None, decoration="sprinkles", rim=5, accent=None):
    """A donut seen from the side: a plump pill, glaze dripping over its top half."""
    gz, gz_light, gz_dark = glaze or (p["glaze"], p["glaze_light"], p["glaze_dark"])
    r = h / 2
    svg.rect(x, y + rim, w, h, p["dough_rim"], rx=r)
    dough = svg.linear(0, y, 0, y + h, [(0, p["dough_light"]), (0.7, p["dough"]), (1, p["dough"])])
    svg.rect(x, y, w, h, dough, rx=r)
    # Glaze cap: the upper outline of the pill, then a dripping lower edge.
    rnd = random.Random(seed)
    # Top edge of the pill, 1.5 units inside it so the dough shows as a lip.
    edge = [(x + 1.5, y + r)]
    edge += [(px, y + r - math.sqrt(max(r * r - (px - (x + r)) ** 2, 0)) + 1.5) if px < x + r else
             (px, y + r - math.sqrt(max(r * r - (px - (x + w - r)) ** 2, 0)) + 1.5) if px > x + w - r else
             (px, y + 1.5) for px in [x + 1.5 + (w - 3) * i / 40 for i in range(1, 40)]]
    edge.append((x + w - 1.5, y + r))
    # Drips: round-ended tongues of glaze hanging from a wavy line.
    base = y + r * 0.92
    drips = []
    n = 6
    for i in range(n, -1, -1):
        dx = x + 6 + (w - 12) * i / n + rnd.uniform(-3, 3)
        length = rnd.uniform(7, 12) if i % 2 == 0 else rnd.uniform(3, 6)
        half = rnd.uniform(5, 7)
        drips += [(dx + half + 4, base - 1), (dx + half, base + length * 0.55), (dx, base + length),
                  (dx - half, base + length * 0.55), (dx - half - 4, base - 1)]
    drips = [(min(max(px, x + 2), x + w - 2), py) for px, py in drips]
    glaze_d = pts_path(edge, closed=False)[0:] + " " + smooth_path(drips, closed=False).replace("M", "L", 1) + " Z"
    svg.path(glaze_d, fill=gz_dark, transform=f"translate(0 {fmt(rim * 0.5)})")
    shade = svg.linear(0, y, 0, y + h * 0.75, [(0, gz_light), (0.45, gz), (1, gz)])
    svg.path(glaze_d, fill=shade)
    if decoration == "sprinkles":
        colors = p["sprinkles"]
        for i in range(7):
            sx = x + 18 + (w - 36) * (i + rnd.uniform(-0.2, 0.2)) / 6
            sy = y + 9 + rnd.uniform(0, r * 0.55)
            svg.sprinkle(sx, sy, rnd.uniform(-60, 60), colors[i % len(colors)], length=10, thick=4)
    elif decoration == "drizzle":
        zz = [(x + 10 + (w - 20) * i / 10, y + 8 + (0 if i % 2 == 0 else r * 0.62)) for i in range(11)]
        svg.path(pts_path(zz, closed=False), stroke=accent or p["drizzle"],
                 stroke_width="4.5", stroke_linecap="round", stroke_linejoin="round")
    elif decoration == "dots":
        for i in range(6):
            sx = x + 20 + (w - 40) * i / 5 + rnd.uniform(-3, 3)
            sy = y + 10 + (i % 2) * r * 0.42
            svg.circle(sx, sy, 3.6, accent or p["drizzle"])
    svg.gloss(x + r * 0.95, y + r * 0.42, r * 0.55, r * 0.2, -12, 0.55)


def wobble(r, bumps):
    """The radius at an angle (radians) of a ring of radius r with drips (as in wobbly_ring)."""
    def radius(a):
        rr = r
        for ang, extra, width in bumps:
            da = math.atan2(math.sin(a - math.radians(ang)), math.cos(a - math.radians(ang)))
            rr += extra * math.exp(-(math.degrees(da) / width) ** 2)
        return rr
    return radius


def crack_line(a, r_from, r_to, amp=3.2, step=4.5):
    """Points of a jagged crack running along the ray at angle a (radians) from r_from to r_to.

    The jag depends on the radius only, so every layer cut along the same ray agrees."""
    pts = []
    n = max(2, int(abs(r_to - r_from) / step))
    for i in range(n + 1):
        r = r_from + (r_to - r_from) * i / n
        k = int(round(r / step))
        off = amp if k % 2 == 0 else -amp
        if i in (0, n):
            off = 0
        pts.append((r * math.cos(a) - off * math.sin(a), r * math.sin(a) + off * math.cos(a)))
    return pts


def ring_piece(outer, inner, a0, a1, n=40):
    """A piece of a ring between angles a0 and a1 (degrees), centred on the origin, cracked at both cuts."""
    a0, a1 = math.radians(a0), math.radians(a1)
    pts = [(outer(a0 + (a1 - a0) * i / n) * math.cos(a0 + (a1 - a0) * i / n),
            outer(a0 + (a1 - a0) * i / n) * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]
    pts += crack_line(a1, outer(a1), inner(a1))[1:-1]
    pts += [(inner(a1 - (a1 - a0) * i / n) * math.cos(a1 - (a1 - a0) * i / n),
             inner(a1 - (a1 - a0) * i / n) * math.sin(a1 - (a1 - a0) * i / n)) for i in range(n + 1)]
    pts += crack_line(a0, inner(a0), outer(a0))[1:-1]
    return pts_path(pts)


def donut_chunk(svg, p, x, y, angle, a0, a1, r_out=50, r_hole=14, glaze_r=40, rim=6, sprinkles=3, seed=1):
    """A broken piece of a top-view donut, placed at (x, y) and turned by angle."""
    svg.add(f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})">')
    out_r = lambda a: r_out  # noqa: E731
    hole_r = lambda a: r_hole  # noqa: E731
    glaze_out = wobble(glaze_r, [(30, 4, 10), (95, 5, 9), (160, 3.5, 9), (220, 4, 10), (290, 4, 9)])
    glaze_in = lambda a: r_hole + 4.5  # noqa: E731
    svg.path(ring_piece(out_r, hole_r, a0, a1), fill=p["dough_rim"], transform=f"translate(0 {fmt(rim)})")
    svg.path(ring_piece(out_r, hole_r, a0, a1), fill=p["dough"])
    # The broken face: crumb-coloured where the cut shows the inside of the dough.
    svg.path(ring_piece(glaze_out, glaze_in, a0 + 2, a1 - 2), fill=p["glaze_dark"], transform="translate(0 3)")
    svg.path(ring_piece(glaze_out, glaze_in, a0 + 2, a1 - 2), fill=p["glaze"])
    rnd = random.Random(seed)
    for i in range(sprinkles):
        a = math.radians(a0 + (a1 - a0) * (i + 0.5) / sprinkles)
        rr = (glaze_r + r_hole) / 2 + rnd.uniform(-4, 4)
        svg.sprinkle(rr * math.cos(a), rr * math.sin(a), rnd.uniform(0, 180), p["sprinkles"][i % 4], length=10, thick=4)
    mid = math.radians((a0 + a1) / 2 - 25)
    svg.gloss(0.7 * glaze_r * math.cos(mid), 0.7 * glaze_r * math.sin(mid), 6, 2.6, math.degrees(mid) + 90, 0.5)
    svg.add("</g>")


def crumbs(svg, p, spots, seed=2):
    """Little bits of dough: (x, y, size)."""
    rnd = random.Random(seed)
    for x, y, size in spots:
        pts = [(x + size * (0.75 + 0.35 * rnd.random()) * math.cos(2 * math.pi * i / 6 + 0.4),
                y + size * (0.75 + 0.35 * rnd.random()) * math.sin(2 * math.pi * i / 6 + 0.4)) for i in range(6)]
        d = smooth_path(pts, tension=0.6)
        svg.path(d, fill=p["dough_rim"], transform=f"translate(0 {fmt(size * 0.45)})")
        svg.path(d, fill=p["dough"])
        svg.circle(x - size * 0.25, y - size * 0.3, size * 0.28, p["dough_light"])


def glaze_splat(svg, p, cx, cy, r, seed, glaze=None):
    """A puddle of glaze with round splashes around it."""
    gz, gz_light, gz_dark = glaze or (p["glaze"], p["glaze_light"], p["glaze_dark"])
    rnd = random.Random(seed)
    bumps = [(a + rnd.uniform(-12, 12), rnd.uniform(7, 12) if i % 2 == 0 else rnd.uniform(2, 4), rnd.uniform(6, 9))
             for i, a in enumerate(range(0, 360, 36))]
    blob = smooth_path(wobbly_ring(cx, cy, r, bumps, n=72))
    svg.path(blob, fill=gz_dark, transform="translate(0 4)")
    shade = svg.radial(cx - r * 0.35, cy - r * 0.4, r * 1.5, [(0, gz_light), (0.5, gz), (1, gz)])
    svg.path(blob, fill=shade)
    for i in range(6):
        a = math.radians(i * 60 + rnd.uniform(-15, 15) + 20)
        rr = r + rnd.uniform(15, 20)
        dr = rnd.uniform(3.5, 6.5)
        svg.circle(cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.85 + 2, dr, gz_dark)
        svg.circle(cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.85, dr, gz)
    svg.gloss(cx - r * 0.4, cy - r * 0.42, r * 0.3, r * 0.13, -25, 0.55)


def exploded(a0, a1, push, cx=64, cy=64):
    """Where a chunk between angles a0 and a1 goes when the ring bursts by `push` units."""
    mid = math.radians((a0 + a1) / 2)
    return cx + push * math.cos(mid), cy + push * math.sin(mid)


def donut_broken(p, variant):
    svg = Svg(128, 128)
    if variant == 1:
        # Cracked in two, the halves pushed apart and tipped.
        x, y = exploded(100, 260, 11, 64, 60)
        donut_chunk(svg, p, x, y, -9, 100, 260, r_out=48, r_hole=14, glaze_r=39, seed=4)
        x, y = exploded(-80, 100, 11, 64, 60)
        donut_chunk(svg, p, x, y, 9, -80, 100, r_out=48, r_hole=14, glaze_r=39, seed=5)
        crumbs(svg, p, [(64, 116, 4.5), (58, 10, 3.5), (71, 18, 2.8)])
    elif variant == 2:
        # Burst into three chunks, crumbs all round.
        for (a0, a1, turn, seed) in ((150, 270, -18, 6), (-90, 30, 20, 7), (30, 150, 6, 8)):
            x, y = exploded(a0, a1, 13, 64, 60)
            donut_chunk(svg, p, x, y, turn, a0, a1, r_out=40, r_hole=11, glaze_r=32, sprinkles=2, seed=seed)
        crumbs(svg, p, [(16, 104, 5), (112, 106, 4.5), (64, 64, 4), (22, 20, 3.2), (108, 18, 3.5)])
    else:
        # A glaze splat with sprinkles, a couple of crumbs.
        glaze_splat(svg, p, 64, 62, 32, seed=9)
        rnd = random.Random(12)
        for i in range(7):
            a = math.radians(i * 51 + 10)
            rr = rnd.uniform(10, 26)
            svg.sprinkle(64 + rr * math.cos(a), 62 + rr * math.sin(a), rnd.uniform(0, 180), p["sprinkles"][i % 4],
                         length=10, thick=4)
        crumbs(svg, p, [(20, 104, 6), (104, 100, 5), (34, 22, 4)])
    return svg


def donut_mid(p, variant):
    svg = Svg(128, 64)
    if variant == 1:
        side_donut(svg, p, 4, 2, 120, 55, seed=5)
    elif variant == 2:
        side_donut(svg, p, 4, 2, 120, 55, seed=8, glaze=p["dark_glaze"], decoration="drizzle", accent=p["drizzle"])
    else:
        side_donut(svg, p, 4, 2, 120, 55, seed=13, glaze=p["alt_glaze"], decoration="dots", accent=p["alt_drizzle"])
    return svg


def donut_base(p):
    svg = Svg(128, 128)
    # A little plate under the first donut: the start of the note.
    svg.ellipse(64, 108, 62, 15, "#c9b6cf")
    svg.ellipse(64, 104, 62, 15, "#fff6fa")
    svg.ellipse(64, 102, 46, 9, "#f1e4ee")
    side_donut(svg, p, 3, 42, 122, 58, seed=21)
    return svg


def donut_top(p):
    svg = Svg(128, 128)
    side_donut(svg, p, 4, 36, 120, 55, seed=34, decoration="none")
    # Whipped cream and a heart sweet on the top donut.
    cream_swirl(svg, 64, 50, 78, 36)
    svg.path(heart_d(64, 16, 13), fill=p["glaze_dark"], transform="translate(0 3)")
    svg.path(heart_d(64, 16, 13), fill=p["glaze"])
    svg.gloss(58, 11, 4.5, 2.5, -30, 0.7)
    return svg


CREAM = "#fffaf4"
CREAM_SHADE = "#ecdbe3"


def cream_swirl(svg, cx, bottom, width, height):
    """A dollop of whipped cream: three soft bulges narrowing to a curled tip."""
    w, h = width / 2, height
    left = [(-1.0, 0.0), (-1.04, -0.2), (-0.86, -0.36), (-0.7, -0.4), (-0.76, -0.54), (-0.56, -0.68),
            (-0.42, -0.7), (-0.44, -0.82), (-0.2, -0.94), (0.06, -1.0)]
    right = [(0.2, -0.86), (0.42, -0.78), (0.5, -0.68), (0.74, -0.6), (0.8, -0.46), (0.72, -0.38),
             (0.98, -0.3), (1.04, -0.16), (1.0, 0.0)]
    outline = [(cx + u * w, bottom + v * h) for u, v in left + right]
    d = smooth_path(outline, closed=True, tension=0.9)
    svg.path(d, fill=CREAM_SHADE, transform="translate(0 3)")
    svg.path(d, fill=CREAM)
    for y0, span in ((-0.36, 0.84), (-0.66, 0.55)):
        svg.path(f"M{fmt(cx - span * w)} {fmt(bottom + y0 * h)} Q{fmt(cx)} {fmt(bottom + (y0 + 0.2) * h)} "
                 f"{fmt(cx + span * w)} {fmt(bottom + (y0 + 0.02) * h)}", stroke=CREAM_SHADE, stroke_width="3",
                 stroke_linecap="round")
    svg.gloss(cx - w * 0.45, bottom - h * 0.2, w * 0.22, h * 0.07, -10, 0.9)
    return bottom - h


def line_texture(svg, base, rim, stripe, stripe_rim=None, period=32, stripe_width=14, slant=60, edge=3.5,
                 gloss=0.4):
    """A seamless 128 x 64 tile for a long note drawn as a line.

    The tile runs along the line from left to right (128 units) and across it
    from top to bottom (64 units). Stripes repeat every `period` units, which
    divides 128, and are clipped to the tile here, so its left and right edges
    meet. Across the line: a dark edge on both sides and a gloss near one."""
    w, h = 128, 64
    svg.rect(0, 0, w, h, base)
    frame = [(0, 0), (w, 0), (w, h), (0, h)]
    a = math.radians(slant)
    # Enough stripes to cover the tile wherever their slant takes them.
    reach = int(h / math.tan(a)) + period if slant != 90 else period
    for k in range(-(reach // period) - 2, w // period + 3):
        x0 = k * period
        quad = [(x0, h), (x0 + stripe_width, h), (x0 + stripe_width + h / math.tan(a), 0), (x0 + h / math.tan(a), 0)]
        piece = clip_convex(quad, frame)
        if len(piece) >= 3:
            if stripe_rim:
                shadow = clip_convex([(px + 2.5, py) for px, py in quad], frame)
                if len(shadow) >= 3:
                    svg.path(pts_path(shadow), fill=stripe_rim)
            svg.path(pts_path(piece), fill=stripe)
    shade = svg.linear(0, 0, 0, h, [(0, "#000000", 0.28), (0.12, "#ffffff", gloss), (0.3, "#ffffff", 0),
                                    (0.7, "#000000", 0), (1, "#000000", 0.3)])
    svg.rect(0, 0, w, h, shade)
    svg.rect(0, 0, w, edge, rim)
    svg.rect(0, h - edge, w, edge, rim)
    return svg


def wrapped(svg, x, draw):
    """Draws something near a tile edge twice, 128 units apart, so it crosses the seam whole."""
    draw(x)
    if x < 16:
        draw(x + 128)
    if x > 112:
        draw(x - 128)


def donut_line(p):
    svg = Svg(128, 64)
    line_texture(svg, p["dough"], p["dough_rim"], p["glaze"], p["glaze_dark"], period=32, stripe_width=18, slant=62)
    rnd = random.Random(40)
    for i in range(6):
        x, y = 10 + i * 21.3 + rnd.uniform(-3, 3), rnd.uniform(16, 48)
        ang, col = rnd.uniform(0, 180), p["sprinkles"][i % 4]
        wrapped(svg, x, lambda xx, y=y, ang=ang, col=col: svg.sprinkle(xx, y, ang, col, length=9, thick=3.6))
    return svg


THEMES = {}


def register(theme, folder, mode, brown_text, pink_text, base_offset=0.0):
    """The theme's entry in themes.json: resource names (no extension), brown first, then pink."""
    def names(*stems):
        return [f"art/notes/{folder}/{stem}" for stem in stems]
    THEMES[theme] = {
        "ShortNoteSprites": names("short_brown", "short_pink"),
        "HeavyShortNoteSprites": names("heavy_brown", "heavy_pink"),
        "BaseLayerSprites": names("long_base_brown", "long_base_pink"),
        "BrownMidLayerSprites": names(*[f"long_mid_brown_{v}" for v in (1, 2, 3)]),
        "PinkMidLayerSprites": names(*[f"long_mid_pink_{v}" for v in (1, 2, 3)]),
        "TopLayerSprites": names("long_top_brown", "long_top_pink"),
        "LineCandySprites": names("line_candy_brown", "line_candy_pink"),
        "BrokenSprites": names(*[f"broken_brown_{v}" for v in (1, 2, 3)], *[f"broken_pink_{v}" for v in (1, 2, 3)]),
        "midLayerMode": mode,
        "baseOffset": base_offset,
        "BrownTextColor": brown_text,
        "PinkTextColor": pink_text,
    }


def write_themes():
    order = ["Donut", "Ice Cream", "Candy", "Outline_Candy"]
    themes = {name: THEMES[name] for name in order if name in THEMES}
    with open(os.path.join(NOTES, "themes.json"), "w", encoding="utf-8") as f:
        json.dump({"themes": themes}, f, indent=2)
        f.write("\n")


def build_donut():
    folder = os.path.join(NOTES, "donut")
    for color, p in DONUT.items():
        save(donut_short(p), folder, f"short_{color}")
        save(donut_heavy(p), folder, f"heavy_{color}")
        for v in (1, 2, 3):
            save(donut_mid(p, v), folder, f"long_mid_{color}_{v}")
        save(donut_base(p), folder, f"long_base_{color}")
        save(donut_top(p), folder, f"long_top_{color}")
        for v in (1, 2, 3):
            save(donut_broken(p, v), folder, f"broken_{color}_{v}")
        save(donut_line(p), folder, f"line_candy_{color}")
    register("Donut", "donut", "StackingLayers", "#6b3a1e", "#d94f87")


# --------------------------------------------------------------------------- ice cream

ICE = {
    "brown": dict(scoop="#8d5530", light="#b97f50", rim="#5a3018", skirt="#7c4726", bits="#4a2410",
                  bits_light="#6b3a1e", sauce="#f0b458", sauce_rim="#b87a2e",
                  sprinkles=["#fff1d9", "#ffd54a", "#8fd8ff", "#ffffff"],
                  cone="#9a5a2c", cone_light="#b8743e", cone_line="#6e3a18", cone_rim="#5a2e12"),
    "pink": dict(scoop="#f7a0bf", light="#ffcadb", rim="#cf5f8a", skirt="#ee8cb0", bits="#e0457a",
                 bits_light="#f06a96", sauce="#ffffff", sauce_rim="#e07ea3",
                 sprinkles=["#7fd6ff", "#fff176", "#ffffff", "#9cf0a0"],
                 cone="#f0b866", cone_light="#ffd596", cone_line="#c98a45", cone_rim="#b0722f"),
}


def scoop_outline(cx, top, w, h, scallops=6):
    """Points of a scoop's ruffled skirt: a short wide collar with a scalloped hem."""
    x0, x1 = cx - w / 2, cx + w / 2
    ys = top + h * 0.6
    bottom = top + h
    depth = h * 0.1
    hem = bottom - depth
    pts = [(x0 + w * 0.12, ys - h * 0.04), (x0 + 1.5, ys + h * 0.08)]
    width = (x1 - x0) / scallops
    for i in range(scallops):
        a0 = x0 + i * width
        for j in range(0, 9):
            t = j / 8
            pts.append((a0 + width * t, hem + depth * math.sin(math.pi * t) - (1.5 if j in (0, 8) else 0)))
    pts += [(x1 - 1.5, ys + h * 0.08), (x1 - w * 0.12, ys - h * 0.04)]
    return pts


def scoop(svg, p, cx, top, w, h, seed, decoration="bits", rim=5, gloss=True):
    """A scoop of ice cream: a round dome sitting in its ruffled skirt."""
    skirt = smooth_path(scoop_outline(cx, top, w, h), tension=0.5)
    dome_cy, dome_rx, dome_ry = top + h * 0.46, w * 0.43, h * 0.46
    svg.path(skirt, fill=p["rim"], transform=f"translate(0 {fmt(rim)})")
    svg.ellipse(cx, dome_cy + rim * 0.5, dome_rx, dome_ry, p["rim"])
    svg.path(skirt, fill=p["skirt"])
    # The dome's shadow on its collar sets the ball apart from the ruffle.
    svg.ellipse(cx, dome_cy + h * 0.035, dome_rx * 1.01, dome_ry, p["rim"], fill_opacity="0.55")
    dome = svg.radial(cx - dome_rx * 0.35, dome_cy - dome_ry * 0.45, max(dome_rx, dome_ry) * 1.35,
                      [(0, p["light"]), (0.55, p["scoop"]), (1, p["scoop"])])
    svg.ellipse(cx, dome_cy, dome_rx, dome_ry, dome)
    rnd = random.Random(seed)
    spots = []
    for i in range(7):
        a = math.radians(-20 + i * 47 + rnd.uniform(-10, 10))
        rr = rnd.uniform(0.35, 0.75)
        x, y = cx + dome_rx * rr * math.cos(a), dome_cy + dome_ry * rr * math.sin(a)
        if x < cx - dome_rx * 0.15 and y < dome_cy - dome_ry * 0.1:
            continue  # keep the gloss clear
        spots.append((x, y, rnd.uniform(0, 180)))
    if decoration == "bits":
        for x, y, ang in spots:
            size = w / 128 * 5
            tri = [(x + size * math.cos(math.radians(ang + k * 120)), y + size * math.sin(math.radians(ang + k * 120)))
                   for k in range(3)]
            svg.path(smooth_path(tri, tension=0.45), fill=p["bits"])
    elif decoration == "sprinkles":
        for i, (x, y, ang) in enumerate(spots):
            svg.sprinkle(x, y, ang, p["sprinkles"][i % 4], length=w / 128 * 10, thick=w / 128 * 4)
    elif decoration == "sauce":
        # A ribbon of sauce poured across the dome, dripping at both ends.
        y0 = dome_cy - dome_ry * 0.05
        pts = [(cx - dome_rx * 0.98, y0 + dome_ry * 0.35), (cx - dome_rx * 0.5, y0 - dome_ry * 0.2),
               (cx, y0 + dome_ry * 0.12), (cx + dome_rx * 0.5, y0 - dome_ry * 0.25),
               (cx + dome_rx * 0.98, y0 + dome_ry * 0.3)]
        d = smooth_path(pts, closed=False)
        svg.path(d, stroke=p["sauce_rim"], stroke_width=fmt(h * 0.16), stroke_linecap="round",
                 transform=f"translate(0 {fmt(h * 0.04)})")
        svg.path(d, stroke=p["sauce"], stroke_width=fmt(h * 0.14), stroke_linecap="round")
    if gloss:
        svg.gloss(cx - dome_rx * 0.45, dome_cy - dome_ry * 0.5, dome_rx * 0.3, dome_ry * 0.15, -30, 0.6)
        svg.circle(cx - dome_rx * 0.08, dome_cy - dome_ry * 0.78, max(2.0, dome_ry * 0.07), WHITE, fill_opacity="0.6")
    return dome_cy - dome_ry


def cherry(svg, cx, cy, r):
    svg.path(f"M{fmt(cx)} {fmt(cy - r * 0.6)} Q{fmt(cx + r * 0.2)} {fmt(cy - r * 1.6)} {fmt(cx + r * 1.0)} "
             f"{fmt(cy - r * 2.0)}", stroke="#5c8a2e", stroke_width=fmt(max(2.0, r * 0.28)), stroke_linecap="round")
    svg.circle(cx, cy + r * 0.14, r, CHERRY_DARK)
    cher = svg.radial(cx - r * 0.35, cy - r * 0.4, r * 1.3, [(0, "#ff7a8a"), (0.6, CHERRY), (1, CHERRY)])
    svg.circle(cx, cy, r, cher)
    svg.gloss(cx - r * 0.38, cy - r * 0.38, r * 0.32, r * 0.18, -40, 0.8)


def ice_short(p):
    svg = Svg(128, 128)
    scoop(svg, p, 64, 10, 114, 106, seed=1, rim=6)
    return svg


def ice_heavy(p):
    svg = Svg(128, 128)
    # Two scoops, the lower one wider, a cherry on top and two twinkles.
    scoop(svg, p, 64, 50, 128, 72, seed=2, rim=6, decoration="sprinkles", gloss=False)
    scoop(svg, p, 63, 13, 114, 74, seed=3, rim=5)
    cherry(svg, 70, 14, 11)
    twinkle(svg, 112, 20, 14)
    twinkle(svg, 14, 30, 9)
    return svg


def ice_mid(p, variant):
    svg = Svg(128, 64)
    decoration = {1: "bits", 2: "sprinkles", 3: "sauce"}[variant]
    scoop(svg, p, 64, 2, 124, 57, seed=10 + variant, rim=4, decoration=decoration)
    return svg


def waffle_cone(svg, p, cx, top, w, tip):
    """A waffle cone from its rim (top, w wide) down to its tip."""
    outline = smooth_path([(cx - w / 2, top), (cx + w / 2, top), (cx + 4, tip - 2), (cx, tip + 1), (cx - 4, tip - 2)],
                          tension=0.3)
    svg.path(outline, fill=p["cone_rim"], transform="translate(0 4)")
    body = svg.linear(cx - w / 2, 0, cx + w / 2, 0, [(0, p["cone_light"]), (0.45, p["cone"]), (1, p["cone"])])
    svg.path(outline, fill=body)
    # Waffle lines both ways, clipped to the cone.
    inner = [(cx - w / 2 + 3, top), (cx + w / 2 - 3, top), (cx + 1, tip - 4), (cx - 1, tip - 4)]
    for sign in (1, -1):
        for k in range(-6, 7):
            quad = band(sign * 58, k * 13 + 4, 2.6, reach=200, cx=cx, cy=top + (tip - top) * 0.4)
            piece = clip_convex(quad, inner)
            if len(piece) >= 3:
                svg.path(pts_path(piece), fill=p["cone_line"], fill_opacity="0.75")


def ice_base(p):
    svg = Svg(128, 128)
    waffle_cone(svg, p, 64, 46, 96, 125)
    # The cone's rolled rim.
    svg.rect(14, 40, 100, 15, p["cone_rim"], rx=7.5, transform="translate(0 3)")
    svg.rect(14, 40, 100, 15, p["cone"], rx=7.5)
    svg.rect(20, 42.5, 72, 4, p["cone_light"], rx=2)
    scoop(svg, p, 64, 10, 124, 46, seed=20, rim=4, decoration="none", gloss=False)
    return svg


def ice_top(p):
    svg = Svg(128, 128)
    scoop(svg, p, 64, 30, 120, 88, seed=30, rim=5)
    cream_swirl(svg, 64, 46, 50, 26)
    cherry(svg, 66, 20, 12)
    return svg


def ice_broken(p, variant):
    svg = Svg(128, 128)
    rnd = random.Random(50 + variant)
    if variant == 1:
        # Squashed: a flattened scoop in its own melted puddle.
        puddle(svg, p, 64, 84, 44, 20, seed=51)
        scoop(svg, p, 64, 46, 96, 52, seed=52, rim=4)
    elif variant == 2:
        # A splat with drops and bits.
        puddle(svg, p, 64, 64, 40, 34, seed=53, drops=7)
        for i in range(6):
            a = math.radians(i * 60 + rnd.uniform(-20, 20))
            rr = rnd.uniform(8, 28)
            x, y = 64 + rr * math.cos(a), 64 + rr * 0.8 * math.sin(a)
            svg.circle(x, y, 3.6, p["bits"])
    else:
        # Broken into lumps that rolled apart.
        puddle(svg, p, 64, 80, 42, 20, seed=54)
        for (x, y, w) in ((36, 44, 50), (88, 52, 44), (62, 84, 38)):
            lump(svg, p, x, y, w, seed=int(x + y))
    return svg


def puddle(svg, p, cx, cy, rx, ry, seed, drops=5):
    """Melted ice cream spread on the floor: a flat wavy pool and a few drops."""
    rnd = random.Random(seed)
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        k = 1 + 0.1 * math.sin(3 * a + seed) + 0.07 * math.sin(5 * a + 2 * seed)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = smooth_path(pts)
    svg.path(d, fill=p["rim"], transform="translate(0 3)")
    svg.path(d, fill=p["skirt"])
    svg.ellipse(cx - rx * 0.1, cy - ry * 0.15, rx * 0.72, ry * 0.6, p["scoop"])
    svg.gloss(cx - rx * 0.45, cy - ry * 0.35, rx * 0.22, ry * 0.12, -10, 0.5)
    for i in range(drops):
        a = math.radians(i * 360 / drops + rnd.uniform(-15, 15) + 10)
        x, y = cx + (rx + rnd.uniform(8, 14)) * math.cos(a), cy + (ry + rnd.uniform(6, 12)) * math.sin(a)
        r = rnd.uniform(3.5, 6)
        x, y = min(max(x, r + 2), 126 - r), min(max(y, r + 2), 124 - r)
        svg.circle(x, y + 1.5, r, p["rim"])
        svg.circle(x, y, r, p["scoop"])


def lump(svg, p, cx, cy, w, seed):
    """A lump broken off a scoop: a round blob with a ragged lower edge."""
    rnd = random.Random(seed)
    pts = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        rr = 1 + (rnd.uniform(-0.12, 0.05) if math.sin(a) > 0.2 else 0)
        pts.append((cx + w / 2 * rr * math.cos(a), cy + w * 0.38 * rr * math.sin(a)))
    d = smooth_path(pts)
    svg.path(d, fill=p["rim"], transform="translate(0 4)")
    shade = svg.radial(cx - w * 0.18, cy - w * 0.18, w * 0.7, [(0, p["light"]), (0.6, p["scoop"]), (1, p["scoop"])])
    svg.path(d, fill=shade)
    svg.circle(cx + w * 0.15, cy + w * 0.05, w * 0.06, p["bits"])
    svg.gloss(cx - w * 0.2, cy - w * 0.18, w * 0.14, w * 0.07, -25, 0.6)


def ice_line(p):
    svg = Svg(128, 64)
    line_texture(svg, p["scoop"], p["rim"], "#fff6ec", p["skirt"], period=32, stripe_width=12, slant=55)
    rnd = random.Random(60)
    for i in range(5):
        x, y = 12 + i * 25.6 + rnd.uniform(-3, 3), rnd.uniform(18, 46)
        ang = rnd.uniform(0, 360)
        wrapped(svg, x, lambda xx, y=y, ang=ang: svg.path(
            smooth_path([(xx + 4.5 * math.cos(math.radians(ang + k * 120)), y + 4.5 * math.sin(math.radians(ang + k * 120)))
                         for k in range(3)], tension=0.45), fill=p["bits"]))
    return svg


def build_icecream():
    folder = os.path.join(NOTES, "icecream")
    for color, p in ICE.items():
        save(ice_short(p), folder, f"short_{color}")
        save(ice_heavy(p), folder, f"heavy_{color}")
        for v in (1, 2, 3):
            save(ice_mid(p, v), folder, f"long_mid_{color}_{v}")
            save(ice_broken(p, v), folder, f"broken_{color}_{v}")
        save(ice_base(p), folder, f"long_base_{color}")
        save(ice_top(p), folder, f"long_top_{color}")
        save(ice_line(p), folder, f"line_candy_{color}")
    register("Ice Cream", "icecream", "StackingLayers", "#7a4424", "#e0608f")


# --------------------------------------------------------------------------- candy (glossy and outlined)

CANDY = {
    "brown": dict(body="#8e4c22", body_light="#c07a44", body_dark="#6e3616", rim="#52260c", stripe="#ffe7c2",
                  accent="#d98f45", wrap="#eeb060", wrap_light="#ffd796", wrap_dark="#c3843a", wrap_rim="#8a5222",
                  knot="#a8672f", outline="#3d2012", sugar="#ffe7c2"),
    "pink": dict(body="#f2679a", body_light="#ffa3c4", body_dark="#d94c80", rim="#b02f63", stripe="#ffffff",
                 accent="#ffb3cf", wrap="#ffbfd6", wrap_light="#ffe2ec", wrap_dark="#f08fb4", wrap_rim="#cc5f8a",
                 knot="#e0709c", outline="#8c2454", sugar="#ffffff"),
}
OUTLINE_W = 5.0


def rotate_pts(pts, cx, cy, deg):
    a = math.radians(deg)
    c, s_ = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s_, cy + (x - cx) * s_ + (y - cy) * c) for x, y in pts]


def fan_pts(cx, cy, side, r_body, reach, half_h, pleats=3, bump=4.0):
    """A wrapper end flaring out of its twist beside a candy of radius r_body."""
    tx, th = cx + side * (r_body * 0.92 + 4), max(4.0, r_body * 0.2)
    ox = cx + side * reach
    pts = []
    for i in range(9):  # upper edge, a soft concave flare
        t = i / 8
        x = tx + (ox - tx) * t
        y = cy - th - (half_h - th) * (t ** 1.6)
        pts.append((x, y))
    for i in range(1, 24):  # pleated outer edge
        t = i / 24
        pts.append((ox + side * bump * abs(math.sin(pleats * math.pi * t)), cy - half_h + 2 * half_h * t))
    for i in range(8, -1, -1):
        t = i / 8
        pts.append((tx + (ox - tx) * t, cy + th + (half_h - th) * (t ** 1.6)))
    return pts


def fan_pleats(cx, cy, side, r_body, reach, half_h, pleats=3):
    tx = cx + side * (r_body * 0.92 + 6)
    ox = cx + side * (reach - 3)
    lines = []
    for k in range(1, pleats):
        t = k / pleats
        lines.append(((tx, cy + (t - 0.5) * 6), (ox, cy - half_h + 2 * half_h * t)))
    return lines


def candy_wrapped(svg, p, cx, cy, r, reach, half_h, pattern="stripes", ol=None, rim=6, knot=None, turn=0,
                  pleats=3, seed=1):
    """A round sweet in a wrapper twisted at both sides; turn=90 stands it upright."""
    if ol:
        reach -= 4  # room for the sticker border inside the box
    fans = [rotate_pts(fan_pts(cx, cy, side, r, reach, half_h, pleats), cx, cy, turn) for side in (-1, 1)]
    knots = []
    for side in (-1, 1):
        kx = cx + side * (r * 0.92 + 3)
        kh = max(5.0, r * 0.24)
        knots.append(rotate_pts([(kx - 5, cy - kh), (kx + 5, cy - kh), (kx + 5, cy + kh), (kx - 5, cy + kh)],
                                cx, cy, turn))
    knot_fill = knot or p["knot"]
    if ol:
        # Sticker style: a white border round the whole sweet keeps it clear on any background.
        for fan in fans:
            svg.path(smooth_path(fan, tension=0.4), fill=WHITE, stroke=WHITE, stroke_width=fmt(OUTLINE_W * 2.2),
                     stroke_linejoin="round")
        svg.circle(cx, cy, r, WHITE, stroke=WHITE, stroke_width=fmt(OUTLINE_W * 2.2))
    else:
        for fan in fans:
            svg.path(smooth_path(fan, tension=0.4), fill=p["wrap_rim"], transform=f"translate(0 {fmt(rim)})")
        svg.circle(cx, cy + rim, r, p["rim"])
    for side, fan in zip((-1, 1), fans):
        d = smooth_path(fan, tension=0.4)
        svg.path(d, fill=p["wrap"])
        # A lighter upper half of the wrapper: the foil catching the light.
        for (a, b) in fan_pleats(cx, cy, side, r, reach, half_h, pleats):
            a, b = rotate_pts([a, b], cx, cy, turn)
            svg.path(f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}", stroke=p["wrap_dark"], stroke_width="3",
                     stroke_linecap="round")
        hi = rotate_pts([(cx + side * (r + 12), cy - half_h * 0.25), (cx + side * (reach - 8), cy - half_h * 0.7)],
                        cx, cy, turn)
        svg.path(f"M{fmt(hi[0][0])} {fmt(hi[0][1])} L{fmt(hi[1][0])} {fmt(hi[1][1])}", stroke=p["wrap_light"],
                 stroke_width="3.5", stroke_linecap="round")
        if ol:
            svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W), stroke_linejoin="round")
    for k in knots:
        svg.path(smooth_path(k, tension=0.3), fill=knot_fill,
                 **({"stroke": ol, "stroke_width": fmt(OUTLINE_W * 0.8), "stroke_linejoin": "round"} if ol else {}))
    candy_ball(svg, p, cx, cy, r, pattern, ol, seed=seed, turn=turn)


def candy_ball(svg, p, cx, cy, r, pattern, ol, seed=1, turn=0, rim=None):
    if rim:
        svg.circle(cx, cy + rim, r, p["rim"])
    if ol:
        svg.circle(cx, cy, r, p["body_dark"])
        svg.circle(cx - r * 0.07, cy - r * 0.09, r * 0.88, p["body"])
    else:
        svg.circle(cx, cy, r, p["body"])
    disc = ellipse_pts(cx, cy, r - 0.6, r - 0.6, n=72)
    candy_pattern(svg, p, disc, cx, cy, r, pattern, seed, turn)
    if not ol:
        shade = svg.radial(cx - r * 0.35, cy - r * 0.4, r * 1.75,
                           [(0, WHITE, 0.35), (0.35, WHITE, 0), (0.7, "#000000", 0), (1, "#000000", 0.3)])
        svg.circle(cx, cy, r, shade)
        svg.gloss(cx - r * 0.42, cy - r * 0.45, r * 0.36, r * 0.17, -40, 0.75)
        svg.circle(cx + r * 0.05, cy - r * 0.7, r * 0.08, WHITE, fill_opacity="0.7")
    else:
        svg.gloss(cx - r * 0.4, cy - r * 0.42, r * 0.3, r * 0.15, -40, 0.95)
        svg.circle(cx, cy, r, "none", stroke=ol, stroke_width=fmt(OUTLINE_W))


def candy_pattern(svg, p, region, cx, cy, r, pattern, seed, turn=0):
    """Stripes, a swirl or dots on a sweet, kept inside `region` (a convex polygon)."""
    if pattern == "stripes":
        period, width = r * 0.56, r * 0.24
        k0 = int(-2 * r / period) - 1
        for k in range(k0, -k0 + 1):
            piece = clip_convex(band(-40 + turn, k * period, width, reach=3 * r, cx=cx, cy=cy), region)
            if len(piece) >= 3:
                svg.path(pts_path(piece), fill=p["stripe"])
    elif pattern == "swirl":
        for i in range(6):
            # The arms end on the rim itself, so they need no clipping.
            arm = spiral_arm(cx, cy, r - 0.6, i * 60 + 10, 26, 110)
            svg.path(pts_path(arm), fill=p["stripe"] if i % 2 == 0 else p["accent"])
        svg.circle(cx, cy, r * 0.14, p["stripe"])
    elif pattern == "dots":
        rnd = random.Random(seed)
        for i in range(7):
            a = 2 * math.pi * i / 7 + rnd.uniform(-0.2, 0.2)
            rr = r * (0.55 if i % 2 == 0 else 0.62)
            svg.circle(cx + rr * math.cos(a), cy + rr * math.sin(a), r * 0.13, p["stripe"])
        svg.circle(cx, cy, r * 0.15, p["stripe"])


def candy_short(p, ol=None):
    svg = Svg(128, 128)
    candy_wrapped(svg, p, 64, 62, 34, 57, 30, "stripes", ol=ol, rim=6)
    return svg


def candy_heavy(p, ol=None):
    svg = Svg(128, 128)
    # A bigger sweet with a swirl, golden twists and twinkles.
    candy_wrapped(svg, p, 64, 64, 42, 57, 40, "swirl", ol=ol, rim=7, knot=GOLD, pleats=4)
    twinkle(svg, 106, 18, 14, ol=ol)
    twinkle(svg, 22, 108, 9, ol=ol)
    return svg


def candy_mid(p, variant, ol=None):
    svg = Svg(128, 64)
    pattern = {1: "stripes", 2: "dots", 3: "swirl"}[variant]
    candy_wrapped(svg, p, 64, 29, 25, 58, 22, pattern, ol=ol, rim=4, seed=variant)
    return svg


def candy_end(p, top, ol=None):
    """The end of a line candy: a sweet with its wrapper twisted away from the line."""
    svg = Svg(128, 128)
    cy = 76 if top else 52
    turn = 90
    # Draw the sweet upright; for the top piece the wrapper points up (only the lower fan is hidden
    # under the ball, so both fans are drawn and the far one pokes out past the ball).
    fan_side = -1 if top else 1
    fan = rotate_pts(fan_pts(64, cy, fan_side, 34, 56 if ol else 60, 26, 3), 64, cy, turn)
    d = smooth_path(fan, tension=0.4)
    if ol:
        svg.path(d, fill=WHITE, stroke=WHITE, stroke_width=fmt(OUTLINE_W * 2.2), stroke_linejoin="round")
        svg.circle(64, cy, 36, WHITE, stroke=WHITE, stroke_width=fmt(OUTLINE_W * 2.2))
    else:
        svg.path(d, fill=p["wrap_rim"], transform="translate(0 5)")
    svg.path(d, fill=p["wrap"])
    for (a, b) in fan_pleats(64, cy, fan_side, 34, 60, 26, 3):
        a, b = rotate_pts([a, b], 64, cy, turn)
        svg.path(f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}", stroke=p["wrap_dark"], stroke_width="3",
                 stroke_linecap="round")
    if ol:
        svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W), stroke_linejoin="round")
    kx = 64
    ky = cy + fan_side * (34 * 0.92 + 3)
    svg.rect(kx - 8, ky - 5, 16, 10, p["knot"], rx=4,
             **({"stroke": ol, "stroke_width": fmt(OUTLINE_W * 0.8)} if ol else {}))
    candy_ball(svg, p, 64, cy, 36, "stripes", ol, rim=None if ol else 5)
    return svg


def candy_line(p, ol=None):
    svg = Svg(128, 64)
    line_texture(svg, p["body"], ol or p["rim"], p["stripe"], None if ol else p["body_dark"], period=32,
                 stripe_width=12, slant=55, edge=OUTLINE_W if ol else 3.5, gloss=0.2 if ol else 0.4)
    # Thin accent stripes between the wide ones.
    a = math.radians(55)
    frame = [(0, OUTLINE_W), (128, OUTLINE_W), (128, 64 - OUTLINE_W), (0, 64 - OUTLINE_W)]
    for k in range(-4, 6):
        x0 = k * 32 + 19
        quad = [(x0, 64), (x0 + 4, 64), (x0 + 4 + 64 / math.tan(a), 0), (x0 + 64 / math.tan(a), 0)]
        piece = clip_convex(quad, frame)
        if len(piece) >= 3:
            svg.path(pts_path(piece), fill=p["accent"])
    if ol:
        svg.rect(0, 10, 128, 4, WHITE, fill_opacity="0.6", rx=2)
        # The sticker border of the outlined sweets, along both sides of the line.
        svg.rect(0, 0, 128, 2.5, WHITE)
        svg.rect(0, 61.5, 128, 2.5, WHITE)
    return svg


def shard(svg, p, pts, ol=None, rim=4, pattern=True, angle=-40):
    """A broken bit of hard candy: a convex polygon with the sweet's stripes."""
    d = pts_path(pts)
    if not ol:
        svg.path(d, fill=p["rim"], transform=f"translate(0 {fmt(rim)})")
    svg.path(d, fill=p["body"])
    if pattern:
        cx = sum(x for x, _ in pts) / len(pts)
        cy = sum(y for _, y in pts) / len(pts)
        for k in range(-4, 5):
            piece = clip_convex(band(angle, k * 14, 6, reach=80, cx=cx, cy=cy), pts)
            if len(piece) >= 3:
                svg.path(pts_path(piece), fill=p["stripe"])
    if not ol:
        shade = svg.linear(0, min(y for _, y in pts), 0, max(y for _, y in pts),
                           [(0, WHITE, 0.3), (0.5, WHITE, 0), (1, "#000000", 0.2)])
        svg.path(d, fill=shade)
    else:
        svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W * 0.85), stroke_linejoin="round")


def half_ball(svg, p, cx, cy, r, side, ol, rim=5):
    """Half a striped sweet, broken along a jagged line, side -1 the left half."""
    pts = [(cx + side * r * math.sin(math.pi * i / 30), cy - r * math.cos(math.pi * i / 30)) for i in range(31)]
    jag = [(cx + (2.8 if i % 2 else -2.8), cy + r - 2 * r * i / 8) for i in range(1, 8)]
    outline = pts + jag
    d = pts_path(outline)
    if not ol:
        svg.path(d, fill=p["rim"], transform=f"translate(0 {fmt(rim)})")
    svg.path(d, fill=p["body"])
    region = [(cx + side * 3.5, cy - r + 1)] + \
             [(cx + side * (r - 0.8) * math.sin(math.pi * i / 30), cy - (r - 0.8) * math.cos(math.pi * i / 30))
              for i in range(3, 28)] + [(cx + side * 3.5, cy + r - 1)]
    candy_pattern(svg, p, region, cx, cy, r, "stripes", 1)
    if not ol:
        shade = svg.radial(cx - r * 0.35, cy - r * 0.4, r * 1.75,
                           [(0, WHITE, 0.35), (0.35, WHITE, 0), (0.7, "#000000", 0), (1, "#000000", 0.3)])
        svg.path(d, fill=shade)
    else:
        svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W), stroke_linejoin="round")


def candy_broken(p, variant, ol=None):
    svg = Svg(128, 128)
    if variant == 1:
        # Cracked in two; each half keeps its wrapper end.
        for side, turn in ((-1, -10), (1, 10)):
            svg.add(f'<g transform="translate({fmt(side * 7)} 2) rotate({fmt(turn)} 64 64)">')
            fan = fan_pts(64, 64, side, 30, 58, 26, 3)
            d = smooth_path(fan, tension=0.4)
            if not ol:
                svg.path(d, fill=p["wrap_rim"], transform="translate(0 5)")
            svg.path(d, fill=p["wrap"])
            for (a, b) in fan_pleats(64, 64, side, 30, 58, 26, 3):
                svg.path(f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}", stroke=p["wrap_dark"],
                         stroke_width="3", stroke_linecap="round")
            if ol:
                svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W), stroke_linejoin="round")
            half_ball(svg, p, 64, 64, 30, side, ol)
            svg.add("</g>")
        sugar(svg, p, [(64, 22, 3), (58, 108, 3.5), (70, 112, 2.5)], ol)
    elif variant == 2:
        # Shattered: sharp bits and the empty wrapper ends.
        for side in (-1, 1):
            fan = fan_pts(64, 84, side, 16, 56, 20, 3)
            d = smooth_path(fan, tension=0.4)
            if not ol:
                svg.path(d, fill=p["wrap_rim"], transform="translate(0 4)")
            svg.path(d, fill=p["wrap"])
            if ol:
                svg.path(d, stroke=ol, stroke_width=fmt(OUTLINE_W * 0.85), stroke_linejoin="round")
        svg.rect(44, 78, 40, 12, p["wrap_dark"], rx=6,
                 **({"stroke": ol, "stroke_width": fmt(OUTLINE_W * 0.8)} if ol else {}))
        shard(svg, p, [(30, 36), (56, 22), (58, 54), (36, 60)], ol)
        shard(svg, p, [(66, 26), (96, 32), (90, 58), (68, 52)], ol, angle=-20)
        shard(svg, p, [(50, 62), (76, 60), (64, 78)], ol, angle=-60)
        sugar(svg, p, [(18, 24, 3.5), (110, 20, 3), (104, 66, 4), (20, 66, 3)], ol)
    else:
        # Crumbled: small bits in a ring round a sugary dust.
        rnd = random.Random(77)
        for i in range(7):
            a = math.radians(i * 360 / 7 + rnd.uniform(-12, 12) - 90)
            rr = rnd.uniform(26, 40)
            x, y = 64 + rr * math.cos(a), 66 + rr * 0.85 * math.sin(a)
            size = rnd.uniform(9, 14)
            pts = [(x + size * math.cos(math.radians(b)), y + size * math.sin(math.radians(b)))
                   for b in (rnd.uniform(0, 40), rnd.uniform(110, 150), rnd.uniform(220, 260), rnd.uniform(300, 330))]
            shard(svg, p, pts, ol, rim=3, angle=rnd.uniform(-60, 0))
        sugar(svg, p, [(60, 62, 4), (70, 70, 3), (56, 74, 2.5), (72, 56, 2.5)], ol)
    return svg


def sugar(svg, p, spots, ol=None):
    """Glittering sugar specks."""
    for x, y, r in spots:
        if ol:
            svg.circle(x, y, r + 1.6, ol)
        svg.circle(x, y, r, p["stripe"] if ol else p["body_light"])


def build_candy(theme, folder, ol_of=None):
    out = os.path.join(NOTES, folder)
    for color, p in CANDY.items():
        ol = p["outline"] if ol_of else None
        save(candy_short(p, ol), out, f"short_{color}")
        save(candy_heavy(p, ol), out, f"heavy_{color}")
        for v in (1, 2, 3):
            save(candy_mid(p, v, ol), out, f"long_mid_{color}_{v}")
            save(candy_broken(p, v, ol), out, f"broken_{color}_{v}")
        save(candy_end(p, False, ol), out, f"long_base_{color}")
        save(candy_end(p, True, ol), out, f"long_top_{color}")
        save(candy_line(p, ol), out, f"line_candy_{color}")
    if ol_of:
        register(theme, folder, "Texture", "#3d2012", "#c2185b")
    else:
        register(theme, folder, "Texture", "#8a4a1c", "#e84a8a")


# --------------------------------------------------------------------------- field pieces


def sync_bar():
    """The line where notes are eaten: a soft ribbon of light, quiet beside the notes."""
    svg = Svg(1024, 48)
    glow = svg.linear(0, 4, 0, 44, [(0, "#ff9cc8", 0), (0.5, "#ff9cc8", 0.32), (1, "#ff9cc8", 0)])
    svg.rect(0, 4, 1024, 40, glow, rx=20)
    inner = svg.linear(0, 14, 0, 34, [(0, WHITE, 0), (0.5, WHITE, 0.35), (1, WHITE, 0)])
    svg.rect(0, 14, 1024, 20, inner, rx=10)
    core = svg.linear(0, 0, 1024, 0, [(0, WHITE, 0.25), (0.08, WHITE, 0.85), (0.92, WHITE, 0.85), (1, WHITE, 0.25)])
    # A lilac shade under the core keeps the line readable on a light floor too.
    svg.rect(0, 25, 1024, 3, "#b48ad0", fill_opacity="0.45", rx=1.5)
    svg.rect(0, 21.5, 1024, 4, core, rx=2)
    # Small soft twinkles along the ribbon, spaced unevenly so it does not look like a ruler.
    for x, r in ((92, 6), (250, 4), (430, 5.5), (600, 4), (780, 6), (936, 4.5)):
        svg.path(sparkle_d(x, 24, r * 1.7), fill=WHITE, fill_opacity="0.55")
        svg.circle(x, 24, r * 0.5, WHITE, fill_opacity="0.85")
    return svg


def floor_splat(p):
    """A splash on the floor where a note broke: a flattened pool with tongues and flying drops."""
    svg = Svg(128, 128)
    rnd = random.Random(90)
    cx, cy = 64, 78
    pts = []
    tongues = [(a + rnd.uniform(-10, 10), rnd.uniform(12, 20), rnd.uniform(6, 9)) for a in range(0, 360, 40)]
    for i in range(96):
        a = 2 * math.pi * i / 96
        rr = 38
        for ang, extra, width in tongues:
            da = math.atan2(math.sin(a - math.radians(ang)), math.cos(a - math.radians(ang)))
            rr += extra * math.exp(-(math.degrees(da) / width) ** 2)
        pts.append((cx + rr * math.cos(a), cy + rr * 0.62 * math.sin(a)))
    d = smooth_path(pts)
    svg.path(d, fill=p["glaze_dark"], transform="translate(0 4)")
    pool = svg.radial(cx - 14, cy - 10, 56, [(0, p["glaze_light"]), (0.5, p["glaze"]), (1, p["glaze"])])
    svg.path(d, fill=pool)
    svg.ellipse(cx, cy + 2, 22, 10, p["glaze_dark"], fill_opacity="0.3")
    # Drops thrown up out of the splash, in a crown over it.
    drops = []
    for i, ang in enumerate(range(195, 350, 22)):
        a = math.radians(ang + rnd.uniform(-5, 5))
        rr = 56 + rnd.uniform(-4, 4) - (6 if i % 2 else 0)
        drops.append((cx + rr * math.cos(a), cy + rr * 0.95 * math.sin(a) + 4, rnd.uniform(4, 7) if i % 2 == 0 else 3.5))
    for x, y, r in drops:
        svg.circle(x, y + 2, r, p["glaze_dark"])
        svg.circle(x, y, r, p["glaze"])
        svg.circle(x - r * 0.3, y - r * 0.35, r * 0.3, WHITE, fill_opacity="0.6")
    svg.gloss(cx - 22, cy - 10, 14, 4.5, -8, 0.55)
    return svg


def spark():
    """A white twinkle for particles: soft halo, four points and a small cross glint."""
    svg = Svg(64, 64)
    halo = svg.radial(32, 32, 30, [(0, WHITE, 0.55), (0.45, WHITE, 0.18), (1, WHITE, 0)])
    svg.circle(32, 32, 30, halo)
    svg.path(sparkle_d(32, 32, 29, waist=0.14), fill=WHITE)
    svg.path(sparkle_d(32, 32, 14, waist=0.2), fill=WHITE, fill_opacity="0.8", transform="rotate(45 32 32)")
    svg.circle(32, 32, 5, WHITE)
    return svg


def last_note_crown():
    """A golden crown that sits on the song's last note."""
    svg = Svg(128, 128)
    body = [(20, 86), (14, 40), (42, 62), (64, 26), (86, 62), (114, 40), (108, 86)]
    tips = [(14, 36, 8), (64, 22, 9), (114, 36, 8)]
    band_y, band_h = 82, 24
    # White sticker border so the crown reads on a note of any colour.
    svg.path(pts_path(body), fill=WHITE, stroke=WHITE, stroke_width="14", stroke_linejoin="round")
    svg.rect(16, band_y, 96, band_h, WHITE, rx=12, stroke=WHITE, stroke_width="14")
    for x, y, r in tips:
        svg.circle(x, y, r, WHITE, stroke=WHITE, stroke_width="14")
    # Rim, then the gold.
    svg.path(pts_path(body), fill="#b86a12", stroke="#b86a12", stroke_width="4", stroke_linejoin="round",
             transform="translate(0 5)")
    svg.rect(16, band_y + 5, 96, band_h, "#b86a12", rx=12)
    gold = svg.linear(0, 20, 0, 110, [(0, "#fff2a8"), (0.45, GOLD), (1, "#f0a830")])
    svg.path(pts_path(body), fill=gold, stroke="#c77a18", stroke_width="3.5", stroke_linejoin="round")
    for x, y, r in tips:
        svg.circle(x, y + 3, r, "#b86a12")
        svg.circle(x, y, r, gold, stroke="#c77a18", stroke_width="3")
        svg.circle(x - r * 0.3, y - r * 0.35, r * 0.3, WHITE, fill_opacity="0.8")
    svg.rect(16, band_y, 96, band_h, GOLD, rx=12, stroke="#c77a18", stroke_width="3.5")
    svg.rect(24, band_y + 4, 60, 5, "#fff2a8", rx=2.5)
    # Gems: a pink heart between two sky-blue drops.
    svg.path(heart_d(64, band_y + 12, 9), fill="#b02f63", transform="translate(0 2)")
    svg.path(heart_d(64, band_y + 12, 9), fill="#f2679a")
    svg.circle(61, band_y + 8, 2.4, WHITE, fill_opacity="0.8")
    for x in (34, 94):
        svg.circle(x, band_y + 13, 6, "#2f86c9")
        svg.circle(x, band_y + 12, 5.5, "#7fd6ff")
        svg.circle(x - 2, band_y + 10, 1.8, WHITE)
    svg.gloss(44, 58, 9, 4, -50, 0.6)
    return svg


def build_field():
    save(sync_bar(), FIELD, "sync_bar")
    for color, p in DONUT.items():
        save(floor_splat(p), FIELD, f"floor_splat_{color}")
    save(spark(), FIELD, "spark")
    save(last_note_crown(), FIELD, "last_note_star")


def main():
    build_donut()
    build_icecream()
    build_candy("Candy", "candy")
    build_candy("Outline_Candy", "outline_candy", ol_of=True)
    build_field()
    write_themes()


if __name__ == "__main__":
    main()
