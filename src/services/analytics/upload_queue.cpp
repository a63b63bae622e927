/*
 * Holds undelivered events twice: in a map ordered by sequence, which answers Oldest and Size, and
 * in the store, from which the constructor rebuilds the map. Push, Remove and Clear must change
 * both sides, or a removed event would come back on the next run. Nothing here saves the store;
 * that is left to the owner.
 */
#include "services/analytics/upload_queue.h"

#include <charconv>
#include <cstdio>

#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_json.h"

namespace mivo {

UploadQueue::UploadQueue(KeyValueStore& store, std::size_t maxEvents) : m_store(store), m_maxEvents(maxEvents) {
    const std::string prefix = kKeyPrefix;
    for (const std::string& key : m_store.Keys()) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        std::int64_t sequence = 0;
        const char* digits = key.data() + prefix.size();
        const auto parsed = std::from_chars(digits, key.data() + key.size(), sequence);
        std::string json = m_store.GetString(key);
        // from_chars stops at the first character that is no digit, so the end pointer is checked
        // too: "12x" parses as 12 but is rejected.
        if (parsed.ec != std::errc() || parsed.ptr != key.data() + key.size() || !EventFromJson(json)) {
            PlatformLog::Warning("Analytics upload: stored event " + key + " cannot be read; dropped");
            m_store.DeleteKey(key);
            continue;
        }
        m_entries.emplace(sequence, std::move(json));
    }
}

std::string UploadQueue::KeyOf(std::int64_t sequence) {
    char digits[24];
    // Zero padding makes text order follow number order: 7 becomes "000000000007", which sorts
    // before "000000000010".
    std::snprintf(digits, sizeof digits, "%012lld", static_cast<long long>(sequence));
    return kKeyPrefix + std::string(digits);
}

void UploadQueue::Push(const AnalyticsEvent& event) {
    std::string json = EventToJson(event);
    m_store.SetString(KeyOf(event.sequence), json);
    m_entries.insert_or_assign(event.sequence, std::move(json));
    std::size_t dropped = 0;
    while (m_entries.size() > m_maxEvents) {
        m_store.DeleteKey(KeyOf(m_entries.begin()->first));
        m_entries.erase(m_entries.begin());
        ++dropped;
    }
    if (dropped > 0 && !m_dropping) {
        PlatformLog::Warning("Analytics upload: more than " + std::to_string(m_maxEvents) +
                             " events wait for the server; the oldest are dropped");
    }
    // A push that drops nothing ends the streak. With a limit of 5000, the push that makes 5001
    // warns and the next is silent; after a Remove makes room, a later overflow warns again.
    m_dropping = dropped > 0;
}

std::vector<UploadQueue::Entry> UploadQueue::Oldest(std::size_t count) const {
    std::vector<Entry> out;
    for (auto it = m_entries.begin(); it != m_entries.end() && out.size() < count; ++it) {
        out.push_back({it->first, it->second});
    }
    return out;
}

void UploadQueue::Remove(const std::vector<std::int64_t>& sequences) {
    for (std::int64_t sequence : sequences) {
        // A sequence may already be gone, dropped by Push or cleared while its batch was being
        // sent; it is skipped.
        if (m_entries.erase(sequence) > 0) m_store.DeleteKey(KeyOf(sequence));
    }
}

void UploadQueue::Clear() {
    for (const auto& [sequence, json] : m_entries) m_store.DeleteKey(KeyOf(sequence));
    m_entries.clear();
}

}  // namespace mivo
