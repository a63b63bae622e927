/*
 * Checks how the program's arguments become options. ParseCommandLine gives back either options or
 * an error text, and the tests lean on that split: accepted lines assert the options before
 * reading them, and refused ones must have no options and a non-empty error. Tables hold the cases
 * where one option has many forms. Some tests also look for the option in the help text, so the
 * two stay in step.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(CommandLine, DefaultsWithoutArguments) {
    auto result = ParseCommandLine({});
    ASSERT_TRUE(result.options);
    EXPECT_FALSE(result.options->headless);
    // Negative counts are refused on the command line, so -1 cannot be mistaken for a number
    // someone typed.
    EXPECT_EQ(result.options->frames, -1);
    EXPECT_TRUE(result.options->screenshots.empty());
    EXPECT_TRUE(result.options->trace.empty()) << "no trace unless asked for";
}

// A value may be the next argument or follow an equals sign. The line mixes both, even for the
// same option, to show that one form does not disturb the other.
TEST(CommandLine, ReadsValuesInBothForms) {
    auto result = ParseCommandLine({"--headless", "--frames", "120", "--screenshot", "1.5:shot.png",
                                    "--screenshot=3:later.png", "--data-dir=/tmp/d", "--log-level", "verbose",
                                    "--size", "270x480", "--trace=/tmp/run.jsonl"});
    ASSERT_TRUE(result.options) << result.error;
    const CommandLine& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // A repeated --screenshot adds to the list in the order given and does not replace the earlier
    // one. "1.5:shot.png" splits into 1.5 seconds and the file name.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].atSeconds, 1.5);
    EXPECT_EQ(o.screenshots[0].path, "shot.png");
    EXPECT_EQ(o.screenshots[1].path, "later.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.logLevel, "verbose");
    EXPECT_EQ(o.width, 270);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.trace, "/tmp/run.jsonl");
}

TEST(CommandLine, TraceTakesItsFileAsTheNextArgument) {
    auto result = ParseCommandLine({"--trace", "run.jsonl", "--headless"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->trace, "run.jsonl");
    // The option after the file name must still be seen: --trace takes one argument and no more.
    EXPECT_TRUE(result.options->headless);
    EXPECT_NE(CommandLineHelp().find("--trace FILE"), std::string::npos);
}

// The two skins are given in different forms and with different values, so a mix-up of left and
// right would show.
TEST(CommandLine, EachCatTakesItsOwnSkin) {
    auto result = ParseCommandLine({"--left-skin", "mocha", "--right-skin=sakura"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->leftSkin, "mocha");
    EXPECT_EQ(result.options->rightSkin, "sakura");
    EXPECT_NE(CommandLineHelp().find("--left-skin ID"), std::string::npos);
    EXPECT_NE(CommandLineHelp().find("--right-skin ID"), std::string::npos);
}

// The option has three outcomes: unset leaves the build's address in force, a text replaces it,
// and an empty text replaces it with nothing.
TEST(CommandLine, RemoteConfigOverridesTheBuildsAddressEvenWithNothing) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> source;  // unset: the build's address
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--remote-config", "https://config.example.org/m.json"}, "https://config.example.org/m.json"},
        {{"--remote-config=remote.json"}, "remote.json"},
        {{"--remote-config="}, ""},  // an empty text fetches nothing, whatever the build says
    };
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.args);
        ASSERT_TRUE(result.options) << result.error;
        // Compares the optional as a whole, so an unset value and an empty text count as
        // different.
        EXPECT_EQ(result.options->remoteConfig, c.source) << testing::PrintToString(c.args);
    }
    EXPECT_NE(CommandLineHelp().find("--remote-config URL|FILE"), std::string::npos);
}

// Each row breaks one rule, named beside it. A refusal must come with an error text, not just with
// missing options.
TEST(CommandLine, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},                  // missing value
        {"--frames", "-3"},            // negative
        {"--frames", "12x"},           // trailing garbage
        {"--screenshot", "shot.png"},  // no time
        {"--screenshot", "-1:a.png"},  // negative time
        {"--screenshot", "2:"},        // no file
        {"--log-level", "loud"},       // unknown level
        {"--headless=yes"},            // flag with a value
        {"--step", "0"},               // no time would pass
        {"--size", "10x10"},           // too small to show anything
        {"--trace"},                   // no file
        {"--trace="},                  // empty file name
        {"--left-skin"},               // no skin
        {"--right-skin="},             // empty skin
        {"--frobnicate"},              // unknown option
        {"--step", "1"},               // every note would be missed
        {"--step", "0.0001"},          // a song would take hours
        {"--screenshot", "4000:a.png"},  // no song lasts that long
        {"--screenshot", "5:shot.jpg"},  // only PNG is written
        {"--screenshot", "5:/dev/full"},  // no type at all
        {"--screenshot", "5:dir/.png"},   // no name before the type
    };
    for (const auto& args : bad) {
        auto result = ParseCommandLine(args);
        // Only the option's name is printed on a failure, so rows that share an option look the
        // same in the output.
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
}

// A refusal must tell the user both the accepted range or form and the value that was turned down.
TEST(CommandLine, RefusalsSayWhatIsAccepted) {
    // Each row needs its option and value as two separate entries, because the loop looks for the
    // second one in the error. "1e6" is read as the number 1000000 and refused for its size, not
    // its spelling.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--size", "10x10"}, "from 90x160 to 8192x8192"},
        {{"--step", "2"}, "from 0.001 to 0.25"},
        {{"--screenshot", "1e6:a.png"}, "from 0 to 3600"},
        {{"--screenshot", "5:a.jpg"}, "FILE.png"},
        {{"--log-level", "loud"}, "none, debug, warning, error or verbose"},
        {{"--analytics-url", "ftp://example.org/events"}, "an http:// or https:// address"},
    };
    for (const auto& [args, limits] : cases) {
        const CommandLineResult result = ParseCommandLine(args);
        ASSERT_FALSE(result.options) << args[0];
        EXPECT_NE(result.error.find(limits), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(args[1]), std::string::npos) << "names the refused value: " << result.error;
    }
}

// Both ends of a range belong to it: 0.25 and 0.001 for the step, 3600 and 0 for the screenshot
// time. "END.PNG" shows that the file type may be in capitals.
TEST(CommandLine, AcceptsTheEdgesOfItsRanges) {
    const CommandLineResult result =
        ParseCommandLine({"--step", "0.25", "--screenshot", "3600:END.PNG", "--screenshot", "0:start.png"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_DOUBLE_EQ(result.options->step, 0.25);
    EXPECT_EQ(result.options->screenshots.size(), 2u);
    EXPECT_TRUE(ParseCommandLine({"--step", "0.001"}).options);
}

// The width and height alone cannot tell a default from a size that was typed, so the parser keeps
// a separate flag.
TEST(CommandLine, RemembersWhetherTheSizeWasAsked) {
    EXPECT_FALSE(ParseCommandLine({}).options->sizeAsked);
    EXPECT_TRUE(ParseCommandLine({"--size", "960x540"}).options->sizeAsked);
}

TEST(CommandLine, FrameRateAndCalibration) {
    auto result = ParseCommandLine({"--fps=30", "--calibrate"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->fps, 30);
    EXPECT_TRUE(result.options->calibrate);
    // 0 lies outside the accepted 10 to 1000, so it can stand for "not asked" without clashing
    // with a given rate.
    EXPECT_EQ(ParseCommandLine({}).options->fps, 0) << "the display's own rate";
    // 0, 5 and 1001 fall outside the range; "sixty" and "60.5" are not whole numbers.
    for (const char* bad : {"0", "5", "1001", "sixty", "60.5"}) {
        EXPECT_FALSE(ParseCommandLine({"--fps", bad}).options) << bad;
    }
    EXPECT_NE(ParseCommandLine({"--fps", "5"}).error.find("from 10 to 1000"), std::string::npos);
    // --calibrate is a plain flag, so even a value that agrees with it is refused.
    EXPECT_FALSE(ParseCommandLine({"--calibrate=yes"}).options);
}

// Unset leaves the choice to the build, a text gives the address, and an empty text switches the
// upload off for this run. The parser must keep the last apart from the first.
TEST(CommandLine, TheAnalyticsAddressIsGivenEmptiedOrLeftToTheBuild) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{"--analytics-url", "http://127.0.0.1:8080/events"}, "http://127.0.0.1:8080/events"},
        {{"--analytics-url=https://stats.example.org/v1"}, "https://stats.example.org/v1"},
        {{"--analytics-url="}, ""},  // no upload in this run, whatever the build says
    };
    for (const Case& c : cases) {
        const CommandLineResult result = ParseCommandLine(c.args);
        ASSERT_TRUE(result.options) << result.error;
        // An unset optional never equals one that holds an empty text, so the first and last rows
        // cannot pass for each other.
        EXPECT_EQ(result.options->analyticsUrl, c.url);
    }
}

}  // namespace
}  // namespace mivo
