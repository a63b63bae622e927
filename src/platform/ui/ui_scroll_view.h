#pragma once
// A viewport onto a larger content: children go under Content(), which is clipped
// to the view's rectangle and moved by a finger (or the mouse) with ScrollPhysics:
// the content follows the drag, coasts on after a fling, and at the ends stretches
// and springs back (Elastic) or stops (Clamped).
//
//     UiScrollView& list = panel.Add<UiScrollView>("settings");
//     list.rect = UiRectTransform::Stretch(40);
//     list.SetContentLength(3200);              // vertical: the content's height
//     UiText& row = list.Content().Add<UiText>("", "Sound", 56);
//     row.rect = UiRectTransform::Row(1, -60, 120);   // rows hang from the content's top
//
// The content hangs from the view's top-left corner. A vertical view stretches it
// across the view's width and moves it up and down; a horizontal one stretches it
// over the height and moves it sideways; a view that scrolls both ways keeps the
// content's own size (SetContentSize).
//
// Pointers: a press on the view or on anything in it that takes pointers belongs
// to the view's drag too. A button under the finger keeps the press until the
// finger has moved UiNode::kDragThreshold; then the view scrolls and the button
// gets no click. A press on the bare view stops a coasting content.
//
// Mouse wheel: turns over the view (the innermost view under the mouse) glide it
// kWheelStep per notch; a horizontal-only view takes the wheel's up and down too.
//
// Keys: when the focus ring moves onto an element inside the content, the view
// glides (kFocusGlideSeconds) just far enough to show it whole.
//
// Time: real seconds (OnUpdate's delta and the engine's real time for drag
// samples), so lists move while the game's time scale is 0.

#include "platform/engine/event.h"
#include "platform/ui/scroll_physics.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class UiScrollView : public UiNode {
public:
    static constexpr float kFocusGlideSeconds = 0.15f;
    // A wheel notch moves the content this far (canvas units), gliding kWheelGlideSeconds.
    static constexpr float kWheelStep = 160.0f;
    static constexpr float kWheelGlideSeconds = 0.12f;

    explicit UiScrollView(std::string id = {}, bool vertical = true, bool horizontal = false);

    // False: fingers do not scroll it (a shop list that waits for its items to
    // appear); the drag goes to the view's ancestors instead. Code may still move it.
    bool scrollEnabled = true;

    UiNode& Content() { return *m_content; }
    const UiNode& Content() const { return *m_content; }
    bool Vertical() const { return m_vertical; }
    bool Horizontal() const { return m_horizontal; }

    // The content's length along the scrolled axis (vertical: height).
    void SetContentLength(float length);
    // Both lengths, for a view that scrolls both ways (or keeps a fixed cross size).
    void SetContentSize(Vec2 size);
    Vec2 ContentSize() const { return m_contentSize; }
    // The view's own size in canvas units, as last laid out.
    Vec2 ViewportSize() const;

    // Applies to both axes.
    void SetPhysics(ScrollPhysicsSettings settings);
    void SetOverscroll(ScrollOverscroll overscroll);
    const ScrollPhysics& PhysicsAlong(bool vertical) const { return vertical ? m_y : m_x; }

    // How far the content is scrolled from its top-left, in canvas units (x right,
    // y down the content), and the furthest it can go.
    Vec2 Offset() const { return {m_x.Offset(), m_y.Offset()}; }
    Vec2 MaxOffset() const { return {m_x.MaxOffset(), m_y.MaxOffset()}; }
    // Jumps there at once (clamped); glides there in `seconds` (ease-out).
    void SetOffset(Vec2 offset);
    void ScrollTo(Vec2 offset, float seconds);
    bool IsScrolling() const;

    // Raised with Offset() whenever it changed: by a drag, a glide or code.
    Event<Vec2> OnScrolled;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const UiPointerEvent& e) override;
    bool HandlesDrag() const override { return scrollEnabled; }
    void OnBeginDrag(const UiPointerEvent& e) override;
    void OnDrag(const UiPointerEvent& e) override;
    void OnEndDrag(const UiPointerEvent& e) override;
    void OnUpdate(float realDeltaSeconds) override;
    bool RevealsFocusedChildren() const override { return true; }

protected:
    // The offset has changed (already applied to the content). Subclasses place
    // what depends on it (the recycling list binds rows here); call the base.
    virtual void OnOffsetChanged();
    // Lengths of the view as last laid out, and pushes them to the physics.
    void RefreshExtents();

private:
    double Now() const;
    // Pointer position along each axis' reading direction, in the view's unscaled units.
    Vec2 Along(const UiPointerEvent& e) const;
    void ApplyOffset();
    // Glides so that `node` (inside the content) shows whole, when it does not.
    void ShowWhole(const UiNode& node);
    // This frame's wheel turns, when the mouse is over this view and no view inside it.
    void TakeWheel(UiSystem& system);

    UiNode* m_content;
    bool m_vertical;
    bool m_horizontal;
    Vec2 m_contentSize;
    ScrollPhysics m_x;
    ScrollPhysics m_y;
    Vec2 m_applied{-1, -1};
    UiNodeRef m_shownFocus;  // the focused element last brought into sight
    Vec2 m_wheelTarget;      // where the wheel's glide is heading
};

}  // namespace mivo
