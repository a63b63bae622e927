/*
 * Checks ApplyEase curve by curve against a table that gives a name, a value at 0.5, a mirrored
 * partner and whether the curve stays within 0..1. The parameterised tests run once per table row,
 * so a new row gets the end, midpoint, mirror and overshoot checks without further code. A
 * separate test samples a hand-kept list of curves that must not fall, and that list needs its own
 * entry.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mivo {
namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float atHalf;  // reference value of the usual formula at 0.5
    Ease mirror;   // In <-> Out: ease(t) == 1 - mirror(1 - t)
    bool staysWithin01;
};

// Values at 0.5 worked out by hand from the usual curve definitions.
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.5f, Ease::Linear, true},
    {"InSine", Ease::InSine, 0.29289322f, Ease::OutSine, true},
    {"OutSine", Ease::OutSine, 0.70710678f, Ease::InSine, true},
    {"InOutSine", Ease::InOutSine, 0.5f, Ease::InOutSine, true},
    {"InQuad", Ease::InQuad, 0.25f, Ease::OutQuad, true},
    {"OutQuad", Ease::OutQuad, 0.75f, Ease::InQuad, true},
    {"InOutQuad", Ease::InOutQuad, 0.5f, Ease::InOutQuad, true},
    {"InCubic", Ease::InCubic, 0.125f, Ease::OutCubic, true},
    {"OutCubic", Ease::OutCubic, 0.875f, Ease::InCubic, true},
    {"InOutCubic", Ease::InOutCubic, 0.5f, Ease::InOutCubic, true},
    {"InBack", Ease::InBack, -0.0876975f, Ease::OutBack, false},
    {"OutBack", Ease::OutBack, 1.0876975f, Ease::InBack, false},
    {"InOutBack", Ease::InOutBack, 0.5f, Ease::InOutBack, false},
    {"InBounce", Ease::InBounce, 0.234375f, Ease::OutBounce, true},
    {"OutBounce", Ease::OutBounce, 0.765625f, Ease::InBounce, true},
    {"InElastic", Ease::InElastic, -0.015625f, Ease::OutElastic, false},
    {"OutElastic", Ease::OutElastic, 1.015625f, Ease::InElastic, false},
};

class Easing : public testing::TestWithParam<EaseCase> {};

TEST_P(Easing, StartsAtExactlyZeroAndEndsAtExactlyOne) {
    const Ease e = GetParam().ease;
    EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f);
    // Outside 0..1 and NaN clamp to the ends.
    EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 1.5f), 1.0f);
    // NaN fails both t < 0 and t > 1, so a clamp built only on those tests would let it through;
    // the result here must be the start.
    EXPECT_EQ(ApplyEase(e, std::nanf("")), 0.0f);
}

TEST_P(Easing, FollowsItsCurveInBetween) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    // Pinning the ends hides no jump: the curve itself runs into them (the elastic
    // ones miss by 2^-11 by their definition).
    EXPECT_NEAR(ApplyEase(c.ease, 1e-5f), 0.0f, 1e-3f);
    // 2^-11 is about 0.00049, so the elastic curves still pass within 0.001.
    EXPECT_NEAR(ApplyEase(c.ease, 1 - 1e-5f), 1.0f, 1e-3f);
}

TEST_P(Easing, IsTheMirrorOfItsCounterpart) {
    const EaseCase c = GetParam();
    for (int i = 1; i < 20; ++i) {
        // Steps from 0.05 to 0.95; for InQuad at 0.25 this compares 0.0625 with 1 - OutQuad(0.75)
        // = 1 - 0.9375.
        const float t = i / 20.0f;
        EXPECT_NEAR(ApplyEase(c.ease, t), 1 - ApplyEase(c.mirror, 1 - t), 1e-5f) << "t = " << t;
    }
}

TEST_P(Easing, OvershootsOnlyWhereTheCurveDoes) {
    const EaseCase c = GetParam();
    bool outside = false;
    for (int i = 1; i < 100; ++i) {
        const float v = ApplyEase(c.ease, i / 100.0f);
        // No tolerance here: a curve marked as staying within 0..1 fails on a rounding above 1.
        // One sample outside is enough for the others.
        if (v < 0 || v > 1) outside = true;
    }
    EXPECT_EQ(outside, !c.staysWithin01);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, Easing, testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EasingSamples, MonotoneCurvesNeverStepBack) {
    // The bounce curves are left out although they stay within 0..1, because they fall back
    // between bounces.
    const Ease monotone[] = {Ease::Linear, Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,
                             Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic};
    for (Ease e : monotone) {
        float previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = ApplyEase(e, i / 100.0f);
            EXPECT_GE(v, previous) << "ease " << static_cast<int>(e) << " at " << i;
            previous = v;
        }
    }
}

}  // namespace
}  // namespace mivo
