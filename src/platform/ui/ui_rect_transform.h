#pragma once
// Where a UI element sits inside its parent, in canvas units (y up, origin at
// the parent's bottom-left), as phone UI toolkits describe it:
//
//   - anchorMin / anchorMax: fractions of the parent's rectangle. Equal anchors
//     pin the element to one point of the parent; different anchors stretch it
//     with the parent along that axis.
//   - pivot: the element's own reference point, as fractions of its rectangle
//     (0.5, 0.5 is its centre). Scaling happens about it.
//   - anchoredPosition: where the pivot sits, from the anchor point (the point
//     between the anchors that the pivot names).
//   - sizeDelta: the size beyond what the anchors give: the whole size when the
//     anchors meet, the extra (or, negative, the inset) when they stretch.
//
// Offsets (the distances from the anchor corners to the element's corners) are
// another way to say the same: SetOffsets writes anchoredPosition and sizeDelta.

#include "platform/engine/math.h"

namespace mivo {

struct UiRectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Scales the element and everything under it about the pivot (the button's
    // press effect); layout of the children is done unscaled.
    Vec2 scale{1, 1};

    // The element's rectangle inside `parent` (both in canvas units), unscaled.
    Rect Resolve(const Rect& parent) const;

    // offsetMin: from the lower-left anchor corner to the element's lower-left
    // corner; offsetMax: from the upper-right anchor corner to its upper-right one.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Fills the parent, inset by `inset` on every side.
    static UiRectTransform Stretch(float inset = 0);
    // Fills the parent with these offsets (lower-left, upper-right).
    static UiRectTransform StretchOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // A fixed size pinned at `anchor` of the parent (pivot there too unless given),
    // moved by `position`.
    static UiRectTransform At(Vec2 anchor, Vec2 position, Vec2 size);
    static UiRectTransform At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot);
    // Stretches across the parent's width at a fixed height, pinned at anchorY
    // (0 bottom, 1 top), inset left and right by `inset`.
    static UiRectTransform Row(float anchorY, float y, float height, float inset = 0);
};

// A scale and an offset: how a subtree's layout rectangles map onto the canvas
// once the scales of its elements (press effects, zooms) are applied.
struct UiAffine {
    Vec2 scale{1, 1};
    Vec2 offset;

    Vec2 Apply(Vec2 p) const { return p.Scaled(scale) + offset; }
    Rect Apply(const Rect& r) const;
    // The inverse mapping; a zero scale maps everything onto the offset.
    Vec2 Invert(Vec2 p) const;
    // This one after `inner`: Apply(inner.Apply(p)).
    UiAffine After(const UiAffine& inner) const;
    // Scaling by `s` about `point`.
    static UiAffine ScaleAbout(Vec2 point, Vec2 s);
};

}  // namespace mivo
