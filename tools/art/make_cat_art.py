#!/usr/bin/env python3
"""Draws and rigs the cats of Mivo Cats: every character's parts, one skeleton
with its animations and skins, the animators, and the character list.

Run from anywhere:  python3 tools/art/make_cat_art.py
It rewrites:
  assets/art/cats/skins/<id>/*.svg      each character's parts, plus preview,
                                        preview_icon and preview_locked (the shop's pictures)
  assets/art/cats/skins/shared/*.svg    what every character shares (shadow, tears, sweat, sparkles)
  assets/art/cats/skeleton.json         bones, slots, skins (one per character id), animations
  assets/art/cats/*_animator.json       the state machines (body, face per side, tail, blink, shadow)
  assets/art/cats/cat_rig.json          what each cat's components play: names, animators, tracks
  assets/Json/CharacterData.json        the characters in shop order
Edit the drawing (cat_parts.py), the characters (cat_skins.py) or the motion
(cat_rig.py), never the generated files; then look at them with
tools/art/cat_pose_sheet (see its header).
"""

import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cat_parts  # noqa: E402
import cat_rig  # noqa: E402
from cat_skins import ACCESSORY_SLOT, SKINS  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CATS = os.path.join(ROOT, "assets", "art", "cats")
SKIN_DIR = os.path.join(CATS, "skins")
RES = "art/cats/skins"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, data, compact_keys=False):
    text = json.dumps(data, indent=1, ensure_ascii=False)
    if compact_keys:
        # One key per line is long and hard to read: put each key object on one line.
        text = re.sub(r'\{\s+"at": ([^,]+),\s+"value": (\[[^\]]*\]|[^,\n]+)(?:,\s+"curve": (\[[^\]]*\]|"[a-z]+"))?\s+\}',
                      lambda m: '{"at": ' + m.group(1) + ', "value": ' + re.sub(r"\s+", " ", m.group(2)) +
                      (', "curve": ' + re.sub(r"\s+", " ", m.group(3)) if m.group(3) else "") + "}", text)
        text = re.sub(r'\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]', r'[\1, \2]', text)
        text = re.sub(r'\[\s+(-?[\d.]+),\s+(-?[\d.]+),\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]', r'[\1, \2, \3, \4]', text)
    write(path, text + "\n")


def slot_pictures(parts, skin_id, shared):
    """(slot, attachment) -> (resource, part) for every picture this character or the shared set draws."""
    out = {}
    for slot, _bone, _setup, names in cat_rig.SLOTS:
        for att in names:
            pic = cat_rig.picture_name(slot, att)
            if slot in cat_rig.ACCESSORY_SLOTS:
                if pic in parts:
                    out[(slot, att)] = (f"{RES}/{skin_id}/{pic}", parts[pic])
            elif slot in cat_rig.SHARED_SLOTS:
                if shared is not None:
                    out[(slot, att)] = (f"{RES}/shared/{pic}", shared[pic])
            else:
                out[(slot, att)] = (f"{RES}/{skin_id}/{pic}", parts[pic])
    return out


def skin_json(pictures):
    bone_of = {slot: bone for slot, bone, _s, _n in cat_rig.SLOTS}
    return {f"{slot}/{att}": cat_rig.attachment_json(res, part.box, bone_of[slot])
            for (slot, att), (res, part) in pictures.items()}


def compose(pictures, box, slots=None, silhouette=None):
    """The setup pose of one character as one SVG: every shown picture, back to front."""
    elements, grads = [], []
    for slot, _bone, setup, _names in cat_rig.SLOTS:
        if not setup or (slots is not None and slot not in slots) or (slot, setup) not in pictures:
            continue
        part = pictures[(slot, setup)][1]
        els = part.elements
        if silhouette and slot != "shadow":
            els = [re.sub(r'(fill|stroke)="(?!none)[^"]+"', rf'\1="{silhouette}"',
                          re.sub(r' (fill|stroke)-opacity="[^"]+"', "", e)) for e in els]
        else:
            grads += part._grads
        elements += els
    whole = cat_parts.Part("preview", box)
    whole._grads = grads
    return whole.svg(box, elements)


HEAD_SLOTS = {"ear_l", "ear_r", "head", "eye_l", "eye_r", "mouth", "whisker_l", "whisker_r", "face_acc", "head_acc",
              "ear_acc"}


def main():
    for skin in SKINS:
        for acc in skin["accessories"]:
            assert acc in ACCESSORY_SLOT, f"{skin['id']}: unknown accessory {acc}"
        slots = [ACCESSORY_SLOT[a] for a in skin["accessories"]]
        assert len(slots) == len(set(slots)), f"{skin['id']}: two accessories in one slot"
    ids = [s["id"] for s in SKINS]
    assert len(ids) == len(set(ids)) and "default" not in ids and "shared" not in ids

    if os.path.isdir(SKIN_DIR):
        shutil.rmtree(SKIN_DIR)
    shared = cat_parts.draw_shared()
    for name, part in shared.items():
        write(os.path.join(SKIN_DIR, "shared", name + ".svg"), part.svg())

    skins = {}
    characters = []
    for skin in SKINS:
        parts = cat_parts.draw_all(skin)
        folder = os.path.join(SKIN_DIR, skin["id"])
        for name, part in parts.items():
            write(os.path.join(folder, name + ".svg"), part.svg())
        own = slot_pictures(parts, skin["id"], None)
        skins[skin["id"]] = skin_json(own)
        if skin is SKINS[0]:
            # The default skin: what every character shares, and the first
            # character's coat so that a skeleton shown before its skin is set is
            # still a cat. Accessories stay out of it: a character without one
            # must show nothing there, not the first character's.
            default = slot_pictures(parts, skin["id"], shared)
            default = {k: v for k, v in default.items() if k[0] not in cat_rig.ACCESSORY_SLOTS}
            skins_default = skin_json(default)
        everything = dict(own)
        everything.update({k: v for k, v in slot_pictures(parts, skin["id"], shared).items() if k[0] == "shadow"})
        write(os.path.join(folder, "preview.svg"), compose(everything, (0, 0, 256, 320)))
        write(os.path.join(folder, "preview_icon.svg"), compose(everything, (8, -4, 240, 240), HEAD_SLOTS))
        write(os.path.join(folder, "preview_locked.svg"), compose(everything, (0, 0, 256, 320), silhouette="#3b2a52"))
        characters.append({
            "id": skin["id"],
            "name": skin["name"],
            "itemType": "Character",
            "color": skin["color"],
            "unlockType": skin["unlock"],
            "price": skin["price"],
            "previewIcon": f"{RES}/{skin['id']}/preview_icon",
            "previewImage": f"{RES}/{skin['id']}/preview",
            "previewLocked": f"{RES}/{skin['id']}/preview_locked",
            "dataVersion": "Version2",
            "sound": "",
        })

    all_skins = {"default": skins_default}
    all_skins.update(skins)
    write_json(os.path.join(CATS, "skeleton.json"), cat_rig.skeleton(all_skins), compact_keys=True)
    for name, data in cat_rig.ANIMATORS.items():
        write_json(os.path.join(CATS, name + ".json"), data)

    sides = {}
    for side, flip, start in (("left", False, 0), ("right", True, 2)):
        sides[side] = dict(cat_rig.CHARACTER_ANIMATION, startAction=start, flipX=flip,
                           loopClipname=f"{side.capitalize()}Cat_LoopEatLong",
                           faceAnimator=f"art/cats/face_animator_{side}")
    write_json(os.path.join(CATS, "cat_rig.json"), {
        "skeleton": "art/cats/skeleton",
        "bodyAnimator": "art/cats/body_animator",
        "tailAnimator": "art/cats/tail_animator",
        "blinkAnimator": "art/cats/blink_animator",
        "shadowAnimator": "art/cats/shadow_animator",
        "tracks": {"body": 0, "tail": 1, "blink": 2, "face": 3, "shadow": 4},
        "eatShortBite": cat_rig.EAT_SHORT_BITE,
        # The shop's animated previews: the same skeleton, idling with its tail.
        "shop": {"animIdle": cat_rig.CHARACTER_ANIMATION["animIdleStart"],
                 "animTail": cat_rig.CHARACTER_ANIMATION["animTail"],
                 "animIdleActions": cat_rig.CHARACTER_ANIMATION["animIdleActions"]},
        "left": sides["left"],
        "right": sides["right"],
    })
    write_json(os.path.join(ROOT, "assets", "Json", "CharacterData.json"), {"listItems": characters})
    count = sum(len(files) for _, _, files in os.walk(SKIN_DIR))
    print(f"make_cat_art: {len(SKINS)} characters, {count} pictures, "
          f"{len(cat_rig.BONES)} bones, {len(cat_rig.SLOTS)} slots, {len(cat_rig.animations())} animations")


if __name__ == "__main__":
    main()
