#pragma once
// Multicast events without results.
//
// - Listeners run in the order they were added.
// - Adding a listener while the event is being raised is safe; the new listener
//   is first called by the next raise.
// - Removing a listener while the event is being raised is safe and takes effect
//   at once: a listener removed by an earlier one in the same raise is not called.
//   (A listener that was just destroyed must never be called, whatever the order.)
// - Subscribe() returns a Subscription whose destructor removes the listener, so a
//   listener never outlives its owner. The event may die first; the handle copes.
// - Raising with no listener does nothing.
//
// Everything runs on the main thread; there are no locks.

#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mivo {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : m_unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : m_unsubscribe(std::exchange(other.m_unsubscribe, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_unsubscribe = std::exchange(other.m_unsubscribe, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now. Safe to call twice, and after the event is gone.
    void Reset() {
        if (m_unsubscribe) std::exchange(m_unsubscribe, {})();
    }
    bool Active() const { return static_cast<bool>(m_unsubscribe); }

private:
    std::function<void()> m_unsubscribe;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        assert(listener && "Subscribing an empty listener");
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        m_state->slots.push_back(slot);
        std::weak_ptr<State> weakState = m_state;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weakState, weakSlot] {
            auto slot = weakSlot.lock();
            if (!slot) return;
            slot->alive = false;
            if (auto state = weakState.lock()) {
                auto& slots = state->slots;
                std::erase(slots, slot);
            }
        });
    }

    void Raise(Args... args) const {
        if (m_state->slots.empty()) return;
        // The snapshot keeps every slot alive for this raise; additions and
        // removals made by listeners change only the live list.
        const std::vector<std::shared_ptr<Slot>> snapshot = m_state->slots;
        for (const auto& slot : snapshot) {
            if (slot->alive) slot->listener(args...);
        }
    }

    std::size_t ListenerCount() const { return m_state->slots.size(); }

private:
    struct Slot {
        Listener listener;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace mivo
