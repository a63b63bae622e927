// A broken skeleton file is refused whole, with one Error line naming the file
// and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "anim_fixture.h"
#include "platform/anim/animator_loader.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using nlohmann::json;

// One way to spoil the fixture, paired with the complaint the loader must make about it. Each edit
// works on its own fresh copy of the fixture, so rows can't affect one another.
struct BrokenCase {
    const char* field;  // expected at the start of the message, after the file name
    // Takes the document by reference and may replace it whole, as the first row does when it
    // turns the root object into an array.
    std::function<void(json&)> breakIt;
};

// Reaches the first channel of an animation. On a json that isn't const, operator[] creates what
// it doesn't find, so a misspelt animation name would add an empty animation instead of failing
// here, and the row would then get a different message.
json& Channel(json& j, const char* animation) { return j["animations"][animation]["channels"][0]; }

// Each text is matched as a prefix of what follows "art/test/arm: ", so a row may stop early:
// 'curve: should be "linear"' leaves the rest of that message open. List positions in the texts
// count from 0, so bones[1] is the second bone.
const BrokenCase kBroken[] = {
    {"the file: should be an object", [](json& j) { j = json::array(); }},
    {"mivoSkeleton: version 2 is not known", [](json& j) { j["mivoSkeleton"] = 2; }},
    {"mivoSkeleton: is missing", [](json& j) { j.erase("mivoSkeleton"); }},
    {"bones: is missing", [](json& j) { j.erase("bones"); }},
    {"bones: should hold at least one bone", [](json& j) { j["bones"] = json::array(); }},
    {"bones[1].parent: no bone named 'rot' before this one", [](json& j) { j["bones"][1]["parent"] = "rot"; }},
    {"bones[1].parent: no bone named 'lower' before this one", [](json& j) { j["bones"][1]["parent"] = "lower"; }},
    {"bones[2].name: another bone is named 'upper'", [](json& j) { j["bones"][2]["name"] = "upper"; }},
    {"bones[1].positon: is not a field", [](json& j) { j["bones"][1]["positon"] = json::array({0, 0}); }},
    {"bones[1].position: should be a pair", [](json& j) { j["bones"][1]["position"] = json::array({1}); }},
    {"bones[1].rotation: should be a number", [](json& j) { j["bones"][1]["rotation"] = "90"; }},
    {"bones[0].name: should not be empty", [](json& j) { j["bones"][0]["name"] = ""; }},
    {"slots[1].bone: no bone named 'arm'", [](json& j) { j["slots"][1]["bone"] = "arm"; }},
    {"slots[2].color: should be a colour", [](json& j) { j["slots"][2]["color"] = "#ff00zz"; }},
    {"skins.default.handopen: should be named \"slot/attachment\"",
     [](json& j) { j["skins"]["default"]["handopen"] = j["skins"]["default"]["hand/open"]; }},
    {"skins.ginger.paw/open: no slot named 'paw'",
     [](json& j) { j["skins"]["ginger"]["paw/open"] = j["skins"]["ginger"]["hand/open"]; }},
    {"skins.default.hand/fist.size: both sides should be above 0",
     [](json& j) { j["skins"]["default"]["hand/fist"]["size"] = json::array({1, 0}); }},
    {"skins.default.hand/fist.art: is missing", [](json& j) { j["skins"]["default"]["hand/fist"].erase("art"); }},
    {"events[1]: 'bite' is listed twice", [](json& j) { j["events"][1] = "bite"; }},
    {"animations.linear_turn.channels[0].rotation[1].at: keys must not go back in time",
     [](json& j) { Channel(j, "linear_turn")["rotation"][0]["at"] = 2; }},
    {"animations.linear_turn.channels[0].rotation[0].at: should not be negative",
     [](json& j) { Channel(j, "linear_turn")["rotation"][0]["at"] = -0.5; }},
    {"animations.linear_turn.channels[0].rotation[0].curve: x1 and x2 should lie in 0..1",
     [](json& j) { Channel(j, "linear_turn")["rotation"][0]["curve"] = json::array({1.5, 0, 0.5, 1}); }},
    {"animations.linear_turn.channels[0].rotation[0].curve: should be \"linear\"",
     [](json& j) { Channel(j, "linear_turn")["rotation"][0]["curve"] = "smooth"; }},
    {"animations.linear_turn.channels[0].rotation: should hold at least one key",
     [](json& j) { Channel(j, "linear_turn")["rotation"] = json::array(); }},
    {"animations.linear_turn.channels[0].rotation[0].value: is missing",
     [](json& j) { Channel(j, "linear_turn")["rotation"][0].erase("value"); }},
    {"animations.linear_turn.channels[0].bone: no bone named 'uper'",
     [](json& j) { Channel(j, "linear_turn")["bone"] = "uper"; }},
    {"animations.linear_turn.channels[0].spin: a bone channel keys rotation, position or scale",
     [](json& j) { Channel(j, "linear_turn")["spin"] = Channel(j, "linear_turn")["rotation"];
                   // The rotation has to go once it is copied to "spin". With both present the
                   // channel would hold two properties, which is the fault of the next row.
                   Channel(j, "linear_turn").erase("rotation"); }},
    {"animations.linear_turn.channels[0]: a channel holds exactly one property",
     [](json& j) { Channel(j, "linear_turn")["scale"] = json::array(); }},
    {"animations.linear_turn.channels[1].rotation: another channel already keys this",
     [](json& j) { j["animations"]["linear_turn"]["channels"].push_back(Channel(j, "linear_turn")); }},
    {"animations.blink.channels[0].show[1].value: should be a text",
     [](json& j) { Channel(j, "blink")["show"][1]["value"] = 3; }},
    {"animations.reorder.channels[0].drawOrder[0].value: should list every slot once",
     [](json& j) { Channel(j, "reorder")["drawOrder"][0]["value"] = json::array({"tail", "hand"}); }},
    {"animations.reorder.channels[0].drawOrder[0].value[2]: 'tail' is listed twice",
     [](json& j) { Channel(j, "reorder")["drawOrder"][0]["value"] = json::array({"tail", "hand", "tail"}); }},
    {"animations.bites.channels[0].events[1].value: no event named 'blnk'",
     [](json& j) { Channel(j, "bites")["events"][1]["value"] = "blnk"; }},
    {"animations.bites.channels[0].events[0].int: should be a whole number",
     [](json& j) { Channel(j, "bites")["events"][0]["int"] = 1.5; }},
    {"animations.bites.length: should be at least the last key's time",
     [](json& j) { j["animations"]["bites"]["length"] = 0.5; }},
    {"animations.move.channels[0].position[1].value[1]: is out of range",
     [](json& j) { Channel(j, "move")["position"][1]["value"][1] = 1e300; }},
};

// Guards the table below as well: if the untouched fixture didn't load, a refusal there would
// prove nothing about the field a row breaks.
TEST(SkeletonLoader, ReadsTheFixture) {
    ScopedLogCapture log;
    const auto data = anim_test::Fixture();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data->bones.size(), 4u);
    // The parent is kept as an index into bones, so the third bone hangs on the second.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->slots.size(), 3u);
    // Stops the test here on a wrong count, because skins[0] is read next.
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->skins[0].name, "default");  // the fallback comes first whatever the file's order
    EXPECT_EQ(data->animations.size(), 12u);
    EXPECT_FLOAT_EQ(data->FindAnimation("blink")->duration, 1.5f);
}

// Runs every row through the same checks: no data comes back, exactly one line is logged, and the
// caller's error text is that same line.
TEST(SkeletonLoader, RefusesABrokenFileNamingTheField) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.field);
        // Built anew for each row because the edit changes it in place.
        json broken = anim_test::FixtureJson();
        c.breakIt(broken);
        // Opened inside the loop so that the counts start from zero for each row.
        ScopedLogCapture log;
        std::string error;
        EXPECT_EQ(LoadSkeletonData(broken, "art/test/arm", &error), nullptr);
        // An ASSERT because front() below needs a line to exist. It leaves the whole test, so the
        // rows after a failing one aren't tried.
        ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().front(), error);
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check: 0 when the prefix fits, npos otherwise.
        EXPECT_EQ(error.rfind(std::string("art/test/arm: ") + c.field, 0), 0u) << error;
    }
}

// Covers the two failures that come before any field can be checked: no file at all, and a file
// that isn't complete JSON.
TEST(SkeletonLoader, NamesAMissingOrUnreadableFile) {
    test_support::TempFolder folder;
    // Must come before the write below, since an ofstream doesn't create missing folders.
    std::filesystem::create_directories(folder.Path() / "art/test");
    // The text breaks off inside the bones array, so parsing itself fails. The temporary stream
    // closes at the end of this statement, which puts the text on disk before the load.
    std::ofstream(folder.File("art/test/bad.json")) << "{\"mivoSkeleton\": 1, \"bones\": [";
    const Resources resources(folder.Path().string());
    std::string error;
    {
        // In a scope of its own, so the second load is counted by a fresh capture.
        ScopedLogCapture log;
        EXPECT_EQ(LoadSkeletonFile(resources, "art/test/none", &error), nullptr);
        EXPECT_EQ(error, "art/test/none: no such file");
        EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    }
    ScopedLogCapture log;
    EXPECT_EQ(LoadSkeletonFile(resources, "art/test/bad", &error), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    // Only the file's name is required here; the wording about the syntax error is left open.
    EXPECT_TRUE(log.Contains("art/test/bad")) << log.Lines().front();
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// The first JSON example after `heading` in the art folder's README.
std::string ReadmeExample(const std::string& heading) {
    // A README that can't be opened reads as empty text, so the heading isn't found and the result
    // is "".
    std::ifstream in(std::string(MIVO_SOURCE_DIR) + "/assets/art/cats/README.md");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto section = text.find(heading);
    if (section == std::string::npos) return "";
    const auto start = text.find("```json\n", section);
    // The opening fence with its line break is 8 characters long; starting after it keeps the
    // search from finding the opening fence again. If start is npos, the sum wraps round to 7, and
    // the check below discards whatever was found.
    const auto end = text.find("```", start + 8);
    if (start == std::string::npos || end == std::string::npos) return "";
    // With the fence at 100 and the closing one at 150, this takes 42 characters from 108.
    return text.substr(start + 8, end - start - 8);
}

// Keeps the documented examples in step with the loaders: both must load without a single log
// line.
TEST(FormatReadme, ItsExamplesLoad) {
    ScopedLogCapture log;
    const std::string skeleton = ReadmeExample("## Skeleton and animation format");
    // Parsing an empty text would throw, so a missing heading or example is reported here first.
    ASSERT_FALSE(skeleton.empty());
    const auto data = LoadSkeletonData(nlohmann::json::parse(skeleton), "README skeleton");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->AnimationDuration("idle_start"), 2);
    const std::string animator = ReadmeExample("## Animator format");
    ASSERT_FALSE(animator.empty());
    EXPECT_NE(LoadAnimatorData(nlohmann::json::parse(animator), "README animator"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace mivo
