#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(CommandLine, DefaultsWithoutArguments) {
    auto result = ParseCommandLine({});
    ASSERT_TRUE(result.options);
    EXPECT_FALSE(result.options->headless);
    EXPECT_EQ(result.options->frames, -1);
    EXPECT_TRUE(result.options->screenshots.empty());
    EXPECT_TRUE(result.options->trace.empty()) << "no trace unless asked for";
}

TEST(CommandLine, ReadsValuesInBothForms) {
    auto result = ParseCommandLine({"--headless", "--frames", "120", "--screenshot", "1.5:shot.png",
                                    "--screenshot=3:later.png", "--data-dir=/tmp/d", "--log-level", "verbose",
                                    "--size", "270x480", "--trace=/tmp/run.jsonl"});
    ASSERT_TRUE(result.options) << result.error;
    const CommandLine& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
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
    EXPECT_TRUE(result.options->headless);
    EXPECT_NE(CommandLineHelp().find("--trace FILE"), std::string::npos);
}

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
        {"--frobnicate"},              // unknown option
    };
    for (const auto& args : bad) {
        auto result = ParseCommandLine(args);
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
}

TEST(CommandLine, FrameRateAndCalibration) {
    auto result = ParseCommandLine({"--fps=30", "--calibrate"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->fps, 30);
    EXPECT_TRUE(result.options->calibrate);
    EXPECT_EQ(ParseCommandLine({}).options->fps, 0) << "the display's own rate";
    for (const char* bad : {"0", "5", "1001", "sixty", "60.5"}) {
        EXPECT_FALSE(ParseCommandLine({"--fps", bad}).options) << bad;
    }
    EXPECT_FALSE(ParseCommandLine({"--calibrate=yes"}).options);
}

}  // namespace
}  // namespace mivo
