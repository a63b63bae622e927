/*
 * Checks that Fade removes its own object after three seconds, whether or not it is active.
 */
#include "ui/fade.h"

#include <gtest/gtest.h>

#include "blocks_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;

class FadeEffect : public BlocksTest {};

TEST_F(FadeEffect, TakesItsObjectAwayThreeSecondsOfRealTimeAfterItsFirstFrameEvenWhenHidden) {
    for (bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "deactivated meanwhile" : "active throughout");
        GameObject& splat = GetWorld().CreateObject("Splat");
        auto& renderer = splat.AddComponent<SpriteRenderer>();
        auto& fade = splat.AddComponent<Fade>();
        Frame();
        EXPECT_EQ(fade.rend, &renderer);
        Advance(1.0);
        if (hiddenMeanwhile) splat.SetActive(false);
        // 1 + 60 + 114 frames, about 2.92 s, so the object must still exist. Twelve more pass 3 s,
        // and the name is free for the next pass.
        Advance(1.9);
        EXPECT_NE(GetWorld().FindByName("Splat"), nullptr);
        Advance(0.2);
        EXPECT_EQ(GetWorld().FindByName("Splat"), nullptr);
    }
}

}  // namespace
}  // namespace mivo
