/*
 * Checks which option a drop-down holds and where its list opens, without a canvas or input. The
 * model tests pass option lists of different lengths through SetOptions and Choose, then compare
 * the chosen index, the returned changed flag and the captured log. The placement test needs no
 * model: it calls PlaceDropdownList with the field's edges, the list's height and the area's
 * limits.
 */
#include "platform/ui/dropdown_model.h"

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

std::vector<DropdownOption> Options(int n) {
    std::vector<DropdownOption> options;
    for (int i = 0; i < n; ++i) options.push_back({"option " + std::to_string(i), ""});
    return options;
}

TEST(DropdownModel, NewOptionsKeepTheChoiceWhileItIsStillAnOption) {
    struct Case {
        int before;       // options before
        int chosen;       // chosen before
        int after;        // options after
        int expected;     // chosen after
        bool changed;
    };
    const Case cases[] = {
        {0, -1, 3, 0, true},   // the first options: the first is chosen
        {5, 3, 5, 3, false},
        {5, 3, 8, 3, false},
        {5, 4, 2, 1, true},    // the chosen one is gone: the last
        {5, 2, 0, -1, true},   // no options: none chosen
    };
    // A negative `chosen` skips Choose, so the first row covers a model that had no options. In
    // the fourth row index 4 of 5 is chosen, then 2 options remain and the choice drops to 1.
    for (const Case& c : cases) {
        DropdownModel m;
        m.SetOptions(Options(c.before));
        if (c.chosen >= 0) m.Choose(c.chosen);
        EXPECT_EQ(m.SetOptions(Options(c.after)), c.changed) << c.before << "->" << c.after;
        EXPECT_EQ(m.Chosen(), c.expected) << c.before << "->" << c.after;
        EXPECT_EQ(m.ChosenOption() != nullptr, c.expected >= 0);
    }
}

TEST(DropdownModel, ChoosingOutsideTheOptionsTakesTheNearestAndSaysSo) {
    ScopedLogCapture log;
    DropdownModel m;
    m.SetName("theme");
    m.SetOptions(Options(3));
    EXPECT_TRUE(m.Choose(7));
    EXPECT_EQ(m.Chosen(), 2);
    EXPECT_TRUE(m.Choose(-2));
    EXPECT_EQ(m.Chosen(), 0);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 2u);
    EXPECT_TRUE(log.Contains("theme: there is no option 7 of 3; choosing 2"));
    log.Clear();
    // Choose(-2) already left 0 chosen, so this call changes nothing and, being in range, logs
    // nothing.
    EXPECT_FALSE(m.Choose(0));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(DropdownListPlacement, OpensBelowWhenItFitsElseOnTheRoomierSide) {
    struct Case {
        const char* what;
        float fieldBottom, fieldTop, listHeight;
        DropdownListPlacement expected;
    };
    // The area spans 0..1920 (y up).
    const Case cases[] = {
        {"fits below", 1000, 1100, 400, {true, 1000, 400}},
        {"exactly fits below", 400, 500, 400, {true, 400, 400}},
        {"no room below: above", 300, 400, 600, {false, 1000, 600}},
        {"fits nowhere, more room above: shortened above", 300, 400, 3000, {false, 1920, 1520}},
        {"fits nowhere, more room below: shortened below", 1600, 1700, 3000, {true, 1600, 1600}},
        {"field at the very bottom", 0, 100, 200, {false, 300, 200}},
    };
    for (const Case& c : cases) {
        // `top` is the list's upper edge on either side. Above the field it is fieldTop plus the
        // height: 400 + 600 = 1000. When 3000 is wanted and 400..1920 is free, the height is cut
        // to 1520.
        const DropdownListPlacement p = PlaceDropdownList(c.fieldBottom, c.fieldTop, c.listHeight, 0, 1920);
        EXPECT_EQ(p.below, c.expected.below) << c.what;
        EXPECT_FLOAT_EQ(p.top, c.expected.top) << c.what;
        EXPECT_FLOAT_EQ(p.height, c.expected.height) << c.what;
    }
}

}  // namespace
}  // namespace mivo
