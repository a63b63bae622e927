#pragma once
// The UI of one engine: its canvases, the routing of pointers and keys, focus,
// layout and drawing. The host makes one right after its engine and provides it
// in the engine's registry; game code finds it there:
//     UiSystem* ui = engine.Services().Find<UiSystem>();   // or UiSystem::Of(engine)
//
// Each frame:
//   1. Engine::BeforeUpdate (before any game Update): layout of every canvas,
//      then the frame's pointer events in order (ui_node.h tells who gets what),
//      then keys and focus, then OnUpdate of every active element (real time).
//      Pointers that went down on the UI, and keys the UI used, are claimed in
//      Input (Input::PointerClaimed / KeyClaimed), which the game's touch and key
//      code skips.
//   2. After the world is built, the host calls Build(list): layout again (the
//      game's Update may have moved things), then each canvas in sort order and
//      the focus ring over the focused element.
//
// Keys and focus. The navigation keys are Up / Down / Left / Right, Tab and
// Shift+Tab, the pad's d-pad, and Enter / Space / pad A to press. They belong to
// the UI only while a navigable canvas has a focusable element that is visible
// and interactable: the topmost such canvas (by sort order) is the one the focus
// moves in, so a popup takes the focus from the screen under it. Otherwise
// (play, where the HUD canvas is not navigable) every key stays the game's. The
// first navigation key only shows the focus, on the element nearest the top-left
// (or the one last pressed); later ones move it: arrows to the nearest element in
// that direction, Tab to the next in tree order (wrapping). A pointer press hides
// the ring. The back key (Escape, pad B) is never the UI's: the game's back-key
// handler has it.
//
// Lookup for scripts and tests: FindById / FindVisibleById / FindVisibleText, the
// element's screen rectangle and a point where a tap reaches it, and Press, which
// presses it through the same routing a pointer takes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_canvas_scale.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class Engine;
class Input;
class UiCanvas;
class UiDrawContext;
class UiText;

struct UiCanvasRegistry {
    std::vector<UiCanvas*> canvases;
    int nextSerial = 1;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The engine's UI system, or null.
    static UiSystem* Of(Engine& engine);

    Engine& GetEngine() const { return m_engine; }
    // For the screen as it is this frame.
    const UiCanvasScale& Scale() const { return m_scale; }

    // --- Frame (the engine and the hosts call these) ---
    // Layout, pointers, keys, OnUpdate: from Engine::BeforeUpdate.
    void ProcessFrame();
    // Lays out every canvas for the current screen size.
    void Layout() const;
    // Appends the UI over what `out` already holds (the world).
    void Build(DrawList& out);

    // --- Pointers ---
    // The pointer went down on the UI and has not been released (or was released
    // this frame): the game must not use it.
    bool OwnsPointer(int pointerId) const;
    // The topmost element with raycastTarget under a canvas point, or null.
    UiNode* HitTest(Vec2 canvasPoint) const;

    // --- Focus ---
    UiNode* Focused() const { return m_focused.Get(); }
    // Moves the focus there (null: none); `showRing` as a key move does.
    void SetFocus(UiNode* node, bool showRing = false);
    bool FocusRingShown() const { return m_ringShown && Focused(); }
    // The canvas the navigation keys work in now, or null (keys are the game's).
    UiCanvas* NavigationCanvas() const;
    Color focusRingColor = Color::FromHex(0xFFD54A);
    float focusRingWidth = 8;   // canvas units
    float focusRingMargin = 10; // canvas units outside the element

    // --- Sounds ---
    // Raised with a sound name when a button or toggle is clicked; the game
    // listens once and plays it (the platform UI knows no sound manager).
    Event<std::string> SoundRequested;

    // --- Lookup (scripts, tests) ---
    // Top canvas first, then tree order. Visible: active in the tree, on an
    // active canvas of this system, effective alpha > 0, and some of it on screen.
    UiNode* FindById(std::string_view id) const;
    UiNode* FindVisibleById(std::string_view id) const;
    // A visible text element showing exactly this text.
    UiText* FindVisibleText(std::string_view text) const;
    // Every visible, non-empty text, top canvas first (for a script's "not found"
    // message: what the player could see instead).
    std::vector<std::string> VisibleTexts() const;
    bool IsVisible(const UiNode& node) const;
    // The node's rectangle in screen pixels, origin bottom-left (as Input counts),
    // after the last layout; none when it is not visible.
    std::optional<Rect> ScreenRect(const UiNode& node) const;
    // A screen point (Input's pixels) where a pointer down would reach this node
    // (the node or one of its descendants is hit, or it is the handler of what is
    // hit); none when it is hidden or covered there.
    std::optional<Vec2> TapPoint(const UiNode& node) const;
    // Presses the node as a pointer down and up at its tap point would, at once
    // (pointer id kScriptPointerId, no Input involved). False when it cannot be
    // reached (see TapPoint).
    bool Press(const UiNode& node);
    static constexpr int kScriptPointerId = -1000;

    // Every registered canvas, bottom first (sort order, then made first).
    std::vector<UiCanvas*> CanvasesInOrder() const;

private:
    friend class UiCanvas;
    struct Capture;

    static void LayOutNode(UiNode& node, const Rect& parentRect, const UiAffine& parentToCanvas, const Rect& clip);
    void DrawNode(const UiNode& node, UiDrawContext& context, Color parentTint) const;
    void PointerDown(int pointerId, Vec2 screenPixels, Input* input);
    void PointerMove(int pointerId, Vec2 screenPixels);
    void PointerUp(int pointerId, Vec2 screenPixels);
    void CancelLostPresses();
    void ProcessKeys(Input& input);
    UiCanvas* TopNavigableCanvas() const;  // as of the last layout
    void UpdateElements(float realDelta);
    void DrawFocusRing(DrawList& out) const;
    UiPointerEvent EventFor(const Capture& capture, const UiNode& node, Vec2 canvasPoint, Vec2 delta) const;

    Engine& m_engine;
    std::shared_ptr<UiCanvasRegistry> m_registry;
    mutable UiCanvasScale m_scale;
    std::vector<Capture> m_captures;
    UiNodeRef m_focused;
    UiNodeRef m_lastPressed;
    bool m_ringShown = false;
    Subscription m_provided;
    Subscription m_beforeUpdate;
};

}  // namespace mivo
