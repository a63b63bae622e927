#pragma once
// The events the upload has not delivered yet, kept in the store so that they
// outlive a kill or a week offline: one text key per event,
// "analytics.upload.<sequence, 12 digits>" holding the event's JSON, so the
// store's key order is the events' order. Main thread only (the store is).
//
// The queue keeps at most kMaxEvents: past that the oldest go, with one Warning
// line per streak, so a server that never answers cannot grow the store forever.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/analytics/analytics_event.h"

namespace mivo {

class KeyValueStore;

class UploadQueue {
public:
    static constexpr const char* kKeyPrefix = "analytics.upload.";
    static constexpr std::size_t kMaxEvents = 5000;

    struct Entry {
        std::int64_t sequence = 0;
        std::string json;
    };

    // Reads what an earlier run left in the store.
    explicit UploadQueue(KeyValueStore& store, std::size_t maxEvents = kMaxEvents);

    void Push(const AnalyticsEvent& event);
    // Up to `count` of the oldest, oldest first.
    std::vector<Entry> Oldest(std::size_t count) const;
    void Remove(const std::vector<std::int64_t>& sequences);
    void Clear();
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    static std::string KeyOf(std::int64_t sequence);

private:
    KeyValueStore& m_store;
    std::size_t m_maxEvents;
    std::map<std::int64_t, std::string> m_entries;  // sequence -> JSON
    bool m_dropping = false;
};

}  // namespace mivo
