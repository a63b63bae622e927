"""The cat's rig: bones, slots, picture attachments, animations and animators.

One skeleton serves both cats (the right cat is drawn mirrored, the skeleton
component's flipX); the skins are the characters of cat_skins.py.

Skeleton space: one unit is 160 pixels of the 256 x 320 cat sheet (the cat is
1.6 units wide and 2.0 tall, as the play field sizes it), y up, and the origin
is the middle of the mouth, (128, 168) on the sheet: the point the cat object
puts on the mouth line.

Tracks: 0 body, 1 tail, 2 blink (the default face), 3 face state machine,
4 shadow. Body clips never key the tail bones, the eye bones' scale or the
shadow, so the secondary tracks can run under any body clip.
"""

import math

from cat_parts import ARM_X, EYE_L, EYE_R, FOOT, SHOULDER_Y, TAIL

PX = 160.0
ORIGIN = (128.0, 168.0)


def to_skel(x, y):
    return ((x - ORIGIN[0]) / PX, (ORIGIN[1] - y) / PX)


def r4(v):
    return round(v, 4)


# (name, parent, pivot on the sheet)
BONES = [
    ("root", None, (128, 300)),
    ("shadow", "root", (128, 304)),
    ("cat", "root", (128, 300)),
    ("hips", "cat", (128, 296)),
    ("chest", "hips", (128, 214)),
    ("head", "chest", (128, 184)),
    ("ear_l", "head", (76, 80)),
    ("ear_r", "head", (180, 80)),
    ("eye_l", "head", EYE_L),
    ("eye_r", "head", EYE_R),
    ("mouth", "head", (128, 150)),
    ("whisker_l", "head", (58, 148)),
    ("whisker_r", "head", (198, 148)),
    ("head_acc", "head", (128, 50)),
    ("tear_l", "head", (70, 128)),
    ("tear_r", "head", (186, 128)),
    ("sweat", "head", (210, 72)),
    ("arm_l", "chest", (ARM_X["l"], SHOULDER_Y)),
    ("paw_l", "arm_l", (ARM_X["l"], 289)),
    ("arm_r", "chest", (ARM_X["r"], SHOULDER_Y)),
    ("paw_r", "arm_r", (ARM_X["r"], 289)),
    ("foot_l", "cat", FOOT["l"]),
    ("foot_r", "cat", FOOT["r"]),
    ("tail_1", "hips", TAIL[0]),
    ("tail_2", "tail_1", TAIL[1]),
    ("tail_3", "tail_2", TAIL[2]),
    ("sparkle_l", "root", (30, 60)),
    ("sparkle_r", "root", (226, 44)),
]
BONE_PIVOT = {name: pivot for name, _, pivot in BONES}

# Slots back to front: (slot, bone, setup attachment, attachments it may show).
# Attachment names are the same on both sides ("eye_open" on eye_l and eye_r) so
# a clip keys both eyes alike; the pictures differ per slot.
EYES = ["eye_open", "eye_half", "eye_closed", "eye_sad", "eye_wide", "eye_squint"]
MOUTHS = ["mouth_closed", "mouth_smile", "mouth_open", "mouth_chew", "mouth_sad", "mouth_cry", "mouth_tongue",
          "mouth_o"]
SLOTS = [
    ("shadow", "shadow", "shadow", ["shadow"]),
    ("tail_line_1", "tail_1", "tail_line_1", ["tail_line_1"]),
    ("tail_line_2", "tail_2", "tail_line_2", ["tail_line_2"]),
    ("tail_line_3", "tail_3", "tail_line_3", ["tail_line_3"]),
    ("tail_fill_1", "tail_1", "tail_fill_1", ["tail_fill_1"]),
    ("tail_fill_2", "tail_2", "tail_fill_2", ["tail_fill_2"]),
    ("tail_fill_3", "tail_3", "tail_fill_3", ["tail_fill_3"]),
    ("tail_acc", "tail_3", "tail_acc", ["tail_acc"]),
    ("body", "hips", "body", ["body"]),
    ("foot_l", "foot_l", "foot", ["foot"]),
    ("foot_r", "foot_r", "foot", ["foot"]),
    ("neck_acc", "chest", "neck_acc", ["neck_acc"]),
    # Front legs behind the head at rest; clips that raise a paw over the face
    # bring it to the front with a draw-order key (front_paws).
    ("arm_l", "arm_l", "arm", ["arm"]),
    ("paw_l", "paw_l", "paw", ["paw"]),
    ("arm_r", "arm_r", "arm", ["arm"]),
    ("paw_r", "paw_r", "paw", ["paw"]),
    ("ear_l", "ear_l", "ear", ["ear"]),
    ("ear_r", "ear_r", "ear", ["ear"]),
    ("head", "head", "head", ["head"]),
    ("eye_l", "eye_l", "eye_open", EYES),
    ("eye_r", "eye_r", "eye_open", EYES),
    ("tear_l", "tear_l", None, ["tear", "tear_stream"]),
    ("tear_r", "tear_r", None, ["tear", "tear_stream"]),
    ("mouth", "mouth", "mouth_closed", MOUTHS),
    ("whisker_l", "whisker_l", "whisker", ["whisker"]),
    ("whisker_r", "whisker_r", "whisker", ["whisker"]),
    ("face_acc", "head", "face_acc", ["face_acc"]),
    ("head_acc", "head_acc", "head_acc", ["head_acc"]),
    ("ear_acc", "ear_r", "ear_acc", ["ear_acc"]),
    ("sweat", "sweat", None, ["sweat"]),
    ("sparkle_l", "sparkle_l", None, ["sparkle"]),
    ("sparkle_r", "sparkle_r", None, ["sparkle"]),
]
# Slots whose pictures every character must draw itself (the rest come from the
# default skin, shared by all, or are accessories a character may leave empty).
ACCESSORY_SLOTS = ["tail_acc", "neck_acc", "face_acc", "head_acc", "ear_acc"]
SHARED_SLOTS = ["shadow", "tear_l", "tear_r", "sweat", "sparkle_l", "sparkle_r"]


def picture_name(slot, attachment):
    """The part (cat_parts) that draws `attachment` on `slot`."""
    side = slot[-1] if slot.endswith(("_l", "_r")) else None
    if slot in ("eye_l", "eye_r"):
        return f"eye_{side}_{attachment[4:]}"
    if slot in ("tear_l", "tear_r"):
        return f"tear_{side}_{'drop' if attachment == 'tear' else 'stream'}"
    if slot in ("foot_l", "foot_r", "ear_l", "ear_r", "whisker_l", "whisker_r", "arm_l", "arm_r", "paw_l", "paw_r",
                "sparkle_l", "sparkle_r"):
        return slot
    return attachment


def attachment_json(art, box, bone):
    """The picture `art` whose sheet box is `box`, placed on `bone` (whose setup pose is unturned)."""
    x, y, w, h = box
    cx, cy = to_skel(x + w / 2, y + h / 2)
    bx, by = to_skel(*BONE_PIVOT[bone])
    return {"art": art, "size": [r4(w / PX), r4(h / PX)], "position": [r4(cx - bx), r4(cy - by)]}


# ----------------------------------------------------------------------------- key helpers

EASE = [0.42, 0, 0.58, 1]
EASE_OUT = [0.2, 0.7, 0.4, 1]
EASE_IN = [0.6, 0, 0.8, 0.3]


def keys(pairs, curve=EASE, convert=lambda v: v):
    out = []
    for item in pairs:
        t, v = item[0], item[1]
        c = item[2] if len(item) > 2 else curve
        key = {"at": r4(t), "value": convert(v)}
        if c != "linear":
            key["curve"] = c
        out.append(key)
    return out


def rot(bone, pairs, curve=EASE):
    return {"bone": bone, "rotation": keys(pairs, curve, lambda v: r4(v))}


def move(bone, pairs, curve=EASE):
    """Offsets in sheet pixels, y up (a positive dy lifts the bone)."""
    return {"bone": bone, "position": keys(pairs, curve, lambda v: [r4(v[0] / PX), r4(v[1] / PX)])}


def scale(bone, pairs, curve=EASE):
    return {"bone": bone, "scale": keys(pairs, curve, lambda v: [r4(v[0]), r4(v[1])])}


def show(slot, pairs):
    return {"slot": slot, "show": [{"at": r4(t), "value": v} for t, v in pairs]}


def both(fn, bone, pairs):
    """The same keys on the _l and _r bones of a pair."""
    return [fn(f"{bone}_l", pairs), fn(f"{bone}_r", pairs)]


def front_paws(*slots_to_front, at=0.0, back_at=None):
    """A draw-order channel: the given slots drawn last (over the face) from `at`, back at `back_at`."""
    setup = [s[0] for s in SLOTS]
    front = [s for s in setup if s not in slots_to_front] + list(slots_to_front)
    k = [{"at": r4(at), "value": front}]
    if at > 0:
        k.insert(0, {"at": 0, "value": setup})
    if back_at is not None:
        k.append({"at": r4(back_at), "value": setup})
    return {"drawOrder": k}


def events(pairs):
    return {"events": [{"at": r4(t), "value": name} for t, name in pairs]}


# ----------------------------------------------------------------------------- body clips (track 0)

def idle_start():
    L = 3.0
    return L, [
        scale("chest", [(0, (1, 1)), (1.5, (1.01, 1.025)), (L, (1, 1))]),
        rot("head", [(0, 0), (1.5, 1.5), (L, 0)]),
        move("head", [(0, (0, 0)), (1.5, (0, 1.5)), (L, (0, 0))]),
        rot("ear_l", [(0, 0), (2.2, 0), (2.3, 14), (2.42, -4), (2.55, 0)]),
        rot("whisker_l", [(0, 0), (1.5, 3), (L, 0)]),
        rot("whisker_r", [(0, 0), (1.5, -3), (L, 0)]),
        show("eye_l", [(0, "eye_open")]), show("eye_r", [(0, "eye_open")]),
        show("mouth", [(0, "mouth_closed")]),
    ]


def idle_playing():
    L = 0.8
    return L, [
        move("cat", [(0, (0, 0)), (0.4, (0, 2.5)), (L, (0, 0))]),
        scale("hips", [(0, (1.02, 0.98)), (0.4, (0.99, 1.015)), (L, (1.02, 0.98))]),
        rot("head", [(0, -1.5), (0.4, 1.5), (L, -1.5)]),
        rot("ear_l", [(0, 0), (0.4, -4), (L, 0)]), rot("ear_r", [(0, 0), (0.4, 4), (L, 0)]),
        rot("arm_l", [(0, 0), (0.4, -2), (L, 0)]), rot("arm_r", [(0, 0), (0.4, 2), (L, 0)]),
        show("eye_l", [(0, "eye_open")]), show("eye_r", [(0, "eye_open")]),
        show("mouth", [(0, "mouth_closed")]),
    ]


# The moment the teeth meet in EatShort (clip seconds; the game plays the clip at
# 1.25 times its speed, so 0.06 s after it starts). "Bite" is raised there.
EAT_SHORT_BITE = 0.075


def eat_short():
    L, b = 0.4, EAT_SHORT_BITE
    return L, [
        move("head", [(0, (0, 3)), (b, (0, -4), EASE_OUT), (0.2, (0, 1)), (L, (0, 0))]),
        rot("head", [(0, 0), (b, -3), (0.2, 2), (L, 0)]),
        scale("hips", [(0, (0.98, 1.03)), (b, (1.05, 0.95), EASE_OUT), (0.22, (0.99, 1.01)), (L, (1, 1))]),
        scale("mouth", [(0, (1.1, 1.1)), (b, (1, 1)), (0.14, (1.08, 0.92)), (0.22, (1, 1)), (0.3, (1.06, 0.94)),
                        (L, (1, 1))]),
        rot("ear_l", [(0, 6), (b, -6), (L, 0)]), rot("ear_r", [(0, -6), (b, 6), (L, 0)]),
        show("mouth", [(0, "mouth_open"), (b, "mouth_chew"), (0.14, "mouth_closed"), (0.22, "mouth_chew"),
                       (0.3, "mouth_closed")]),
        show("eye_l", [(0, "eye_wide"), (b, "eye_closed"), (0.34, "eye_open")]),
        show("eye_r", [(0, "eye_wide"), (b, "eye_closed"), (0.34, "eye_open")]),
        events([(0, "OnCatEatingShortNote"), (b, "Bite"), (L, "OnEatFinish"), (L, "Idle_Playing")]),
    ]


def eat_long_begin():
    L = 0.3
    return L, [
        move("head", [(0, (0, 0)), (L, (0, 4))]),
        rot("head", [(0, 0), (L, 2)]),
        scale("mouth", [(0, (0.9, 0.9)), (L, (1.12, 1.12))]),
        scale("hips", [(0, (1, 1)), (L, (0.98, 1.03))]),
        show("mouth", [(0, "mouth_open")]),
        show("eye_l", [(0, "eye_open"), (0.12, "eye_wide")]), show("eye_r", [(0, "eye_open"), (0.12, "eye_wide")]),
    ]


def eat_long_loop():
    L = 0.5
    return L, [
        move("head", [(0, (0, 3)), (0.12, (0, -2)), (0.25, (0, 3)), (0.37, (0, -2)), (L, (0, 3))]),
        rot("head", [(0, 2), (0.25, -2), (L, 2)]),
        scale("hips", [(0, (0.99, 1.02)), (0.12, (1.03, 0.97)), (0.25, (0.99, 1.02)), (0.37, (1.03, 0.97)),
                       (L, (0.99, 1.02))]),
        scale("mouth", [(0, (1.08, 1.08)), (0.12, (1, 0.9)), (0.25, (1.08, 1.08)), (0.37, (1, 0.9)), (L, (1.08, 1.08))]),
        show("mouth", [(0, "mouth_open"), (0.12, "mouth_chew"), (0.25, "mouth_open"), (0.37, "mouth_chew")]),
        show("eye_l", [(0, "eye_closed")]), show("eye_r", [(0, "eye_closed")]),
        rot("ear_l", [(0, 0), (0.25, 5), (L, 0)]), rot("ear_r", [(0, 0), (0.25, -5), (L, 0)]),
    ]


def eat_long_end():
    L = 0.45
    return L, [
        move("cat", [(0, (0, 0)), (0.15, (0, 6), EASE_OUT), (0.3, (0, 0), EASE_IN), (L, (0, 0))]),
        scale("hips", [(0, (1.04, 0.96)), (0.15, (0.97, 1.04)), (0.3, (1.05, 0.95)), (L, (1, 1))]),
        move("head", [(0, (0, -2)), (L, (0, 0))]),
        show("mouth", [(0, "mouth_chew"), (0.1, "mouth_closed"), (0.3, "mouth_smile")]),
        show("eye_l", [(0, "eye_closed"), (0.38, "eye_open")]), show("eye_r", [(0, "eye_closed"), (0.38, "eye_open")]),
        events([(L, "Idle_Playing")]),
    ]


def miss_object():
    L = 1.6
    return L, [
        move("cat", [(0, (0, 0)), (0.08, (0, 8), EASE_OUT), (0.22, (0, 0), EASE_IN), (L, (0, 0))]),
        rot("head", [(0, 0), (0.3, -4), (0.45, 4), (0.6, -3), (0.75, 2), (1.0, 0), (L, 0)]),
        move("head", [(0, (0, 0)), (0.3, (0, -5)), (L, (0, -5))]),
        rot("ear_l", [(0, 0), (0.25, 26), (L, 26)]), rot("ear_r", [(0, 0), (0.25, -26), (L, -26)]),
        rot("whisker_l", [(0, 0), (0.3, 12), (L, 12)]), rot("whisker_r", [(0, 0), (0.3, -12), (L, -12)]),
        rot("arm_l", [(0, 0), (0.1, -10), (0.4, 0), (L, 0)]), rot("arm_r", [(0, 0), (0.1, 10), (0.4, 0), (L, 0)]),
        scale("hips", [(0, (0.96, 1.05)), (0.22, (1.04, 0.96)), (0.5, (1, 0.98)), (L, (1, 0.98))]),
        show("eye_l", [(0, "eye_wide"), (0.3, "eye_sad")]), show("eye_r", [(0, "eye_wide"), (0.3, "eye_sad")]),
        show("mouth", [(0, "mouth_o"), (0.3, "mouth_sad")]),
        show("sweat", [(0, "sweat")]),
        move("sweat", [(0, (0, 0)), (0.3, (0, 0)), (L, (0, -14))], curve="linear"),
        show("tear_l", [(0, None), (0.6, "tear")]),
        move("tear_l", [(0, (0, 0)), (0.6, (0, 0)), (L, (-2, -26))], curve=EASE_IN),
        events([(L, "CheckStateAfterMiss")]),
    ]


def fail():
    """Crying loudly: screwed-up eyes, a wide wail and streams of tears."""
    L = 1.2
    return L, [
        scale("chest", [(0, (1, 1)), (0.15, (1.03, 0.96)), (0.3, (1, 1.02)), (0.45, (1.03, 0.96)), (0.6, (1, 1.02)),
                        (0.9, (1.02, 0.97)), (L, (1, 1))]),
        rot("head", [(0, 6), (0.6, -6), (L, 6)]),
        move("head", [(0, (0, 4)), (0.3, (0, 0)), (0.6, (0, 4)), (0.9, (0, 0)), (L, (0, 4))]),
        rot("ear_l", [(0, 30)]), rot("ear_r", [(0, -30)]),
        rot("arm_l", [(0, -20), (0.6, -30), (L, -20)]), rot("arm_r", [(0, 20), (0.6, 30), (L, 20)]),
        scale("mouth", [(0, (1, 1)), (0.3, (1.08, 0.95)), (0.6, (1, 1)), (0.9, (1.08, 0.95)), (L, (1, 1))]),
        show("eye_l", [(0, "eye_squint")]), show("eye_r", [(0, "eye_squint")]),
        show("mouth", [(0, "mouth_cry")]),
        show("tear_l", [(0, "tear_stream")]), show("tear_r", [(0, "tear_stream")]),
        scale("tear_l", [(0, (1, 0.9)), (0.3, (1, 1.08)), (0.6, (1, 0.9)), (0.9, (1, 1.08)), (L, (1, 0.9))]),
        scale("tear_r", [(0, (1, 1.08)), (0.3, (1, 0.9)), (0.6, (1, 1.08)), (0.9, (1, 0.9)), (L, (1, 1.08))]),
    ]


def fail_sulk():
    """The quieter loss: head hung low, one tear after another."""
    L = 2.0
    return L, [
        move("head", [(0, (0, -8)), (1.0, (0, -10)), (L, (0, -8))]),
        rot("head", [(0, -8), (1.0, -10), (L, -8)]),
        scale("chest", [(0, (1, 0.97)), (1.0, (1.01, 0.95)), (L, (1, 0.97))]),
        rot("ear_l", [(0, 34)]), rot("ear_r", [(0, -34)]),
        show("eye_l", [(0, "eye_sad")]), show("eye_r", [(0, "eye_sad")]),
        show("mouth", [(0, "mouth_sad")]),
        show("tear_l", [(0, "tear"), (1.4, None)]), show("tear_r", [(0, None), (0.9, "tear")]),
        move("tear_l", [(0, (0, 0)), (1.4, (-3, -34))], curve=EASE_IN),
        move("tear_r", [(0, (0, 0)), (0.9, (0, 0)), (L, (3, -30))], curve=EASE_IN),
    ]


def victory():
    L = 0.9
    up = 26
    return L, [
        move("cat", [(0, (0, 0)), (0.36, (0, up), EASE_OUT), (0.62, (0, 0), EASE_IN), (L, (0, 0))]),
        scale("hips", [(0, (1.06, 0.93)), (0.12, (0.96, 1.06)), (0.5, (0.98, 1.03)), (0.62, (1.08, 0.92)),
                       (L, (1.06, 0.93))]),
        # Arms up in a V, the paws out beside the cheeks, never over the eyes.
        rot("arm_l", [(0, -118), (0.36, -132), (0.62, -108), (L, -118)]),
        rot("arm_r", [(0, 118), (0.36, 132), (0.62, 108), (L, 118)]),
        rot("paw_l", [(0, 30)]), rot("paw_r", [(0, -30)]),
        rot("head", [(0, 0), (0.36, 4), (0.62, -2), (L, 0)]),
        rot("ear_l", [(0, -4), (0.36, 8), (L, -4)]), rot("ear_r", [(0, 4), (0.36, -8), (L, 4)]),
        show("eye_l", [(0, "eye_closed")]), show("eye_r", [(0, "eye_closed")]),
        show("mouth", [(0, "mouth_smile"), (0.2, "mouth_open"), (0.6, "mouth_smile")]),
        show("sparkle_l", [(0, "sparkle")]), show("sparkle_r", [(0, "sparkle")]),
        scale("sparkle_l", [(0, (0.4, 0.4)), (0.36, (1.1, 1.1)), (L, (0.4, 0.4))]),
        scale("sparkle_r", [(0, (1.1, 1.1)), (0.45, (0.4, 0.4)), (L, (1.1, 1.1))]),
        rot("sparkle_l", [(0, 0), (L, 90)], curve="linear"),
        rot("sparkle_r", [(0, 0), (L, -90)], curve="linear"),
        front_paws("arm_l", "paw_l", "arm_r", "paw_r"),
    ]


def loading():
    """Kneading happily, eyes shut: the loading screens' companion."""
    L = 1.0
    return L, [
        rot("arm_l", [(0, 0), (0.25, -8), (0.5, 0), (L, 0)]),
        move("arm_l", [(0, (0, 0)), (0.25, (0, 8)), (0.5, (0, 0)), (L, (0, 0))]),
        rot("arm_r", [(0, 0), (0.5, 0), (0.75, 8), (L, 0)]),
        move("arm_r", [(0, (0, 0)), (0.5, (0, 0)), (0.75, (0, 8)), (L, (0, 0))]),
        rot("head", [(0, -4), (0.5, 4), (L, -4)]),
        move("head", [(0, (0, 0)), (0.25, (0, 2)), (0.5, (0, 0)), (0.75, (0, 2)), (L, (0, 0))]),
        scale("hips", [(0, (1, 1)), (0.25, (1.015, 0.985)), (0.5, (1, 1)), (0.75, (1.015, 0.985)), (L, (1, 1))]),
        show("eye_l", [(0, "eye_closed")]), show("eye_r", [(0, "eye_closed")]),
        show("mouth", [(0, "mouth_smile")]),
    ]


def liem_chan_lau_mat():
    """Grooming: the cat licks its right paw and wipes its face with it."""
    L = 3.4
    lift, lick_end, wipe_end = 0.5, 1.7, 2.9
    arm = [(0, 0), (lift, -152, EASE_OUT)]
    arm += [(lift + (lick_end - lift) * (i + 1) / 8, -147 if i % 2 == 0 else -157) for i in range(8)]
    arm += [(lick_end + 0.3, -172), (lick_end + 0.6, -138), (lick_end + 0.9, -172), (wipe_end, -140),
            (L - 0.05, 0, EASE_IN), (L, 0)]
    head = [(0, 0), (lift, -7)]
    head += [(lift + (lick_end - lift) * (i + 1) / 8, -5 if i % 2 == 0 else -10) for i in range(8)]
    head += [(lick_end + 0.3, -14), (lick_end + 0.6, -8), (lick_end + 0.9, -14), (wipe_end, -8), (L, 0)]
    return L, [
        rot("arm_r", arm),
        rot("paw_r", [(0, 0), (lift, 20), (lick_end, 20), (lick_end + 0.3, 35), (wipe_end, 20), (L, 0)]),
        # Foreshortened while the paw is at the mouth (it comes towards us), full
        # length when it reaches up over the eye to wipe.
        scale("arm_r", [(0, (1, 1)), (lift, (1, 0.72)), (lick_end, (1, 0.72)), (lick_end + 0.3, (1, 1)),
                        (lick_end + 0.6, (1, 0.8)), (lick_end + 0.9, (1, 1)), (wipe_end, (1, 0.8)), (L, (1, 1))]),
        front_paws("arm_r", "paw_r", at=0.12, back_at=L - 0.1),
        rot("head", head),
        move("head", [(0, (0, 0)), (lift, (2, -3)), (wipe_end, (2, -3)), (L, (0, 0))]),
        rot("ear_r", [(0, 0), (lick_end, 0), (lick_end + 0.3, -28), (lick_end + 0.6, -6), (lick_end + 0.9, -28),
                      (wipe_end, 0)]),
        rot("ear_l", [(0, 0), (lick_end, 0), (lick_end + 0.3, 8), (wipe_end, 0)]),
        scale("chest", [(0, (1, 1)), (lift, (1, 1.02)), (wipe_end, (1, 1.02)), (L, (1, 1))]),
        show("eye_l", [(0, "eye_open"), (lift - 0.1, "eye_closed"), (L - 0.2, "eye_open")]),
        show("eye_r", [(0, "eye_open"), (lift - 0.1, "eye_closed"), (L - 0.2, "eye_open")]),
        show("mouth", [(0, "mouth_closed"), (lift, "mouth_tongue"), (lick_end, "mouth_closed")]),
        events([(L, "AnimEventLiemChanToIdleStart")]),
    ]


def idle_look_around():
    L = 2.6
    return L, [
        rot("head", [(0, 0), (0.4, 7), (1.1, 7), (1.5, -7), (2.2, -7), (L, 0)]),
        move("eye_l", [(0, (0, 0)), (0.3, (-6, 1)), (1.1, (-6, 1)), (1.4, (6, 1)), (2.2, (6, 1)), (L, (0, 0))]),
        move("eye_r", [(0, (0, 0)), (0.3, (-6, 1)), (1.1, (-6, 1)), (1.4, (6, 1)), (2.2, (6, 1)), (L, (0, 0))]),
        rot("ear_l", [(0, 0), (0.5, 10), (1.1, 10), (1.5, -6), (2.2, -6), (L, 0)]),
        rot("ear_r", [(0, 0), (0.5, 6), (1.1, 6), (1.5, -10), (2.2, -10), (L, 0)]),
        show("eye_l", [(0, "eye_open")]), show("eye_r", [(0, "eye_open")]),
        show("mouth", [(0, "mouth_closed"), (1.2, "mouth_o"), (1.5, "mouth_closed")]),
    ]


def idle_stretch():
    """A big yawn with the shoulders up."""
    L = 2.8
    return L, [
        scale("chest", [(0, (1, 1)), (0.7, (0.97, 1.07)), (1.9, (0.97, 1.07)), (2.3, (1.02, 0.98)), (L, (1, 1))]),
        move("head", [(0, (0, 0)), (0.7, (0, 5)), (1.9, (0, 5)), (L, (0, 0))]),
        rot("head", [(0, 0), (0.7, 3), (1.9, -2), (L, 0)]),
        rot("arm_l", [(0, 0), (0.7, -22), (1.9, -22), (L, 0)]),
        rot("arm_r", [(0, 0), (0.7, 22), (1.9, 22), (L, 0)]),
        rot("ear_l", [(0, 0), (0.7, 18), (1.9, 18), (L, 0)]), rot("ear_r", [(0, 0), (0.7, -18), (1.9, -18), (L, 0)]),
        scale("mouth", [(0, (1, 1)), (0.5, (0.9, 0.9)), (1.1, (1.1, 1.15)), (1.7, (1, 1)), (L, (1, 1))]),
        show("eye_l", [(0, "eye_open"), (0.4, "eye_half"), (0.6, "eye_closed"), (2.2, "eye_half"), (2.4, "eye_open")]),
        show("eye_r", [(0, "eye_open"), (0.4, "eye_half"), (0.6, "eye_closed"), (2.2, "eye_half"), (2.4, "eye_open")]),
        show("mouth", [(0, "mouth_closed"), (0.45, "mouth_o"), (0.8, "mouth_cry"), (1.8, "mouth_o"),
                       (2.1, "mouth_closed")]),
    ]


def idle_paw_wave():
    L = 2.2
    arm = [(0, 0), (0.4, -140, EASE_OUT)] + [(0.4 + 0.2 * (i + 1), -125 if i % 2 == 0 else -155) for i in range(6)]
    arm += [(1.8, -140), (L, 0)]
    return L, [
        rot("arm_l", arm),
        rot("paw_l", [(0, 0), (0.4, -20), (1.8, -20), (L, 0)]),
        rot("head", [(0, 0), (0.4, 6), (1.8, 6), (L, 0)]),
        rot("ear_l", [(0, 0), (0.4, -6), (1.8, -6), (L, 0)]),
        show("eye_l", [(0, "eye_open"), (0.5, "eye_closed"), (1.9, "eye_open")]),
        show("eye_r", [(0, "eye_open"), (0.5, "eye_closed"), (1.9, "eye_open")]),
        show("mouth", [(0, "mouth_closed"), (0.4, "mouth_smile"), (1.9, "mouth_closed")]),
        front_paws("arm_l", "paw_l", at=0.15, back_at=2.05),
    ]


# ----------------------------------------------------------------------------- secondary tracks

def tail():
    """The tail's lazy sway (track 1): each joint a little later and further than the one before."""
    L = 2.4
    chans = []
    for i, (bone, amp) in enumerate([("tail_1", 5), ("tail_2", 9), ("tail_3", 14)]):
        lag = 0.25 * i
        pts = [(0, amp * math.sin(-2 * math.pi * lag / L))]
        for k in range(1, 9):
            t = L * k / 8
            pts.append((t, amp * math.sin(2 * math.pi * (t - lag) / L)))
        chans.append(rot(bone, [(t, r4(v)) for t, v in pts], curve="linear"))
    return L, chans


def face_blink():
    """The default face (track 2): a blink every few seconds, by squashing the eyes, whatever they show."""
    L = 3.6
    squash = [(0, (1, 1)), (3.2, (1, 1)), (3.28, (1.05, 0.12)), (3.38, (1.05, 0.12)), (3.48, (1, 1)), (L, (1, 1))]
    return L, both(scale, "eye", squash)


def shadow_breathe():
    L = 3.0
    return L, [scale("shadow", [(0, (1, 1)), (1.5, (1.03, 1.04)), (L, (1, 1))])]


# ----------------------------------------------------------------------------- face clips (track 3)

def face_eat_short():
    L = 0.3
    return L, [
        show("eye_l", [(0, "eye_closed")]), show("eye_r", [(0, "eye_closed")]),
        show("mouth", [(0, "mouth_chew"), (0.1, "mouth_closed"), (0.18, "mouth_chew"), (0.26, "mouth_closed")]),
        events([(L, "OnEatShortFinish")]),
    ]


def face_loop_eat_long():
    """One chew per long-note step: the game sets the face's speed to this length / the step."""
    L = 0.4
    return L, [
        show("eye_l", [(0, "eye_closed")]), show("eye_r", [(0, "eye_closed")]),
        show("mouth", [(0, "mouth_open"), (0.2, "mouth_chew")]),
        scale("mouth", [(0, (1.05, 1.05)), (0.2, (1, 0.92)), (L, (1.05, 1.05))]),
    ]


def face_after_eat_long():
    L = 0.35
    return L, [
        show("eye_l", [(0, "eye_closed"), (0.25, "eye_half"), (0.32, "eye_open")]),
        show("eye_r", [(0, "eye_closed"), (0.25, "eye_half"), (0.32, "eye_open")]),
        show("mouth", [(0, "mouth_smile"), (0.3, "mouth_closed")]),
        events([(L, "OnCloseEyeFinishAfterLongNote")]),
    ]


def face_sad():
    L = 1.6
    return L, [
        show("eye_l", [(0, "eye_sad")]), show("eye_r", [(0, "eye_sad")]),
        show("mouth", [(0, "mouth_sad")]),
        show("tear_l", [(0, "tear"), (1.2, None)]),
        move("tear_l", [(0, (0, 0)), (1.2, (-2, -28))], curve=EASE_IN),
    ]


BODY_CLIPS = {
    "Idle_Start": idle_start, "Idle_Playing": idle_playing, "EatShort": eat_short,
    "EatLong_Begin": eat_long_begin, "EatLong_Loop": eat_long_loop, "EatLong_End": eat_long_end,
    "Miss_Object": miss_object, "Fail": fail, "Fail_Sulk": fail_sulk, "Victory": victory, "Loading": loading,
    "LiemChanLauMat": liem_chan_lau_mat, "Idle_LookAround": idle_look_around, "Idle_Stretch": idle_stretch,
    "Idle_PawWave": idle_paw_wave,
}
SECONDARY_CLIPS = {"Tail": tail, "Face_Blink": face_blink, "Shadow_Breathe": shadow_breathe}
FACE_CLIPS = {"Face_EatShort": face_eat_short, "LeftCat_LoopEatLong": face_loop_eat_long,
              "RightCat_LoopEatLong": face_loop_eat_long, "Face_AfterEatLong": face_after_eat_long,
              "Face_Sad": face_sad}
EVENTS = ["Bite", "OnCatEatingShortNote", "OnEatFinish", "Idle_Playing", "AnimEventLiemChanToIdleStart",
          "CheckStateAfterMiss", "OnEatShortFinish", "OnCloseEyeFinishAfterLongNote"]

# What CharacterAnimation plays, per cat (the values a scene gives it).
CHARACTER_ANIMATION = {
    "animIdleStart": "Idle_Start",
    "animIdleActions": ["Idle_LookAround", "LiemChanLauMat", "Idle_Stretch", "Idle_PawWave"],
    "animIdlePlaying": "Idle_Playing",
    "animEatShot": "EatShort",
    "animEatLongBegin": "EatLong_Begin",
    "animEatLongLoop": "EatLong_Loop",
    "animEatLongEnd": "EatLong_End",
    "animMissedObject": "Miss_Object",
    "animLose": "Fail",
    "animVictory": "Victory",
    "animLoading": "Loading",
    "animTail": "Tail",
}


def animations():
    out = {}
    for table in (BODY_CLIPS, SECONDARY_CLIPS, FACE_CLIPS):
        for name, fn in table.items():
            length, channels = fn()
            out[name] = {"length": length, "channels": channels}
    return out


def skeleton(skins_json):
    bones = []
    for name, parent, pivot in BONES:
        bone = {"name": name}
        if parent:
            px, py = to_skel(*BONE_PIVOT[parent])
            x, y = to_skel(*pivot)
            bone["parent"] = parent
            bone["position"] = [r4(x - px), r4(y - py)]
        else:
            bone["position"] = list(map(r4, to_skel(*pivot)))
        bones.append(bone)
    slots = []
    for name, bone, setup, _ in SLOTS:
        slot = {"name": name, "bone": bone}
        if setup:
            slot["show"] = setup
        slots.append(slot)
    return {"mivoSkeleton": 1, "bones": bones, "slots": slots, "skins": skins_json, "events": EVENTS,
            "animations": animations()}


# ----------------------------------------------------------------------------- animators

def trans(to, when=None, after=None, mix=0.0):
    t = {"to": to}
    if when:
        t["when"] = when
    if after:
        t["afterPlays"] = after
    if mix:
        t["mix"] = mix
    return t


def body_animator():
    params = [{"name": n, "type": "trigger"} for n in
              ["Idle_Start", "RandomTriggerToLiemChanLauMat", "Idle_Playing", "EatShort", "Missed_Object", "Victory",
               "Fail", "EatLongBegin", "EatLong_End_from_loop", "LiemChanToIdleStart"]]
    params += [{"name": "Fail_Index", "type": "int", "default": 0},
               {"name": "AlwaysTrueFromBeginToLoop", "type": "bool", "default": True},
               {"name": "is_Idle_Playing", "type": "bool", "default": False}]

    def state(name, anim, loop=True, transitions=()):
        return {"name": name, "animation": anim, "loop": loop, "transitions": list(transitions)}

    # Clips that end on their own call a handler at their end (an event key); the
    # afterPlays transitions a little later only catch a body nobody listens to.
    states = [
        state("Idle_Start", "Idle_Start", transitions=[trans("LiemChanLauMat", ["RandomTriggerToLiemChanLauMat"],
                                                             mix=0.2)]),
        state("LiemChanLauMat", "LiemChanLauMat", loop=False,
              transitions=[trans("Idle_Start", ["LiemChanToIdleStart"], mix=0.25),
                           trans("Idle_Start", after=1.2, mix=0.25)]),
        state("Idle_Playing", "Idle_Playing"),
        state("EatShort", "EatShort", loop=False, transitions=[trans("Idle_Playing", after=1.2, mix=0.1)]),
        state("EatLong_Begin", "EatLong_Begin", loop=False,
              transitions=[trans("EatLong_Loop", ["AlwaysTrueFromBeginToLoop"], after=1, mix=0.05)]),
        state("EatLong_Loop", "EatLong_Loop"),
        state("EatLong_End", "EatLong_End", loop=False, transitions=[trans("Idle_Playing", after=1.2, mix=0.1)]),
        state("Miss_Object", "Miss_Object"),
        state("Victory", "Victory"),
        state("Fail", "Fail"),
        state("Fail_Sulk", "Fail_Sulk"),
    ]
    from_any = [
        trans("Idle_Start", ["Idle_Start"], mix=0.2),
        trans("Idle_Playing", ["Idle_Playing"], mix=0.15),
        trans("EatShort", ["EatShort"], mix=0.04),
        trans("EatLong_Begin", ["EatLongBegin"], mix=0.04),
        trans("EatLong_End", ["EatLong_End_from_loop"], mix=0.08),
        trans("Miss_Object", ["Missed_Object"], mix=0.08),
        trans("Victory", ["Victory"], mix=0.2),
        trans("Fail", ["Fail", {"param": "Fail_Index", "equals": 0}], mix=0.15),
        trans("Fail_Sulk", ["Fail", {"param": "Fail_Index", "equals": 1}], mix=0.15),
    ]
    return {"mivoAnimator": 1, "parameters": params,
            "layers": [{"name": "body", "track": 0, "start": "Idle_Start", "states": states, "fromAny": from_any}]}


def face_animator(side):
    loop_clip = "LeftCat_LoopEatLong" if side == "left" else "RightCat_LoopEatLong"
    params = [{"name": n, "type": "bool", "default": False}
              for n in ("isEatingShortNote", "isEatingLongNote", "isAfterEatingLongNote")]
    eat_short = trans("Face_EatShort", ["isEatingShortNote"], mix=0.03)
    eat_long = trans("Face_EatLong", ["isEatingLongNote"], mix=0.03)
    not_short = {"param": "isEatingShortNote", "is": False}
    not_long = {"param": "isEatingLongNote", "is": False}
    states = [
        # The default face plays nothing, so the body clip's own face shows.
        {"name": "Face_Default", "transitions": [eat_long, eat_short]},
        {"name": "Face_EatShort", "animation": "Face_EatShort", "loop": False,
         "transitions": [eat_long, trans("Face_Default", [not_short], mix=0.05),
                         trans("Face_Default", after=1.5, mix=0.05)]},
        {"name": "Face_EatLong", "animation": loop_clip, "loop": True,
         "transitions": [trans("Face_AfterEatLong", [not_long], mix=0.05)]},
        {"name": "Face_AfterEatLong", "animation": "Face_AfterEatLong", "loop": False,
         "transitions": [eat_long, trans("Face_Default", after=1, mix=0.05)]},
        {"name": "FaceSad", "animation": "Face_Sad", "loop": True, "transitions": [eat_long, eat_short]},
    ]
    return {"mivoAnimator": 1, "parameters": params,
            "layers": [{"name": "face", "track": 3, "start": "Face_Default", "states": states}]}


def single_state_animator(layer, track, state, clip):
    """A one-state machine (tail, blink, shadow): only its speed is ever changed."""
    return {"mivoAnimator": 1, "parameters": [],
            "layers": [{"name": layer, "track": track, "start": state,
                        "states": [{"name": state, "animation": clip, "loop": True}]}]}


ANIMATORS = {
    "body_animator": body_animator(),
    "face_animator_left": face_animator("left"),
    "face_animator_right": face_animator("right"),
    "tail_animator": single_state_animator("tail", 1, "Tail", "Tail"),
    "blink_animator": single_state_animator("blink", 2, "Face_Blink", "Face_Blink"),
    "shadow_animator": single_state_animator("shadow", 4, "Shadow_Breathe", "Shadow_Breathe"),
}
