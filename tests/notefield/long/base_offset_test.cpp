// A theme's baseOffset is content: whatever number it holds, a long note is
// built from a sane one. Values past the limit are cut to it with one Warning
// naming the theme, NaN counts as 0, and the layers stay on the candy.

#include <cmath>
#include <limits>

#include "long_note_fixture.h"
#include "platform/physics/collider_2d.h"

namespace mivo::test_long {
namespace {

struct OffsetCase {
    const char* name;
    float offset;
    bool warns;
};

// The limit itself, 2.0, is accepted without a Warning. NaN needs its own row because ordering
// comparisons with it are false, so a plain check for values past the limit would miss it.
const OffsetCase kOffsets[] = {
    {"zero", 0.0f, false},
    {"small", 0.3f, false},
    {"small below", -0.3f, false},
    {"at the limit", 2.0f, false},
    {"tiny", 1e-30f, false},
    {"a billion", 1e9f, true},
    {"minus a billion", -1e9f, true},
    {"largest float", std::numeric_limits<float>::max(), true},
    {"lowest float", std::numeric_limits<float>::lowest(), true},
    {"infinity", std::numeric_limits<float>::infinity(), true},
    {"minus infinity", -std::numeric_limits<float>::infinity(), true},
    {"not a number", std::numeric_limits<float>::quiet_NaN(), true},
};

const Mode kModes[] = {Mode::StackingLayers, Mode::Texture, Mode::TextureWithoutBaseLayer};

int Warnings(const ScopedLogCapture& log, const std::string& part) {
    int n = 0;
    for (const LogEntry& entry : log.Entries()) {
        n += entry.severity == LogSeverity::Warning && entry.message.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST_F(LongNoteFixture, AnyBaseOffsetBuildsALongNoteOnTheCandyAndOutOfRangeOnesAreReportedOnce) {
    for (Mode mode : kModes) {
        for (const OffsetCase& c : kOffsets) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            NoteThemeSO theme = themes.at("Donut");
            // The Warning comes once per theme, so each mode and offset gets a theme name of its
            // own; under a shared name a later case might go unreported.
            theme.name = "Odd Donut " + std::to_string(static_cast<int>(mode)) + " " + c.name;
            theme.midLayerMode = mode;
            theme.baseOffset = c.offset;
            // The settings point at this pass's local copy, so the notes built from it are
            // destroyed and a frame is run before the copy goes out of scope.
            settings->DonutTheme = &theme;
            log.Clear();
            // A second note is needed to tell one Warning per theme from one per note, which would
            // give 2.
            for (int copy = 0; copy < 2; ++copy) {
                LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
                ASSERT_TRUE(note.IsInitiated());
                const std::vector<GameObject*> layers = note.Layers();
                ASSERT_FALSE(layers.empty());
                EXPECT_LT(layers.size(), 100u) << "a 1 s note has a few dozen layers at most";
                for (const GameObject* layer : layers) {
                    const float y = layer->GetTransform().LocalPosition().y;
                    ASSERT_TRUE(std::isfinite(y)) << layer->Name();
                    // A layer may sit below the note's base by the limit of 2 at most, with 1e-4
                    // left for float rounding.
                    EXPECT_GE(y, -2.0f - 1e-4f) << layer->Name();
                    EXPECT_LE(y, note.Length() + 2.0f) << layer->Name();
                }
                const Vec2 size = note.foodCollider->Size();
                EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
                // The same limit of 2 at either end gives the collider at most Length + 4, however
                // large the offset was.
                EXPECT_LE(size.y, note.Length() + 4.0f);
                World().Destroy(note.GetGameObject());
            }
            EXPECT_EQ(Warnings(log, "baseOffset"), c.warns ? 1 : 0) << "one line per theme, not one per note";
            StepFrames(1);
        }
    }
}

}  // namespace
}  // namespace mivo::test_long
