#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace mivo {

void Input::BeginFrame() {
    // A claim ends once its pointer's up (or its key's release) was there for a
    // whole frame to see: the frame that ends a claimed pointer still skips it.
    std::erase_if(m_claimedPointers, [this](int id) { return !Find(id); });
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (!m_held[k]) m_claimedKeys[k] = false;
    }
    m_typed.clear();
    m_events.clear();
    m_pressed.fill(false);
    m_released.fill(false);
    for (Pointer& p : m_pointers) {
        p.deltaThisFrame = {};
        p.pressedThisFrame = false;
    }
}

Pointer* Input::Find(int id) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; });
    return it == m_pointers.end() ? nullptr : &*it;
}

const Pointer* Input::FindPointer(int id) const { return const_cast<Input*>(this)->Find(id); }

void Input::PointerDown(int id, Vec2 position) {
    // A second down for a pointer we think is still down means we missed its up
    // (events lost while away): end the old press first so claims are released.
    if (Find(id)) PointerUp(id, position);
    m_pointers.push_back({id, position, position, {}, true});
    m_events.push_back({id, PointerPhase::Down, position});
}

void Input::PointerMove(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (!p) return;  // hover of a mouse with no button down
    p->deltaThisFrame += position - p->position;
    p->position = position;
    m_events.push_back({id, PointerPhase::Moved, position});
}

void Input::PointerUp(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (!p) return;
    m_events.push_back({id, PointerPhase::Up, position});
    std::erase_if(m_pointers, [id](const Pointer& q) { return q.id == id; });
}

void Input::ReleaseAllPointers() {
    const std::vector<Pointer> down = m_pointers;
    for (const Pointer& p : down) PointerUp(p.id, p.position);
}

void Input::KeyDown(Key key) {
    if (!m_held[Index(key)]) m_pressed[Index(key)] = true;  // key repeat is not a new press
    m_held[Index(key)] = true;
}

void Input::KeyUp(Key key) {
    if (m_held[Index(key)]) m_released[Index(key)] = true;
    m_held[Index(key)] = false;
}

void Input::ClaimPointer(int id) {
    if (!PointerClaimed(id)) m_claimedPointers.push_back(id);
}

bool Input::PointerClaimed(int id) const {
    return std::find(m_claimedPointers.begin(), m_claimedPointers.end(), id) != m_claimedPointers.end();
}

void Input::ClaimKey(Key key) { m_claimedKeys[Index(key)] = true; }

void Input::SetAxis(GamepadAxis axis, float value) {
    m_axes[static_cast<int>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

}  // namespace mivo
