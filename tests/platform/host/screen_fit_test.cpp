#include "platform/host/screen_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace mivo {
namespace {

struct AreaCase {
    int outW, outH;
    PixelRect area;
};

TEST(FitGameArea, FillsEveryShapeFromTheTallestPhoneToSquareAndBarsThePast) {
    const std::vector<AreaCase> cases = {
        {540, 960, {0, 0, 540, 960}},        // the default window: all of it
        {1080, 2340, {0, 0, 1080, 2340}},    // a 9:19.5 phone: all of it, taller than 9:16
        {1536, 2048, {0, 0, 1536, 2048}},    // a 3:4 tablet: all of it, wider than 9:16
        {600, 600, {0, 0, 600, 600}},        // square, the widest shape filled
        {960, 540, {210, 0, 540, 540}},      // landscape: square, bars left and right
        {400, 1000, {0, 33, 400, 933}},      // taller than 9:21: bars above and below
        {0, 0, {0, 0, 1, 1}},                // a window being minimised
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        const PixelRect area = FitGameArea(c.outW, c.outH);
        EXPECT_EQ(area, c.area);
        EXPECT_LE(area.w, area.h) << "never wider than square";
        EXPECT_LE(area.h * 9, area.w * 21) << "never taller than 9:21";
    }
}

struct PlaceCase {
    const char* label;
    PixelRect usable;
    int width, height;
    bool asked;
    PixelRect window;
};

TEST(PlaceWindow, FitsTheUsableAreaAndCentresInIt) {
    const std::vector<PlaceCase> cases = {
        {"a 1366x768 laptop: 90% of its height, 9:16, centred", {0, 0, 1366, 768}, 540, 960, false,
         {489, 38, 388, 691}},
        {"a panel at the top moves the window below it", {0, 27, 1366, 741}, 540, 960, false, {495, 64, 375, 666}},
        {"a 1920x1080 screen still holds the default size", {0, 0, 1920, 1080}, 540, 960, false,
         {690, 60, 540, 960}},
        {"a second display to the right", {1920, 0, 2560, 1440}, 540, 960, false, {2930, 240, 540, 960}},
        {"an asked size is kept, its top never above the screen", {0, 0, 1366, 768}, 540, 960, true,
         {413, 0, 540, 960}},
        {"no usable area known: the size as it is", {0, 0, 0, 0}, 540, 960, false, {0, 0, 540, 960}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        const PixelRect placed = PlaceWindow(c.usable, c.width, c.height, c.asked);
        EXPECT_EQ(placed, c.window);
        EXPECT_GE(placed.y, c.usable.y) << "the title bar stays on screen";
    }
}

}  // namespace
}  // namespace mivo
