/*
 * Checks how note themes are read from JSON, first with the shipped assets and then with small
 * theme files written to a temporary folder. The broken cases start from one valid theme, change
 * it, write it out beside stub sprite files, load it, and then compare both the captured log and
 * the repaired theme. A problem inside a theme must leave that theme usable, while a file or theme
 * of the wrong shape yields no themes and one log line. Log capture has to start before
 * LoadNoteThemes is called, since the log is half of what is checked.
 */
#include "chart/note_theme_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/log/platform_log.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using nlohmann::json;
using Mode = NoteThemeSO::MidLayerGenerateMode;

const char* const kListKeys[] = {"ShortNoteSprites",     "HeavyShortNoteSprites", "BaseLayerSprites",
                                 "BrownMidLayerSprites", "PinkMidLayerSprites",   "TopLayerSprites",
                                 "LineCandySprites",     "BrokenSprites"};

// The pointers refer into the theme passed in, so it must outlive the returned vector. A sprite
// list added to NoteThemeSO must be added here too, or the checks that every name exists will pass
// over it.
std::vector<const std::vector<std::string>*> AllLists(const NoteThemeSO& t) {
    return {&t.ShortNoteSprites,     &t.HeavyShortNoteSprites, &t.BaseLayerSprites, &t.BrownMidLayerSprites,
            &t.PinkMidLayerSprites,  &t.TopLayerSprites,       &t.LineCandySprites, &t.BrokenSprites};
}

TEST(NoteThemeLibrary, ShippedThemesLoadCleanlyAndEverySpriteExists) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    ScopedLogCapture log;
    const std::map<std::string, NoteThemeSO> themes = LoadNoteThemes(resources);
    // Comparing with an empty list rather than counting warnings makes a line of any severity
    // fail, and the failure prints the lines.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});

    ASSERT_EQ(themes.size(), 4u);
    for (const char* name : {"Donut", "Ice Cream", "Candy", "Outline_Candy"}) {
        SCOPED_TRACE(name);
        // ASSERT rather than EXPECT, because at() below throws when the theme is absent.
        ASSERT_EQ(themes.count(name), 1u);
        const NoteThemeSO& theme = themes.at(name);
        EXPECT_EQ(theme.name, name);
        EXPECT_EQ(theme.ShortNoteSprites.size(), 2u);
        EXPECT_EQ(theme.HeavyShortNoteSprites.size(), 2u);
        // A blank short sprite is filled from the other colour without a log line, so the empty
        // log above would not reveal it; two equal names would.
        EXPECT_NE(theme.ShortNoteSprite(0), theme.ShortNoteSprite(1));
        // Empty mid lists are allowed in Texture mode, so only stacking themes are held to this
        // condition here.
        if (theme.midLayerMode == Mode::StackingLayers) {
            EXPECT_FALSE(theme.BrownMidLayerSprites.empty());
            EXPECT_FALSE(theme.PinkMidLayerSprites.empty());
        }
        for (const std::vector<std::string>* list : AllLists(theme)) {
            EXPECT_FALSE(list->empty());
            for (const std::string& sprite : *list) EXPECT_TRUE(resources.Exists(sprite)) << sprite;
        }
    }
    // The fields that are not lists really come from the file, not the defaults.
    EXPECT_EQ(themes.at("Donut").midLayerMode, Mode::StackingLayers);
    // An unknown or mistyped mode falls back to StackingLayers, so Texture is the value that shows
    // the field was really read.
    EXPECT_EQ(themes.at("Candy").midLayerMode, Mode::Texture);
    EXPECT_EQ(themes.at("Donut").BrownTextColor, Color::FromHex(0x6b3a1e));
    EXPECT_EQ(themes.at("Donut").PinkTextColor, Color::FromHex(0xd94f87));
}

// One complete theme "T" whose sprites all exist as files in the folder
// WriteAssets makes; each case breaks it in one way.
json ValidTheme() {
        // The offset 0.25 is exact as a float, and the pink colour uses upper-case digits so that
        // loading it also shows that hex digits are accepted in either case.
        return json{
            {"ShortNoteSprites", {"n/short_brown", "n/short_pink"}},
            {"HeavyShortNoteSprites", {"n/heavy_brown", "n/heavy_pink"}},
            {"BaseLayerSprites", {"n/base_brown", "n/base_pink"}},
            {"BrownMidLayerSprites", {"n/mid_brown_1", "n/mid_brown_2"}},
            {"PinkMidLayerSprites", {"n/mid_pink_1", "n/mid_pink_2"}},
            {"TopLayerSprites", {"n/top_brown", "n/top_pink"}},
            {"LineCandySprites", {"n/line_brown", "n/line_pink"}},
            {"BrokenSprites", {"n/broken_brown", "n/broken_pink"}},
            {"midLayerMode", "StackingLayers"},
            {"baseOffset", 0.25},
            {"BrownTextColor", "#6b3a1e"},
            {"PinkTextColor", "#D94F87"},
        };
}

// Writes the given JSON as the themes file and creates the sprite files from ValidTheme, not from
// that JSON. A name that a case changes, such as "n/gone", therefore has no file behind it and
// counts as a missing resource.
Resources WriteAssets(const test_support::TempFolder& folder, const json& file) {
        std::filesystem::create_directories(folder.Path() / "n");
        // Kept in a named variable because items() refers to the object it is called on; a
        // temporary could be destroyed before the loop body runs.
        const json valid = ValidTheme();
        for (const auto& [key, names] : valid.items()) {
            // The mode, the offset and the two colours are not arrays and name no files.
            if (!names.is_array()) continue;
            // The content is a single character, not a real image, so loading a theme must depend
            // only on whether the sprite exists. Each temporary stream closes at the end of its
            // statement, so the files are complete before Resources is made.
            for (const auto& name : names) std::ofstream(folder.File(name.get<std::string>() + ".png")) << "x";
        }
        std::filesystem::create_directories(folder.Path() / "art/notes");
        std::ofstream(folder.File("art/notes/themes.json")) << file.dump();
        return Resources(folder.Path().string());
}

// The broken cases rely on this: if the unbroken theme already gave a warning, a line found there
// could not be put down to the change under test.
TEST(BrokenThemeFile, TheValidFixtureLoadsWithoutWarnings) {
    const test_support::TempFolder folder;
    const Resources resources = WriteAssets(folder, json{{"themes", {{"T", ValidTheme()}}}});
    ScopedLogCapture log;
    const auto themes = LoadNoteThemes(resources);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    ASSERT_EQ(themes.count("T"), 1u);
    EXPECT_FLOAT_EQ(themes.at("T").baseOffset, 0.25f);
    EXPECT_EQ(themes.at("T").PinkTextColor, Color::FromHex(0xd94f87));
}

// One way to damage the valid theme. The label names the case in failure output, breakIt edits the
// JSON in place before it is written, and expectRepaired looks at the theme the loader hands back.
struct BrokenCase {
    const char* label;
    std::function<void(json&)> breakIt;
    const char* warning;  // fragment of the one expected Warning; nullptr: no line at all
    std::function<void(const NoteThemeSO&)> expectRepaired;
};

TEST(BrokenThemeFile, EachProblemGivesOneWarningAndASafeTheme) {
    const BrokenCase cases[] = {
        {"short list has one colour", [](json& t) { t["ShortNoteSprites"] = {"n/short_brown"}; },
         "ShortNoteSprites has 1 sprite",
         [](const NoteThemeSO& t) {
             // The single name fills both colour slots, so pink notes show the brown sprite
             // instead of nothing.
             EXPECT_EQ(t.ShortNoteSprites, (std::vector<std::string>{"n/short_brown", "n/short_brown"}));
         }},
        {"heavy list is empty", [](json& t) { t["HeavyShortNoteSprites"] = json::array(); },
         "HeavyShortNoteSprites has 0 sprites",
         [](const NoteThemeSO& t) {
             // With no name to copy there is nothing to fill the slots from, so both colours read
             // as the empty name.
             EXPECT_EQ(t.HeavyShortNoteSprite(0), "");
             EXPECT_EQ(t.HeavyShortNoteSprite(1), "");
         }},
        {"pink heavy sprite is not a resource",
         [](json& t) { t["HeavyShortNoteSprites"][1] = "n/heavy_pinc"; }, "'n/heavy_pinc', which is not a resource",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.HeavyShortNoteSprite(1), "n/heavy_brown"); }},
        {"brown short sprite is blank", [](json& t) { t["ShortNoteSprites"][0] = ""; }, nullptr,
         [](const NoteThemeSO& t) { EXPECT_EQ(t.ShortNoteSprite(0), "n/short_pink"); }},
        {"a mid layer is not a resource", [](json& t) { t["BrownMidLayerSprites"][0] = "n/gone"; },
         "BrownMidLayerSprites names 'n/gone'",
         [](const NoteThemeSO& t) {
             // The missing entry is removed, not blanked: mid layers repeat along the note, so a
             // shorter list still works and {"n/gone", "n/mid_brown_2"} becomes one entry.
             EXPECT_EQ(t.BrownMidLayerSprites, std::vector<std::string>{"n/mid_brown_2"});
         }},
        {"a broken piece is not a resource", [](json& t) { t["BrokenSprites"][1] = "n/gone"; },
         "BrokenSprites names 'n/gone'",
         [](const NoteThemeSO& t) {
             // Position carries meaning in this list, so the missing entry becomes an empty name.
             // Removing it would shift later entries, and copying brown into it would give the
             // wrong colour.
             EXPECT_EQ(t.BrokenSprites, (std::vector<std::string>{"n/broken_brown", ""}));  // pink half stays pink
         }},
        {"pink mid layers empty while stacking", [](json& t) { t["PinkMidLayerSprites"] = json::array(); },
         "PinkMidLayerSprites is empty",
         [](const NoteThemeSO& t) {
             EXPECT_EQ(t.midLayerMode, Mode::StackingLayers);
             // One list that still has sprites is enough to keep stacking: colour 1 reads the
             // brown layers.
             EXPECT_EQ(t.MidLayerSprites(1), t.BrownMidLayerSprites);
         }},
        {"both mid lists empty while stacking, line candy present",
         [](json& t) { t["BrownMidLayerSprites"] = t["PinkMidLayerSprites"] = json::array(); },
         "long notes use Texture mode",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.midLayerMode, Mode::Texture); }},
        {"both mid lists empty while stacking, no line candy",
         [](json& t) {
             // With the line candy list empty as well, the switch to Texture mode seen in the
             // previous case is not made; stacking stays and the mid layers read as empty names.
             t["BrownMidLayerSprites"] = t["PinkMidLayerSprites"] = t["LineCandySprites"] = json::array();
         },
         "base and top only",
         [](const NoteThemeSO& t) {
             EXPECT_EQ(t.midLayerMode, Mode::StackingLayers);
             EXPECT_EQ(t.MidLayerSprite(0, 4), "");
             EXPECT_EQ(t.MidLayerSprite(1, 0), "");
         }},
        {"empty mid lists are fine in Texture mode",
         [](json& t) {
             // The same empty lists draw a warning while stacking, so the mode has to be changed
             // too for this case to stay silent.
             t["midLayerMode"] = "Texture";
             t["BrownMidLayerSprites"] = t["PinkMidLayerSprites"] = json::array();
         },
         nullptr, [](const NoteThemeSO& t) { EXPECT_EQ(t.midLayerMode, Mode::Texture); }},
        {"unknown mid-layer mode", [](json& t) { t["midLayerMode"] = "Stacked"; }, "'midLayerMode' is \"Stacked\"",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.midLayerMode, Mode::StackingLayers); }},
        {"mid-layer mode of the wrong type", [](json& t) { t["midLayerMode"] = 2; }, "'midLayerMode' should be",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.midLayerMode, Mode::StackingLayers); }},
        {"missing base offset", [](json& t) { t.erase("baseOffset"); }, "missing field 'baseOffset'",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.baseOffset, 0.0f); }},
        {"base offset far below the note", [](json& t) { t["baseOffset"] = -1e9; },
         "'baseOffset' is -1e+09, outside -2 to 2; using 0",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.baseOffset, 0.0f); }},
        {"base offset just past the note", [](json& t) { t["baseOffset"] = 2.5; }, "'baseOffset' is 2.5",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.baseOffset, 0.0f); }},
        {"base offset beyond a float", [](json& t) { t["baseOffset"] = 1e300; }, "'baseOffset' is out of range",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.baseOffset, 0.0f); }},
        {"missing list", [](json& t) { t.erase("TopLayerSprites"); }, "missing field 'TopLayerSprites'",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.TopLayerSprite(1), ""); }},
        {"short list is a single text", [](json& t) { t["ShortNoteSprites"] = "n/short_brown"; },
         "'ShortNoteSprites' should be a list",
         [](const NoteThemeSO& t) {
             // A lone text is not taken as a list of one: the value is refused, the list stays
             // empty and both colours read the empty name, unlike the one-entry list above, which
             // is doubled.
             EXPECT_TRUE(t.ShortNoteSprites.empty());
             EXPECT_EQ(t.ShortNoteSprite(1), "");
         }},
        {"list entry is a number", [](json& t) { t["ShortNoteSprites"][1] = 7; },
         "'ShortNoteSprites' entry 1 should be a sprite name",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.ShortNoteSprite(1), "n/short_brown"); }},
        {"text colour without '#'", [](json& t) { t["BrownTextColor"] = "6b3a1e"; },
         "'BrownTextColor' should be a colour",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.BrownTextColor, Color::Black()); }},
        {"text colour with a bad digit", [](json& t) { t["PinkTextColor"] = "#d94g87"; },
         "'PinkTextColor' should be a colour",
         [](const NoteThemeSO& t) { EXPECT_EQ(t.PinkTextColor, Color::Black()); }},
    };

    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        const test_support::TempFolder folder;
        // A fresh copy for each case, so that the damage done by one does not carry over into the
        // next.
        json theme = ValidTheme();
        c.breakIt(theme);
        const Resources resources = WriteAssets(folder, json{{"themes", {{"T", theme}}}});

        ScopedLogCapture log;
        const auto themes = LoadNoteThemes(resources);
        if (c.warning == nullptr) {
            // A null warning means the repair or the allowed value must pass without a line of any
            // severity.
            EXPECT_EQ(log.Lines(), std::vector<std::string>{});
        } else {
            // One warning here and one line in total below together rule out extra lines of other
            // severities. This check is fatal because the messages that follow read Lines()[0].
            ASSERT_EQ(log.Count(LogSeverity::Warning), 1u) << ::testing::PrintToString(log.Lines());
            EXPECT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("Note theme 'T'")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(c.warning)) << log.Lines()[0];
        }
        // Even a damaged theme must stay in the map under its own name; stopping here also keeps
        // at() from throwing.
        ASSERT_EQ(themes.count("T"), 1u);
        const NoteThemeSO& repaired = themes.at("T");
        c.expectRepaired(repaired);
        // Whatever was broken, every name left is a resource or the empty name, and
        // short and heavy notes read both colours from the same two slots.
        for (const std::vector<std::string>* list : AllLists(repaired)) {
            for (const std::string& sprite : *list) EXPECT_TRUE(sprite.empty() || resources.Exists(sprite)) << sprite;
        }
        for (const auto* pair : {&repaired.ShortNoteSprites, &repaired.HeavyShortNoteSprites}) {
            // Two slots or none: a list left with one entry would mean that the padding was
            // skipped. An empty list is allowed, as in the case with no heavy sprites.
            EXPECT_TRUE(pair->empty() || pair->size() == 2u);
        }
    }
}

// Covers input that cannot be repaired field by field: a wrong top-level shape, a theme that is
// not an object, a number the parser refuses, and a resource that does not exist.
TEST(BrokenThemeFile, FileProblemsGiveOneLineAndNoThemes) {
    struct FileCase {
        const char* label;
        // Written as the whole themes file, so each case supplies its own top level.
        json file;
        const char* line;
    };
    const FileCase cases[] = {
        {"no themes object", json{{"theme", json::object()}}, "expected an object with a \"themes\" object"},
        {"themes is a list", json{{"themes", json::array({1})}}, "expected an object with a \"themes\" object"},
        {"a theme is not an object", json{{"themes", {{"T", "Donut"}}}}, "Note theme 'T': should be an object"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const test_support::TempFolder folder;
        const Resources resources = WriteAssets(folder, c.file);
        ScopedLogCapture log;
        EXPECT_TRUE(LoadNoteThemes(resources).empty());
        // Fatal, because the next line reads Lines()[0] for its failure message.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.line)) << log.Lines()[0];
    }

    {
        // A number no double holds: the file is refused as a whole, with its position.
        const test_support::TempFolder folder;
        // Called only for the folders and sprite files it creates; the "{}" it writes is replaced
        // by the next statement, since opening an ofstream truncates the file.
        WriteAssets(folder, json::object());
        // Written as raw text because a json value could not hold 1e400 to dump it.
        std::ofstream(folder.File("art/notes/themes.json")) << R"({"themes": {"T": {"baseOffset": 1e400}}})";
        const Resources resources(folder.Path().string());
        ScopedLogCapture log;
        EXPECT_TRUE(LoadNoteThemes(resources).empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        // Columns count from 1: the opening brace is column 1, the key "baseOffset" covers 19 to
        // 30, and the number starts at 33.
        EXPECT_TRUE(log.Contains("'art/notes/themes' at line 1, column 33")) << log.Lines()[0];
    }

    const test_support::TempFolder folder;
    const Resources resources = WriteAssets(folder, json::object());
    ScopedLogCapture log;
    // A themes file does exist at the usual place, so the empty result shows that a wrong path is
    // reported and not replaced by the default one.
    EXPECT_TRUE(LoadNoteThemes(resources, "art/notes/missing").empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Note themes 'art/notes/missing': no such resource"));
}

}  // namespace
}  // namespace mivo
