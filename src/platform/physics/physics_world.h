#pragma once
// Trigger-only 2D physics: which colliders overlap, and the enter / stay / exit
// messages that follow from it. There are no bodies, forces or contacts that push.
//
// Once per frame, before Update, the engine calls Step(). It reads every enabled
// collider's box from the current transforms, finds the overlapping pairs, compares
// them with the pairs of the previous step, and only after all of that is decided
// sends the messages to every live component of both objects (components of A
// hear `other` = B's collider, and those of B hear A's). Nothing is continuous: a
// collider that jumps over another between two steps touches nothing.
//
// Delivery order within one step, fixed so replays and tests are repeatable:
//   1. every exit, in the order the pairs began;
//   2. every enter, in the order the sweep finds the pairs: by the lower edge of
//      the boxes along the axis where they spread most (x when they spread as
//      much both ways), ties by the order the colliders were enabled;
//   3. every stay, in the order the pairs began.
// For each pair the side whose collider was enabled first hears it first.
//
// Ending a collider while it overlaps:
// - disabled (the component, its object or an ancestor): its pairs end at the next
//   Step, which sends exit to both sides' live components (so a disabled collider's
//   own object still hears it when only the collider was switched off). Disabling
//   and re-enabling between two steps is invisible: the steps only ever compare
//   their own snapshots. Enabled again while overlapping: the next Step sends enter.
// - destroyed (component or object): its pairs end while it is torn down, from its
//   OnDestroy at the end of the frame, because after that the collider is gone and
//   could not be handed out as `other`. Destroy is deferred, so between the request
//   and the teardown the collider takes no part in steps; a step in that window
//   ends its pairs the same way a disable does. Components of an object whose
//   destroy was requested hear no trigger messages, as they get no Update.
//
// Callbacks may move, enable, disable, create and destroy anything: Step works from
// a snapshot of this step's pairs. An enter whose collider was disabled or doomed by
// an earlier callback of the same step is dropped (the pair never began, so no exit
// follows); such a stay is skipped and the pair ends with an exit at the next step
// or teardown. Changes made in callbacks are seen by the next step.
//
// Filtering: every collider has a layer 0..31, and the layer matrix below says
// which layers meet (all do by default). Two colliders on the same object never
// meet; colliders on a parent and its child do, so keep them on layers that do not.
//
// Cost: a sort and sweep along the axis where the boxes spread most, so a step is
// about O(n log n + k) for n enabled colliders and k pairs whose ranges overlap on
// that axis. Notes in lanes spread along y, so k stays near the real overlaps (a
// song has 50-150 notes and a few cats). Working lists keep their capacity, so
// steps do not allocate once warmed up.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

class Collider2D;

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld() { m_layerMasks.fill(~std::uint32_t{0}); }
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called by the engine once per frame, after Start and before Update.
    void Step();

    // Whether colliders on layers a and b meet; symmetric. Takes effect at the next
    // Step: pairs that may no longer meet end with an exit there.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Enabled colliders.
    std::size_t ColliderCount() const { return m_colliders.size(); }
    // Pairs that overlapped at the last step and have not ended since.
    std::size_t ContactCount() const { return m_contacts.size(); }

private:
    friend class Collider2D;

    enum class Message : std::uint8_t { Enter, Stay, Exit };

    struct Contact {
        Collider2D* a = nullptr;  // enabled before b
        Collider2D* b = nullptr;
        std::uint64_t serial = 0;  // when the pair began: the delivery order
        bool touchingNow = false;  // scratch of the running step
    };
    struct Entry {
        Collider2D* collider = nullptr;
        Rect bounds;
        std::uint64_t serial = 0;
        int layer = 0;
        float low = 0;   // the box's extent along this step's sweep axis
        float high = 0;
    };
    struct FoundPair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        std::uint32_t sweepOrder = 0;
        bool known = false;
    };
    struct Delivery {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        std::uint64_t contactSerial = 0;
        Message message = Message::Stay;
    };

    // Called by Collider2D: OnEnable, OnDisable, and OnDestroy (which ends its pairs).
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Forget(Collider2D& collider);

    bool Participates(const Collider2D& collider) const;
    bool ValidLayer(int layer, const char* caller) const;
    void FindOverlaps();
    // The box a collider is tested with this step (see Collider2D::SetSwept).
    static Rect SweptBounds(const Collider2D& collider, const Rect& bounds);
    void MatchContacts();
    void QueueDeliveries();
    void Deliver();
    void DropContact(std::uint64_t serial);
    static void SendToObjectOf(Collider2D& self, Collider2D& other, Message message);

    std::vector<Collider2D*> m_colliders;  // enabled; each knows its index here
    std::vector<Contact> m_contacts;       // sorted by serial
    std::uint64_t m_nextColliderSerial = 0;
    std::uint64_t m_nextContactSerial = 0;
    std::array<std::uint32_t, kLayerCount> m_layerMasks{};
    bool m_stepping = false;

    // Working lists of Step, kept for their capacity.
    std::vector<Entry> m_entries;
    std::vector<FoundPair> m_found;
    std::vector<std::uint32_t> m_contactsByKey;
    std::vector<std::uint32_t> m_newPairs;
    std::vector<Delivery> m_deliveries;
};

}  // namespace mivo
