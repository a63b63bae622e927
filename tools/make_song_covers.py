#!/usr/bin/env python3
"""Writes the song covers, assets/art/covers/<cover>.svg: one 256 x 256 picture per
built-in song, in the game's look (plum outlines, candy colours, round cat faces),
and the default cover for songs without one. Run it again after changing a cover."""
import os

INK = "#4a2818"
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "covers")


def cat_face(x, y, s, fur, shade, inner="#f4a595", eyes="open", blush=True):
    """A round cat head centred at (x, y), `s` times the size of a 100-unit head."""
    def eye(ex):
        if eyes == "closed":
            return (f'<path d="M{ex-9} {y+2} Q{ex} {y+10} {ex+9} {y+2}" fill="none" stroke="{INK}" '
                    f'stroke-width="3.5" stroke-linecap="round"/>')
        return (f'<ellipse cx="{ex}" cy="{y}" rx="6.5" ry="8" fill="{INK}"/>'
                f'<circle cx="{ex+2.2}" cy="{y-3}" r="2.4" fill="#ffffff"/>')
    parts = [
        f'<g transform="translate({x} {y}) scale({s}) translate({-x} {-y})">',
        # ears
        f'<path d="M{x-44} {y-14} L{x-38} {y-56} L{x-10} {y-38} Z" fill="{fur}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M{x+44} {y-14} L{x+38} {y-56} L{x+10} {y-38} Z" fill="{fur}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M{x-36} {y-22} L{x-34} {y-46} L{x-18} {y-36} Z" fill="{inner}"/>',
        f'<path d="M{x+36} {y-22} L{x+34} {y-46} L{x+18} {y-36} Z" fill="{inner}"/>',
        # head
        f'<ellipse cx="{x}" cy="{y}" rx="50" ry="42" fill="{fur}"/>',
        f'<path d="M{x-50} {y+2} C{x-46} {y+30} {x+46} {y+30} {x+50} {y+2} C{x+44} {y+44} {x-44} {y+44} {x-50} {y+2} Z" fill="{shade}"/>',
        f'<ellipse cx="{x}" cy="{y}" rx="50" ry="42" fill="none" stroke="{INK}" stroke-width="4"/>',
        eye(x - 19), eye(x + 19),
        f'<path d="M{x-5} {y+10} Q{x} {y+7} {x+5} {y+10} Q{x} {y+16} {x-5} {y+10} Z" fill="#d8716b" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
        f'<path d="M{x} {y+15} Q{x-6} {y+22} {x-11} {y+18} M{x} {y+15} Q{x+6} {y+22} {x+11} {y+18}" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>',
        f'<path d="M{x-30} {y+8} L{x-58} {y+2} M{x-30} {y+14} L{x-58} {y+18} M{x+30} {y+8} L{x+58} {y+2} M{x+30} {y+14} L{x+58} {y+18}" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>',
    ]
    if blush:
        parts.append(f'<ellipse cx="{x-32}" cy="{y+12}" rx="8" ry="5" fill="#f26d5b" fill-opacity="0.45"/>')
        parts.append(f'<ellipse cx="{x+32}" cy="{y+12}" rx="8" ry="5" fill="#f26d5b" fill-opacity="0.45"/>')
    parts.append('</g>')
    return "".join(parts)


def card(name, top, bottom, body, title_note=""):
    """The cover's rounded card with a top-to-bottom gradient, a soft shine and a frame."""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <!-- The cover of "{name}"{title_note}. -->
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="6" y="6" width="244" height="244" rx="44" fill="url(#ground)"/>
  <!-- The pictures are drawn without clipping: everything stays inside the rounded card. -->
{body}
  <ellipse cx="112" cy="40" rx="62" ry="16" fill="#ffffff" fill-opacity="0.18"/>
  <rect x="6" y="6" width="244" height="244" rx="44" fill="none" stroke="#4a3366" stroke-width="8"/>
</svg>
'''


def star(cx, cy, r, fill, opacity=1.0):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" fill-opacity="{opacity}" stroke-linejoin="round"/>'


def paw(cx, cy, s, fill):
    return (f'<g transform="translate({cx} {cy}) scale({s})" fill="{fill}">'
            '<ellipse cx="0" cy="14" rx="30" ry="25"/>'
            '<ellipse cx="-30" cy="-18" rx="11" ry="14" transform="rotate(-20 -30 -18)"/>'
            '<ellipse cx="-10" cy="-34" rx="11" ry="15"/>'
            '<ellipse cx="12" cy="-34" rx="11" ry="15"/>'
            '<ellipse cx="31" cy="-16" rx="11" ry="14" transform="rotate(20 31 -16)"/>'
            '</g>')


covers = {}

covers["paw_practice"] = card("Paw Practice", "#b8f0d8", "#6fcfa6", "\n".join([
    star(40, 60, 12, "#ffffff", 0.7), star(214, 84, 9, "#ffffff", 0.6), star(200, 206, 11, "#ffffff", 0.5),
    paw(128, 118, 1.7, "#ffffff"),
    paw(128, 118, 1.35, "#ff8fb1"),
    # a little cat peeking up from the bottom edge, watching the paw
    cat_face(128, 208, 0.8, "#fff4e6", "#f1dcc2"),
]), " (the tutorial): a big paw print and a kitten learning the steps")

covers["marshmallow_catnap"] = card("Marshmallow Catnap", "#c9b6f2", "#8a6fd1", "\n".join([
    '<circle cx="196" cy="64" r="30" fill="#fff6c9"/>',
    '<circle cx="210" cy="54" r="26" fill="#b7a1ea"/>',
    star(48, 52, 8, "#fff6c9"), star(92, 30, 6, "#fff6c9"), star(150, 48, 5, "#fff6c9"),
    # the marshmallow pillow
    '<rect x="40" y="160" width="176" height="78" rx="36" fill="#fff0f5" stroke="#4a3366" stroke-width="5"/>',
    '<rect x="56" y="168" width="144" height="18" rx="9" fill="#ffffff" fill-opacity="0.8"/>',
    '<path d="M40 200 Q128 222 216 200" fill="none" stroke="#ffc4d8" stroke-width="6"/>',
    cat_face(128, 146, 1.05, "#f7f3ff", "#ddd3f2", eyes="closed"),
    '<path d="M184 118 H202 L184 138 H202" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
    '<path d="M210 100 H222 L210 114 H222" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>',
]), ": a white kitten asleep on a marshmallow under the moon")

covers["strawberry_whiskers"] = card("Strawberry Whiskers", "#ffd1e1", "#ff8fb1", "\n".join([
    # a strawberry with cat ears and whiskers
    '<path d="M70 84 L78 40 L104 70 Z" fill="#e8336f" stroke="#4a2818" stroke-width="4" stroke-linejoin="round"/>',
    '<path d="M186 84 L178 40 L152 70 Z" fill="#e8336f" stroke="#4a2818" stroke-width="4" stroke-linejoin="round"/>',
    '<path d="M128 228 C64 200 40 150 52 108 C62 74 98 64 128 72 C158 64 194 74 204 108 C216 150 192 200 128 228 Z" fill="#ef3d5f" stroke="#4a2818" stroke-width="5" stroke-linejoin="round"/>',
    *[f'<ellipse cx="{x}" cy="{y}" rx="3.5" ry="5" fill="#ffe27a"/>' for x, y in
      [(86, 110), (170, 110), (76, 146), (180, 146), (100, 178), (156, 178), (128, 202), (128, 96)]],
    '<path d="M92 76 Q108 56 128 70 Q148 56 164 76 Q150 90 128 84 Q106 90 92 76 Z" fill="#5fbf6a" stroke="#4a2818" stroke-width="4" stroke-linejoin="round"/>',
    '<ellipse cx="106" cy="132" rx="7" ry="9" fill="#4a2818"/><circle cx="109" cy="128" r="2.6" fill="#ffffff"/>',
    '<ellipse cx="150" cy="132" rx="7" ry="9" fill="#4a2818"/><circle cx="153" cy="128" r="2.6" fill="#ffffff"/>',
    '<path d="M122 150 Q128 146 134 150 Q128 157 122 150 Z" fill="#ffd1e1" stroke="#4a2818" stroke-width="2.5"/>',
    '<path d="M128 156 Q121 164 115 159 M128 156 Q135 164 141 159" fill="none" stroke="#4a2818" stroke-width="2.5" stroke-linecap="round"/>',
    '<path d="M96 148 L58 140 M96 156 L58 162 M160 148 L198 140 M160 156 L198 162" stroke="#4a2818" stroke-width="3" stroke-linecap="round"/>',
    star(38, 200, 9, "#ffffff", 0.7), star(220, 40, 10, "#ffffff", 0.7),
]), ": a strawberry that grew cat ears and whiskers")

covers["caramel_catwalk"] = card("Caramel Catwalk", "#ffe1b0", "#e3a45f", "\n".join([
    # spotlights over a runway
    '<path d="M70 6 L96 6 L110 230 L56 230 Z" fill="#ffffff" fill-opacity="0.25"/>',
    '<path d="M160 6 L186 6 L200 230 L146 230 Z" fill="#ffffff" fill-opacity="0.25"/>',
    '<path d="M92 250 L118 150 L138 150 L164 250 Z" fill="#e8336f"/>',
    '<path d="M118 150 L138 150 L142 170 L114 170 Z" fill="#ff8fb1"/>',
    cat_face(128, 112, 1.15, "#e3a45f", "#c27e3c"),
    # heart sunglasses
    '<g fill="#4a3366" stroke="#4a3366" stroke-width="3">'
    '<path d="M84 106 C84 94 100 92 106 102 C112 92 128 94 126 106 C124 118 106 126 106 126 C106 126 86 118 84 106 Z"/>'
    '<path d="M130 106 C130 94 146 92 152 102 C158 92 174 94 172 106 C170 118 152 126 152 126 C152 126 132 118 130 106 Z"/>'
    '<path d="M124 104 L132 104" fill="none" stroke-width="5"/></g>',
    '<ellipse cx="96" cy="102" rx="5" ry="3" fill="#ffffff" fill-opacity="0.6"/>',
    '<ellipse cx="142" cy="102" rx="5" ry="3" fill="#ffffff" fill-opacity="0.6"/>',
    star(44, 40, 9, "#fff6c9"), star(212, 60, 7, "#fff6c9"),
]), ": a caramel cat in heart sunglasses on the runway")

covers["mochi_moon_parade"] = card("Mochi Moon Parade", "#3d3a7a", "#6b5fb5", "\n".join([
    '<circle cx="128" cy="100" r="66" fill="#fff6c9"/>',
    '<circle cx="104" cy="84" r="10" fill="#f1e4a8"/><circle cx="150" cy="118" r="14" fill="#f1e4a8"/><circle cx="156" cy="76" r="6" fill="#f1e4a8"/>',
    star(30, 40, 7, "#fff6c9"), star(224, 36, 8, "#fff6c9"), star(220, 150, 5, "#fff6c9"), star(34, 140, 5, "#fff6c9"),
    '<path d="M6 206 H250 A44 44 0 0 1 206 250 H50 A44 44 0 0 1 6 206 Z" fill="#2c2960"/>',
    # three round mochi cats marching
    *[f'<g transform="translate({x} {y})">'
      f'<path d="M-26 -10 L-22 -34 L-6 -22 Z M26 -10 L22 -34 L6 -22 Z" fill="{c}" stroke="#4a2818" stroke-width="3.5" stroke-linejoin="round"/>'
      f'<ellipse cx="0" cy="0" rx="32" ry="26" fill="{c}" stroke="#4a2818" stroke-width="3.5"/>'
      '<path d="M-14 -2 Q-10 3 -6 -2 M6 -2 Q10 3 14 -2" fill="none" stroke="#4a2818" stroke-width="3" stroke-linecap="round"/>'
      '<ellipse cx="-20" cy="7" rx="5" ry="3" fill="#f26d5b" fill-opacity="0.5"/><ellipse cx="20" cy="7" rx="5" ry="3" fill="#f26d5b" fill-opacity="0.5"/>'
      '<path d="M-3 6 Q0 9 3 6" fill="none" stroke="#4a2818" stroke-width="2.5" stroke-linecap="round"/>'
      '</g>' for x, y, c in [(60, 200, "#ffd1e1"), (128, 196, "#ffffff"), (196, 200, "#c8f0d0")]],
]), ": round mochi cats marching under a full moon")

covers["sprinkle_dash"] = card("Sprinkle Dash", "#fff2a8", "#ffb86b", "\n".join([
    # speed lines, then a donut with cat ears dashing to the right
    '<path d="M14 100 L70 100 M24 130 L64 130 M10 160 L74 160" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>',
    '<path d="M100 70 L108 34 L132 58 Z M196 70 L188 34 L164 58 Z" fill="#ff8fb1" stroke="#4a2818" stroke-width="4" stroke-linejoin="round"/>',
    '<circle cx="148" cy="136" r="78" fill="#e8b07a" stroke="#4a2818" stroke-width="5"/>',
    '<path d="M76 130 C80 78 118 60 148 60 C180 60 220 80 222 130 C214 118 204 140 190 128 C178 142 166 124 152 138 C140 124 126 142 114 128 C100 142 90 122 76 130 Z" fill="#ff8fb1" stroke="#4a2818" stroke-width="4" stroke-linejoin="round"/>',
    '<circle cx="148" cy="136" r="20" fill="#ffc98a" stroke="#4a2818" stroke-width="4"/>',
    *[f'<rect x="{x}" y="{y}" width="14" height="5" rx="2.5" fill="{c}" transform="rotate({r} {x+7} {y+2})"/>' for x, y, r, c in
      [(100, 92, 30, "#7ed6b2"), (126, 78, -20, "#ffffff"), (166, 76, 45, "#b79ce0"), (196, 100, -35, "#ffe27a"),
       (110, 112, -40, "#ffe27a"), (178, 110, 15, "#7ed6b2"), (146, 96, 80, "#b79ce0")]],
    '<ellipse cx="124" cy="168" rx="7" ry="9" fill="#4a2818"/><circle cx="127" cy="164" r="2.6" fill="#ffffff"/>',
    '<ellipse cx="172" cy="168" rx="7" ry="9" fill="#4a2818"/><circle cx="175" cy="164" r="2.6" fill="#ffffff"/>',
    '<path d="M140 184 Q148 194 156 184" fill="#d8716b" stroke="#4a2818" stroke-width="3" stroke-linejoin="round"/>',
    '<ellipse cx="108" cy="184" rx="8" ry="5" fill="#f26d5b" fill-opacity="0.45"/><ellipse cx="188" cy="184" rx="8" ry="5" fill="#f26d5b" fill-opacity="0.45"/>',
]), ": a sprinkled donut with cat ears, dashing")

covers["default"] = card("a song without a cover", "#fff4e6", "#f7e3f0", "\n".join([
    '<path d="M150 54 L150 160" stroke="#4a3366" stroke-width="12" stroke-linecap="round"/>',
    '<path d="M150 54 C176 62 196 76 194 104 C186 88 170 84 150 82 Z" fill="#4a3366"/>',
    '<ellipse cx="128" cy="166" rx="30" ry="22" fill="#4a3366" transform="rotate(-20 128 166)"/>',
    '<path d="M104 156 L106 134 L120 146 Z M150 150 L152 128 L138 140 Z" fill="#4a3366"/>',
    star(64, 70, 10, "#ff8fb1"), star(200, 196, 8, "#b79ce0"), star(56, 200, 7, "#7ed6b2"),
]), ": a cat-eared music note")

for name, svg in covers.items():
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)
print(f"{len(covers)} covers in {os.path.normpath(OUT)}")
