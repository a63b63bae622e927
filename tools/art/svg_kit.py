"""Small geometry and SVG helpers for the note art generator (make_note_art.py).

Everything here writes plain SVG that SDL2_image's nanosvg draws faithfully:
paths, circles, ellipses, rects, fills, strokes, linear and radial gradients,
opacity and transforms. nanosvg has no clip paths, masks, filters or text, so
patterns that must stay inside a shape (stripes on a candy, the waffle lines of
a cone) are clipped here, in Python, before they are written.
"""

import math


def fmt(v):
    """A number with at most two decimals and no trailing zeros: small files, stable diffs."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts_path(points, closed=True):
    """A polygon (or polyline) as path data."""
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def smooth_path(points, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if n < 3:
        return pts_path(points, closed)
    out = [f"M{fmt(points[0][0])} {fmt(points[0][1])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        out.append(f"C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}")
    return " ".join(out) + (" Z" if closed else "")


def circle_d(cx, cy, r):
    """A circle as path data, so it can join others in one even-odd path (a ring)."""
    return (f"M{fmt(cx - r)} {fmt(cy)} A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx + r)} {fmt(cy)} "
            f"A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx - r)} {fmt(cy)} Z")


def ellipse_pts(cx, cy, rx, ry, n=72, start=0.0, end=2 * math.pi):
    return [(cx + rx * math.cos(start + (end - start) * i / n), cy + ry * math.sin(start + (end - start) * i / n))
            for i in range(n)]


def wobbly_ring(cx, cy, r, bumps, n=96, phase=0.0):
    """Points of a closed outline around (cx, cy) whose radius is r plus the bumps.

    bumps: (angle in degrees, extra radius, width in degrees) - a drip or a dent."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + phase
        rr = r
        for ang, extra, width in bumps:
            da = math.atan2(math.sin(a - math.radians(ang)), math.cos(a - math.radians(ang)))
            rr += extra * math.exp(-(math.degrees(da) / width) ** 2)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def lune_d(cx, cy, r, dy):
    """The crescent of circle (cx, cy, r) left uncovered by the same circle moved down by dy.

    Drawn at the top of a hole it reads as the inner wall seen from above."""
    h = dy / 2.0
    w = math.sqrt(max(r * r - h * h, 0.0))
    y = cy + h
    return (f"M{fmt(cx - w)} {fmt(y)} A{fmt(r)} {fmt(r)} 0 1 1 {fmt(cx + w)} {fmt(y)} "
            f"A{fmt(r)} {fmt(r)} 0 0 0 {fmt(cx - w)} {fmt(y)} Z")


def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of polygon `subject` inside the convex polygon `clip`."""
    def inside(p, a, b, sign):
        return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def cross_point(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-12:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    # Orientation of the clip polygon decides which side is inside.
    area = sum(clip[i][0] * clip[(i + 1) % len(clip)][1] - clip[(i + 1) % len(clip)][0] * clip[i][1]
               for i in range(len(clip)))
    sign = 1 if area > 0 else -1
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        for j in range(len(inp)):
            p, q = inp[j], inp[(j + 1) % len(inp)]
            pin, qin = inside(p, a, b, sign), inside(q, a, b, sign)
            if pin:
                out.append(p)
                if not qin:
                    out.append(cross_point(p, q, a, b))
            elif qin:
                out.append(cross_point(p, q, a, b))
    return out


def band(angle_deg, offset, width, reach=400, cx=0.0, cy=0.0):
    """A long straight band (a stripe) at an angle, `offset` from (cx, cy) across its length."""
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)      # along
    nx, ny = -uy, ux                        # across
    o0, o1 = offset, offset + width
    return [(cx + nx * o0 - ux * reach, cy + ny * o0 - uy * reach),
            (cx + nx * o0 + ux * reach, cy + ny * o0 + uy * reach),
            (cx + nx * o1 + ux * reach, cy + ny * o1 + uy * reach),
            (cx + nx * o1 - ux * reach, cy + ny * o1 - uy * reach)]


def spiral_arm(cx, cy, r, a0, width, turn, n=24):
    """One arm of a pinwheel swirl: from the centre out to the rim, turning by `turn` degrees."""
    a0, width, turn = math.radians(a0), math.radians(width), math.radians(turn)
    edge1 = [(cx + r * t * math.cos(a0 + turn * t), cy + r * t * math.sin(a0 + turn * t))
             for t in (i / n for i in range(n + 1))]
    rim = [(cx + r * math.cos(a0 + turn + width * i / 8), cy + r * math.sin(a0 + turn + width * i / 8))
           for i in range(1, 8)]
    edge2 = [(cx + r * t * math.cos(a0 + width + turn * t), cy + r * t * math.sin(a0 + width + turn * t))
             for t in (i / n for i in range(n, 0, -1))]
    return edge1 + rim + edge2


def sparkle_d(cx, cy, r, waist=0.18):
    """A four-pointed twinkle with concave sides."""
    w = r * waist
    return (f"M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx + w)} {fmt(cy - w)} {fmt(cx + r)} {fmt(cy)} "
            f"Q{fmt(cx + w)} {fmt(cy + w)} {fmt(cx)} {fmt(cy + r)} "
            f"Q{fmt(cx - w)} {fmt(cy + w)} {fmt(cx - r)} {fmt(cy)} "
            f"Q{fmt(cx - w)} {fmt(cy - w)} {fmt(cx)} {fmt(cy - r)} Z")


def heart_d(cx, cy, s):
    """A heart about 2s wide, its centre at (cx, cy)."""
    return (f"M{fmt(cx)} {fmt(cy + s * 0.95)} "
            f"C{fmt(cx - s * 0.2)} {fmt(cy + s * 0.75)} {fmt(cx - s)} {fmt(cy + s * 0.25)} {fmt(cx - s)} {fmt(cy - s * 0.25)} "
            f"C{fmt(cx - s)} {fmt(cy - s * 0.8)} {fmt(cx - s * 0.25)} {fmt(cy - s * 0.95)} {fmt(cx)} {fmt(cy - s * 0.45)} "
            f"C{fmt(cx + s * 0.25)} {fmt(cy - s * 0.95)} {fmt(cx + s)} {fmt(cy - s * 0.8)} {fmt(cx + s)} {fmt(cy - s * 0.25)} "
            f"C{fmt(cx + s)} {fmt(cy + s * 0.25)} {fmt(cx + s * 0.2)} {fmt(cy + s * 0.75)} {fmt(cx)} {fmt(cy + s * 0.95)} Z")


class Svg:
    """Collects elements and gradient definitions, then writes one file."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, element):
        self.body.append(element)

    def path(self, d, fill="none", **attrs):
        self.add(_element("path", d=d, fill=fill, **attrs))

    def circle(self, cx, cy, r, fill, **attrs):
        self.add(_element("circle", cx=fmt(cx), cy=fmt(cy), r=fmt(r), fill=fill, **attrs))

    def ellipse(self, cx, cy, rx, ry, fill, **attrs):
        self.add(_element("ellipse", cx=fmt(cx), cy=fmt(cy), rx=fmt(rx), ry=fmt(ry), fill=fill, **attrs))

    def rect(self, x, y, w, h, fill, rx=0, **attrs):
        self.add(_element("rect", x=fmt(x), y=fmt(y), width=fmt(w), height=fmt(h), rx=fmt(rx), fill=fill, **attrs))

    def sprinkle(self, x, y, angle, color, length=10, thick=4):
        self.rect(x - length / 2, y - thick / 2, length, thick, color, rx=thick / 2,
                  transform=f"rotate({fmt(angle)} {fmt(x)} {fmt(y)})")

    def gloss(self, cx, cy, rx, ry, angle, opacity=0.55):
        self.ellipse(cx, cy, rx, ry, "#ffffff", fill_opacity=fmt(opacity),
                     transform=f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})")

    def linear(self, x1, y1, x2, y2, stops):
        """A gradient in the picture's own units; stops: (offset 0..1, colour, opacity)."""
        return self._gradient("linearGradient", dict(x1=fmt(x1), y1=fmt(y1), x2=fmt(x2), y2=fmt(y2)), stops)

    def radial(self, cx, cy, r, stops):
        return self._gradient("radialGradient", dict(cx=fmt(cx), cy=fmt(cy), r=fmt(r)), stops)

    def _gradient(self, tag, geometry, stops):
        self._ids += 1
        gid = f"g{self._ids}"
        stop_xml = "".join(
            f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a != 1 else "") + "/>"
            for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
        attrs = " ".join(f'{k}="{v}"' for k, v in geometry.items())
        self.defs.append(f'<{tag} id="{gid}" gradientUnits="userSpaceOnUse" {attrs}>{stop_xml}</{tag}>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">\n')
        defs = ("  <defs>\n" + "".join(f"    {d}\n" for d in self.defs) + "  </defs>\n") if self.defs else ""
        return head + defs + "".join(f"  {e}\n" for e in self.body) + "</svg>\n"

    def save(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


def _element(tag, **attrs):
    parts = []
    for k, v in attrs.items():
        if v is None:
            continue
        parts.append(f'{k.replace("_", "-")}="{v}"')
    return f"<{tag} " + " ".join(parts) + "/>"
