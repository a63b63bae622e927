// The order of the interstitial's rules and the remote values behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "core/game_system.h"
#include "services/ads/interstitial_cappings.h"

namespace mivo {
namespace {

// Checks the pure decision whether an interstitial may be shown at a given moment, and the reading
// of the limits it uses. A table pairs moments with the expected refusal line under the default
// cappings, and CappingOrder runs each row as its own test. Rows that break several rules at once
// pin down the order: RemoveAds, last reward, last interstitial, song length. The last test feeds
// remote values through Read() and then uses the result in a decision.
struct CappingCase {
    const char* name;
    // In order: RemoveAds, the time now, the time of the last reward, the time of the last
    // interstitial, and the seconds of song played. So {false, 100, 95, 0, 30} is 5 seconds after
    // a reward and is refused with 5/10.
    InterstitialMoment moment;
    // No value means the interstitial may be shown. Reaching a limit exactly is enough: a reward
    // at 90 with now at 100 passes the 10 second rule.
    std::optional<std::string> refusal;
};

// Defaults: 10 s from the last reward, 15 s from the last interstitial, 10 s of song.
const CappingCase kCappingCases[] = {
    {"all clear", {false, 100, 50, 50, 30}, std::nullopt},
    {"RemoveAds comes first even when every time refuses", {true, 1, 0, 0, 0},
     "Skip Interstitial due to RemoveAds"},
    {"app start counts as the last reward", {false, 5, 0, 0, 30}, "Skip Interstitial due to timeFromLastRw = 5/10"},
    {"reward 5 s before the result", {false, 100, 95, 0, 30}, "Skip Interstitial due to timeFromLastRw = 5/10"},
    {"reward just long enough ago", {false, 100, 90, 0, 30}, std::nullopt},
    {"reward rule before the interstitial rule", {false, 100, 95, 99, 0},
     "Skip Interstitial due to timeFromLastRw = 5/10"},
    {"interstitial 12 s ago", {false, 100, 0, 88, 30}, "Skip Interstitial due to timeFromLastFs = 12/15"},
    {"no interstitial in the first 15 s of a run", {false, 12, -100, 0, 30},
     "Skip Interstitial due to timeFromLastFs = 12/15"},
    {"interstitial rule before the song rule", {false, 100, 0, 88, 2},
     "Skip Interstitial due to timeFromLastFs = 12/15"},
    {"song too short", {false, 100, 0, 0, 9.5f}, "Skip Interstitial due to timeFromSongStart = 9.5/10"},
    {"song exactly long enough", {false, 100, 0, 0, 10}, std::nullopt},
};

class CappingOrder : public testing::TestWithParam<CappingCase> {};

TEST_P(CappingOrder, TheFirstFailingRuleRefusesWithItsLine) {
    EXPECT_EQ(InterstitialRefusal(GetParam().moment, InterstitialCappings{}), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Rules, CappingOrder, testing::ValuesIn(kCappingCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "all clear" becomes all_clear. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(CappingValues, RemoteValuesApplyAndBadOnesFallBackToTheDefault) {
    GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::map<std::string, float> remote = {
        {InterstitialCappings::kFromLastRewarded, 30},
        {InterstitialCappings::kFromLastInterstitial, nan},
        {InterstitialCappings::kFromSongStart, -4},
    };
    const InterstitialCappings read = InterstitialCappings::Read([&](std::string_view key) {
        // at() throws for an unknown key, so Read() asking for anything but these three keys fails
        // the test.
        return remote.at(std::string(key));
    });
    EXPECT_EQ(read.fromLastRewarded, 30);
    EXPECT_EQ(read.fromLastInterstitial, 15) << "NaN would let every interstitial through";
    // The remote value of -4 is rejected and the default of 10 stays.
    EXPECT_EQ(read.fromSongStart, 10);
    // A longer remote capping refuses what the default allows.
    EXPECT_EQ(InterstitialRefusal({false, 100, 80, 0, 30}, read), "Skip Interstitial due to timeFromLastRw = 20/30");
    // The log level is shared static state, so it is put back for the tests that follow.
    GameSystem::ResetForTests();
}

}  // namespace
}  // namespace mivo
