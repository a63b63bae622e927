/*
 * Turns the requested times into entries that are saved once the run's clock reaches them.
 * AfterFrame does the saving and keeps the state; AllTaken, Failed and ReportMissed read it
 * afterwards.
 */
#include "app/screenshot_schedule.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/game_host.h"
#include "platform/log/platform_log.h"

namespace mivo {

ScreenshotSchedule::ScreenshotSchedule(const std::vector<ScreenshotRequest>& requests) {
    for (const ScreenshotRequest& r : requests) m_requests.push_back({r, false});
}

void ScreenshotSchedule::AfterFrame(GameHost& host, double now) {
    for (Entry& e : m_requests) {
        // The tolerance absorbs rounding in summed frame times: a request for 2 s is served at
        // 1.9999999999 s, not a frame later.
        if (e.done || now + 1e-9 < e.request.atSeconds) continue;
        // Set before the write, so a failed one is not tried again and still counts in AllTaken.
        e.done = true;
        if (host.SaveScreenshot(e.request.path)) {
            PlatformLog::Info("Screenshot " + e.request.path);
        } else {
            m_failed = true;
            std::fprintf(stderr, "mivocats: the screenshot %s could not be written\n", e.request.path.c_str());
        }
    }
}

bool ScreenshotSchedule::AllTaken() const {
    return std::all_of(m_requests.begin(), m_requests.end(), [](const Entry& e) { return e.done; });
}

void ScreenshotSchedule::ReportMissed(double endedAt) const {
    for (const Entry& e : m_requests) {
        if (e.done) continue;
        std::fprintf(stderr, "mivocats: the screenshot %s at %.2f s was not taken: the run ended at %.2f s\n",
                     e.request.path.c_str(), e.request.atSeconds, endedAt);
    }
}

double ScreenshotSchedule::LastTime() const {
    double last = 0;
    for (const Entry& e : m_requests) last = std::max(last, e.request.atSeconds);
    return last;
}

}  // namespace mivo
