#pragma once
// The cats as a player sees them through a song, on both backends (headless in
// tests/e2e, the window under Xvfb in tests/window): they idle and groom while
// the game waits for the fingers, bite every note on its beat, cheer when the
// song is complete, and cry on a miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cats/anim/character_animation.h"
#include "notefield/eatable_collection.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/play_flows.h"

namespace mivo::test_support {

// One cat of the running scene, by the names the cat builder gives its parts.
struct SeenCat {
    GameObject* root = nullptr;
    SkeletonAnimation* stateBody = nullptr;
    SkeletonAnimation* clipBody = nullptr;
    CharacterAnimation* animation = nullptr;

    static SeenCat Find(GameDriver& game, const char* name) {
        SeenCat cat;
        cat.root = game.GetEngine().GetWorld().FindByName(name);
        if (!cat.root) return cat;
        for (SkeletonAnimation* body : cat.root->GetComponentsInChildren<SkeletonAnimation>(true)) {
            if (body->GetGameObject().Name() == "StateBody") cat.stateBody = body;
            if (body->GetGameObject().Name() == "ClipBody") cat.clipBody = body;
        }
        cat.animation = cat.root->GetComponentInChildren<CharacterAnimation>(true);
        return cat;
    }
    bool Whole() const { return root && stateBody && clipBody && animation && stateBody->GetAnimator(); }
    bool StateBodyShown() const { return stateBody->GetGameObject().ActiveInHierarchy(); }
    bool ClipBodyShown() const { return clipBody->GetGameObject().ActiveInHierarchy(); }
    std::string ClipBodyPlays() const {
        const TrackEntry* entry = clipBody->State().Current(0);
        return entry ? entry->Name() : "";
    }
};

inline void FlowCatsIdleBiteOnTheBeatAndCheer(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    game.RunFor(0.05);
    ASSERT_NE(game.Player(), nullptr);
    game.Player()->SetEnabled(false);  // the fingers stay off: the game waits
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    const SeenCat left = SeenCat::Find(game, "LeftCat");
    const SeenCat right = SeenCat::Find(game, "RightCat");
    ASSERT_TRUE(left.Whole() && right.Whole()) << "both cats are the animated ones";
    for (const SeenCat* cat : {&left, &right}) {
        EXPECT_TRUE(cat->StateBodyShown());
        EXPECT_FALSE(cat->ClipBodyShown());
    }
    EXPECT_TRUE(left.stateBody->GetAnimator()->IsInState("Idle_Start"));
    // The left cat grooms first, 2.5 s into its idle; the right one is still idling.
    ASSERT_TRUE(game.RunUntil([&] { return left.stateBody->GetAnimator()->IsInState("LiemChanLauMat"); }, 5.0))
        << "the left cat grooms while the game waits";
    EXPECT_FALSE(right.stateBody->GetAnimator()->IsInState("LiemChanLauMat"));

    struct Bite {
        double clock;
        double beat;
        double frame;
    };
    std::vector<Bite> bites;
    auto record = [&](int, double noteMs) {
        const EatableCollection* set = EatableCollection::Instance();
        bites.push_back({set ? set->PlacedClock() : -1.0, noteMs / 1000.0, game.GetEngine().GetTime().DeltaTime()});
    };
    Subscription leftBites = left.animation->onBite.Subscribe(record);
    Subscription rightBites = right.animation->onBite.Subscribe(record);
    game.Player()->SetEnabled(true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_TRUE(left.ClipBodyShown());
    EXPECT_FALSE(left.StateBodyShown());
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, kSongWithin));
    EXPECT_EQ(game.Lives(), 3);
    ASSERT_EQ(static_cast<int>(bites.size()), FlowSongAssets::kNoteCount) << "every note bitten once";
    for (const Bite& bite : bites) {
        // The bite is shown in the frame nearest the note's beat: within that frame.
        EXPECT_LE(std::abs(bite.clock - bite.beat), bite.frame + 0.002)
            << "bitten at " << bite.clock << " for a beat at " << bite.beat;
    }
    game.RunFor(0.1);
    EXPECT_EQ(left.ClipBodyPlays(), left.animation->animVictory);
    EXPECT_EQ(right.ClipBodyPlays(), right.animation->animVictory);
}

inline void FlowCatsCryOnAMiss(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    const SeenCat right = SeenCat::Find(game, "RightCat");
    ASSERT_TRUE(right.Whole());
    // A and Left park both cats on the left of their halves: a right-hand note falls.
    game.Hold(Key::A, Key::Left);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntilState(GameState::Missed, kSongWithin));
    game.RunFor(0.1);
    EXPECT_TRUE(right.ClipBodyShown());
    EXPECT_EQ(right.ClipBodyPlays(), right.animation->animMissedObject);
    game.Release(Key::A, Key::Left);
}

}  // namespace mivo::test_support
