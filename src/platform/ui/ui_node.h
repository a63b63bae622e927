#pragma once
// The element of the retained UI: a node of a tree under a UiCanvas, with a rect
// transform, an id, an active flag and a canvas group. Elements draw in tree
// order (a parent under its children, earlier siblings under later ones).
//
// Widgets are subclasses. The UiSystem calls, on the main thread, from the
// engine's BeforeUpdate (before the game's Update, so a tap is the UI's in the
// frame it happens):
//   - pointer callbacks, for the element a pointer went down on (see below);
//   - focus callbacks (OnSubmit, OnMove, OnFocusChanged) for the focused element;
//   - OnUpdate(realDelta) once per frame for every active element of an active
//     canvas, in tree order, with REAL seconds (UI time never stops at time scale 0);
// and from the host's drawing, after the world: Draw (const: drawing changes nothing).
//
// Pointers. A pointer down hits the topmost element with `raycastTarget` under it
// (children over parents, later siblings over earlier ones, canvases by sort
// order; a canvas group with blocksPointers false lets pointers through its
// subtree; `clipChildren` also clips hits). That pointer then belongs to the UI
// for its whole life, whether or not anything handles it. The element that gets
// its callbacks is the nearest one, from the hit element up, whose
// HandlesPointer() is true and which is Interactable(): it gets OnPointerDown,
// then OnPointerUp (inside: released over it) and, when released over it,
// OnPointerClick. A pointer that went down anywhere else never presses an
// element, even if it moves onto one.
// Drags: the nearest element from the hit one up whose HandlesDrag() is true
// gets OnBeginDrag / OnDrag / OnEndDrag. When that is the pressed element itself
// (a slider), dragging starts with the first move. When it is another (a scroll
// view around a button), dragging starts once the pointer has moved
// kDragThreshold canvas units; the pressed element then gets OnPointerCancel and
// no click.
// The pressed element also gets OnPointerCancel when it is deactivated, stops
// being interactable or leaves the tree while pressed.
//
// Lifetime: a node is owned by its parent (a canvas by whoever made it). A
// callback may destroy any node, its own canvas included: the system never
// touches a node after a callback destroyed it. A widget's own code must not use
// `this` after raising an event that may destroy it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_rect_transform.h"

namespace mivo {

class UiCanvas;
class UiDrawContext;
class UiSystem;

// Alpha and interaction for a whole subtree.
struct UiCanvasGroup {
    float alpha = 1;             // multiplies the alpha of everything drawn below
    bool interactable = true;    // false: nothing below can be pressed or focused
    bool blocksPointers = true;  // false: pointers pass through everything below
};

// A pointer as a UI element sees it, in canvas units (y up).
struct UiPointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;           // since the previous event of this pointer
    bool inside = false;  // over the element that receives the event
};

enum class UiMove { Up, Down, Left, Right };

class UiNode {
public:
    // Canvas units a pointer must travel before a drag handler other than the
    // pressed element takes it over.
    static constexpr float kDragThreshold = 20.0f;

    explicit UiNode(std::string id = {});
    virtual ~UiNode();
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    // For scripts, tests and lookups (UiSystem::FindById); need not be unique.
    std::string id;
    UiRectTransform rect;
    UiCanvasGroup group;
    // Takes pointers: a pointer down on it belongs to the UI (images take them by
    // default, texts and plain nodes do not).
    bool raycastTarget = false;
    // Keyboard and pad focus can land on it (buttons, toggles, widgets).
    bool focusable = false;
    // This element's own interactable flag (a greyed button); groups above count too.
    bool interactable = true;
    // Children are drawn, and hit, only inside this element's rectangle (scroll views).
    bool clipChildren = false;

    // --- Tree ---
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *child;
        AddChild(std::move(child));
        return added;
    }
    UiNode& AddChild(std::unique_ptr<UiNode> child);
    // Hands the child back to the caller (null if it is not a child of this node).
    std::unique_ptr<UiNode> RemoveChild(UiNode& child);
    void DestroyChildren();
    UiNode* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<UiNode>>& Children() const { return m_children; }
    // The canvas at the root of this node's tree; null while it hangs nowhere.
    UiCanvas* Canvas() const;
    // The system this node's canvas is shown by; null when none.
    UiSystem* System() const;
    // First node with that id in this subtree (this node included), depth first.
    UiNode* Find(std::string_view nodeId);
    template <class T>
    T* FindAs(std::string_view nodeId) {
        return dynamic_cast<T*>(Find(nodeId));
    }
    bool IsAncestorOf(const UiNode& other) const;

    // --- State ---
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // Active, and every ancestor active.
    bool ActiveInTree() const;
    // Own interactable, and every group above (and its own) interactable.
    bool Interactable() const;
    // Product of the group alphas from the root down to this node.
    float EffectiveAlpha() const;

    // --- Layout (written by the system's layout pass each frame) ---
    // The rectangle the rect transform gives, in canvas units, before scales.
    const Rect& LayoutRect() const { return m_layoutRect; }
    // The rectangle as drawn and hit: the scales of this node and its ancestors applied.
    Rect CanvasRect() const { return m_toCanvas.Apply(m_layoutRect); }
    const UiAffine& ToCanvas() const { return m_toCanvas; }
    // Where this node is visible: the clipping of its ancestors (the whole canvas if none).
    const Rect& ClipRect() const { return m_clip; }

    // --- Hooks for widgets ---
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const UiPointerEvent&) {}
    virtual void OnPointerUp(const UiPointerEvent&) {}
    virtual void OnPointerClick(const UiPointerEvent&) {}
    virtual void OnPointerCancel() {}
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const UiPointerEvent&) {}
    virtual void OnDrag(const UiPointerEvent&) {}
    virtual void OnEndDrag(const UiPointerEvent&) {}
    // Enter / Space / pad A while focused.
    virtual void OnSubmit() {}
    // An arrow or d-pad move while focused: true when the element used it (a
    // slider's Left / Right); false lets the focus move.
    virtual bool OnMove(UiMove) { return false; }
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnUpdate(float /*realDeltaSeconds*/) {}
    virtual void Draw(UiDrawContext&) const {}
    // Multiplies the colour of this subtree as drawn (a greyed, not interactable button).
    virtual Color SubtreeTint() const { return Color::White(); }

    // A token that expires when this node is destroyed.
    std::weak_ptr<const bool> AliveToken() const { return m_alive; }

private:
    friend class UiSystem;

    UiNode* m_parent = nullptr;
    std::vector<std::unique_ptr<UiNode>> m_children;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    bool m_active = true;
    Rect m_layoutRect;
    Rect m_clip;
    UiAffine m_toCanvas;
};

// A node with a weak hold: null once the node is gone.
class UiNodeRef {
public:
    UiNodeRef() = default;
    explicit UiNodeRef(UiNode* node) : m_node(node), m_alive(node ? node->AliveToken() : std::weak_ptr<const bool>{}) {}
    UiNode* Get() const { return m_alive.expired() ? nullptr : m_node; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const UiNode* node) const { return Get() == node; }

private:
    UiNode* m_node = nullptr;
    std::weak_ptr<const bool> m_alive;
};

}  // namespace mivo
