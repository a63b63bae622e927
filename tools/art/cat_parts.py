"""Draws the layered parts of one cat in one skin.

Every part is drawn in the coordinates of the whole cat (a 256 x 320 sheet, y
down, the cat sitting with its feet at y ~ 300 and its mouth at (128, 168)), so
parts line up by construction; `Part.box` is the rectangle the part's own SVG
file keeps. The rig (cat_rig.py) turns these boxes into picture attachments.

House style (as the note art): flat fills, a darker shade under the round
forms, one dark warm outline 6 units wide (5 on small parts), a white gloss at
the upper left, blush on the cheeks.
"""

import math
import re

from svg_kit import clip_convex, ellipse_pts, fmt, heart_d, pts_path, smooth_path, sparkle_d, wobbly_ring

W, H = 256, 320
EYE_L, EYE_R = (90.0, 104.0), (166.0, 104.0)


class Part:
    """One picture of the rig: the SVG elements (in cat coordinates) and the box kept."""

    def __init__(self, name, box):
        self.name = name
        self.box = box  # (x, y, w, h) in cat coordinates
        self.elements = []
        self._grads = []

    def add(self, tag, **attrs):
        parts = [f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items() if v is not None]
        self.elements.append(f"<{tag} " + " ".join(parts) + "/>")

    def path(self, d, fill="none", **attrs):
        self.add("path", d=d, fill=fill, **attrs)

    def ellipse(self, cx, cy, rx, ry, fill, **attrs):
        self.add("ellipse", cx=fmt(cx), cy=fmt(cy), rx=fmt(rx), ry=fmt(ry), fill=fill, **attrs)

    def circle(self, cx, cy, r, fill, **attrs):
        self.add("circle", cx=fmt(cx), cy=fmt(cy), r=fmt(r), fill=fill, **attrs)

    def poly(self, pts, fill, **attrs):
        if len(pts) >= 3:
            self.path(pts_path(pts), fill=fill, **attrs)

    def radial(self, cx, cy, r, stops):
        gid = f"{self.name}_g{len(self._grads)}"
        stop_xml = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}" stop-opacity="{fmt(a)}"/>' for o, c, a in stops)
        self._grads.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
                           f'cy="{fmt(cy)}" r="{fmt(r)}">{stop_xml}</radialGradient>')
        return f"url(#{gid})"

    def svg(self, box=None, elements=None):
        """The part alone in its own box (or all of `elements` in `box`)."""
        x, y, w, h = box or self.box
        body = "".join(f"    {e}\n" for e in (elements if elements is not None else self.elements))
        defs = ("  <defs>\n" + "".join(f"    {g}\n" for g in self._grads) + "  </defs>\n") if self._grads else ""
        # The content keeps cat coordinates; the group moves the box to the origin
        # (nanosvg and every other reader agree on a plain translate).
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
                f'viewBox="0 0 {fmt(w)} {fmt(h)}">\n{defs}'
                f'  <g transform="translate({fmt(-x)} {fmt(-y)})">\n{body}  </g>\n</svg>\n')


def mirror_d(d):
    """Path data mirrored left to right (absolute M, L, C, Q and Z commands only)."""
    out, index = [], 0
    for tok in re.findall(r"[A-Za-z]|-?\d*\.?\d+", d):
        if tok.isalpha():
            assert tok in "MLCQZ", f"mirror_d cannot mirror '{tok}'"
            out.append(tok)
            index = 0
        else:
            out.append(fmt(W - float(tok)) if index % 2 == 0 else tok)
            index += 1
    return " ".join(out)


def superellipse(cx, cy, a, b, n=2.4, count=96, squash_bottom=1.0):
    pts = []
    for i in range(count):
        t = 2 * math.pi * i / count
        c, s = math.cos(t), math.sin(t)
        x = a * math.copysign(abs(c) ** (2 / n), c)
        y = b * math.copysign(abs(s) ** (2 / n), s)
        if y > 0:
            y *= squash_bottom
        pts.append((cx + x, cy + y))
    return pts


def taper(x0, y0, x1, y1, w):
    """A stripe tapering from width w at (x0, y0) to a point at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy) or 1
    nx, ny = -dy / L * w / 2, dx / L * w / 2
    mx, my = x0 + dx * 0.45, y0 + dy * 0.45
    return [(x0 + nx, y0 + ny), (mx + nx * 0.8, my + ny * 0.8), (x1, y1), (mx - nx * 0.8, my - ny * 0.8),
            (x0 - nx, y0 - ny)]


def clipped(part, shape, pts, fill, **attrs):
    part.poly(clip_convex(pts, shape), fill, **attrs)


# ----------------------------------------------------------------------------- shapes

HEAD = superellipse(128, 121, 104, 76, n=2.35, squash_bottom=0.98)
BODY = [(128, 150), (168, 157), (196, 186), (211, 232), (215, 270), (200, 295), (128, 303),
        (56, 295), (41, 270), (45, 232), (60, 186), (88, 157)]
BELLY = [(128, 192), (156, 198), (170, 226), (172, 258), (160, 282), (128, 288), (96, 282), (84, 258),
         (86, 226), (100, 198)]
MUZZLE = [(128, 136), (160, 138), (178, 152), (172, 174), (150, 188), (128, 190), (106, 188), (84, 174),
          (78, 152), (96, 138)]
EAR_L = "M36 104 C30 76 32 46 42 24 C46 15 54 13 61 18 C80 31 100 46 114 60 Z"
EAR_L_IN = "M50 92 C46 70 48 50 54 36 C56 31 61 30 65 34 C78 45 90 56 100 68 Z"
TAIL = [(76, 286), (40, 272), (22, 236), (30, 196)]  # joints, base to tip
ARM_X = {"l": 106.0, "r": 150.0}
# The shoulders sit under the chin, so the top of a front leg hides behind the head.
SHOULDER_Y, PAW_Y = 206.0, 289.0
FOOT = {"l": (60.0, 292.0), "r": (196.0, 292.0)}


def sample_smooth(points, per=10):
    """Points along the closed Catmull-Rom curve smooth_path draws through `points`."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        for k in range(per):
            t = k / per
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            out.append((a * p1[0] + b * c1[0] + c * c2[0] + d * p2[0], a * p1[1] + b * c1[1] + c * c2[1] + d * p2[1]))
    return out


BODY_PTS = sample_smooth(BODY)


# ----------------------------------------------------------------------------- body parts

def draw_shadow():
    p = Part("shadow", (8, 286, 240, 34))
    p.ellipse(128, 304, 116, 15, "#140c1e", fill_opacity="0.35")
    p.ellipse(128, 304, 90, 10, "#140c1e", fill_opacity="0.3")
    return p


def tail_colors(s, i):
    """Fill of tail segment i (1..3): the coat, or the darker points / white tip of some coats."""
    if s["pattern"] == "points":
        return s["dark"]
    if s["pattern"] == "tuxedo" and i == 3:
        return s["belly"]
    return s["fur"]


def draw_tail(s, i, line):
    """Segment i (1..3) of the tail: its outline (line=True, drawn under every fill) or its fill."""
    (x0, y0), (x1, y1) = TAIL[i - 1], TAIL[i]
    pad = 20
    box = (min(x0, x1) - pad, min(y0, y1) - pad, abs(x1 - x0) + 2 * pad, abs(y1 - y0) + 2 * pad)
    p = Part(f"tail_{'line' if line else 'fill'}_{i}", box)
    d = f"M{fmt(x0)} {fmt(y0)} L{fmt(x1)} {fmt(y1)}"
    if line:
        p.path(d, stroke=s["line"], stroke_width="32", stroke_linecap="round")
        return p
    fill = tail_colors(s, i)
    p.path(d, stroke=fill, stroke_width="20", stroke_linecap="round")
    pat = s["pattern"]
    if pat in ("tabby", "bold_tabby"):
        # Rings across the tail, a little apart from the joints so a bend hides no stripe.
        for f in (0.3, 0.72) if pat == "tabby" else (0.2, 0.5, 0.8):
            cx, cy = x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
            dx, dy = (x1 - x0), (y1 - y0)
            L = math.hypot(dx, dy)
            nx, ny = -dy / L, dx / L
            p.path(f"M{fmt(cx + nx * 9)} {fmt(cy + ny * 9)} L{fmt(cx - nx * 9)} {fmt(cy - ny * 9)}",
                   stroke=s["dark"], stroke_width="7" if pat == "tabby" else "8", stroke_linecap="round")
    elif pat == "hearts" and i == 2:
        p.path(heart_d((x0 + x1) / 2, (y0 + y1) / 2, 5), fill=s["dark"])
    elif pat == "spots" and i in (1, 3):
        p.circle((x0 + x1) / 2, (y0 + y1) / 2, 4.5, s["dark"])
    elif pat == "calico" and i == 2:
        p.path(f"M{fmt(x0)} {fmt(y0)} L{fmt((x0 + x1) / 2)} {fmt((y0 + y1) / 2)}", stroke=s["dark"],
               stroke_width="20", stroke_linecap="round")
    elif pat == "fluffy" and i == 3:
        p.circle(x1, y1, 13, s["fur"])
        p.circle(x1 - 4, y1 - 3, 4, "#ffffff", fill_opacity="0.6")
    if i == 3 and pat not in ("points",):
        p.circle(x1 - 3, y1 + 4, 3, "#ffffff", fill_opacity="0.45")
    return p


def draw_body(s):
    p = Part("body", (34, 144, 188, 166))
    ol = dict(stroke=s["line"], stroke_width="6", stroke_linejoin="round")
    pat = s["pattern"]
    p.path(smooth_path(BODY), fill=s["fur"])
    # Shade along the bottom.
    clipped(p, BODY_PTS, ellipse_pts(128, 330, 120, 52), s["shade"])
    belly = s["belly"]
    if pat == "fluffy":
        ruff = wobbly_ring(128, 236, 40, [(a, 6, 9) for a in range(0, 360, 30)], n=120)
        p.poly(clip_convex([(x, y * 1.0) for x, y in ruff], BODY_PTS), belly)
    elif pat == "tuxedo":
        p.path(smooth_path([(128, 158), (158, 176), (172, 220), (170, 262), (150, 290), (128, 294),
                            (106, 290), (86, 262), (84, 220), (98, 176)]), fill=belly)
    else:
        p.path(smooth_path(BELLY), fill=belly)
    if pat in ("tabby", "bold_tabby"):
        w = 12 if pat == "tabby" else 16
        for (x0, y0, x1, y1) in [(40, 214, 76, 218), (44, 240, 76, 242), (52, 190, 80, 198)] + \
                ([(40, 266, 70, 262)] if pat == "bold_tabby" else []):
            clipped(p, BODY_PTS, taper(x0 - 10, y0, x1, y1, w), s["dark"])
            clipped(p, BODY_PTS, taper(W - x0 + 10, y0, W - x1, y1, w), s["dark"])
    elif pat == "spots":
        for (x, y, r) in [(62, 206, 7), (54, 238, 6), (72, 262, 5), (190, 212, 6), (202, 244, 7), (182, 266, 5)]:
            p.ellipse(x, y, r * 1.2, r, s["dark"])
    elif pat == "hearts":
        for (x, y, r) in [(60, 214, 7), (196, 230, 8), (66, 258, 5)]:
            p.path(heart_d(x, y, r), fill=s["dark"])
    elif pat == "calico":
        clipped(p, BODY_PTS, wobbly_ring(58, 222, 30, [(40, 6, 30), (200, 5, 30)]), s["dark"])
        clipped(p, BODY_PTS, wobbly_ring(200, 256, 28, [(120, 6, 30), (300, 5, 30)]), s["patch2"])
        clipped(p, BODY_PTS, wobbly_ring(176, 168, 16, [(90, 3, 30)]), s["dark"])
    elif pat == "points":
        clipped(p, BODY_PTS, ellipse_pts(128, 322, 110, 40), s["shade"])
    # Haunches.
    for side in (1, -1):
        x = lambda v: v if side == 1 else W - v  # noqa: E731
        p.path(f"M{fmt(x(62))} 236 C{fmt(x(78))} 252 {fmt(x(82))} 274 {fmt(x(76))} 292", stroke=s["line"],
               stroke_width="5", stroke_linecap="round")
    p.path(smooth_path(BODY), **ol)
    p.add("ellipse", cx="86", cy="212", rx="12", ry="6", fill="#ffffff", fill_opacity="0.35",
          transform="rotate(-50 86 212)")
    return p


def draw_foot(s, side):
    cx, cy = FOOT[side]
    p = Part(f"foot_{side}", (cx - 30, cy - 18, 60, 36))
    fill = s["paw"] if s["pattern"] in ("tuxedo", "points") else s["fur"]
    p.ellipse(cx, cy, 24, 12, fill, stroke=s["line"], stroke_width="6")
    return p


def draw_arm(s, side):
    x = ARM_X[side]
    p = Part(f"arm_{side}", (x - 18, SHOULDER_Y - 18, 36, PAW_Y - SHOULDER_Y + 22))
    leg = s["fur"] if s["pattern"] not in ("tuxedo",) else s["belly"]
    d = f"M{fmt(x)} {fmt(SHOULDER_Y - 4)} L{fmt(x)} {fmt(PAW_Y - 6)}"
    p.path(d, stroke=s["line"], stroke_width="31", stroke_linecap="round")
    p.path(d, stroke=leg, stroke_width="20", stroke_linecap="round")
    if s["pattern"] in ("tabby", "bold_tabby"):
        p.path(f"M{fmt(x - 8)} {fmt(SHOULDER_Y + 18)} L{fmt(x + 8)} {fmt(SHOULDER_Y + 16)}", stroke=s["dark"],
               stroke_width="5", stroke_linecap="round")
    return p


def draw_paw(s, side):
    x = ARM_X[side]
    p = Part(f"paw_{side}", (x - 28, PAW_Y - 20, 56, 40))
    p.ellipse(x, PAW_Y, 22, 13, s["paw"], stroke=s["line"], stroke_width="6")
    p.path(f"M{fmt(x - 8)} {fmt(PAW_Y + 13)} L{fmt(x - 8)} {fmt(PAW_Y + 5)} M{fmt(x + 8)} {fmt(PAW_Y + 13)} "
           f"L{fmt(x + 8)} {fmt(PAW_Y + 5)}", stroke=s["line"], stroke_width="4", stroke_linecap="round")
    p.ellipse(x - 6, PAW_Y - 5, 6, 3, "#ffffff", fill_opacity="0.5")
    return p


# ----------------------------------------------------------------------------- head parts

def draw_ear(s, side):
    p = Part(f"ear_{side}", (26, 8, 96, 104) if side == "l" else (W - 122, 8, 96, 104))
    fill = s["dark"] if s["pattern"] == "points" else s["fur"]
    inner = s["ear_in"]
    outer_d, inner_d = (EAR_L, EAR_L_IN) if side == "l" else (mirror_d(EAR_L), mirror_d(EAR_L_IN))
    p.path(outer_d, fill=fill, stroke=s["line"], stroke_width="6", stroke_linejoin="round")
    p.path(inner_d, fill=inner)
    if s["pattern"] == "calico" and side == "r":
        p.path(inner_d, fill=s["patch2"], fill_opacity="0.35")
    if s["pattern"] == "fluffy":
        tip = (52, 40) if side == "l" else (W - 52, 40)
        p.path(f"M{fmt(tip[0])} {fmt(tip[1] + 20)} L{fmt(tip[0] + (6 if side == 'l' else -6))} {fmt(tip[1] + 4)} "
               f"L{fmt(tip[0] + (12 if side == 'l' else -12))} {fmt(tip[1] + 22)}", stroke="#ffffff",
               stroke_width="3", stroke_linecap="round", stroke_linejoin="round")
    return p


def draw_head(s):
    p = Part("head", (16, 36, 224, 172))
    pat = s["pattern"]
    if pat == "fluffy":
        # Cheek tufts stand out of the outline on both sides.
        for side in (1, -1):
            x = (lambda v: v) if side == 1 else (lambda v: W - v)
            tuft = [(x(40), 130), (x(14), 146), (x(36), 152), (x(18), 168), (x(48), 166), (x(40), 180), (x(70), 170)]
            p.path(pts_path(tuft), fill=s["fur"], stroke=s["line"], stroke_width="5", stroke_linejoin="round")
    p.path(smooth_path(HEAD[::4]), fill=s["fur"])
    head_pts = sample_smooth(HEAD[::4])
    clipped(p, head_pts, ellipse_pts(128, 236, 150, 66), s["shade"])
    if pat == "points":
        # A seal-point mask: solid round the nose, soft towards the eyes and cheeks.
        mask = p.radial(128, 146, 64, [(0, s["dark"], 1), (0.5, s["dark"], 0.9), (0.8, s["dark"], 0.35),
                                       (1, s["dark"], 0)])
        p.poly(clip_convex(ellipse_pts(128, 146, 66, 52), head_pts), mask)
    elif pat == "calico":
        clipped(p, head_pts, wobbly_ring(72, 78, 38, [(30, 8, 30), (250, 6, 40)]), s["dark"])
        clipped(p, head_pts, wobbly_ring(196, 96, 30, [(160, 6, 30), (320, 6, 30)]), s["patch2"])
    elif pat == "tuxedo":
        p.path(smooth_path([(128, 62), (140, 96), (150, 130), (128, 140), (106, 130), (116, 96)]), fill=s["belly"])
    # Muzzle.
    muzzle = s["belly"] if pat != "points" else s["fur"]
    if pat == "points":
        p.path(smooth_path(MUZZLE), fill=s["fur"], fill_opacity="0.25")
    else:
        p.path(smooth_path(MUZZLE), fill=muzzle)
    if pat in ("tabby", "bold_tabby"):
        for (x0, y0, x1, y1) in [(128, 44, 128, 80), (100, 50, 106, 76)] + \
                ([(156, 50, 150, 76)] if pat == "bold_tabby" else []):
            clipped(p, head_pts, taper(x0, y0 - 6, x1, y1, 16 if x0 == 128 else 12), s["dark"])
        if pat == "tabby":
            clipped(p, head_pts, taper(162, 50, 150, 74, 12), s["dark"])
        for (x0, y0, x1, y1) in [(16, 116, 52, 120), (18, 136, 50, 139)]:
            clipped(p, head_pts, taper(x0, y0, x1, y1, 11), s["dark"])
            clipped(p, head_pts, taper(W - x0, y0, W - x1, y1, 11), s["dark"])
    elif pat == "spots":
        for (x, y, r) in [(112, 60, 6), (144, 58, 5), (128, 72, 4), (44, 120, 5), (212, 124, 5)]:
            p.ellipse(x, y, r * 1.2, r, s["dark"])
    elif pat == "hearts":
        p.path(heart_d(128, 66, 9), fill=s["dark"])
    # Outline, blush, nose, gloss.
    p.path(smooth_path(HEAD[::4]), stroke=s["line"], stroke_width="6", stroke_linejoin="round")
    p.ellipse(62, 150, 17, 10, s["cheek"], fill_opacity="0.5")
    p.ellipse(194, 150, 17, 10, s["cheek"], fill_opacity="0.5")
    p.path("M117 128 C122 125 134 125 139 128 C138 134 132 139 128 140 C124 139 118 134 117 128 Z", fill=s["nose"],
           stroke=s["line"], stroke_width="3.5", stroke_linejoin="round")
    p.ellipse(124, 129.5, 3.5, 1.8, "#ffffff", fill_opacity="0.7")
    p.add("ellipse", cx="78", cy="70", rx="20", ry="8", fill="#ffffff", fill_opacity="0.45",
          transform="rotate(-30 78 70)")
    return p


def draw_whisker(s, side):
    lines = "M58 140 L14 132 M58 148 L12 152 M60 156 L18 170"
    p = Part(f"whisker_{side}", (6, 126, 58, 50) if side == "l" else (W - 64, 126, 58, 50))
    p.path(lines if side == "l" else mirror_d(lines), stroke=s["line"], stroke_width="4", stroke_linecap="round")
    return p


def eye_box(side):
    cx, cy = EYE_L if side == "l" else EYE_R
    return (cx - 26, cy - 34, 52, 62)


def draw_eye(s, side, kind):
    """One eye: open, half (a blink on its way), closed (a happy arc), sad, wide or squint."""
    cx, cy = EYE_L if side == "l" else EYE_R
    m = 1 if side == "l" else -1  # brows and squints point to the nose
    p = Part(f"eye_{side}_{kind}", eye_box(side))
    pupil, line = s["pupil"], s["line"]
    if kind == "open":
        p.ellipse(cx, cy, 19, 22, pupil)
        p.ellipse(cx, cy - 3, 14, 17, s["iris"])
        p.path(f"M{fmt(cx - 13)} {fmt(cy + 2)} C{fmt(cx - 10)} {fmt(cy + 16)} {fmt(cx + 10)} {fmt(cy + 16)} "
               f"{fmt(cx + 13)} {fmt(cy + 2)} C{fmt(cx + 8)} {fmt(cy + 10)} {fmt(cx - 8)} {fmt(cy + 10)} "
               f"{fmt(cx - 13)} {fmt(cy + 2)} Z", fill=s["iris_light"])
        p.ellipse(cx, cy - 5, 8, 12, pupil)
        p.circle(cx - 6, cy - 11, 6.5, "#ffffff")
        p.circle(cx + 7, cy + 6, 3, "#ffffff")
    elif kind == "half":
        # The lower half of the open eye under a lid line.
        lower = [pt for pt in ellipse_pts(cx, cy, 19, 22, n=48) if pt[1] >= cy - 4]
        lower.sort(key=lambda q: math.atan2(q[1] - cy, q[0] - cx))
        p.poly(lower, pupil)
        iris = clip_convex(ellipse_pts(cx, cy - 3, 14, 17), [(cx - 30, cy - 1), (cx + 30, cy - 1), (cx + 30, cy + 30),
                                                             (cx - 30, cy + 30)])
        p.poly(iris, s["iris"])
        p.circle(cx + 6, cy + 7, 2.6, "#ffffff")
        p.path(f"M{fmt(cx - 21)} {fmt(cy - 3)} C{fmt(cx - 10)} {fmt(cy - 7)} {fmt(cx + 10)} {fmt(cy - 7)} "
               f"{fmt(cx + 21)} {fmt(cy - 3)}", stroke=line, stroke_width="6", stroke_linecap="round")
    elif kind == "closed":
        p.path(f"M{fmt(cx - 17)} {fmt(cy + 8)} C{fmt(cx - 10)} {fmt(cy - 10)} {fmt(cx + 10)} {fmt(cy - 10)} "
               f"{fmt(cx + 17)} {fmt(cy + 8)}", stroke=line, stroke_width="7", stroke_linecap="round")
    elif kind == "sad":
        shape = "M71 108 C71 102 90 94 109 98 C111 116 100 128 90 128 C78 128 71 120 71 108 Z"
        top = "M71 108 C71 102 90 94 109 98"
        brow = "M76 86 C86 84 96 80 104 74"
        if side == "r":
            shape, top, brow = mirror_d(shape), mirror_d(top), mirror_d(brow)
        p.path(shape, fill=pupil)
        p.ellipse(cx, cy + 10, 12, 12, s["iris"])
        p.ellipse(cx, cy + 12, 7, 9, pupil)
        p.circle(cx - 5, cy + 6, 4.5, "#ffffff")
        p.circle(cx + 6, cy + 17, 2.2, "#ffffff")
        p.path(top, stroke=line, stroke_width="6", stroke_linecap="round")
        p.path(brow, stroke=line, stroke_width="5", stroke_linecap="round")
    elif kind == "wide":
        p.ellipse(cx, cy, 20, 23, "#ffffff", stroke=pupil, stroke_width="4")
        p.ellipse(cx, cy + 1, 9, 11, s["iris"])
        p.ellipse(cx, cy + 1, 5, 6.5, pupil)
        p.circle(cx - 3, cy - 3, 2.4, "#ffffff")
    elif kind == "squint":
        # ">" and "<": eyes screwed shut, for a bawl or a big effort.
        p.path(f"M{fmt(cx - 14 * m)} {fmt(cy - 12)} L{fmt(cx + 12 * m)} {fmt(cy)} L{fmt(cx - 14 * m)} {fmt(cy + 12)}",
               stroke=line, stroke_width="7", stroke_linecap="round", stroke_linejoin="round")
    return p


EYE_KINDS = ["open", "half", "closed", "sad", "wide", "squint"]


def draw_mouth(s, kind):
    """The mouth under the nose, in one of its shapes."""
    p = Part(f"mouth_{kind}", (90, 132, 76, 70))
    line = s["line"]
    inner, tongue = "#a8344f", "#ff8a9e"
    stroke = dict(stroke=line, stroke_width="5", stroke_linecap="round", stroke_linejoin="round")
    philtrum = "M128 139 L128 146"
    p.path(philtrum, **stroke)

    def opening(top, bottom, half_w, fangs=False, tongue_h=None):
        d = (f"M{fmt(128 - half_w)} {fmt(top + 2)} C{fmt(128 - half_w * 0.6)} {fmt(top - 3)} "
             f"{fmt(128 + half_w * 0.6)} {fmt(top - 3)} {fmt(128 + half_w)} {fmt(top + 2)} "
             f"C{fmt(128 + half_w * 1.05)} {fmt(top + (bottom - top) * 0.6)} {fmt(128 + half_w * 0.5)} {fmt(bottom)} "
             f"128 {fmt(bottom)} C{fmt(128 - half_w * 0.5)} {fmt(bottom)} {fmt(128 - half_w * 1.05)} "
             f"{fmt(top + (bottom - top) * 0.6)} {fmt(128 - half_w)} {fmt(top + 2)} Z")
        p.path(d, fill=inner)
        if tongue_h:
            t = bottom - tongue_h
            p.path(f"M{fmt(128 - half_w * 0.62)} {fmt(bottom - 2)} C{fmt(128 - half_w * 0.6)} {fmt(t)} "
                   f"{fmt(128 + half_w * 0.6)} {fmt(t)} {fmt(128 + half_w * 0.62)} {fmt(bottom - 2)} "
                   f"C{fmt(128 + half_w * 0.3)} {fmt(bottom + 1)} {fmt(128 - half_w * 0.3)} {fmt(bottom + 1)} "
                   f"{fmt(128 - half_w * 0.62)} {fmt(bottom - 2)} Z", fill=tongue)
        if fangs:
            for sx in (-1, 1):
                x0 = 128 + sx * (half_w - 3)
                p.path(f"M{fmt(x0)} {fmt(top + 1)} L{fmt(x0 - sx * 10)} {fmt(top)} L{fmt(x0 - sx * 5)} {fmt(top + 9)} Z",
                       fill="#ffffff", stroke="#ffffff", stroke_width="1.5", stroke_linejoin="round")
        p.path(d, stroke=line, stroke_width="5", stroke_linejoin="round")

    if kind == "closed":
        p.path("M108 144 C110 154 124 156 128 146 C132 156 146 154 148 144", **stroke)
    elif kind == "smile":
        opening(146, 170, 18, tongue_h=9)
    elif kind == "open":
        opening(148, 190, 30, fangs=True, tongue_h=16)
    elif kind == "chew":
        opening(148, 168, 18, tongue_h=8)
    elif kind == "sad":
        p.path("M110 156 C114 148 122 146 128 150 C134 146 142 148 146 156", **stroke)
    elif kind == "cry":
        opening(150, 194, 26, tongue_h=14)
    elif kind == "tongue":
        p.path("M118 150 C118 164 138 164 138 150 Z", fill=tongue, stroke=line, stroke_width="4",
               stroke_linejoin="round")
        p.path("M128 152 L128 158", stroke="#e86a82", stroke_width="2.5", stroke_linecap="round")
        p.path("M108 144 C110 154 124 156 128 146 C132 156 146 154 148 144", **stroke)
    elif kind == "o":
        p.ellipse(128, 160, 9, 11, inner, stroke=line, stroke_width="5")
    return p


MOUTH_KINDS = ["closed", "smile", "open", "chew", "sad", "cry", "tongue", "o"]


# ----------------------------------------------------------------------------- shared marks

def draw_tear(side, kind):
    cx = 70.0 if side == "l" else W - 70.0
    p = Part(f"tear_{side}_{kind}", (cx - 16, 118, 32, 74))
    if kind == "drop":
        p.path(f"M{fmt(cx)} 128 C{fmt(cx + 5)} 136 {fmt(cx + 8)} 140 {fmt(cx + 8)} 144 C{fmt(cx + 8)} 149 "
               f"{fmt(cx - 8)} 149 {fmt(cx - 8)} 144 C{fmt(cx - 8)} 140 {fmt(cx - 5)} 136 {fmt(cx)} 128 Z",
               fill="#8fd3ff", stroke="#3d7fb8", stroke_width="2.5")
        p.ellipse(cx - 3, 142, 2, 3, "#ffffff", fill_opacity="0.8")
    else:  # a stream down the cheek
        x1 = cx + (6 if side == "l" else -6)
        p.path(f"M{fmt(cx + (12 if side == 'l' else -12))} 124 C{fmt(cx)} 140 {fmt(x1)} 164 {fmt(cx)} 184",
               stroke="#3d7fb8", stroke_width="13", stroke_linecap="round")
        p.path(f"M{fmt(cx + (12 if side == 'l' else -12))} 124 C{fmt(cx)} 140 {fmt(x1)} 164 {fmt(cx)} 184",
               stroke="#8fd3ff", stroke_width="8", stroke_linecap="round")
    return p


def draw_sweat():
    p = Part("sweat", (196, 56, 30, 40))
    p.path("M210 60 C216 70 220 76 220 82 C220 89 202 89 202 82 C202 76 205 70 210 60 Z", fill="#bfe6ff",
           stroke="#3d7fb8", stroke_width="2.5")
    p.ellipse(207, 80, 2, 3, "#ffffff", fill_opacity="0.8")
    return p


def draw_sparkle(side):
    cx, cy = (30.0, 60.0) if side == "l" else (226.0, 44.0)
    p = Part(f"sparkle_{side}", (cx - 20, cy - 20, 40, 40))
    p.path(sparkle_d(cx, cy + 2, 17, 0.26), fill="#e0962a")
    p.path(sparkle_d(cx, cy, 16, 0.26), fill="#ffd54a")
    p.path(sparkle_d(cx, cy, 6, 0.3), fill="#ffffff")
    return p


# ----------------------------------------------------------------------------- accessories

def draw_accessory(s, name):
    line, a1, a2 = s["line"], s["accent"], s["accent2"]
    ol = dict(stroke=line, stroke_linejoin="round")
    if name == "collar_bell":
        p = Part("neck_acc", (62, 176, 132, 58))
        p.path("M72 182 C96 206 160 206 184 182 L188 194 C162 220 94 220 68 194 Z", fill=a1, stroke_width="4", **ol)
        p.circle(128, 216, 11, a2, stroke=line, stroke_width="4")
        p.path("M120 218 L136 218", stroke=line, stroke_width="3", stroke_linecap="round")
        p.circle(124, 212, 3, "#ffffff", fill_opacity="0.8")
    elif name == "heart_collar":
        p = Part("neck_acc", (62, 176, 132, 62))
        p.path("M74 184 C98 204 158 204 182 184 L185 193 C160 214 96 214 71 193 Z", fill=a1, stroke_width="4", **ol)
        p.path(heart_d(128, 218, 11), fill=a2, stroke=line, stroke_width="3.5", stroke_linejoin="round")
        p.circle(124, 214, 2.5, "#ffffff", fill_opacity="0.8")
    elif name == "scarf":
        p = Part("neck_acc", (60, 172, 136, 92))
        p.path("M70 184 C96 208 160 208 186 184 L190 200 C162 226 94 226 66 200 Z", fill=a1, stroke_width="4.5", **ol)
        p.path("M150 204 C160 222 166 240 164 256 L146 258 C146 240 142 224 136 210 Z", fill=a1, stroke_width="4.5",
               **ol)
        for x in (92, 116, 140, 164):
            p.path(f"M{x} {200 + (6 if 100 < x < 160 else 0)} L{x + 6} {194 + (6 if 100 < x < 160 else 0)}",
                   stroke=a2, stroke_width="4", stroke_linecap="round")
        p.path("M148 244 L162 242", stroke=a2, stroke_width="4", stroke_linecap="round")
    elif name == "bow_tie":
        p = Part("neck_acc", (92, 182, 72, 40))
        p.path("M128 202 L100 188 C94 196 94 208 100 216 Z", fill=a1, stroke_width="4", **ol)
        p.path("M128 202 L156 188 C162 196 162 208 156 216 Z", fill=a1, stroke_width="4", **ol)
        p.circle(106, 196, 2.4, a2)
        p.circle(104, 208, 2.4, a2)
        p.circle(150, 196, 2.4, a2)
        p.circle(152, 208, 2.4, a2)
        p.ellipse(128, 202, 7, 8, a1, stroke=line, stroke_width="4")
    elif name == "ear_bow":
        p = Part("ear_acc", (150, 28, 90, 76))
        # Drawn round its knot, then placed on the ear as one group.
        q = Part("bow", (0, 0, 1, 1))
        q.path("M-3 4 L-15 27 L-9 25 L-5 31 L5 7 Z", fill=a2, stroke=line, stroke_width="4", stroke_linejoin="round")
        q.path("M3 4 L15 27 L9 25 L5 31 L-5 7 Z", fill=a2, stroke=line, stroke_width="4", stroke_linejoin="round")
        q.path("M0 0 C-14 -22 -38 -18 -34 0 C-31 14 -12 10 0 0 Z", fill=a1, stroke=line, stroke_width="5",
               stroke_linejoin="round")
        q.path("M0 0 C14 -22 38 -18 34 0 C31 14 12 10 0 0 Z", fill=a1, stroke=line, stroke_width="5",
               stroke_linejoin="round")
        for (x, y, r) in [(-26, -6, 2.6), (-20, 5, 2.2), (-14, -12, 2), (26, -6, 2.6), (20, 5, 2.2), (14, -12, 2)]:
            q.circle(x, y, r, "#ffffff")
        q.ellipse(0, 0, 7, 7, a2, stroke=line, stroke_width="4")
        p.elements.append('<g transform="translate(194 60) rotate(16)">' + "".join(q.elements) + "</g>")
    elif name == "star_clip":
        p = Part("ear_acc", (164, 36, 56, 56))
        star = [(192 + (22 if k % 2 == 0 else 10) * math.cos(math.radians(-90 + 36 * k + 12)),
                 64 + (22 if k % 2 == 0 else 10) * math.sin(math.radians(-90 + 36 * k + 12))) for k in range(10)]
        p.path(pts_path([(x, y + 2) for x, y in star]), fill=a2)
        p.path(pts_path(star), fill=a1, stroke=line, stroke_width="4", stroke_linejoin="round")
        p.ellipse(186, 58, 5, 3, "#ffffff", fill_opacity="0.7", transform="rotate(-30 186 58)")
    elif name == "blossom":
        p = Part("ear_acc", (150, 30, 72, 62))
        for (cx, cy, r, rot) in [(194, 64, 15, 10), (168, 48, 10, -20)]:
            for k in range(5):
                a = math.radians(rot - 90 + 72 * k)
                px, py = cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a)
                p.add("ellipse", cx=fmt(px), cy=fmt(py), rx=fmt(r * 0.5), ry=fmt(r * 0.62), fill=a1,
                      stroke=line, stroke_width="2.5",
                      transform=f"rotate({fmt(math.degrees(a) + 90)} {fmt(px)} {fmt(py)})")
            p.circle(cx, cy, r * 0.3, a2, stroke=line, stroke_width="2")
    elif name == "flower_crown":
        p = Part("head_acc", (40, 26, 176, 52))
        p.path("M52 66 C80 44 176 44 204 66", stroke="#5fae6e", stroke_width="6", stroke_linecap="round")
        for k, (x, y) in enumerate([(58, 62), (84, 50), (112, 45), (144, 45), (172, 50), (198, 62)]):
            col = a1 if k % 2 == 0 else a2
            if k in (1, 4):
                p.add("ellipse", cx=fmt(x + 9), cy=fmt(y + 6), rx="7", ry="3.5", fill="#7cc47f", stroke=line,
                      stroke_width="2", transform=f"rotate(30 {fmt(x + 9)} {fmt(y + 6)})")
            for j in range(5):
                a = math.radians(-90 + 72 * j + k * 11)
                p.circle(x + 6.5 * math.cos(a), y + 6.5 * math.sin(a), 6, col, stroke=line, stroke_width="2.2")
            p.circle(x, y, 4, "#ffffff" if col == a1 else "#ff8fb0", stroke=line, stroke_width="2")
    elif name == "crown":
        p = Part("head_acc", (96, 8, 64, 48))
        pts = [(104, 50), (100, 20), (114, 34), (128, 14), (142, 34), (156, 20), (152, 50)]
        p.path(pts_path(pts), fill=a1, stroke=line, stroke_width="4", stroke_linejoin="round")
        for (x, y) in [(100, 20), (128, 14), (156, 20)]:
            p.circle(x, y, 4.5, a2, stroke=line, stroke_width="2.5")
        p.ellipse(128, 40, 5, 6, a2, stroke=line, stroke_width="2.5")
        p.path("M108 44 L148 44", stroke="#e0962a", stroke_width="3", stroke_linecap="round")
    elif name == "acorn_hat":
        p = Part("head_acc", (90, 6, 76, 60))
        p.path("M96 56 C96 30 160 30 160 56 C150 62 106 62 96 56 Z", fill=a1, stroke=line, stroke_width="5",
               stroke_linejoin="round")
        # The cap's scales: two rows of little arcs.
        for row, (y, xs) in enumerate([(44, (106, 118, 130, 142)), (53, (100, 112, 124, 136, 148))]):
            for x in xs:
                p.path(f"M{x} {y} C{x + 2} {y + 5} {x + 8} {y + 5} {x + 10} {y}", stroke=a2, stroke_width="2.6",
                       stroke_linecap="round")
        p.path("M128 32 C128 22 134 14 142 12", stroke=line, stroke_width="6", stroke_linecap="round")
        p.path("M128 32 C128 22 134 14 142 12", stroke=a1, stroke_width="2.5", stroke_linecap="round")
        p.add("ellipse", cx="108", cy="42", rx="6", ry="3", fill="#ffffff", fill_opacity="0.45",
              transform="rotate(-30 108 42)")
    elif name == "glasses":
        p = Part("face_acc", (58, 72, 140, 64))
        for (cx, cy) in (EYE_L, EYE_R):
            p.circle(cx, cy, 26, a2, fill_opacity="0.22", stroke=a1, stroke_width="5")
            p.path(f"M{fmt(cx - 14)} {fmt(cy - 14)} L{fmt(cx - 6)} {fmt(cy - 20)}", stroke="#ffffff",
                   stroke_width="3.5", stroke_linecap="round", stroke_opacity="0.8")
        p.path("M116 100 C122 94 134 94 140 100", stroke=a1, stroke_width="5", stroke_linecap="round")
    elif name == "tail_bow":
        x, y = TAIL[2]
        p = Part("tail_acc", (x - 24, y - 20, 48, 40))
        p.path(f"M{fmt(x)} {fmt(y)} C{fmt(x - 8)} {fmt(y - 14)} {fmt(x - 22)} {fmt(y - 10)} {fmt(x - 20)} {fmt(y)} "
               f"C{fmt(x - 18)} {fmt(y + 9)} {fmt(x - 7)} {fmt(y + 6)} {fmt(x)} {fmt(y)} Z", fill=a1,
               stroke=line, stroke_width="3.5", stroke_linejoin="round")
        p.path(f"M{fmt(x)} {fmt(y)} C{fmt(x + 8)} {fmt(y - 14)} {fmt(x + 22)} {fmt(y - 10)} {fmt(x + 20)} {fmt(y)} "
               f"C{fmt(x + 18)} {fmt(y + 9)} {fmt(x + 7)} {fmt(y + 6)} {fmt(x)} {fmt(y)} Z", fill=a1,
               stroke=line, stroke_width="3.5", stroke_linejoin="round")
        p.circle(x, y, 4.5, a2, stroke=line, stroke_width="3")
    elif name == "heart_tip":
        x, y = TAIL[3]
        p = Part("tail_acc", (x - 20, y - 22, 40, 40))
        p.path(heart_d(x, y - 4, 13), fill=a2, stroke=line, stroke_width="4", stroke_linejoin="round")
        p.ellipse(x - 5, y - 9, 3.5, 2.2, "#ffffff", fill_opacity="0.7")
    else:
        raise ValueError(f"unknown accessory {name}")
    return p


def draw_all(s):
    """Every part of skin `s`, by picture name."""
    parts = [draw_body(s), draw_head(s)]
    for i in (1, 2, 3):
        parts += [draw_tail(s, i, True), draw_tail(s, i, False)]
    for side in ("l", "r"):
        parts += [draw_foot(s, side), draw_arm(s, side), draw_paw(s, side), draw_ear(s, side), draw_whisker(s, side)]
        parts += [draw_eye(s, side, kind) for kind in EYE_KINDS]
    parts += [draw_mouth(s, kind) for kind in MOUTH_KINDS]
    parts += [draw_accessory(s, a) for a in s["accessories"]]
    return {p.name: p for p in parts}


def draw_shared():
    """Pictures every skin shares (the default skin's)."""
    parts = [draw_shadow(), draw_sweat(), draw_sparkle("l"), draw_sparkle("r")]
    for side in ("l", "r"):
        parts += [draw_tear(side, "drop"), draw_tear(side, "stream")]
    return {p.name: p for p in parts}

