#include "core/canvas_util.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/ui_canvas_scale.h"
#include "services_fixture.h"

namespace mivo {
namespace {

using services_test::ServicesTest;

constexpr float kEps = 1e-3f;

struct FactorCase {
    const char* name;
    ScreenSize screen;
    float scaleFactor;
    float ratioScale;
};

class CanvasUtilFactors : public testing::TestWithParam<FactorCase> {};

TEST_P(CanvasUtilFactors, TheSmallerRatioMeasuresPixelsInCanvasUnits) {
    const FactorCase& c = GetParam();
    EXPECT_NEAR(CanvasUtil::ScaleFactorFor(c.screen), c.scaleFactor, kEps);
    EXPECT_NEAR(CanvasUtil::RatioScaleFor(c.screen), c.ratioScale, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasUtilFactors,
    testing::Values(FactorCase{"Reference", {1080, 1920}, 1.0f, 1.0f},
                    FactorCase{"HalfSize", {540, 960}, 2.0f, 1.0f},
                    // 9:19.5: the width is the tighter side, max(1, 0.8205): the
                    // camera keeps the field's width too, so a finger's travel
                    // across the screen is the same share of the field.
                    FactorCase{"TallPhone", {1080, 2340}, 1.0f, 2340.0f / 1080.0f / (16.0f / 9.0f)},
                    // 3:4 tablet: max(0.703, 0.9375), and wider than the reference.
                    FactorCase{"Tablet", {1536, 2048}, 1920.0f / 2048.0f, 0.75f},
                    FactorCase{"NoSizeYet", {0, 0}, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The gameplay canvas measures drags in the units the UI canvases lay out in: on
// every shape the game fills, a canvas unit is the same number of pixels to both.
TEST(CanvasUtilAndTheUiCanvas, AgreeOnEveryScreenShape) {
    for (const ScreenSize screen : {ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{1536, 2048},
                                    ScreenSize{1080, 1080}, ScreenSize{411, 959}, ScreenSize{540, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        EXPECT_NEAR(CanvasUtil::ScaleFactorFor(screen) * UiCanvasScale::For(screen).pixelsPerUnit, 1.0f, 1e-5f);
    }
}

class CanvasUtilOnACanvas : public ServicesTest {};

TEST_F(CanvasUtilOnACanvas, AScreenWiderThanTheReferenceScalesTheListedTransformsAndAResizeUndoesIt) {
    engine->GetInput().SetScreenSize({1536, 2048});
    GameObject& shelf = GetWorld().CreateObject("shelf");
    GameObject& other = GetWorld().CreateObject("not listed");
    other.GetTransform().SetLocalScale(2.0f);
    GameObject& canvasObject = GetWorld().CreateObject("canvas");
    canvasObject.SetActive(false);
    CanvasUtil& canvas = canvasObject.AddComponent<CanvasUtil>();
    canvas.affectedByRatio = {&shelf.GetTransform()};
    canvasObject.SetActive(true);
    EXPECT_NEAR(canvas.scaleFactor, 1920.0f / 2048.0f, kEps);
    EXPECT_NEAR(canvas.ratioScale, 0.75f, kEps);
    EXPECT_NEAR(shelf.GetTransform().LocalScale().x, 0.75f, kEps);
    EXPECT_NEAR(shelf.GetTransform().LocalScale().y, 0.75f, kEps);
    EXPECT_NEAR(other.GetTransform().LocalScale().x, 2.0f, kEps);

    engine->GetInput().SetScreenSize({1080, 2340});  // the window is resized
    Frame();
    EXPECT_NEAR(canvas.scaleFactor, 1.0f, kEps);
    EXPECT_NEAR(shelf.GetTransform().LocalScale().x, 1.0f, kEps) << "no longer wider: the scale is given back";
}

}  // namespace
}  // namespace mivo
