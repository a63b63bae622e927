/*
 * Keeps one count per event name in the key-value store; a name not yet stored reads as 0, so its
 * first OnCounter stores and returns 1.
 */
#include "services/analytics/track_counter.h"

#include "platform/store/key_value_store.h"

namespace mivo {

std::string TrackCounter::BuildKey(std::string_view eventName) { return kKeyPrefix + std::string(eventName); }

int TrackCounter::OnCounter(std::string_view eventName) {
    const std::string key = BuildKey(eventName);
    const int count = m_store.GetInt(key, 0) + 1;
    m_store.SetInt(key, count);
    return count;
}

int TrackCounter::GetCounter(std::string_view eventName) const { return m_store.GetInt(BuildKey(eventName), 0); }

}  // namespace mivo
