// A long note on the real field: the cat's mouth (physics triggers) eats it as it
// falls past, the floor breaks it when no cat is there. The note falls at the song
// speed, moved by the test frame by frame.

#include <fstream>
#include <nlohmann/json.hpp>

#include "cats/cat_body_logic_collision.h"
#include "cats/cat_builder.h"
#include "core/game_trace.h"
#include "support/temp_folder.h"
#include "long_note_fixture.h"
#include "notefield/field_builder.h"
#include "notefield/vfx_floor.h"

namespace mivo::test_long {
namespace {

class FieldPlay : public LongNoteFixture {
protected:
    FieldPlay() { ownSyncBar = false; }

    void BuildMore(mivo::World& world) override {
        world.CreateObject("HelperNoteFormat").AddComponent<HelperNoteFormat>();
        bottom = BuildFieldBottom(world);
        CatBuildOptions options;
        options.isLeft = false;
        cat = BuildCat(world, options);
    }

    // Lets the note fall at the default song speed until its top is below `y` or
    // it is gone (the reference is not used once it is).
    void FallUntilBelow(LongNote& note, float y, int maxFrames = 600) {
        const std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (alive.expired() || note.GetGameObject().DestroyRequested()) return;
            if (note.GetColliderBound().Top() < y) return;
            MoveTo(note, note.GetTransform().Position().y - 6.5f / 60.0f);
            StepFrames(1);
        }
    }

    FieldBottom bottom;
    CatParts cat;
};

TEST_F(FieldPlay, CatEatsAOneSecondNoteWhole) {
    Announce(GameState::Playing);  // the mouth opens in Playing
    StepFrames(1);
    const float catX = cat.root->GetTransform().Position().x;
    LongNote& note = MakeLongNote(1.0f, {catX, kSyncY + 1.5f});
    std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
    FallUntilBelow(note, -4.0f);
    StepFrames(2);
    // The first contact and every quarter second of the whole note.
    EXPECT_EQ(Score(), 1 + 4 * 3);
    // Eaten to the end, it is gone; it never reached the floor as a miss.
    EXPECT_TRUE(alive.expired());
    EXPECT_FALSE(log.Contains("hit the floor"));
}

TEST_F(FieldPlay, TraceShowsTheContactAndTheRelease) {
    test_support::TempFolder folder;
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(path));
    Announce(GameState::Playing);
    StepFrames(1);
    const float catX = cat.root->GetTransform().Position().x;
    FallUntilBelow(MakeLongNote(0.5f, {catX, kSyncY + 1.0f}, 12), -4.0f);
    StepFrames(2);
    GameTrace::Close();
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("long", false)) lines.push_back(event);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "eaten");
    EXPECT_EQ(lines[0]["index"], 12);
    EXPECT_EQ(lines[0]["cat"], "right");
    EXPECT_EQ(lines[0]["score"], 1);
    EXPECT_EQ(lines[1]["event"], "released");
    EXPECT_GT(lines[1]["held"].get<double>(), 0.5);
    EXPECT_EQ(lines[1]["score"], Score());
}

TEST_F(FieldPlay, CatLettingGoHalfwayLeavesNothing) {
    Announce(GameState::Playing);
    StepFrames(1);
    const float catX = cat.root->GetTransform().Position().x;
    LongNote& note = MakeLongNote(2.0f, {catX, kSyncY + 1.0f});
    std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
    for (int frame = 0; frame < 40; ++frame) {
        MoveTo(note, note.GetTransform().Position().y - 6.5f / 60.0f);
        StepFrames(1);
    }
    ASSERT_FALSE(alive.expired());
    ASSERT_TRUE(note.IsHittingCat());
    // The cat steps aside: the rest of the candy is gone.
    cat.root->GetTransform().SetPosition({catX + 3.0f, cat.root->GetTransform().Position().y});
    StepFrames(2);
    EXPECT_TRUE(alive.expired());
}

TEST_F(FieldPlay, NoteNoCatEatsBreaksOnTheFloor) {
    test_support::TempFolder folder;
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(path));
    auto missedLines = [&] {
        std::ifstream in(path);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += nlohmann::json::parse(line)["event"] == "missed" ? 1 : 0;
        return n;
    };
    Announce(GameState::Playing);
    StepFrames(1);
    // Two lanes away from the cat.
    LongNote& note = MakeLongNote(1.0f, {-kLaneX, kSyncY + 1.0f}, 9, Tuning::CatIndex::Left);
    std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
    // Down to just above the contact point: marked, not yet handed over.
    while (note.GetTransform().Position().y > VFXFloor::contactPointY_LongNote + 0.15f) {
        MoveTo(note, note.GetTransform().Position().y - 6.5f / 60.0f);
        StepFrames(1);
    }
    EXPECT_TRUE(note.FloorHit());
    EXPECT_FALSE(alive.expired());
    EXPECT_EQ(missedLines(), 0) << "a cat could still catch it";
    FallUntilBelow(note, -100.0f, 5);
    StepFrames(1);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(log.Contains("that hit the floor"));
    GameTrace::Close();
    EXPECT_EQ(missedLines(), 1);
}

}  // namespace
}  // namespace mivo::test_long
