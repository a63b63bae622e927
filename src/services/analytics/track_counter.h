#pragma once
// How many times this installation has counted each song and ad event, under
// "eventCount." + the event's name in the store. The count travels with the
// event as "accumulated_count". The store saves it with its next save: a count
// may be lost with a crash, never an unlock.

#include <string>
#include <string_view>

namespace mivo {

class KeyValueStore;

class TrackCounter {
public:
    static constexpr const char* kKeyPrefix = "eventCount.";

    explicit TrackCounter(KeyValueStore& store) : m_store(store) {}

    static std::string BuildKey(std::string_view eventName);
    // Counts one more and answers the new count.
    int OnCounter(std::string_view eventName);
    int GetCounter(std::string_view eventName) const;

private:
    KeyValueStore& m_store;
};

}  // namespace mivo
