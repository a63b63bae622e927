#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"

namespace mivo {
namespace {

// A pair's identity whichever way round it was found. Addresses as integers give
// the total order that raw pointer comparison does not promise.
struct PairKey {
    std::uintptr_t lo = 0;
    std::uintptr_t hi = 0;
    auto operator<=>(const PairKey&) const = default;
};

PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a, "SetLayersCollide") || !ValidLayer(b, "SetLayersCollide")) return;
    if (collide) {
        m_layerMasks[a] |= std::uint32_t{1} << b;
        m_layerMasks[b] |= std::uint32_t{1} << a;
    } else {
        m_layerMasks[a] &= ~(std::uint32_t{1} << b);
        m_layerMasks[b] &= ~(std::uint32_t{1} << a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!ValidLayer(a, "LayersCollide") || !ValidLayer(b, "LayersCollide")) return false;
    return (m_layerMasks[a] >> b) & 1u;
}

bool PhysicsWorld::ValidLayer(int layer, const char* caller) const {
    if (layer >= 0 && layer < kLayerCount) return true;
    assert(false && "Physics layers are 0..31");
    PlatformLog::Error(std::string("PhysicsWorld::") + caller + ": layer " + std::to_string(layer) +
                       " is out of range 0..31; ignored");
    return false;
}

void PhysicsWorld::Register(Collider2D& collider) {
    assert(collider.m_slot < 0 && "Collider2D enabled twice");
    assert((!collider.m_physics || collider.m_physics == this) && "Collider2D moved to another engine");
    if (collider.m_slot >= 0) return;
    collider.m_physics = this;
    collider.m_slot = static_cast<int>(m_colliders.size());
    collider.m_serial = ++m_nextColliderSerial;
    collider.m_hasLastBounds = false;  // where it was before it left says nothing now
    m_colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    const int slot = collider.m_slot;
    if (slot < 0) return;
    assert(static_cast<std::size_t>(slot) < m_colliders.size() && m_colliders[slot] == &collider &&
           "Collider2D slot out of step with the physics world");
    // Its pairs stay: the next step finds them no longer overlapping and sends the exits.
    Collider2D* last = m_colliders.back();
    m_colliders[slot] = last;
    last->m_slot = slot;
    m_colliders.pop_back();
    collider.m_slot = -1;
}

void PhysicsWorld::Forget(Collider2D& collider) {
    Unregister(collider);
    collider.m_physics = nullptr;

    // Taken out before any callback runs, so callbacks see a consistent world.
    std::vector<Contact> ended;
    std::erase_if(m_contacts, [&](const Contact& c) {
        if (c.a != &collider && c.b != &collider) return false;
        ended.push_back(c);
        return true;
    });
    if (m_stepping) {
        // Only reachable if something tears objects down inside a trigger callback;
        // the snapshot must not hand this collider out afterwards.
        for (Delivery& d : m_deliveries) {
            if (d.a == &collider || d.b == &collider) d.a = d.b = nullptr;
        }
    }
    // The collider and its object are still whole here (OnDestroy runs before the
    // memory goes), so `other` is safe to read during these callbacks.
    for (const Contact& c : ended) {
        SendToObjectOf(*c.a, *c.b, Message::Exit);
        SendToObjectOf(*c.b, *c.a, Message::Exit);
    }
}

bool PhysicsWorld::Participates(const Collider2D& collider) const {
    return collider.m_slot >= 0 && !collider.DestroyRequested() && !collider.GetGameObject().DestroyRequested();
}

void PhysicsWorld::Step() {
    if (m_stepping) {
        assert(false && "PhysicsWorld::Step called from inside a trigger callback");
        PlatformLog::Error("PhysicsWorld: Step called from inside a trigger callback; ignored");
        return;
    }
    m_stepping = true;
    FindOverlaps();
    MatchContacts();
    QueueDeliveries();
    Deliver();
    m_stepping = false;
}

Rect PhysicsWorld::SweptBounds(const Collider2D& collider, const Rect& bounds) {
    if (!collider.m_swept || !collider.m_hasLastBounds) return bounds;
    const Rect& last = collider.m_lastBounds;
    const Vec2 moved = bounds.Center() - last.Center();
    constexpr float limit = Collider2D::maxSweepDistance * Collider2D::maxSweepDistance;
    if (moved.x * moved.x + moved.y * moved.y > limit) return bounds;
    const float left = std::min(last.Left(), bounds.Left());
    const float bottom = std::min(last.Bottom(), bounds.Bottom());
    return {left, bottom, std::max(last.Right(), bounds.Right()) - left, std::max(last.Top(), bounds.Top()) - bottom};
}

void PhysicsWorld::FindOverlaps() {
    m_entries.clear();
    // Sweep along the axis where the boxes spread most: falling notes line up in
    // lanes, so across the lanes (x) many share a range, along them (y) few do.
    double sumX = 0, sumY = 0, sumXX = 0, sumYY = 0;
    for (Collider2D* c : m_colliders) {
        if (!Participates(*c)) continue;
        const Rect bounds = c->WorldBounds();
        if (!Finite(bounds)) {
            // NaN would break the sort below; such a box touches nothing.
            if (!c->m_reportedBadBounds) {
                c->m_reportedBadBounds = true;
                PlatformLog::Error("PhysicsWorld: collider on '" + c->GetGameObject().Name() +
                                   "' has a non-finite box; it touches nothing until it is finite again");
            }
            continue;
        }
        const Rect tested = SweptBounds(*c, bounds);
        c->m_lastBounds = bounds;
        c->m_hasLastBounds = true;
        const Vec2 centre = tested.Center();
        sumX += centre.x;
        sumY += centre.y;
        sumXX += double(centre.x) * centre.x;
        sumYY += double(centre.y) * centre.y;
        m_entries.push_back({c, tested, c->m_serial, c->m_layer, 0, 0});
    }
    const double n = static_cast<double>(m_entries.size());
    const bool alongY = n > 0 && sumYY - sumY * sumY / n > sumXX - sumX * sumX / n;
    for (Entry& e : m_entries) {
        e.low = alongY ? e.bounds.Bottom() : e.bounds.Left();
        e.high = alongY ? e.bounds.Top() : e.bounds.Right();
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
        if (x.low != y.low) return x.low < y.low;
        return x.serial < y.serial;
    });

    m_found.clear();
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = m_entries[i];
        // Sorted by low edge: once a box starts beyond e's high edge, so do all after it.
        for (std::size_t j = i + 1; j < count && m_entries[j].low < e.high; ++j) {
            const Entry& f = m_entries[j];
            if (!((m_layerMasks[e.layer] >> f.layer) & 1u)) continue;
            if (!e.bounds.Overlaps(f.bounds)) continue;
            if (&e.collider->GetGameObject() == &f.collider->GetGameObject()) continue;
            const bool eFirst = e.serial < f.serial;
            m_found.push_back({eFirst ? e.collider : f.collider, eFirst ? f.collider : e.collider,
                               static_cast<std::uint32_t>(m_found.size()), false});
        }
    }
}

void PhysicsWorld::MatchContacts() {
    for (Contact& c : m_contacts) c.touchingNow = false;

    // Both lists sorted by pair identity, then walked side by side.
    m_contactsByKey.clear();
    for (std::uint32_t i = 0; i < m_contacts.size(); ++i) m_contactsByKey.push_back(i);
    std::sort(m_contactsByKey.begin(), m_contactsByKey.end(), [&](std::uint32_t x, std::uint32_t y) {
        return KeyOf(m_contacts[x].a, m_contacts[x].b) < KeyOf(m_contacts[y].a, m_contacts[y].b);
    });
    std::sort(m_found.begin(), m_found.end(),
              [](const FoundPair& x, const FoundPair& y) { return KeyOf(x.a, x.b) < KeyOf(y.a, y.b); });

    std::size_t k = 0;
    for (FoundPair& f : m_found) {
        const PairKey key = KeyOf(f.a, f.b);
        while (k < m_contactsByKey.size() && KeyOf(m_contacts[m_contactsByKey[k]].a, m_contacts[m_contactsByKey[k]].b) < key) {
            ++k;
        }
        if (k < m_contactsByKey.size()) {
            Contact& c = m_contacts[m_contactsByKey[k]];
            if (KeyOf(c.a, c.b) == key) {
                c.touchingNow = true;
                f.known = true;
                ++k;
            }
        }
    }
}

void PhysicsWorld::QueueDeliveries() {
    m_deliveries.clear();
    for (const Contact& c : m_contacts) {
        if (!c.touchingNow) m_deliveries.push_back({c.a, c.b, c.serial, Message::Exit});
    }

    m_newPairs.clear();
    for (std::uint32_t i = 0; i < m_found.size(); ++i) {
        if (!m_found[i].known) m_newPairs.push_back(i);
    }
    std::sort(m_newPairs.begin(), m_newPairs.end(),
              [&](std::uint32_t x, std::uint32_t y) { return m_found[x].sweepOrder < m_found[y].sweepOrder; });
    const std::uint64_t firstNewSerial = m_nextContactSerial + 1;
    for (std::size_t i = 0; i < m_newPairs.size(); ++i) {
        const FoundPair& f = m_found[m_newPairs[i]];
        m_deliveries.push_back({f.a, f.b, firstNewSerial + i, Message::Enter});
    }

    for (const Contact& c : m_contacts) {
        if (c.touchingNow) m_deliveries.push_back({c.a, c.b, c.serial, Message::Stay});
    }

    // The contact list becomes this step's truth before anything is sent; serials
    // only grow, so appending keeps it sorted by serial.
    std::erase_if(m_contacts, [](const Contact& c) { return !c.touchingNow; });
    for (std::size_t i = 0; i < m_newPairs.size(); ++i) {
        const FoundPair& f = m_found[m_newPairs[i]];
        m_contacts.push_back({f.a, f.b, firstNewSerial + i, true});
    }
    m_nextContactSerial += m_newPairs.size();
}

void PhysicsWorld::Deliver() {
    // Index loop over a list no callback can grow: Forget may only blank entries.
    for (std::size_t k = 0; k < m_deliveries.size(); ++k) {
        const Delivery d = m_deliveries[k];
        if (!d.a || !d.b) continue;
        if (d.message != Message::Exit && !(Participates(*d.a) && Participates(*d.b))) {
            // Switched off or doomed by an earlier callback of this step. An enter
            // that is not sent must leave no pair behind, or an exit would follow it.
            if (d.message == Message::Enter) DropContact(d.contactSerial);
            continue;
        }
        SendToObjectOf(*d.a, *d.b, d.message);
        if (!m_deliveries[k].a) continue;
        SendToObjectOf(*d.b, *d.a, d.message);
    }
}

void PhysicsWorld::DropContact(std::uint64_t serial) {
    auto it = std::lower_bound(m_contacts.begin(), m_contacts.end(), serial,
                               [](const Contact& c, std::uint64_t s) { return c.serial < s; });
    if (it != m_contacts.end() && it->serial == serial) m_contacts.erase(it);
}

void PhysicsWorld::SendToObjectOf(Collider2D& self, Collider2D& other, Message message) {
    GameObject& object = self.GetGameObject();
    const auto& components = object.Components();
    // Components added by these callbacks first hear the next step.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        // Like Update: nothing of an object runs after its destroy was requested.
        if (object.DestroyRequested()) return;
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled() || c.DestroyRequested()) continue;
        switch (message) {
            case Message::Enter: c.OnTriggerEnter2D(other); break;
            case Message::Stay: c.OnTriggerStay2D(other); break;
            case Message::Exit: c.OnTriggerExit2D(other); break;
        }
    }
}

}  // namespace mivo
