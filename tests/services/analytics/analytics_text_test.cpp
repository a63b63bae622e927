// Texts are cut to 500 characters, never inside a character; feedback keeps
// its rating as a number and says so when the player wrote nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/analytics/analytics_fixture.h"
#include "services/analytics/analytics_text.h"

namespace mivo::test_support {
namespace {

// Repeats whole pieces, so a multi-byte letter stays intact: 600 times the two-byte "\xC3\xA9" is
// 600 characters in 1200 bytes.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The limit counts characters, not bytes, and malformed UTF-8 must neither be swallowed nor stop
// the cut.
TEST(CutToCharacters, KeepsTheFirstCharactersWhole) {
    struct Case {
        const char* label;
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // In "mixed", four characters take 1 + 2 + 1 + 3 = 7 bytes, and "c" is the fifth. In the
    // cut-short case \xE2, \x82 and "a" use up the limit of 3. Literals are split after an escape
    // because a following "a", "b" or "c" would be read as one more hex digit.
    const std::vector<Case> cases = {
        {"short ascii", "meow", 500, "meow"},
        {"exactly the limit", Repeat("a", 500), 500, Repeat("a", 500)},
        {"long ascii", Repeat("a", 600), 500, Repeat("a", 500)},
        {"two-byte letters", Repeat("\xC3\xA9", 600), 500, Repeat("\xC3\xA9", 500)},
        {"under the limit in letters, over it in bytes", Repeat("\xC3\xA9", 400), 500, Repeat("\xC3\xA9", 400)},
        {"four-byte cats", Repeat("\xF0\x9F\x90\xB1", 3), 2, Repeat("\xF0\x9F\x90\xB1", 2)},
        {"mixed", "a\xC3\xA9" "b\xE2\x82\xAC" "c", 4, "a\xC3\xA9" "b\xE2\x82\xAC"},
        {"a cut-short sequence counts as one byte", "\xE2\x82" "abc", 3, "\xE2\x82" "a"},
        {"stray continuation bytes", "\x80\x80\x80\x80", 2, "\x80\x80"},
        {"empty", "", 500, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CutToCharacters(c.text, c.max), c.expected) << c.label;
}

using AnalyticsTexts = AnalyticsTest;

// 700 two-byte letters come out as 500, which is 1000 bytes. The rating must be held as an
// integer, since Text alone would not tell 4 from "4".
TEST_F(AnalyticsTexts, FeedbackIsCutAndKeepsItsRatingAsANumber) {
    analytics->Initialize();
    analytics->SendFeedback(4, Repeat("\xC3\xA9", 700));
    const AnalyticsEvent event = TakeOne();
    EXPECT_EQ(event.name, "user_feedback");
    EXPECT_EQ(event.parameters.Names(), (std::vector<std::string>{"message", "rating"}));
    EXPECT_EQ(event.parameters.Text("message"), Repeat("\xC3\xA9", 500));
    const AnalyticsValue* rating = event.parameters.Find("rating");
    ASSERT_NE(rating, nullptr);
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(*rating));
    EXPECT_EQ(std::get<std::int64_t>(*rating), 4);

    // An empty message is replaced by a fixed text, so the parameter is still sent.
    analytics->SendFeedback(1, "");
    EXPECT_EQ(TakeOne().parameters.Text("message"), "No message");
}

// MakeSong puts "Song " before the id, so the name has 905 characters and the id 900; both end at
// the limit. The text is ASCII, so size() in bytes equals the number of characters.
TEST_F(AnalyticsTexts, EveryTextValueIsCut) {
    analytics->Initialize();
    analytics->SetSongInfo(MakeSong(Repeat("x", 900)));
    analytics->SongClick();
    const AnalyticsParameters params = TakeOne().parameters;
    EXPECT_EQ(params.Text("song_ktn_id").size(), kMaxAnalyticsTextCharacters);
    EXPECT_EQ(params.Text("song_name").size(), kMaxAnalyticsTextCharacters);
}

}  // namespace
}  // namespace mivo::test_support
