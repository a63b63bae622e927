#include "platform/ui/ui_scroll_view.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace mivo {

UiScrollView::UiScrollView(std::string id, bool vertical, bool horizontal)
    : UiNode(std::move(id)), m_vertical(vertical), m_horizontal(horizontal) {
    raycastTarget = true;  // a press on the bare view between rows scrolls too
    clipChildren = true;
    m_content = &Add<UiNode>("content");
    UiRectTransform& r = m_content->rect;
    r.pivot = {0, 1};
    r.anchoredPosition = {0, 0};
    if (m_vertical && !m_horizontal) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    } else if (m_horizontal && !m_vertical) {
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.sizeDelta = {0, 0};
    } else {
        r.anchorMin = {0, 1};
        r.anchorMax = {0, 1};
        r.sizeDelta = {0, 0};
    }
}

void UiScrollView::SetContentLength(float length) {
    Vec2 size = m_contentSize;
    if (m_vertical) size.y = length;
    else size.x = length;
    SetContentSize(size);
}

void UiScrollView::SetContentSize(Vec2 size) {
    m_contentSize = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    UiRectTransform& r = m_content->rect;
    // A stretched axis takes the view's length; the scrolled ones take the content's.
    const bool stretchX = m_vertical && !m_horizontal;
    const bool stretchY = m_horizontal && !m_vertical;
    r.sizeDelta = {stretchX ? 0.0f : m_contentSize.x, stretchY ? 0.0f : m_contentSize.y};
    RefreshExtents();
    ApplyOffset();
}

Vec2 UiScrollView::ViewportSize() const { return {LayoutRect().width, LayoutRect().height}; }

void UiScrollView::RefreshExtents() {
    const Vec2 view = ViewportSize();
    m_y.SetExtents(m_vertical ? m_contentSize.y : 0.0f, m_vertical ? view.y : 0.0f);
    m_x.SetExtents(m_horizontal ? m_contentSize.x : 0.0f, m_horizontal ? view.x : 0.0f);
}

void UiScrollView::SetPhysics(ScrollPhysicsSettings settings) {
    m_x.SetSettings(settings);
    m_y.SetSettings(settings);
}

void UiScrollView::SetOverscroll(ScrollOverscroll overscroll) {
    m_x.SetOverscroll(overscroll);
    m_y.SetOverscroll(overscroll);
    ApplyOffset();
}

void UiScrollView::SetOffset(Vec2 offset) {
    RefreshExtents();
    m_x.SetOffset(offset.x);
    m_y.SetOffset(offset.y);
    ApplyOffset();
}

void UiScrollView::ScrollTo(Vec2 offset, float seconds) {
    RefreshExtents();
    if (m_horizontal) m_x.AnimateTo(offset.x, seconds);
    if (m_vertical) m_y.AnimateTo(offset.y, seconds);
    ApplyOffset();
}

bool UiScrollView::IsScrolling() const {
    return m_x.IsMoving() || m_y.IsMoving() || m_x.IsDragging() || m_y.IsDragging();
}

double UiScrollView::Now() const {
    UiSystem* system = System();
    return system ? system->GetEngine().GetTime().RealtimeSinceStartup() : 0.0;
}

Vec2 UiScrollView::Along(const UiPointerEvent& e) const {
    // Into the view's own layout units (a zoomed panel scales its pointer moves),
    // then along the reading directions: right, and down (canvas y grows up).
    const Vec2 p = ToCanvas().Invert(e.position);
    return {p.x, -p.y};
}

void UiScrollView::OnPointerDown(const UiPointerEvent&) {
    // A finger on a gliding list holds it.
    m_x.Stop();
    m_y.Stop();
}

void UiScrollView::OnBeginDrag(const UiPointerEvent& e) {
    RefreshExtents();
    // Held from where the finger went down, so the content stays under it: the
    // way it moved before the drag began (the threshold over a button) is
    // caught up at once.
    UiPointerEvent press = e;
    press.position = e.pressPosition;
    const Vec2 a = Along(press);
    const double now = Now();
    if (m_horizontal) m_x.BeginDrag(a.x, now);
    if (m_vertical) m_y.BeginDrag(a.y, now);
}

void UiScrollView::OnDrag(const UiPointerEvent& e) {
    const Vec2 a = Along(e);
    const double now = Now();
    m_x.Drag(a.x, now);
    m_y.Drag(a.y, now);
    ApplyOffset();
}

void UiScrollView::OnEndDrag(const UiPointerEvent& e) {
    OnDrag(e);
    const double now = Now();
    m_x.EndDrag(now);
    m_y.EndDrag(now);
}

void UiScrollView::OnUpdate(float realDeltaSeconds) {
    RefreshExtents();
    if (UiSystem* system = System(); system && system->FocusRingShown()) {
        UiNode* focused = system->Focused();
        if (focused && !(m_shownFocus == focused) && m_content->IsAncestorOf(*focused)) {
            m_shownFocus = UiNodeRef(focused);
            ShowWhole(*focused);
        }
    }
    if (UiSystem* system = System(); system && scrollEnabled) TakeWheel(*system);
    m_x.Update(realDeltaSeconds);
    m_y.Update(realDeltaSeconds);
    ApplyOffset();
}

void UiScrollView::TakeWheel(UiSystem& system) {
    const Input& input = system.GetEngine().GetInput();
    const Vec2 turns = input.WheelThisFrame();
    if ((turns.x == 0 && turns.y == 0) || !input.MousePosition()) return;
    // Only the innermost scroll view under the mouse scrolls.
    const UiNode* hit = system.HitTest(system.Scale().ToCanvas(*input.MousePosition()));
    while (hit && !dynamic_cast<const UiScrollView*>(hit)) hit = hit->Parent();
    if (hit != this) return;
    // A glide under way goes on from where it was heading, so fast turns add up.
    const Vec2 from = IsScrolling() ? m_wheelTarget : Offset();
    Vec2 step{-turns.x * kWheelStep, -turns.y * kWheelStep};  // wheel up: back towards the start
    if (!m_vertical && m_horizontal && step.x == 0) step.x = step.y;
    m_wheelTarget = {std::clamp(from.x + step.x, 0.0f, MaxOffset().x), std::clamp(from.y + step.y, 0.0f, MaxOffset().y)};
    ScrollTo(m_wheelTarget, kWheelGlideSeconds);
}

void UiScrollView::ShowWhole(const UiNode& node) {
    // Both rectangles as laid out this frame, in canvas units.
    const Rect view = CanvasRect();
    const Rect r = node.CanvasRect();
    Vec2 target = Offset();
    // Down the content the offset grows as the canvas' y falls.
    if (r.y + r.height > view.y + view.height) target.y -= r.y + r.height - (view.y + view.height);
    else if (r.y < view.y) target.y += view.y - r.y;
    if (r.x < view.x) target.x -= view.x - r.x;
    else if (r.x + r.width > view.x + view.width) target.x += r.x + r.width - (view.x + view.width);
    if (target != Offset()) ScrollTo(target, kFocusGlideSeconds);
}

void UiScrollView::ApplyOffset() {
    const Vec2 offset = Offset();
    // The content hangs from the top-left: scrolling down lifts it.
    m_content->rect.anchoredPosition = {-offset.x, offset.y};
    if (offset == m_applied) return;
    m_applied = offset;
    OnOffsetChanged();
}

void UiScrollView::OnOffsetChanged() { OnScrolled.Raise(Offset()); }

}  // namespace mivo
