/*
 * Checks how the camera's view follows the screen's shape, first as arithmetic and then on a live
 * camera. The table cases put a screen size through AspectOf and FitFor without an engine. The
 * fixture tests read the result off a camera carrying a CameraAspect: a resize is followed by a
 * frame before the check, while the setters are checked without one.
 */
#include "presentation/layout/camera_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "layout_fixture.h"

namespace mivo {
namespace {

using layout_test::kEps;
using layout_test::LayoutTest;

struct CameraCase {
    const char* name;
    ScreenSize screen;
    // 1080 / 2340 = 0.4615 gives 2.1667; 3:4 is 0.75, capped at 0.5625, and gives 1.7778.
    float overAspect;   // 1 / min(aspect, 9/16)
    float halfHeight;   // orthographic size
    float halfWidth;    // what the screen shows either side of the middle
    float fieldOfView;  // degrees, from the designed 60
};

// By hand: 9:16 sees 5 x 16/9 = 8.889 high and 5 wide; 9:19.5 keeps the
// width 5 and sees 5 x 19.5/9 = 10.833; 3:4 and 1:1 keep the height 8.889 and
// see 8.889 x 0.75 = 6.667 and 8.889 wide. fov = 2 atan(k tan 30 deg).
const CameraCase kCases[] = {
    {"NineBySixteen", {1080, 1920}, 1.7778f, 8.8889f, 5.0f, 91.493f},
    {"NineByNineteenAndAHalf", {1080, 2340}, 2.1667f, 10.8333f, 5.0f, 102.722f},
    {"ThreeByFour", {1536, 2048}, 1.7778f, 8.8889f, 6.6667f, 91.493f},
    {"Square", {1080, 1080}, 1.7778f, 8.8889f, 8.8889f, 91.493f},
};

class CameraAspectTable : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraAspectTable, KeepsTheWidthOnTallerScreensAndTheHeightOnWiderOnes) {
    const CameraCase& c = GetParam();
    const CameraAspect::Fit fit = CameraAspect::FitFor(CameraAspect::AspectOf(c.screen), 60, 5);
    EXPECT_NEAR(fit.overAspect, c.overAspect, kEps);
    EXPECT_NEAR(fit.orthographicSize, c.halfHeight, kEps);
    EXPECT_NEAR(fit.fieldOfView, c.fieldOfView, kEps);
    // Half the height times the aspect is half the width: for 3:4, 8.8889 x 0.75 = 6.6667.
    EXPECT_NEAR(fit.orthographicSize * CameraAspect::AspectOf(c.screen), c.halfWidth, kEps);
}

// GoogleTest takes letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Screens, CameraAspectTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraAspectFit, AScreenWithoutAShapeCountsAsNineBySixteen) {
    for (const ScreenSize screen : {ScreenSize{0, 0}, ScreenSize{1080, 0}, ScreenSize{-5, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        EXPECT_NEAR(CameraAspect::FitFor(CameraAspect::AspectOf(screen), 60, 5).orthographicSize, 8.8889f, kEps);
    }
}

class CameraAspectOnTheCamera : public LayoutTest {};

TEST_F(CameraAspectOnTheCamera, AppliesWhenEnabledAndAgainWhenTheScreenChangesShape) {
    // No frame has run yet, so the size must already be fitted when MakeCamera returns.
    Camera& cam = MakeCamera({1080, 1920});
    EXPECT_NEAR(cam.orthographicSize, 8.8889f, kEps) << "applied when enabled";
    EXPECT_NEAR(aspect->LastAspect(), 0.5625f, kEps);

    Resize({1080, 2340});
    Frame();
    EXPECT_NEAR(cam.orthographicSize, 10.8333f, kEps) << "the window was made taller";
    EXPECT_NEAR(cam.WorldWidth({1080, 2340}), 10.0f, kEps) << "the field's width stays on screen";
    EXPECT_NEAR(aspect->GetOverAppect(), 2.1667f, kEps);

    // Returning to 8.8889 from 10.8333 shows that the fit starts from the designed 5, not from the
    // size applied last.
    Resize({1536, 2048});
    Frame();
    EXPECT_NEAR(cam.orthographicSize, 8.8889f, kEps) << "wider: the height stays";
}

TEST_F(CameraAspectOnTheCamera, ADifferentDesignedSizeIsAppliedAtOnce) {
    Camera& cam = MakeCamera({1080, 2340});
    aspect->SetOrthographicSize(4);
    EXPECT_NEAR(cam.orthographicSize, 4 * 2.1667f, kEps);
    aspect->SetFieldOfView(40);
    EXPECT_NEAR(aspect->AppliedFieldOfView(), 76.519f, kEps);  // 2 atan(2.1667 tan 20 deg)
}

}  // namespace
}  // namespace mivo
