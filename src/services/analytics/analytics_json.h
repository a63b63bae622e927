#pragma once
// Events as JSON: one object per event, parameters in their order, e.g.
//   {"seq":12,"t":31.5,"event":"song_start","params":{"connection":"online","accumulated_count":"2"}}
// The file sink writes one per line; the upload queue keeps each one as text in
// the store and sends them in batches.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/analytics_event.h"

namespace mivo {

std::string EventToJson(const AnalyticsEvent& event);
// The event back from EventToJson's text; none (with the reason) for anything else.
std::optional<AnalyticsEvent> EventFromJson(std::string_view text, std::string* problem = nullptr);
// {"events":[<event>,<event>,...]} from texts that are already EventToJson's.
std::string BatchToJson(const std::vector<std::string>& eventTexts);

}  // namespace mivo
