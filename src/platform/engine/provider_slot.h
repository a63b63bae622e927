#pragma once
// A question one part of the game answers for the others: "how many lives are
// left?", "is the tutorial running?". Unlike an Event, which any number of parts
// hear, a slot has at most one provider, and asking it yields that provider's
// answer, or the asker's fallback while nobody provides.
//
//     static inline ProviderSlot<int()> CurrentLives{"CurrentLives"};
//     Subscription m_lives = CurrentLives.Provide([this] { return m_lifes; });  // the owner
//     const int lives = CurrentLives.AskOr(3);                                  // anyone
//
// The provider keeps the returned Subscription; when it goes, the slot is empty
// again. Providing while another provider is live is a bug: it logs an Error
// naming the slot, keeps the first provider and answers an empty Subscription.
// The slot may die first (a static one at exit); the handle copes. Main thread only.

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>

#include "platform/engine/event.h"
#include "platform/log/platform_log.h"

namespace mivo {

template <class Signature>
class ProviderSlot;

template <class R, class... Args>
class ProviderSlot<R(Args...)> {
public:
    using Answer = std::function<R(Args...)>;

    explicit ProviderSlot(std::string name) : m_state(std::make_shared<State>()) { m_state->name = std::move(name); }
    ProviderSlot(const ProviderSlot&) = delete;
    ProviderSlot& operator=(const ProviderSlot&) = delete;

    [[nodiscard]] Subscription Provide(Answer answer) {
        assert(answer && "Providing an empty answer");
        if (m_state->answer) {
            PlatformLog::Error("ProviderSlot " + m_state->name +
                               ": a second provider was refused; the first one stays");
            return {};
        }
        const int serial = ++m_state->serial;
        m_state->answer = std::move(answer);
        std::weak_ptr<State> weak = m_state;
        // The serial keeps a stale handle from emptying the slot of a later provider.
        return Subscription([weak, serial] {
            if (auto state = weak.lock(); state && state->serial == serial) state->answer = nullptr;
        });
    }

    bool Provided() const { return static_cast<bool>(m_state->answer); }
    const std::string& Name() const { return m_state->name; }

    // The provider's answer, or nothing while none provides.
    std::optional<R> Ask(Args... args) const
        requires(!std::is_void_v<R>)
    {
        if (!m_state->answer) return std::nullopt;
        // A copy: the provider may give the slot up while it answers.
        const Answer answer = m_state->answer;
        return answer(args...);
    }
    template <class Fallback>
    R AskOr(Fallback&& fallback, Args... args) const
        requires(!std::is_void_v<R>)
    {
        std::optional<R> answer = Ask(args...);
        return answer ? std::move(*answer) : R(std::forward<Fallback>(fallback));
    }

    // For a slot that hands work to its one owner: runs the provider, or answers
    // false (nothing ran) while none provides.
    bool Call(Args... args) const
        requires std::is_void_v<R>
    {
        if (!m_state->answer) return false;
        const Answer answer = m_state->answer;
        answer(args...);
        return true;
    }

private:
    struct State {
        std::string name;
        Answer answer;
        int serial = 0;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace mivo
