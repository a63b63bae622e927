// Mini windows as the classifier looks them up: every window counts, both ends
// included, in whatever order and overlap the chart holds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chart/helper_note_format.h"
#include "chart/note_data.h"

namespace mivo {
namespace {

using NoteType = HelperNoteFormat::NoteType;

// One time to ask about; mini is the answer that the whole window list of its case must give, not
// that of a single window.
struct Probe {
    double timeMs;
    bool mini;
};

struct Case {
    const char* what;
    std::vector<MiniNoteTimeLimit> windows;  // in the order the chart gives them
    std::vector<Probe> probes;
};

// A probe is true when start <= time <= end holds for at least one window. For the reversed window
// {200, 100}, 120 lies between the two numbers but stays false because 120 >= 200 fails; a lookup
// that swapped the ends would break that probe. With {0, 5000} and {100, 200}, 300 is past the
// window that starts last yet inside the first, so looking only at the latest start is not enough.
const std::vector<Case> kCases = {
    {"one window: both edges in, a hair outside out",
     {{1000, 1500}},
     {{999.999, false}, {1000, true}, {1250, true}, {1500, true}, {1500.001, false}}},
    {"overlapping windows: the union, edges of each",
     {{1000, 1500}, {1400, 2000}},
     {{999, false}, {1000, true}, {1400, true}, {1500, true}, {1501, true}, {2000, true}, {2000.5, false}}},
    {"a window inside a longer one does not cut it short",
     {{0, 5000}, {100, 200}},
     {{50, true}, {150, true}, {300, true}, {5000, true}, {5001, false}}},
    {"windows that touch at one time",
     {{0, 100}, {100, 200}},
     {{100, true}, {150, true}, {200, true}, {201, false}}},
    {"a gap between two windows is outside",
     {{0, 100}, {300, 400}},
     {{100, true}, {100.5, false}, {200, false}, {299.99, false}, {300, true}, {400, true}}},
    {"windows given out of time order",
     {{3000, 3100}, {1000, 1200}, {2000, 2050}, {1100, 1300}},
     {{1000, true}, {1300, true}, {1301, false}, {2025, true}, {2500, false}, {3100, true}, {3101, false}}},
    {"a window of no length holds its one time",
     {{500, 500}},
     {{499.999, false}, {500, true}, {500.001, false}}},
    {"the same window twice",
     {{10, 20}, {10, 20}},
     {{9, false}, {10, true}, {20, true}, {21, false}}},
    {"a window ending before it starts holds nothing, its neighbours still count",
     {{0, 10}, {200, 100}, {150, 160}},
     {{5, true}, {120, false}, {155, true}, {180, false}}},
    {"a short window after a long one that already covers it",
     {{0, 1000}, {900, 950}, {1200, 1300}},
     {{960, true}, {1000, true}, {1100, false}, {1250, true}}},
    {"no windows", {}, {{0, false}, {1000, false}}},
};

// The note is neither long nor flagged for a special effect, so the time alone decides between
// Mini and Short in these tests.
NoteData ShortLaneNote(double timeMs) { return NoteData(0, "F8", 100, 100, timeMs, false, false); }

// Each window tested in turn, as the rule reads.
bool InsideAnyWindow(const std::vector<MiniNoteTimeLimit>& windows, double timeMs) {
    return std::any_of(windows.begin(), windows.end(),
                       [timeMs](const MiniNoteTimeLimit& window) { return window.IsMiniNote(timeMs); });
}

TEST(MiniWindowLookup, EveryWindowCountsWithBothEndsIncluded) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Two classifiers get the same windows by the two routes, and both must answer alike, so a
        // lookup prepared in one route cannot be forgotten in the other.
        HelperNoteFormat handedOver;  // windows given all at once, as the chart reader does
        handedOver.SetMiniTimeLimits(c.windows);
        HelperNoteFormat addedOneByOne;
        for (const MiniNoteTimeLimit& window : c.windows) {
            addedOneByOne.AddMiniTimeLimits(window.startMilliseconds, window.endMilliseconds);
        }
        // The stored list must equal the input exactly: order, duplicates and reversed windows are
        // kept, so any sorting or merging for the lookup has to stay out of what MiniNoteTimes
        // returns.
        EXPECT_EQ(addedOneByOne.MiniNoteTimes(), c.windows);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(probe.timeMs);
            const NoteType expected = probe.mini ? NoteType::Mini : NoteType::Short;
            EXPECT_EQ(handedOver.GetNoteType(ShortLaneNote(probe.timeMs)), expected);
            EXPECT_EQ(addedOneByOne.GetNoteType(ShortLaneNote(probe.timeMs)), expected);
        }
    }
}

TEST(MiniWindowLookup, AgreesWithTestingEachWindowOnEveryMillisecond) {
    // Overlapping, nested, touching and reversed windows in no order, probed at every
    // half millisecond across them.
    const std::vector<MiniNoteTimeLimit> windows = {{40, 60},   {10, 20}, {15, 30}, {70, 70},  {80, 75},
                                                    {90, 120}, {95, 100}, {120, 130}, {131, 140}, {0, 5}};
    HelperNoteFormat classifier;
    classifier.SetMiniTimeLimits(windows);
    // A step of 0.5 is exact in binary, so the 305 probes from -2 to 150 hit the window edges
    // without drift. The half steps also reach gaps such as 130.5, between the windows ending at
    // 130 and starting at 131.
    for (double time = -2; time <= 150; time += 0.5) {
        SCOPED_TRACE(time);
        EXPECT_EQ(classifier.InsideMiniWindow(time), InsideAnyWindow(windows, time));
    }
}

}  // namespace
}  // namespace mivo
