#pragma once
// A pool of reusable objects with hooks, for things a song makes by the hundred
// (notes, hit sparks, score pop-ups): building a scene object from a template costs
// far more than switching an idle one back on.
//
//   ObjectPool<NoteView> pool(
//       [&] { return world.Instantiate(noteTemplate).GetComponent<NoteView>(); },  // create
//       [](NoteView* n) { n->GetGameObject().SetActive(true); },                     // onTake
//       [](NoteView* n) { n->GetGameObject().SetActive(false); },                    // onGiveBack
//       [&](NoteView* n) { world.Destroy(n->GetGameObject()); });                    // onDestroy
//
// - Take() hands out the most recently given back idle object (the warmest), or
//   makes a new one; onTake runs for both.
// - GiveBack() runs onGiveBack and keeps the object idle; when maxSize objects are
//   idle already, the object is destroyed through onDestroy right after onGiveBack.
// - With collectionCheck (the default) the pool knows what it handed out: giving
//   back an object that is idle already, was never taken from this pool, or null is
//   refused with one error line naming the pool (SetName) and changes nothing.
//   Without it GiveBack trusts the caller and skips the O(n) search.
// - Clear() destroys the idle objects through onDestroy; taken ones are left to
//   their holders. The destructor clears too.
//
// Scene objects die behind a pool's back (a scene load destroys everything). When T
// is a component or a GameObject, the pool keeps each object's AliveToken (taken
// while it is surely alive: right after create, and on give back) and forgets the
// dead ones without touching them: Take never returns one, Clear and onDestroy
// never see one, and the counts leave them out. An object whose destroy was
// requested but has not happened yet (World::Destroy earlier in the frame) is
// forgotten the same way. Destroying only the pooled component while its object
// lives is not noticed: destroy the object.
//
// Main thread only, like the scene.

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/platform_log.h"

namespace mivo {

template <class T>
class ObjectPool {
public:
    using CreateFn = std::function<T*()>;
    using ItemFn = std::function<void(T*)>;

    explicit ObjectPool(CreateFn create, ItemFn onTake = {}, ItemFn onGiveBack = {}, ItemFn onDestroy = {},
                        bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : m_create(std::move(create)),
          m_onTake(std::move(onTake)),
          m_onGiveBack(std::move(onGiveBack)),
          m_onDestroy(std::move(onDestroy)),
          m_collectionCheck(collectionCheck),
          m_maxSize(maxSize) {
        assert(m_create && "ObjectPool needs a create function");
        assert(maxSize > 0 && "ObjectPool maxSize must be positive");
        if (m_maxSize < 1) m_maxSize = 1;
        if (defaultCapacity > 0) {
            m_idle.reserve(static_cast<std::size_t>(defaultCapacity));
            if (m_collectionCheck) m_active.reserve(static_cast<std::size_t>(defaultCapacity));
        }
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    // Used in log lines, e.g. "notes".
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Name() const { return m_name; }

    // An idle object, or a new one from the create function; null (with a log line)
    // only when create gives none.
    T* Take() {
        T* item = nullptr;
        while (!m_idle.empty() && !item) {
            Slot slot = m_idle.back();
            m_idle.pop_back();
            if (Alive(slot)) item = slot.item;
        }
        if (!item) {
            item = m_create ? m_create() : nullptr;
            if (!item) {
                PlatformLog::Error(Prefix() + "the create function gave no object; Take returns null");
                return nullptr;
            }
        }
        if (m_collectionCheck) {
            m_active.push_back(SlotOf(item));
        } else {
            ++m_activeCount;
        }
        if (m_onTake) m_onTake(item);
        return item;
    }

    void GiveBack(T* item) {
        if (!item) {
            PlatformLog::Error(Prefix() + "GiveBack of null; ignored");
            return;
        }
        if (m_collectionCheck && !RemoveFromActive(item)) return;
        if (!m_collectionCheck && m_activeCount > 0) --m_activeCount;
        // Taken now, while the caller vouches for it, so a later death is noticed.
        const Slot slot = SlotOf(item);
        if (m_onGiveBack) m_onGiveBack(item);
        if (static_cast<int>(m_idle.size()) >= m_maxSize) {
            // Dead idle objects hold places only until the pool is full.
            std::erase_if(m_idle, [](const Slot& s) { return !Alive(s); });
            if (static_cast<int>(m_idle.size()) >= m_maxSize) {
                if (m_onDestroy) m_onDestroy(item);
                return;
            }
        }
        m_idle.push_back(slot);
    }

    // Destroys every idle object through onDestroy; forgets dead taken ones.
    void Clear() {
        std::vector<Slot> idle;
        idle.swap(m_idle);  // onDestroy may call back into the pool
        for (const Slot& slot : idle) {
            if (Alive(slot) && m_onDestroy) m_onDestroy(slot.item);
        }
        std::erase_if(m_active, [this](const Slot& s) { return !Alive(s); });
    }

    int CountAll() const { return CountActive() + CountIdle(); }
    // Taken and not given back. Without collectionCheck the pool cannot see taken
    // objects die, so this counts them until they are given back.
    int CountActive() const { return m_collectionCheck ? CountAlive(m_active) : m_activeCount; }
    int CountIdle() const { return CountAlive(m_idle); }

private:
    struct Slot {
        T* item = nullptr;
        std::weak_ptr<const bool> alive;
        bool tracked = false;  // false for plain objects, which only the pool's user can kill
    };

    static Slot SlotOf(T* item) {
        if constexpr (requires { item->GetGameObject().AliveToken(); }) {
            return {item, item->GetGameObject().AliveToken(), true};
        } else if constexpr (requires { item->AliveToken(); }) {
            return {item, item->AliveToken(), true};
        } else {
            return {item, {}, false};
        }
    }

    // Never dereferences a dead item: the token is checked first.
    static bool Alive(const Slot& slot) {
        if (!slot.tracked) return true;
        if (slot.alive.expired()) return false;
        T* item = slot.item;
        if constexpr (requires { item->GetGameObject().DestroyRequested(); }) {
            return !item->DestroyRequested() && !item->GetGameObject().DestroyRequested();
        } else if constexpr (requires { item->DestroyRequested(); }) {
            return !item->DestroyRequested();
        } else {
            return true;
        }
    }

    static int CountAlive(const std::vector<Slot>& slots) {
        int n = 0;
        for (const Slot& s : slots) n += Alive(s) ? 1 : 0;
        return n;
    }

    // False (with a log line) when the pool did not hand this object out.
    bool RemoveFromActive(T* item) {
        bool sawDead = false;
        for (std::size_t i = 0; i < m_active.size(); ++i) {
            if (m_active[i].item != item) continue;
            // A dead object's address may already hold a new one: only a live match counts.
            if (!Alive(m_active[i])) {
                sawDead = true;
                continue;
            }
            m_active[i] = m_active.back();
            m_active.pop_back();
            return true;
        }
        if (sawDead) {
            std::erase_if(m_active, [item](const Slot& s) { return s.item == item && !Alive(s); });
            PlatformLog::Error(Prefix() + "GiveBack of an object that was destroyed while taken; forgotten");
        } else if (IsIdle(item)) {
            PlatformLog::Error(Prefix() + "GiveBack of an object that is already idle; ignored");
        } else {
            PlatformLog::Error(Prefix() + "GiveBack of an object this pool did not hand out; ignored");
        }
        return false;
    }

    bool IsIdle(T* item) const {
        for (const Slot& s : m_idle) {
            if (s.item == item && Alive(s)) return true;
        }
        return false;
    }

    std::string Prefix() const { return m_name.empty() ? "ObjectPool: " : "ObjectPool '" + m_name + "': "; }

    CreateFn m_create;
    ItemFn m_onTake;
    ItemFn m_onGiveBack;
    ItemFn m_onDestroy;
    bool m_collectionCheck;
    int m_maxSize;
    int m_activeCount = 0;  // only without collectionCheck
    std::vector<Slot> m_idle;    // a stack: the back is handed out first
    std::vector<Slot> m_active;  // only with collectionCheck
    std::string m_name;
};

}  // namespace mivo
