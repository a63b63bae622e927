/*
 * Computes layout rectangles from anchors, pivot and size, and maps them through scales. The
 * factories only fill in a UiRectTransform; Resolve turns it into a rectangle once the parent's is
 * known. Scales stay out of Resolve and are carried by UiAffine.
 */
#include "platform/ui/ui_rect_transform.h"

#include <algorithm>
#include <cmath>

namespace mivo {

Rect UiRectTransform::Resolve(const Rect& parent) const {
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 origin{parent.x, parent.y};
    const Vec2 lowAnchor = origin + anchorMin.Scaled(parentSize);
    const Vec2 highAnchor = origin + anchorMax.Scaled(parentSize);
    const Vec2 size = highAnchor - lowAnchor + sizeDelta;
    // Stretch(20) in a 1000 x 500 parent has sizeDelta (-40, -40) and anchoredPosition (0, 0): the
    // pivot lands at (500, 250), the size is 960 x 460 and the low corner (20, 20).
    const Vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor).Scaled(pivot) + anchoredPosition;
    const Vec2 low = pivotAt - size.Scaled(pivot);
    // A negative size (insets larger than the parent) is an empty rectangle at its middle.
    const float w = std::max(size.x, 0.0f);
    const float h = std::max(size.y, 0.0f);
    return {size.x < 0 ? low.x + size.x / 2 : low.x, size.y < 0 ? low.y + size.y / 2 : low.y, w, h};
}

void UiRectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // Uses the current pivot, so set the pivot first; changing it afterwards moves the element.
    anchoredPosition = offsetMin + sizeDelta.Scaled(pivot);
}

UiRectTransform UiRectTransform::Stretch(float inset) { return StretchOffsets({inset, inset}, {-inset, -inset}); }

UiRectTransform UiRectTransform::StretchOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    UiRectTransform t;
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.SetOffsets(offsetMin, offsetMax);
    return t;
}

UiRectTransform UiRectTransform::At(Vec2 anchor, Vec2 position, Vec2 size) { return At(anchor, position, size, anchor); }

UiRectTransform UiRectTransform::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    UiRectTransform t;
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.pivot = pivot;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return t;
}

UiRectTransform UiRectTransform::Row(float anchorY, float y, float height, float inset) {
    UiRectTransform t;
    t.anchorMin = {0, anchorY};
    t.anchorMax = {1, anchorY};
    t.pivot = {0.5f, anchorY};
    t.anchoredPosition = {0, y};
    // The pivot is centred in x, so an inset of 24 takes 48 off the width, 24 from each side.
    t.sizeDelta = {-2 * inset, height};
    return t;
}

Rect UiAffine::Apply(const Rect& r) const {
    const Vec2 a = Apply(Vec2{r.Left(), r.Bottom()});
    const Vec2 b = Apply(Vec2{r.Right(), r.Top()});
    // A negative scale swaps the corners; min and abs keep the low corner first and the size
    // positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 UiAffine::Invert(Vec2 p) const {
    const Vec2 d = p - offset;
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

UiAffine UiAffine::After(const UiAffine& inner) const {
    // Outer scale 2, offset 10 after inner scale 3, offset 5 gives scale 6, offset 5 * 2 + 10 =
    // 20.
    return {scale.Scaled(inner.scale), inner.offset.Scaled(scale) + offset};
}

UiAffine UiAffine::ScaleAbout(Vec2 point, Vec2 s) { return {s, point - point.Scaled(s)}; }

}  // namespace mivo
