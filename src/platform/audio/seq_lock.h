#pragma once
// SeqLock: one writer thread publishes a small value, other threads read a
// consistent copy, and neither side ever blocks on a mutex. Built for the audio
// callback, which must not wait on the main thread (a blocked callback is an
// audible drop-out), and which shares a few fields with it every buffer
// (about every 11 ms): the music command one way, the playback status back.
//
// Writer: Store() from exactly one thread. Readers: Load() from any thread; a
// reader that overlaps a write retries, and a write is a handful of stores, so
// the retry loop is bounded in practice by nanoseconds.
//
// The value is kept as relaxed atomic words (not a plain copy) so that the
// overlapping read which the sequence check later throws away is not a data race.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace mivo {

template <typename T>
class SeqLock {
    static_assert(std::is_trivially_copyable_v<T>, "SeqLock holds trivially copyable values only");
    static constexpr std::size_t kWords = (sizeof(T) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);

public:
    // Needs T default-constructible; not asserted at class scope, where a nested
    // T with member initialisers does not count as such yet.
    SeqLock() { Store(T{}); }
    explicit SeqLock(const T& initial) { Store(initial); }
    SeqLock(const SeqLock&) = delete;
    SeqLock& operator=(const SeqLock&) = delete;

    void Store(const T& value) {
        std::uint64_t words[kWords] = {};
        std::memcpy(words, &value, sizeof(T));
        const std::uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);  // odd: write in progress
        std::atomic_thread_fence(std::memory_order_release);
        for (std::size_t i = 0; i < kWords; ++i) m_words[i].store(words[i], std::memory_order_relaxed);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    T Load() const {
        std::uint64_t words[kWords];
        for (;;) {
            const std::uint32_t before = m_sequence.load(std::memory_order_acquire);
            if (before & 1u) continue;
            for (std::size_t i = 0; i < kWords; ++i) words[i] = m_words[i].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (m_sequence.load(std::memory_order_relaxed) == before) break;
        }
        T value;
        std::memcpy(&value, words, sizeof(T));
        return value;
    }

private:
    std::atomic<std::uint32_t> m_sequence{0};
    std::atomic<std::uint64_t> m_words[kWords];
};

}  // namespace mivo
