// A picture's own size, read from its file without decoding it.
#include "platform/resources/picture_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivo {
namespace {

// The size matters only when known is true.
struct SvgCase {
    const char* name;
    const char* text;
    bool known;
    Vec2 size;
};

class SvgSize : public testing::TestWithParam<SvgCase> {};

// Most texts are a lone opening tag, so the size must be found without a complete document. The
// ASSERT comes before the optional is dereferenced.
TEST_P(SvgSize, ComesFromWidthAndHeightElseTheViewBox) {
    const SvgCase& c = GetParam();
    const auto size = SvgPixelSize(c.text);
    ASSERT_EQ(size.has_value(), c.known) << c.name;
    if (!c.known) return;
    EXPECT_FLOAT_EQ(size->x, c.size.x);
    EXPECT_FLOAT_EQ(size->y, c.size.y);
}

// Each viewBox gives its size in the third and fourth numbers. The word width inside stroke-width
// must not match, or that picture would be 3 wide, and the rect's own width and height of 4 say
// nothing about the whole picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSize,
    testing::Values(
        SvgCase{"WidthAndHeight", R"(<?xml version="1.0"?><svg xmlns="x" width="128" height="64">)", true, {128, 64}},
        SvgCase{"OnlyAViewBox", R"(<svg viewBox="0 0 256 320" xmlns="x">)", true, {256, 320}},
        SvgCase{"ViewBoxWithCommas", R"(<svg viewBox="0,0,40.5,20">)", true, {40.5f, 20}},
        SvgCase{"WidthBeatsTheViewBox", R"(<svg width="10" height="20" viewBox="0 0 100 200">)", true, {10, 20}},
        SvgCase{"StrokeWidthIsNoWidth", R"(<svg stroke-width="3" viewBox="0 0 8 4">)", true, {8, 4}},
        SvgCase{"PercentSizesFallBackToTheViewBox", R"(<svg width="100%" height="100%" viewBox="0 0 5 6">)", true,
                {5, 6}},
        SvgCase{"PixelUnits", R"(<svg width="12px" height="6px">)", true, {12, 6}},
        SvgCase{"NoSizeAtAll", R"(<svg xmlns="x"><rect width="4" height="4"/></svg>)", false, {}},
        SvgCase{"NotAnSvg", "hello", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last eight bytes are width and height, four bytes each with the highest first, so 0, 0, 1, 0
// reads as 256.
TEST(PngSize, ComesFromTheHeaderAndABrokenFileHasNone) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0,    0,   1,   0,   0,    0,    0,    200};
    const auto size = PngPixelSize(png);
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(size->x, 256);
    EXPECT_FLOAT_EQ(size->y, 200);
    // One wrong byte in the signature is enough for a refusal, although the size bytes are still
    // in place.
    png[1] = 'X';
    EXPECT_FALSE(PngPixelSize(png).has_value()) << "not a PNG";
    png.resize(10);
    EXPECT_FALSE(PngPixelSize(png).has_value()) << "cut short";
}

// The name carries no extension, since Resources finds the file. A missing picture gives an empty
// answer, not an exception.
TEST(PicturePixelSize, ReadsAPackagedPictureByName) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    const auto size = PicturePixelSize(resources, "art/field/background");
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(size->x, 540);
    EXPECT_FALSE(PicturePixelSize(resources, "art/no/such/picture").has_value());
}

}  // namespace
}  // namespace mivo
