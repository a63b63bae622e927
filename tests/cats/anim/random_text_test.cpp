// The praise word's pop, pulse and fade: where each tween has brought it once
// its step is over.
#include <gmock/gmock.h>

#include "anim_fakes.h"
#include "cats/anim/random_text.h"
#include "platform/engine/transform.h"
#include "platform/render/text_renderer.h"

namespace mivo::anim_test {
namespace {

// Puts the word on a child object of the holder that carries the RandomText, then wakes the scene
// and runs a frame, so each test begins its operation on a started component.
class PraiseWord : public CatFixture {
protected:
    void SetUp() override {
        CatFixture::SetUp();
        GameObject& holder = engine->GetWorld().CreateObject("Praise", cat);
        GameObject& wordObject = engine->GetWorld().CreateObject("Word", &holder);
        word = &wordObject.AddComponent<TextRenderer>();
        praise = &holder.AddComponent<RandomText>();
        praise->text = word;
        Wake();
        Frame();
    }
    // The word's own transform, not the holder's: scale and rise are read where the tweens apply
    // them.
    Transform& T() { return word->GetGameObject().GetTransform(); }

    TextRenderer* word = nullptr;
    RandomText* praise = nullptr;
};

struct PopCase {
    double at;  // seconds after the call
    float alpha;
    float scale;
    float rise;
};

class PopTable : public PraiseWord, public ::testing::WithParamInterface<PopCase> {};

// Checks the reset first: right after the call the word is transparent and has no size, whatever
// it showed before. Then it lets the row's time pass and compares alpha, scale and rise.
TEST_P(PopTable, ShowThenFadeOutPopsRisesAndFades) {
    const PopCase c = GetParam();
    praise->ShowThenFadeOut();
    EXPECT_FLOAT_EQ(word->color.a, 0);
    EXPECT_EQ(T().LocalScale(), (Vec2{0, 0}));
    Run(c.at);
    EXPECT_NEAR(word->color.a, c.alpha, 1e-4f);
    EXPECT_NEAR(T().LocalScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(T().LocalPosition().y, c.rise, 1e-4f);
    // Membership only, since which word is picked is not fixed.
    EXPECT_THAT(praise->words, ::testing::Contains(word->text));
}

// scaleMin 0.5 and moveRange 1: up to 0.55 and half way in 0.1 s, held until
// 0.3 s, then to 0.5, all the way up and faded out by 0.5 s.
INSTANTIATE_TEST_SUITE_P(RandomText, PopTable,
                         ::testing::Values(PopCase{0.15, 1, 0.55f, 0.5f}, PopCase{0.28, 1, 0.55f, 0.5f},
                                           PopCase{0.6, 0, 0.5f, 1}));

TEST_F(PraiseWord, ZoomAndLoopPulsesUntilTheNextOperation) {
    praise->ZoomAndLoop();
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(T().LocalScale().x, 0.5f);
    // Both start outside the pulse's range of 0.5 to 1.5, so the first frame replaces them.
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        smallest = std::min(smallest, T().LocalScale().x);
        largest = std::max(largest, T().LocalScale().x);
    }
    // The loose tolerance is needed because frames sample the pulse and may miss its exact turning
    // points.
    EXPECT_NEAR(largest, 1.5f, 0.05f);
    EXPECT_NEAR(smallest, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(word->color.a, 1);
    praise->Hide();
    // Taken after Hide, so a pulse that still ran would move the scale away from it within the 0.3
    // s.
    const float scale = T().LocalScale().x;
    Run(0.3);
    EXPECT_FLOAT_EQ(word->color.a, 0) << "faded in 0.1 s";
    EXPECT_FLOAT_EQ(T().LocalScale().x, scale) << "the pulse ended with the new operation";
}

TEST_F(PraiseWord, AColourKeepsTheWordsFade) {
    praise->ShowThenFadeOut();
    // Stops inside the first 0.1 s, while the pop is still under way.
    Run(0.05);
    const float alpha = word->color.a;
    praise->SetColor(Color::FromHex(0xff8fc0));
    // No frame runs between the two readings, so the alpha must be exactly equal; red 0xff becomes
    // 1.0.
    EXPECT_FLOAT_EQ(word->color.a, alpha);
    EXPECT_FLOAT_EQ(word->color.r, 1.0f);
}

}  // namespace
}  // namespace mivo::anim_test
