/*
 * Checks the lookups that turn a colour number, and for mid layers a layer number, into a sprite
 * name or text colour. The themes are built in memory, so no loader or repair step runs first and
 * the accessors themselves must cope with empty or short lists. Colour 0 reads brown and 1 reads
 * pink, and numbers outside that pair are treated as brown.
 */
#include "chart/note_theme.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Each sprite name is unique, so a lookup in the wrong list shows up by name. The mid lists have
// different lengths, three brown and two pink, so layer 2 gives mid_brown_3 for one colour but
// wraps to mid_pink_1 for the other.
NoteThemeSO FullTheme() {
    NoteThemeSO theme;
    theme.name = "full";
    theme.ShortNoteSprites = {"short_brown", "short_pink"};
    theme.HeavyShortNoteSprites = {"heavy_brown", "heavy_pink"};
    theme.BaseLayerSprites = {"base_brown", "base_pink"};
    theme.TopLayerSprites = {"top_brown", "top_pink"};
    theme.LineCandySprites = {"line_brown", "line_pink"};
    theme.BrownMidLayerSprites = {"mid_brown_1", "mid_brown_2", "mid_brown_3"};
    theme.PinkMidLayerSprites = {"mid_pink_1", "mid_pink_2"};
    theme.BrownTextColor = Color::FromHex(0x6b3a1e);
    theme.PinkTextColor = Color::FromHex(0xd94f87);
    return theme;
}

TEST(NoteThemeAccessors, ColourPairsPickBrownAndPink) {
    const NoteThemeSO theme = FullTheme();
    EXPECT_EQ(theme.ShortNoteSprite(0), "short_brown");
    EXPECT_EQ(theme.ShortNoteSprite(1), "short_pink");
    EXPECT_EQ(theme.HeavyShortNoteSprite(1), "heavy_pink");
    EXPECT_EQ(theme.BaseLayerSprite(1), "base_pink");
    EXPECT_EQ(theme.TopLayerSprite(0), "top_brown");
    EXPECT_EQ(theme.LineCandySprite(1), "line_pink");
    EXPECT_EQ(theme.MidLayerSprites(1), theme.PinkMidLayerSprites);
    EXPECT_EQ(theme.TextColor(1), Color::FromHex(0xd94f87));
}

// A colour number a caller got wrong must still land inside the list.
TEST(NoteThemeAccessors, ColourOutsideTheRangeReadsTheFirstEntry) {
    const NoteThemeSO theme = FullTheme();
    for (const int colour : {-1, 2, 99}) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(theme.ShortNoteSprite(colour), "short_brown");
        EXPECT_EQ(theme.HeavyShortNoteSprite(colour), "heavy_brown");
        EXPECT_EQ(theme.BaseLayerSprite(colour), "base_brown");
        EXPECT_EQ(theme.TopLayerSprite(colour), "top_brown");
        EXPECT_EQ(theme.LineCandySprite(colour), "line_brown");
        EXPECT_EQ(theme.MidLayerSprites(colour), theme.BrownMidLayerSprites);
        // Only the colour falls back to brown; the valid layer 1 is still honoured, which gives
        // the second entry and not the first.
        EXPECT_EQ(theme.MidLayerSprite(colour, 1), "mid_brown_2");
        EXPECT_EQ(theme.TextColor(colour), Color::FromHex(0x6b3a1e));
    }
}

TEST(NoteThemeAccessors, ShortListsNeverIndexPastTheEnd) {
    NoteThemeSO theme;  // every list empty
    theme.HeavyShortNoteSprites = {"heavy_only"};
    for (const int colour : {-1, 0, 1, 2, 99}) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(theme.ShortNoteSprite(colour), "");
        // Colour 1 is a valid colour but lies past the end of a one-entry list, so the index has
        // to be checked against the list size and not just against 0 and 1.
        EXPECT_EQ(theme.HeavyShortNoteSprite(colour), "heavy_only");
        EXPECT_EQ(theme.LineCandySprite(colour), "");
        EXPECT_TRUE(theme.MidLayerSprites(colour).empty());
        // The empty list must be caught before wrapping, since a remainder by a size of 0 is
        // undefined in C++.
        for (const int layer : {-1, 0, 5}) EXPECT_EQ(theme.MidLayerSprite(colour, layer), "");
    }
}

TEST(NoteThemeAccessors, MidLayersRepeatAlongTheNote) {
    const NoteThemeSO theme = FullTheme();
    struct Case {
        int colour;
        int layer;
        const char* expected;
    };
    // Layers wrap by remainder: brown layer 100 is 100 % 3 = 1, the second entry. Negative layers
    // give the first entry and do not count back from the end, which would make brown -1 read
    // mid_brown_3 and pink -7 read mid_pink_2.
    const Case cases[] = {
        {0, 0, "mid_brown_1"}, {0, 2, "mid_brown_3"}, {0, 3, "mid_brown_1"}, {0, 100, "mid_brown_2"},
        {0, -1, "mid_brown_1"}, {1, 1, "mid_pink_2"}, {1, 2, "mid_pink_1"},  {1, -7, "mid_pink_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << c.colour << " layer " << c.layer);
        EXPECT_EQ(theme.MidLayerSprite(c.colour, c.layer), c.expected);
    }
}

}  // namespace
}  // namespace mivo
