/*
 * Checks that SeqLock loads come back whole and in store order, first on one thread, then with one
 * thread storing while another loads.
 */
#include "platform/audio/seq_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace mivo {
namespace {

// Larger than one word, with fields tied together so a torn copy is detectable.
struct Linked {
    std::uint64_t value = 0;
    // The defaults satisfy Consistent too, because a load may come before the first store.
    std::uint64_t inverted = ~std::uint64_t{0};
    std::uint32_t tripled = 0;
    bool odd = false;
};

Linked Make(std::uint64_t i) {
    return Linked{i, ~i, static_cast<std::uint32_t>(i * 3), (i & 1) != 0};
}

bool Consistent(const Linked& l) {
    return l.inverted == ~l.value && l.tripled == static_cast<std::uint32_t>(l.value * 3) &&
           l.odd == ((l.value & 1) != 0);
}

TEST(SeqLock, LoadReturnsLastStore) {
    SeqLock<Linked> lock;
    EXPECT_TRUE(Consistent(lock.Load()));
    lock.Store(Make(41));
    lock.Store(Make(42));
    const Linked read = lock.Load();
    EXPECT_EQ(read.value, 42u);
    EXPECT_TRUE(Consistent(read));
}

TEST(SeqLock, ConcurrentReaderNeverSeesAHalfWrittenValue) {
    SeqLock<Linked> lock;
    constexpr std::uint64_t kWrites = 200000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::uint64_t i = 1; i <= kWrites; ++i) lock.Store(Make(i));
        done.store(true);
    });
    // Failures are counted here and checked after the join: a fatal assertion returning from
    // inside the loop would destroy a joinable thread and terminate the program.
    std::uint64_t torn = 0;
    std::uint64_t wentBack = 0;
    std::uint64_t last = 0;
    while (!done.load()) {
        const Linked read = lock.Load();
        if (!Consistent(read)) ++torn;
        // Equal values are fine, since the reader may load several times between two stores.
        if (read.value < last) ++wentBack;
        last = read.value;
    }
    writer.join();
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(wentBack, 0u) << "a reader saw an older value after a newer one";
    // The join puts the last store before this load.
    EXPECT_EQ(lock.Load().value, kWrites);
}

}  // namespace
}  // namespace mivo
