/*
 * Runs the UI once per frame, ahead of the engine's update: lay out, drop lost presses, route
 * pointer events, handle keys, then update the elements. Layout() writes the scale and each active
 * node's rectangle, transform and clip, which hit tests, visibility checks and drawing read, so it
 * has to come before them. A pointer that goes down on an element gets a Capture that lives until
 * its up and fixes who receives the press and the drag. Callbacks may destroy elements, so nodes
 * are held as UiNodeRef across them and looked up again afterwards. Build() lays out once more and
 * draws the canvases back to front.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/text_measurer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_focus_navigation.h"
#include "platform/ui/ui_text.h"

namespace mivo {

// One pointer's press, kept in m_captures from down to up, at most one per pointer id. `press` and
// `drag` may be the same node (a slider) or two (a button in a scroll view).
struct UiSystem::Capture {
    int pointerId = 0;
    UiNodeRef press;  // gets down / up / click; cleared when cancelled
    UiNodeRef drag;   // gets the drag, if any
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
};

namespace {

// Rectangles that do not meet give a zero size, not a negative one: 0..10 and 20..30 give left 20,
// right 10, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.Left(), b.Left());
    const float bottom = std::max(a.Bottom(), b.Bottom());
    const float right = std::min(a.Right(), b.Right());
    const float top = std::min(a.Top(), b.Top());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The element that gets a pointer's down / up / click when `hit` is hit.
UiNode* PressHandler(UiNode* hit) {
    for (UiNode* n = hit; n; n = n->Parent()) {
        // The search ends at the first node that handles pointers, even a disabled one: a disabled
        // button swallows the press instead of passing it to its parent.
        if (n->HandlesPointer()) return n->Interactable() ? n : nullptr;
    }
    return nullptr;
}

UiNode* DragHandler(UiNode* hit) {
    for (UiNode* n = hit; n; n = n->Parent()) {
        // Unlike a press, a drag passes over nodes that are disabled or decline it and goes on to
        // an ancestor, such as an outer list.
        if (n->HandlesDrag() && n->Interactable()) return n;
    }
    return nullptr;
}

// Parents come before their children, and an inactive node hides its whole subtree. `visit` must
// not add or remove nodes, since the child lists are being iterated.
template <class Visit>
void Walk(UiNode& node, const Visit& visit) {
    if (!node.Active()) return;
    visit(node);
    for (const auto& child : node.Children()) Walk(*child, visit);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine), m_registry(std::make_shared<UiCanvasRegistry>()) {
    m_scale = UiCanvasScale::For(engine.GetInput().Screen());
    m_provided = engine.Services().Provide<UiSystem>(*this);
    m_beforeUpdate = engine.BeforeUpdate.Subscribe([this] { ProcessFrame(); });
}

// Defined here because Capture is complete only in this file, and destroying m_captures needs
// that.
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Of(Engine& engine) { return engine.Services().Find<UiSystem>(); }

// Back to front: lower SortOrder first, then lower Serial. Drawing follows this order; hit tests
// and lookups go through it in reverse.
std::vector<UiCanvas*> UiSystem::CanvasesInOrder() const {
    std::vector<UiCanvas*> canvases = m_registry->canvases;
    std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder() : a->Serial() < b->Serial();
    });
    return canvases;
}

// --- Layout ---

void UiSystem::Layout() const {
    // The screen may have been resized since the last call, so the scale is taken afresh before
    // anything is placed.
    m_scale = UiCanvasScale::For(m_engine.GetInput().Screen());
    const Rect screen{0, 0, m_scale.canvasSize.x, m_scale.canvasSize.y};
    for (UiCanvas* canvas : m_registry->canvases) {
        if (canvas->Active()) LayOutNode(*canvas, screen, UiAffine{}, screen);
    }
}

// Rectangles are resolved in the parent's unscaled space; scale is carried apart in the transform,
// so a scaled parent does not alter how its children's anchors resolve.
void UiSystem::LayOutNode(UiNode& node, const Rect& parentRect, const UiAffine& parentToCanvas, const Rect& clip) {
    node.m_layoutRect = node.rect.Resolve(parentRect);
    const Rect& r = node.m_layoutRect;
    const Vec2 pivot{r.x + r.width * node.rect.pivot.x, r.y + r.height * node.rect.pivot.y};
    // Scaling keeps the pivot in place: a node at x 100, 200 wide, with pivot 0.5 and scale 2
    // covers 0..400 of its parent's space. The parent's transform is applied after that.
    node.m_toCanvas = parentToCanvas.After(UiAffine::ScaleAbout(pivot, node.rect.scale));
    node.m_clip = clip;
    // A node's own clip is the inherited one; clipChildren narrows it for the children alone, and
    // nested clips can only shrink.
    const Rect childClip = node.clipChildren ? Intersect(clip, node.CanvasRect()) : clip;
    for (const auto& child : node.m_children) {
        // Inactive subtrees keep the values of an earlier layout, so readers have to check that a
        // node is active.
        if (child->m_active) LayOutNode(*child, r, node.m_toCanvas, childClip);
    }
}

// --- Frame ---

void UiSystem::ProcessFrame() {
    Input& input = m_engine.GetInput();
    // Positions must be current before the presses and hit tests below.
    Layout();
    CancelLostPresses();
    // A copy: nothing a callback does may change the list being walked.
    const std::vector<PointerEvent> events = input.PointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down: PointerDown(e.id, e.position, &input); break;
            case PointerPhase::Moved: PointerMove(e.id, e.position); break;
            case PointerPhase::Up: PointerUp(e.id, e.position); break;
        }
    }
    // Keys follow the pointers, so a press in this frame has already hidden the focus ring, and an
    // arrow key then just shows it again.
    ProcessKeys(input);
    UpdateElements(m_engine.GetTime().UnscaledDeltaTime());
}

void UiSystem::UpdateElements(float realDelta) {
    // Gathered before the first OnUpdate, as that may add, move or destroy nodes. Nodes added
    // meanwhile wait for the next frame; those gone or hidden are passed over by the check below.
    std::vector<UiNodeRef> live;
    for (UiCanvas* canvas : CanvasesInOrder()) {
        Walk(*canvas, [&live](UiNode& n) { live.emplace_back(&n); });
    }
    for (const UiNodeRef& ref : live) {
        UiNode* node = ref.Get();
        if (node && node->ActiveInTree() && node->Canvas() && node->System() == this) node->OnUpdate(realDelta);
    }
}

// --- Pointers ---

UiNode* UiSystem::HitTest(Vec2 point) const {
    struct Hit {
        static UiNode* In(UiNode& node, Vec2 p) {
            // With blocksPointers off, the node and all below it let the pointer through to what
            // lies behind.
            if (!node.m_active || !node.group.blocksPointers) return nullptr;
            // Later siblings are drawn on top, so they are asked first, and children before their
            // parent. A child reaching outside its parent can still be hit, as long as the clip
            // contains the point.
            for (auto it = node.m_children.rbegin(); it != node.m_children.rend(); ++it) {
                if (UiNode* hit = In(**it, p)) return hit;
            }
            if (node.raycastTarget && node.CanvasRect().Contains(p) && node.m_clip.Contains(p)) return &node;
            return nullptr;
        }
    };
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (UiNode* hit = Hit::In(**it, point)) return hit;
    }
    return nullptr;
}

bool UiSystem::OwnsPointer(int pointerId) const { return m_engine.GetInput().PointerClaimed(pointerId); }

UiPointerEvent UiSystem::EventFor(const Capture& capture, const UiNode& node, Vec2 canvasPoint, Vec2 delta) const {
    UiPointerEvent e;
    e.pointerId = capture.pointerId;
    e.position = canvasPoint;
    e.pressPosition = capture.pressPosition;
    e.delta = delta;
    // Plain geometry, which ignores elements lying on top; PointerUp replaces it with the result
    // of a hit test.
    e.inside = node.CanvasRect().Contains(canvasPoint) && node.m_clip.Contains(canvasPoint);
    return e;
}

void UiSystem::PointerDown(int pointerId, Vec2 screenPixels, Input* input) {
    const Vec2 p = m_scale.ToCanvas(screenPixels);
    UiNode* hit = HitTest(p);
    // A press that hits no element is not claimed and stays the game's. One that hits an element
    // is claimed even if nothing handles it, so a plain panel shields the game behind it.
    if (!hit) return;
    if (input) input->ClaimPointer(pointerId);
    // A lost up of the same pointer: that press ends without a click.
    std::erase_if(m_captures, [pointerId](const Capture& c) { return c.pointerId == pointerId; });
    // Pointer use hides the ring but keeps the focus.
    m_ringShown = false;
    Capture capture;
    capture.pointerId = pointerId;
    capture.press = UiNodeRef(PressHandler(hit));
    capture.drag = UiNodeRef(DragHandler(hit));
    capture.pressPosition = p;
    capture.lastPosition = p;
    // Stored before the callbacks below, which may change m_captures; from here on the local copy
    // is used.
    m_captures.push_back(capture);
    if (UiNode* press = capture.press.Get()) {
        m_lastPressed = capture.press;
        if (press->focusable) SetFocus(press, false);
        // SetFocus runs callbacks that may destroy the pressed node, hence the second lookup.
        if ((press = capture.press.Get())) press->OnPointerDown(EventFor(capture, *press, p, {}));
    }
}

void UiSystem::PointerMove(int pointerId, Vec2 screenPixels) {
    auto found = std::find_if(m_captures.begin(), m_captures.end(),
                              [pointerId](const Capture& c) { return c.pointerId == pointerId; });
    if (found == m_captures.end()) return;
    const Vec2 p = m_scale.ToCanvas(screenPixels);
    // The step since the last move, not the way since the press; for that, receivers have
    // pressPosition.
    const Vec2 delta = p - found->lastPosition;
    found->lastPosition = p;
    Capture capture = *found;  // callbacks may change m_captures
    UiNode* drag = capture.drag.Get();
    if (!drag) return;
    bool begin = false;
    if (!capture.dragging) {
        // When the same node takes press and drag, no click competes with the drag, so it starts
        // with the first move. Otherwise the finger has to travel kDragThreshold first.
        const bool ownDrag = capture.press == drag;
        if (ownDrag || Vec2::Distance(p, capture.pressPosition) >= UiNode::kDragThreshold) begin = true;
        if (!begin) return;
        // Both writes through `found` come before any callback, which could invalidate it. The
        // copy still holds the old press, so that node can be told of the cancel.
        found->dragging = true;
        if (!ownDrag) {
            found->press = UiNodeRef();
            if (UiNode* press = capture.press.Get()) press->OnPointerCancel();
        }
    }
    if (begin) {
        if ((drag = capture.drag.Get())) drag->OnBeginDrag(EventFor(capture, *drag, p, delta));
    }
    // The move that begins a drag also delivers its first OnDrag, with the same delta.
    if ((drag = capture.drag.Get())) drag->OnDrag(EventFor(capture, *drag, p, delta));
}

void UiSystem::PointerUp(int pointerId, Vec2 screenPixels) {
    auto found = std::find_if(m_captures.begin(), m_captures.end(),
                              [pointerId](const Capture& c) { return c.pointerId == pointerId; });
    if (found == m_captures.end()) return;
    const Capture capture = *found;
    // Removed before the callbacks, so they find the pointer already released.
    m_captures.erase(found);
    const Vec2 p = m_scale.ToCanvas(screenPixels);
    const Vec2 delta = p - capture.lastPosition;
    if (capture.dragging) {
        if (UiNode* drag = capture.drag.Get()) drag->OnEndDrag(EventFor(capture, *drag, p, delta));
    }
    UiNode* press = capture.press.Get();
    // A press taken over by another node's drag was cancelled and gets no up or click. A node
    // dragging itself still gets its up after OnEndDrag.
    if (!press || (capture.dragging && !(capture.drag == press))) return;
    // Released over it: what is under the pointer now is it or part of it.
    UiNode* under = HitTest(p);
    // A button's own label under the finger counts as the button; a popup that has opened over it
    // does not, even at the same point.
    const bool inside = under && (under == press || press->IsAncestorOf(*under));
    UiPointerEvent e = EventFor(capture, *press, p, delta);
    e.inside = inside;
    press->OnPointerUp(e);
    press = capture.press.Get();
    // OnPointerUp may have destroyed, hidden or disabled the node, so it is checked again before
    // the click.
    if (inside && press && press->ActiveInTree() && press->Interactable()) press->OnPointerClick(e);
}

// Ends presses whose node was hidden, disabled or moved to another system since the press, so that
// no click reaches it.
void UiSystem::CancelLostPresses() {
    for (Capture& capture : m_captures) {
        UiNode* press = capture.press.Get();
        if (!press) continue;
        const bool lost = !press->ActiveInTree() || !press->Interactable() || press->System() != this;
        if (!lost) continue;
        capture.press = UiNodeRef();
        // May destroy anything; only the (copied) reference was used.
        press->OnPointerCancel();
    }
    // A second pass, after the cancel callbacks, also catches drag nodes that those have hidden.
    // Being disabled does not end a drag here.
    for (Capture& capture : m_captures) {
        UiNode* drag = capture.drag.Get();
        if (drag && (!drag->ActiveInTree() || drag->System() != this)) capture.drag = UiNodeRef();
    }
}

// --- Keys and focus ---

namespace {

bool NavigableHere(const UiNode& node) { return node.focusable && node.Interactable(); }

}  // namespace

// Lays out first because the visibility test needs current rectangles; ProcessKeys skips this, as
// its frame has been laid out.
UiCanvas* UiSystem::NavigationCanvas() const {
    Layout();
    return TopNavigableCanvas();
}

UiCanvas* UiSystem::TopNavigableCanvas() const {
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiCanvas* canvas = *it;
        // Canvases are tried front to back. One that is off, transparent or without a visible
        // element to focus is passed over, so a bare overlay leaves the keys to the menu below it.
        if (!canvas->Active() || !canvas->keyboardNavigation || canvas->group.alpha <= 0) continue;
        bool any = false;
        Walk(*canvas, [&](UiNode& n) {
            if (!any && NavigableHere(n) && IsVisible(n)) any = true;
        });
        if (any) return canvas;
    }
    return nullptr;
}

void UiSystem::SetFocus(UiNode* node, bool showRing) {
    UiNode* old = m_focused.Get();
    // Set even when the focus stays put: a key press may need to show the ring on an element that
    // a pointer has focused.
    m_ringShown = showRing && node;
    if (old == node) return;
    m_focused = UiNodeRef(node);
    // The old node's callback may destroy the new one, so the new one is looked up again before it
    // is told.
    const UiNodeRef keep(node);
    if (old) old->OnFocusChanged(false);
    if (UiNode* now = keep.Get()) now->OnFocusChanged(true);
}

void UiSystem::ProcessKeys(Input& input) {
    UiCanvas* canvas = TopNavigableCanvas();
    if (!canvas) {
        // Nothing to navigate: keys are the game's; a focus left on a hidden
        // element goes.
        if (UiNode* focused = m_focused.Get(); focused && !IsVisible(*focused)) SetFocus(nullptr);
        return;
    }
    std::vector<UiNode*> candidates;
    Walk(*canvas, [&](UiNode& n) {
        if (NavigableHere(n) && IsVisible(n)) candidates.push_back(&n);
    });
    std::vector<Rect> rects;
    for (UiNode* n : candidates) rects.push_back(n->CanvasRect());
    // A null or no longer navigable node is simply not found, so callers need no check of their
    // own.
    const auto indexOf = [&](const UiNode* node) -> std::optional<std::size_t> {
        auto it = std::find(candidates.begin(), candidates.end(), node);
        if (it == candidates.end()) return std::nullopt;
        return static_cast<std::size_t>(it - candidates.begin());
    };
    // Claims the key as it reports it, so it acts once; a key claimed earlier counts as not
    // pressed.
    const auto pressed = [&](Key key) {
        if (!input.KeyPressed(key) || input.KeyClaimed(key)) return false;
        input.ClaimKey(key);
        return true;
    };
    // Starts where the player last was: the last pressed element, then the hidden focus, then the
    // first in reading order.
    const auto startFocus = [&] {
        std::optional<std::size_t> at = indexOf(m_lastPressed.Get());
        if (!at) at = indexOf(m_focused.Get());
        if (!at) at = FirstInReadingOrder(rects);
        if (at) SetFocus(candidates[*at], true);
    };

    // -1: no focus shown yet; the first navigation key only shows it.
    const int current = m_ringShown ? static_cast<int>(indexOf(m_focused.Get()).value_or(candidates.size())) : -1;
    // A focus that is no longer a candidate also counts as none: with 5 candidates it gives
    // current = 5, which fails the test, and the next navigation key starts afresh.
    const bool hasCurrent = current >= 0 && current < static_cast<int>(candidates.size());
    struct Arrow {
        Key key;
        Key pad;
        UiMove move;
    };
    for (const Arrow& a : {Arrow{Key::Up, Key::PadUp, UiMove::Up}, Arrow{Key::Down, Key::PadDown, UiMove::Down},
                           Arrow{Key::Left, Key::PadLeft, UiMove::Left}, Arrow{Key::Right, Key::PadRight, UiMove::Right}}) {
        // Both are asked before the test, so that both get claimed when pressed together; a
        // short-circuit would leave the pad's key to the game.
        const bool key = pressed(a.key);
        const bool pad = pressed(a.pad);
        if (!key && !pad) continue;
        if (!hasCurrent) {
            startFocus();
            return;
        }
        const auto from = static_cast<std::size_t>(current);
        // The element may use the move itself, as a slider does with Left and Right. It may also
        // have changed the tree, so the candidates are not touched after this.
        if (candidates[from]->OnMove(a.move)) return;
        if (auto next = PickInDirection(rects, from, a.move)) SetFocus(candidates[*next], true);
        return;
    }
    if (pressed(Key::Tab)) {
        if (!hasCurrent) {
            startFocus();
            return;
        }
        const std::size_t n = candidates.size();
        const auto from = static_cast<std::size_t>(current);
        // Wraps both ways; adding n keeps the unsigned value from going below zero: n = 4, from =
        // 0 gives 3 with Shift.
        const std::size_t next = input.KeyHeld(Key::Shift) ? (from + n - 1) % n : (from + 1) % n;
        SetFocus(candidates[next], true);
        return;
    }
    // Without a shown focus the submit keys stay unclaimed, so Space or Enter still reaches the
    // game.
    if (!hasCurrent) return;
    for (Key submit : {Key::Enter, Key::Space, Key::PadA}) {
        if (pressed(submit)) {
            candidates[static_cast<std::size_t>(current)]->OnSubmit();
            return;
        }
    }
}

// --- Drawing ---

void UiSystem::Build(DrawList& out) {
    // Updates and callbacks may have moved things since ProcessFrame.
    Layout();
    const float screenHeight = static_cast<float>(m_engine.GetInput().Screen().height);
    UiDrawContext context(out, m_scale, screenHeight, TextMeasurer::Active());
    UiNode* focused = FocusRingShown() ? m_focused.Get() : nullptr;
    for (UiCanvas* canvas : CanvasesInOrder()) {
        if (!canvas->Active()) continue;
        DrawNode(*canvas, context, Color::White());
        // Drawn straight after its own canvas: above all of that canvas's elements, yet covered by
        // canvases in front.
        if (focused && focused->Canvas() == canvas && IsVisible(*focused)) {
            const float m = focusRingMargin;
            const Rect r = focused->CanvasRect();
            // The context still holds the last drawn node's tint and clip. The ring uses the full
            // screen, so a scroll view's edge does not cut it.
            context.tint = Color::White();
            context.clip = {0, 0, m_scale.canvasSize.x, m_scale.canvasSize.y};
            context.Frame({r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}, focusRingWidth, focusRingColor);
        }
    }
}

void UiSystem::DrawNode(const UiNode& node, UiDrawContext& context, Color parentTint) const {
    if (!node.m_active) return;
    // Tint and alpha multiply down the tree: a group at 0.5 inside another at 0.5 shows at 0.25.
    // At zero the whole subtree is skipped.
    Color tint = Multiply(parentTint, node.SubtreeTint());
    tint.a *= Clamp01(node.group.alpha);
    if (tint.a <= 0) return;
    // The one context is shared by the recursion and overwritten by children, so each node sets
    // all four fields before drawing.
    context.rect = node.CanvasRect();
    context.scale = node.m_toCanvas.scale;
    context.tint = tint;
    context.clip = node.m_clip;
    node.Draw(context);
    for (const auto& child : node.m_children) DrawNode(*child, context, tint);
}

// --- Lookup ---

bool UiSystem::IsVisible(const UiNode& node) const {
    // Judges by the last layout and does not notice elements covering the node; TapPoint adds that
    // test.
    UiCanvas* canvas = node.Canvas();
    if (!canvas || canvas->System() != this || !node.ActiveInTree() || node.EffectiveAlpha() <= 0) return false;
    const Rect screen{0, 0, m_scale.canvasSize.x, m_scale.canvasSize.y};
    const Rect shown = Intersect(Intersect(node.CanvasRect(), node.m_clip), screen);
    return shown.width > 0 && shown.height > 0;
}

UiNode* UiSystem::FindById(std::string_view nodeId) const {
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // An id used on two canvases resolves to the one in front.
        if (UiNode* found = (*it)->Find(nodeId)) return found;
    }
    return nullptr;
}

UiNode* UiSystem::FindVisibleById(std::string_view nodeId) const {
    Layout();
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiNode* found = nullptr;
        Walk(**it, [&](UiNode& n) {
            // The walk cannot stop early, so the flag keeps the first match, parents before
            // children.
            if (!found && n.id == nodeId && IsVisible(n)) found = &n;
        });
        if (found) return found;
    }
    return nullptr;
}

UiText* UiSystem::FindVisibleText(std::string_view text) const {
    Layout();
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiText* found = nullptr;
        Walk(**it, [&](UiNode& n) {
            if (found) return;
            auto* t = dynamic_cast<UiText*>(&n);
            // The whole text has to match, not a part of it.
            if (t && t->text == text && IsVisible(*t)) found = t;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<std::string> UiSystem::VisibleTexts() const {
    Layout();
    std::vector<std::string> texts;
    const std::vector<UiCanvas*> canvases = CanvasesInOrder();
    // Texts come from the front canvas to the back one, parents before children, and repeated
    // texts stay in the list.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Walk(**it, [&](UiNode& n) {
            auto* t = dynamic_cast<UiText*>(&n);
            if (t && !t->text.empty() && IsVisible(*t)) texts.push_back(t->text);
        });
    }
    return texts;
}

std::optional<Rect> UiSystem::ScreenRect(const UiNode& node) const {
    if (!IsVisible(node)) return std::nullopt;
    const Rect screen{0, 0, m_scale.canvasSize.x, m_scale.canvasSize.y};
    // Just the part in sight: a row half scrolled out of a list gives its visible half.
    return m_scale.ToScreen(Intersect(Intersect(node.CanvasRect(), node.m_clip), screen));
}

std::optional<Vec2> UiSystem::TapPoint(const UiNode& node) const {
    Layout();
    const std::optional<Rect> shown = ScreenRect(node);
    if (!shown) return std::nullopt;
    // The centre of the visible part, so a partly clipped button can still be tapped.
    const Vec2 point = shown->Center();
    UiNode* hit = HitTest(m_scale.ToCanvas(point));
    if (!hit) return std::nullopt;
    if (hit == &node || node.IsAncestorOf(*hit)) return point;
    // A label inside a button may be named as the target though the button takes the press; that
    // counts, while a popup over the label gives no point.
    UiNode* handler = PressHandler(hit);
    if (handler && (handler == &node || handler->IsAncestorOf(node))) return point;
    return std::nullopt;
}

bool UiSystem::Press(const UiNode& node) {
    const std::optional<Vec2> point = TapPoint(node);
    if (!point) return false;
    // Goes the same way as a real tap but with no input to claim. Down and up share one point, so
    // no drag starts. True means the tap was sent, not that a click was handled.
    PointerDown(kScriptPointerId, *point, nullptr);
    PointerUp(kScriptPointerId, *point);
    return true;
}

}  // namespace mivo
