#pragma once
// Where analytics events go. The manager hands every event to each of its sinks
// on the main thread, in logging order. Take must stay cheap (a few
// microseconds): a sink that writes or sends does so later or on its own thread.

#include "services/analytics/analytics_event.h"

namespace mivo {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // True when the sink has the event and will deliver it (a once-per-install
    // event counts as sent only then); false when it refused it (closed, full).
    virtual bool Take(const AnalyticsEvent& event) = 0;
    // The player turned analytics off: what the sink holds undelivered is dropped.
    virtual void Discard() {}
    // Once per frame on the main thread, with the real time in seconds.
    virtual void Update(double /*realTimeSeconds*/) {}
    // What the log names it by ("file", "upload").
    virtual const char* Label() const = 0;
};

}  // namespace mivo
