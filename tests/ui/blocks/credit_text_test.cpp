/*
 * Checks the text of the two credit lines, above all which parts drop out when build data is
 * absent.
 */
#include "ui/credit_text.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(CreditText, TheVersionLineNamesTheGame) {
    EXPECT_EQ(CreditVersionLine("0.1.0"), "Mivo Cats - version 0.1.0");
    EXPECT_EQ(CreditVersionLine(""), "Mivo Cats - version ");
}

TEST(CreditText, TheBuildLineShowsWhatTheBuildDataHas) {
    struct Case {
        int number;
        const char* date;
        const char* line;
    };
    // A number of 0 or below counts as absent, so -3 gives the same line as 0. With the date empty
    // too, even the word Build goes.
    const Case cases[] = {
        {100, "2026-12-25", "Build 100 - 2026-12-25"},
        {100, "", "Build 100"},
        {0, "2026-12-25", "Build - 2026-12-25"},
        {-3, "2026-12-25", "Build - 2026-12-25"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " / '" + c.date + "'");
        const BuildConfig config{c.number, c.date, "0.1.0"};
        EXPECT_EQ(CreditBuildLine(&config), c.line);
    }
    EXPECT_EQ(CreditBuildLine(nullptr), "");
}

}  // namespace
}  // namespace mivo
