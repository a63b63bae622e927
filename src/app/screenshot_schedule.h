#pragma once
// The screenshots a run was asked for (--screenshot S:FILE.png): each is saved in
// the first frame at or after its time; a failed write and a time the run never
// reached are each told in one line on standard error.

#include <vector>

#include "app/command_line.h"

namespace mivo {

class GameHost;

class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(const std::vector<ScreenshotRequest>& requests);

    // Saves every screenshot whose time has come.
    void AfterFrame(GameHost& host, double now);
    bool AllTaken() const;
    // A screenshot could not be written.
    bool Failed() const { return m_failed; }
    // One line per screenshot the run ended before.
    void ReportMissed(double endedAt) const;
    // The latest time asked for (0 without screenshots).
    double LastTime() const;

private:
    struct Entry {
        ScreenshotRequest request;
        bool done = false;
    };
    std::vector<Entry> m_requests;
    bool m_failed = false;
};

}  // namespace mivo
