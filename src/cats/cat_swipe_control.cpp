#include "cats/cat_swipe_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cats/cat_eatable_awareness.h"
#include "cats/gameplay_scene_manager.h"
#include "core/canvas_util.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

// Seconds (real time) from a state change to placing the cat rectangle: the cats
// have taken their state's place by then.
constexpr double kRectPlaceDelay = 0.1;

std::string Number(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// One format call (joining the pieces with + makes GCC 12 at -O3 warn wrongly
// about overlapping copies).
std::string VectorText(Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

}  // namespace

bool CatSwipeControl::IsPressed() const {
    if (m_keys.announced || m_stick.announced) return true;
    return std::any_of(m_pointers.begin(), m_pointers.end(), [](const OwnedPointer& p) { return p.announced; });
}

void CatSwipeControl::Awake() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(GameplaySceneManager::OnFindObjectsFinish, [this] { GetCatTransform(); });
}

void CatSwipeControl::OnDisable() {
    m_placeRect.Stop();
    // Nothing of this half is heard while disabled: end every press now, so no
    // listener is left believing a finger (or key) is still down.
    const std::vector<OwnedPointer> owned = m_pointers;
    for (const OwnedPointer& p : owned) ReleasePointer(p.id);
    UpdateHeld(m_keys, false, 0);
    UpdateHeld(m_stick, false, 0);
    m_isInteracting = false;
    m_absSumDeltaMove = 0;
}

float CatSwipeControl::ScaleFactor() const {
    return canvasUtil ? canvasUtil->scaleFactor : CanvasUtil::ScaleFactorFor(GetEngine().GetInput().Screen());
}

bool CatSwipeControl::OnThisHalf(Vec2 screenPosition) const {
    const float middle = static_cast<float>(GetEngine().GetInput().Screen().width) * 0.5f;
    const bool left = screenPosition.x < middle;
    return swipeType == SwipeType::LEFT ? left : !left;
}

CatSwipeControl::OwnedPointer* CatSwipeControl::FindOwned(int id) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [id](const OwnedPointer& p) { return p.id == id; });
    return it == m_pointers.end() ? nullptr : &*it;
}

void CatSwipeControl::Update() {
    const Input& input = GetEngine().GetInput();
    for (const PointerEvent& e : input.PointerEvents()) {
        switch (e.phase) {
            case PointerPhase::Down:
                // A pointer belongs to the half it went down on, for its whole life,
                // unless it went down on the UI (a button over the field): then it
                // is the UI's and never moves a cat.
                if (OnThisHalf(e.position) && !input.PointerClaimed(e.id)) HandleDown(e.id, e.position);
                break;
            case PointerPhase::Moved:
                if (OwnedPointer* p = FindOwned(e.id)) HandleMove(*p, e.position);
                break;
            case PointerPhase::Up:
                if (FindOwned(e.id)) HandleUp(e.id);
                break;
        }
    }
    // A pointer the platform no longer tracks ended without an up reaching us (the
    // object was inactive then): it must not leave this half pressed.
    for (std::size_t i = 0; i < m_pointers.size();) {
        if (!input.FindPointer(m_pointers[i].id)) {
            ReleasePointer(m_pointers[i].id);
        } else {
            ++i;
        }
    }

    const bool left = swipeType == SwipeType::LEFT;
    const Key negative = left ? Key::A : Key::Left;
    const Key positive = left ? Key::D : Key::Right;
    // Keys the UI took for its focus are not the cats' (Input::GameKeyHeld).
    const bool keyDown = input.GameKeyHeld(negative) || input.GameKeyHeld(positive);
    const float keyDirection =
        (input.GameKeyHeld(positive) ? 1.0f : 0.0f) - (input.GameKeyHeld(negative) ? 1.0f : 0.0f);
    UpdateHeld(m_keys, keyDown, keyDirection);

    const float axis = input.Axis(left ? GamepadAxis::LeftX : GamepadAxis::RightX);
    const float push = std::abs(axis);
    const bool stickDown = push > stickDeadZone;
    const float stickDirection = stickDown ? std::copysign((push - stickDeadZone) / (1.0f - stickDeadZone), axis) : 0.0f;
    UpdateHeld(m_stick, stickDown, stickDirection);
}

void CatSwipeControl::HandleDown(int id, Vec2 position) {
    InteractionPress(position);
    if (FindOwned(id)) ReleasePointer(id);  // a lost up; Input normally ends it first
    m_pointers.push_back({id, position, isEnabled});
    if (!isEnabled) return;
    const int otherID = otherSwipe ? otherSwipe->m_registeredPointerID : UnPressedID;
    if (m_registeredPointerID == UnPressedID && id != otherID) m_registeredPointerID = id;
    RaiseDown();
}

void CatSwipeControl::HandleMove(OwnedPointer& pointer, Vec2 position) {
    const Vec2 delta = position - pointer.last;
    pointer.last = position;
    InteractionMove(position, delta);
    if (!isEnabled || !pointer.announced) return;
    RaiseMove(delta * ScaleFactor());
}

void CatSwipeControl::HandleUp(int id) {
    InteractionRelease();
    ReleasePointer(id);
}

void CatSwipeControl::ReleasePointer(int id) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [id](const OwnedPointer& p) { return p.id == id; });
    if (it == m_pointers.end()) return;
    const bool announced = it->announced;
    m_pointers.erase(it);
    // Always, also while the areas are disabled: a finger lifted during a hint must
    // not leave this half claimed or pressed.
    if (id == m_registeredPointerID) m_registeredPointerID = UnPressedID;
    if (announced) RaiseUp();
}

void CatSwipeControl::UpdateHeld(HeldInput& held, bool down, float direction) {
    if (down && !held.down) {
        held.down = true;
        held.announced = isEnabled;
        if (held.announced) RaiseDown();
    } else if (!down && held.down) {
        held.down = false;
        const bool announced = held.announced;
        held.announced = false;
        if (announced) RaiseUp();
        return;
    }
    if (!held.down || !held.announced || !isEnabled || direction == 0) return;
    // Real time: a held key drags like a finger, whatever the game's time scale.
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    RaiseMove({direction * keyDragSpeed * dt, 0.0f});
}

void CatSwipeControl::RaiseDown() const {
    if (swipeType == SwipeType::LEFT) {
        OnPointerLeftDown.Raise();
    } else {
        OnPointerRightDown.Raise();
    }
}

void CatSwipeControl::RaiseMove(Vec2 canvasDelta) const {
    if (swipeType == SwipeType::LEFT) {
        OnPointerLeftMove.Raise(canvasDelta);
    } else {
        OnPointerRightMove.Raise(canvasDelta);
    }
}

void CatSwipeControl::RaiseUp() const {
    if (swipeType == SwipeType::LEFT) {
        OnPointerLeftUp.Raise();
    } else {
        OnPointerRightUp.Raise();
    }
}

// --- Tap and swipe on the cat ------------------------------------------------------

void CatSwipeControl::InteractionPress(Vec2 position) {
    if (!m_checkInteraction) return;
    // A press outside does not clear a press inside that is still held.
    if (m_rectPlaced && m_catInteractionRect.Contains(position)) m_touchCatOnDown = true;
    m_absSumDeltaMove = 0;
    m_isInteracting = true;
    m_touchCatOnMove = false;
}

void CatSwipeControl::InteractionMove(Vec2 position, Vec2 delta) {
    if (!m_checkInteraction || !m_isInteracting) return;
    m_absSumDeltaMove += delta.Length();
    if (!m_touchCatOnDown && !m_touchCatOnMove) {
        m_touchCatOnMove = m_rectPlaced && m_catInteractionRect.Contains(position);
    }
}

void CatSwipeControl::InteractionRelease() {
    if (!m_checkInteraction || !m_isInteracting) return;
    const std::string sum = Number(m_absSumDeltaMove, 2);
    const std::string required = Number(ABS_DELTA_MOVE_REQUIRED, 0);
    if (m_touchCatOnDown && m_absSumDeltaMove < ABS_DELTA_MOVE_REQUIRED) {
        GameSystem::Log("Tap event. sum " + sum + ", required " + required + " to Vuot event", m_level);
        OnCharacterTap.Raise(swipeType);
    } else if (m_touchCatOnDown) {
        GameSystem::Log("Vuot event, Touch vao nhan vat. Sum " + sum + ", required " + required + " to Vuot event",
                        m_level);
        OnCharacterSwipe.Raise(swipeType);
    } else if (m_touchCatOnMove && m_absSumDeltaMove > ABS_DELTA_MOVE_REQUIRED) {
        GameSystem::Log("Vuot event, vuot qua nhan vat. Sum " + sum + ", required " + required + " to Vuot event",
                        m_level);
        OnCharacterSwipe.Raise(swipeType);
    }
    m_absSumDeltaMove = 0;
    m_isInteracting = false;
    m_touchCatOnDown = false;
    m_touchCatOnMove = false;
}

void CatSwipeControl::OnGameStateChanged(GameState state) {
    const StatesManager* machine = StatesManager::Instance();
    if (machine) {
        const auto& prepared = machine->PreparedToPlayStates();
        m_checkInteraction = std::find(prepared.begin(), prepared.end(), state) != prepared.end();
    } else {
        m_checkInteraction = false;
    }
    m_rectShown = m_checkInteraction;
    m_isInteracting = false;
    m_absSumDeltaMove = 0;
    m_placeRect.Stop();
    m_placeRect = GetEngine().Routines().DelayCall(
        kRectPlaceDelay, [this] { UpdateRectPositionBasedOnCat(); }, TimeKind::Real, &GetGameObject());
}

void CatSwipeControl::GetCatTransform() {
    m_offsetXFromCat = swipeType == SwipeType::RIGHT ? std::abs(m_offsetXFromCat) : -std::abs(m_offsetXFromCat);
    const GameplaySceneManager* scene = GameplaySceneManager::Instance();
    GameObject* cat = nullptr;
    if (scene) cat = swipeType == SwipeType::RIGHT ? scene->GetRightCat() : scene->GetLeftCat();
    if (!cat) {
        GameSystem::Log(GetGameObject().Name() + " found no cat for its half: no tap rectangle", LogLevel::Warning);
        m_catTransform = nullptr;
        m_catAlive.reset();
        return;
    }
    const CatEatableAwareness* awareness = cat->GetComponent<CatEatableAwareness>();
    Transform& eat = awareness ? awareness->GetEatTransform() : cat->GetTransform();
    m_catTransform = &eat;
    m_catAlive = eat.Owner().AliveToken();
}

void CatSwipeControl::UpdateRectPositionBasedOnCat() {
    if (m_catAlive.expired()) m_catTransform = nullptr;
    if (!m_catTransform) return;  // no cat found: the rectangle stays where it was
    const Camera* camera = Camera::Main(GetEngine().GetWorld());
    if (!camera) {
        GameSystem::Log(GetGameObject().Name() + " has no camera to place its cat rectangle", LogLevel::Warning);
        return;
    }
    const Input& input = GetEngine().GetInput();
    const ScreenSize screen = input.Screen();
    const Vec2 centre = camera->WorldToScreen(m_catTransform->Position(), screen) + Vec2{m_offsetXFromCat, 0.0f};
    const Vec2 size = m_catRectCanvasSize / ScaleFactor();
    m_catInteractionRect = Rect::FromCenter(centre, size);
    m_rectPlaced = true;

    // Anchors as fractions of the screen, as a canvas writes them.
    const float w = screen.width > 0 ? static_cast<float>(screen.width) : 1.0f;
    const float h = screen.height > 0 ? static_cast<float>(screen.height) : 1.0f;
    const Vec2 anchorMax{m_catInteractionRect.Right() / w, m_catInteractionRect.Top() / h};
    const Vec2 anchorMin{m_catInteractionRect.Left() / w, m_catInteractionRect.Bottom() / h};
    GameSystem::Log(GetGameObject().Name() + " Finish setting position\nanchor max " + VectorText(anchorMax) +
                        "\nanchor min " + VectorText(anchorMin),
                    LogLevel::Verbose);
}

}  // namespace mivo
