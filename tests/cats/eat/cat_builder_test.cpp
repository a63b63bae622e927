// The cat as BuildCat makes it: where its parts are, what it eats on the real
// play field (lanes 0.95 apart, notes falling through the sync line), and how it
// looks.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cats/anim/still_cat_skeleton.h"
#include "eat_fixture.h"
#include "notefield/field_builder.h"
#include "platform/headless/headless_host.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo::eat_test {
namespace {

// Builds cats with BuildCat and checks them from four sides: where the parts stand and how they
// are drawn, how the face follows eating, which falling notes are eaten, and how the art list is
// read and repaired. The tests on the fixture put a cat into the world, switch the game state,
// place or move notes by hand and step frames, then read positions, pictures or the journal of
// events. The art tests skip the fixture: they read the list directly or build cats in an engine
// of their own over a chosen resource folder, with a log capture that must see the expected lines.
// The last test draws both cats through the headless host.
constexpr float kSyncY = -3.0f;
constexpr float kLanes[] = {-3.45f, -2.5f, -1.55f};  // the left cat's lanes
// The left cat's steering limits: leftPointX + Offset + 0.125, middlePointX - Offset - 0.125.
constexpr float kLeftLimit = -3.325f;
// At either limit the cat's centre is 0.125 short of the outer or inner lane. The mouth reaches
// 0.3 to each side, so at -1.675 it spans -1.975 to -1.375: over the inner lane's centre at -1.55,
// but 0.525 away from the middle lane's.
constexpr float kRightLimit = -1.675f;

std::vector<SpriteRenderer*> Sprites(const CatParts& cat) {
    // The list includes the invisible mouth marker, eatPosition, so a check on the size or files
    // of the art has to skip it.
    return cat.root->GetComponentsInChildren<SpriteRenderer>(true);
}

class CatLayout : public EatFixture {};

TEST_F(CatLayout, BothCatsStandAtHomeWithTheMouthOnTheSyncLine) {
    const CatParts& left = AddCat(true);
    const CatParts& right = AddCat(false);
    Frame();
    for (const CatParts* cat : {&left, &right}) {
        // The cats mirror each other about x = 0, so one sign turns each expected x into this
        // cat's own: -2.5 for the left one, 2.5 for the right one.
        const float side = cat == &left ? -1.0f : 1.0f;
        SCOPED_TRACE(cat->root->Name());
        EXPECT_EQ(cat->root->Tag(), "Cat");
        EXPECT_EQ(cat->movement->IsLeft(), cat == &left);
        EXPECT_FLOAT_EQ(cat->root->GetTransform().Position().x, side * 2.5f);
        const Vec2 mouth = cat->eatPosition->GetTransform().Position();
        EXPECT_FLOAT_EQ(mouth.x, side * 2.5f);
        EXPECT_FLOAT_EQ(mouth.y, kSyncY);

        // The mouth box: 0.6 wide, from the sync line down past the floor line (a
        // note's centre half a note above the line already touches it).
        const Rect box = cat->mouthCollider->WorldBounds();
        EXPECT_FLOAT_EQ(box.Center().x, side * 2.5f);
        EXPECT_FLOAT_EQ(box.width, 0.6f);
        EXPECT_LT(box.Bottom(), EatableObject::floorLineY - 0.35f) << "a note is still held as it reaches the floor";
        EXPECT_FLOAT_EQ(box.Top(), kSyncY);

        // The anticipation box: wider and higher than the mouth, same floor.
        const Rect ahead = cat->anticipationCollider->WorldBounds();
        EXPECT_GT(ahead.width, box.width + 2 * 0.7f) << "sees the next lane's note coming";
        EXPECT_GE(ahead.Top(), box.Top() + 1.5f) << "about 0.25 s of warning at 6.5 units/s";
        EXPECT_FLOAT_EQ(ahead.Bottom(), box.Bottom());
        // Compared exactly, without the tolerance used for the other positions, so the builder's
        // float arithmetic has to give the same bits as this sum. For the left cat the limits are
        // -2.85 and -2.15.
        EXPECT_EQ(cat->anticipation->autoHitLeftLimit->Position().x, side * 2.5f - 0.35f);
        EXPECT_EQ(cat->anticipation->autoHitRightLimit->Position().x, side * 2.5f + 0.35f);
    }
    // The names the scene controller and the log lines use.
    EXPECT_EQ(left.root->Name(), "LeftCat");
    EXPECT_EQ(right.root->Name(), "RightCat");
}

TEST_F(CatLayout, PartsAreDrawnOnTheCatsLayerFromTheirSidesArt) {
    const CatParts& left = AddCat(true);
    const CatParts& right = AddCat(false);
    for (const CatParts* cat : {&left, &right}) {
        const std::string side = cat == &left ? "art/cats/left/" : "art/cats/right/";
        std::set<std::string> pictures;
        for (const SpriteRenderer* sprite : Sprites(*cat)) {
            EXPECT_EQ(sprite->sortingLayer, "Cats") << sprite->GetGameObject().Name();
            // The marker shares the layer, which is why it is skipped only after the layer check,
            // but it is not part of the art.
            if (sprite == cat->eatPosition) continue;
            pictures.insert(sprite->sprite.picture);
            // A search backwards from position 0 can match only at the start, so this is a prefix
            // test: a right cat wearing a left picture fails here.
            EXPECT_EQ(sprite->sprite.picture.rfind(side, 0), 0u) << sprite->sprite.picture;
            // Picture names carry no extension, so it is added here to find the file among the
            // packaged assets.
            EXPECT_TRUE(std::filesystem::exists(std::string(MIVO_TEST_ASSET_DIR) + "/" + sprite->sprite.picture + ".svg"))
                << sprite->sprite.picture;
        }
        // A superset, because the cat also has other parts, such as its eyes; only these three are
        // required by name.
        EXPECT_THAT(pictures, ::testing::IsSupersetOf({side + "body", side + "head", side + "mouth_closed"}));
        EXPECT_FLOAT_EQ(cat->eatPosition->color.a, 0.0f) << "the mouth marker is never seen";
    }
}

TEST_F(CatLayout, ArtIsOneAndAHalfUnitsWideAroundTheMouth) {
    const CatParts& cat = AddCat(true);
    for (const SpriteRenderer* sprite : Sprites(cat)) {
        // Each remaining part must cover the same rectangle: the pictures are painted on one
        // shared canvas and line up without offsets of their own.
        if (sprite == cat.eatPosition) continue;
        const Rect drawn = sprite->WorldBounds();
        SCOPED_TRACE(sprite->GetGameObject().Name());
        // 256 x 320 pixels at 160 pixels per unit, the mouth at pixel (128, 168).
        EXPECT_NEAR(drawn.width, 1.6f, 1e-4f);
        EXPECT_NEAR(drawn.height, 2.0f, 1e-4f);
        EXPECT_NEAR(drawn.Center().x, -2.5f, 1e-4f);
        // Pixel rows count from the top, so the 168 rows above the mouth are 1.05 units: the top
        // edge lies at -1.95 and the bottom, 2.0 lower, at -3.95.
        EXPECT_NEAR(drawn.Top(), kSyncY + 168.0f / 160.0f, 1e-4f);
    }
}

// x scale of a cat's art on screen: +1 drawn as painted, -1 mirrored.
float ArtFacing(const CatParts& cat) {
    // The world scale is read rather than the local one, so a flip set on a parent object counts
    // too.
    return cat.body->GetComponentInChildren<SpriteRenderer>()->GetTransform().LossyScale().x;
}

TEST_F(CatLayout, CatsLookInsideAsPaintedAndTurnWithTheSteering) {
    // The right cat's art is the left one's mirror image: at home both look
    // towards the middle, tails outside.
    CatParts& left = AddCat(true);
    CatParts& right = AddCat(false);
    ChangeState(GameState::ActionPhase);
    Frame();
    EXPECT_EQ(ArtFacing(left), 1.0f);
    EXPECT_EQ(ArtFacing(right), 1.0f);

    ChangeState(GameState::Playing);
    right.movement->OnPointerDown();
    // One canvas unit of drag moves the target by 3.5 x 0.0062 = 0.0217 world units, so this drag
    // of about 36.9 units asks for a walk of 0.8.
    right.movement->OnPointerMove(0.8f / (3.5f * 0.0062f));  // the right cat walks right
    Frames(10);
    // Facing tells the walking direction while the art's scale is relative to the painting. The
    // right cat is painted looking left, so the two signs are opposite for it.
    EXPECT_EQ(right.movement->Facing(), 1.0f);
    EXPECT_EQ(ArtFacing(right), -1.0f) << "turned: the painted left-facing cat now faces right";
}

// Still clips of a cat whose eat opens the mouth until the bite and whose long
// eat holds it open: enough to see the face follow the eating.
std::shared_ptr<const StillCatClips> FaceClips() {
    auto clips = std::make_shared<StillCatClips>();
    // Takes the length, the moment of the bite and the pose keys, with times in seconds. A key's
    // mouth holds until the next key's time.
    auto clip = [](float duration, float bite, std::vector<StillPoseKey> keys) {
        StillClip c;
        c.duration = duration;
        c.bite = bite;
        c.keys = std::move(keys);
        return c;
    };
    clips->clips["idle"] = clip(1, 0, {{0, "eyes_open", "mouth_closed"}});
    // The jaws close at 0.2, the same moment as the bite, which leaves 0.25 s of the clip with a
    // closed mouth.
    clips->clips["eat"] = clip(0.45f, 0.2f, {{0, "", "mouth_open"}, {0.2f, "", "mouth_closed"}});
    // Begin and loop share this clip. It has no closing key, so the mouth can close only once
    // another clip takes over, such as long_out at its 0.2 s key.
    clips->clips["long"] = clip(0.5f, 0, {{0, "", "mouth_open"}});
    clips->clips["long_out"] = clip(0.3f, 0, {{0, "", "mouth_open"}, {0.2f, "", "mouth_closed"}});
    clips->names.animIdleStart = clips->names.animIdlePlaying = "idle";
    clips->names.animEatShot = "eat";
    clips->names.animEatLongBegin = clips->names.animEatLongLoop = "long";
    clips->names.animEatLongEnd = "long_out";
    // These share the idle clip, so each name set here leads to a clip, and a switch to one of
    // them shows a closed mouth.
    clips->names.animMissedObject = clips->names.animLose = clips->names.animVictory = "idle";
    return clips;
}

class CatFace : public EatFixture {
protected:
    CatParts& AddFacedCat() {
        CatBuildOptions options;
        options.clips = FaceClips();
        // Built directly because the clips are handed over in the build options. The cat is kept
        // in the fixture's list, like those from AddCat.
        cats.push_back(BuildCat(GetWorld(), options));
        return cats.back();
    }
    // The face changes by swapping the picture on a single mouth part, so that picture's name
    // tells the pose.
    static std::string Mouth(const CatParts& cat) { return cat.mouthPart->sprite.picture; }
};

TEST_F(CatFace, MouthOpensToEatAndBitesAfterSwallowing) {
    CatParts& cat = AddFacedCat();
    ChangeState(GameState::Playing);
    Frame();
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_closed");

    JournalNote& note = AddNote(1, {-2.5f, -1.5f});  // in the anticipation box, above the mouth
    Frame();
    Frame();
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_open") << "opens when the note is about to be eaten";
    // 30 frames are 0.5 s. Played straight through, the 0.45 s clip would have closed the mouth at
    // 0.2 s and ended, so an open mouth here proves that the clip is held before its bite.
    Frames(30);
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_open") << "waits open for the note";

    note.GetTransform().SetPosition({-2.5f, -2.9f});
    Frame();  // eaten: without a note set its beat is now, so the jaws close at once
    Frame();
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_closed");
    // Closing the jaws does not end the eat: the body stays on the clip for the part that follows
    // the bite.
    EXPECT_EQ(cat.skeleton->BodyClip(), "eat");
    GetWorld().Destroy(note.GetGameObject());
    // The 0.25 s left after the bite (0.45 - 0.2) fit into these 20 frames, 0.33 s. The note was
    // destroyed first, so it cannot start another eat.
    Frames(20);
    EXPECT_EQ(cat.skeleton->BodyClip(), "idle") << "back to the playing idle";
}

TEST_F(CatFace, MouthStaysOpenWhileALongNoteIsEaten) {
    CatParts& cat = AddFacedCat();
    ChangeState(GameState::Playing);
    // Four units high around y = -1.2, the note reaches from 0.8 down to -3.2, so it is in the
    // mouth from the start and needs no moving.
    JournalNote& note = AddNote(1, {-2.5f, -1.2f}, true, {0.7f, 4.0f});
    // One second is twice the length of the long clip, so the check falls after the begin clip has
    // given way to the loop.
    Frames(60);
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_open");
    // The end of the note is reported by hand, as the note itself stays where it is. The out clip
    // closes the mouth after 0.2 s and lasts 0.3 s, well inside the 30 frames that follow.
    cat.mouth->onCatExitCollision.Raise(note);
    Frames(30);
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_closed");
}

TEST_F(CatFace, MouthClosesWhenAnAnticipatedNoteNeverArrives) {
    CatParts& cat = AddFacedCat();
    ChangeState(GameState::Playing);
    AddNote(1, {-2.5f, -1.5f});
    Frames(2);
    ASSERT_EQ(Mouth(cat), "art/cats/left/mouth_open");
    // The wait for a note is limited: the mouth is still open after half a second in the test of a
    // normal eat, but must have closed by the end of this further second, although the note still
    // hangs above it.
    Frames(60);
    EXPECT_EQ(Mouth(cat), "art/cats/left/mouth_closed");
}

TEST_F(CatLayout, CatsOwnTriggersNeverReportEachOther) {
    // The mouth and the anticipation overlap; the two cats may touch in the
    // middle during a state walk. None of it is a note.
    CatParts& left = AddCat(true);
    CatParts& right = AddCat(false);
    Frames(2);
    // Counts the contacts of the whole physics world. With no notes in it, one pairing between cat
    // triggers is enough to fail. At home the cats stand 5 units apart, so the boxes that overlap
    // here are each cat's own.
    EXPECT_EQ(engine->Physics().ContactCount(), 0u);
    (void)left;
    (void)right;
}

// --- On the field: which notes a cat eats --------------------------------------------

struct FieldCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    float catX;
    double frameSeconds;
    float songSpeed;  // units per second before the sync line
    float fastFall;   // units per second from the sync line on
    // Changes where the frames sample the fall. At 6.5 units/s and 25 ms a step is 0.1625, so a
    // phase of 0.5 starts the notes 0.081 lower.
    float phase;      // fraction of a frame's step the start is shifted by
    bool grown;       // the mouth at its widest (1.2)
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// struct's namespace. Without it a failure would show the raw bytes of the case.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class OnTheField : public EatFixture, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(OnTheField, CatEatsTheNoteOfItsLaneOnceAndNeverTheNextLanes) {
    const FieldCase& c = GetParam();
    CatBuildOptions options;
    options.isLeft = true;
    // With the home position switched off, startX decides where the cat stands.
    options.startAtHome = false;
    options.startX = c.catX;
    cats.push_back(BuildCat(GetWorld(), options));
    CatParts& cat = cats.back();
    // 0.72 is 0.6 x 1.2, the width after a full run of notes. It is set directly, so the case
    // needs no eating beforehand.
    if (c.grown) cat.mouthCollider->SetSize({0.72f, 1.0f});
    // The counts at the end come from the journal, so the cat must be watched before the first
    // note moves.
    Watch(cat);
    ChangeState(GameState::Playing);

    std::vector<JournalNote*> notes;
    // The note's index is its lane, so a journal line such as "OnCatEatANote 1" names the lane
    // that was eaten.
    for (int lane = 0; lane < 3; ++lane) notes.push_back(&AddNote(lane, {kLanes[lane], 2.0f}));
    const float step = c.songSpeed * static_cast<float>(c.frameSeconds);
    float y = 2.0f - c.phase * step;
    // As the notes move: from the clock before the sync line, then the fast fall.
    while (y > -8.0f) {
        // Decided by the position before the step, so the frame that crosses the line still moves
        // at song speed. In Frames25msPhase0 the notes go from -2.875 to -3.0375 and only then
        // drop 110 x 0.025 = 2.75 at once, to about -5.79.
        const bool fast = y <= kSyncY;
        y -= (fast ? c.fastFall : c.songSpeed) * static_cast<float>(c.frameSeconds);
        for (int lane = 0; lane < 3; ++lane) notes[lane]->GetTransform().SetPosition({kLanes[lane], y});
        Frame(c.frameSeconds);
    }
    // The expected lane is worked out from catX, so the counts below mean nothing if the cat has
    // drifted.
    ASSERT_FLOAT_EQ(cat.root->GetTransform().Position().x, c.catX);

    // The lane nearest to the cat, and only that one, once.
    int nearest = 0;
    // For a cat at -3.325 the distances are 0.125, 0.825 and 1.775, which picks lane 0.
    for (int lane = 1; lane < 3; ++lane) {
        if (std::abs(kLanes[lane] - c.catX) < std::abs(kLanes[nearest] - c.catX)) nearest = lane;
    }
    for (int lane = 0; lane < 3; ++lane) {
        // An exact count catches a note that is missed, one that is eaten twice and a neighbour's
        // note eaten by mistake.
        EXPECT_EQ(CountOf("OnCatEatANote " + std::to_string(lane)), lane == nearest ? 1 : 0) << "lane " << lane;
    }
}

// VeryFastSong30fps takes the longest steps: 25 / 30 = 0.83 units a frame. Starting at 2.0 - 0.7 x
// 0.83 = 1.42, its notes stand at -2.75 and then -3.58, after which one frame of the fast fall
// covers 3.67 units.
INSTANTIATE_TEST_SUITE_P(
    Lanes, OnTheField,
    ::testing::Values(
        FieldCase{"MiddleLane", -2.5f, 1.0 / 60, 6.5f, 16.0f, 0.0f, false},
        FieldCase{"OuterLaneAtTheLimit", kLeftLimit, 1.0 / 60, 6.5f, 16.0f, 0.0f, false},
        FieldCase{"InnerLaneAtTheLimit", kRightLimit, 1.0 / 60, 6.5f, 16.0f, 0.0f, false},
        FieldCase{"GrownMiddleLane", -2.5f, 1.0 / 60, 6.5f, 16.0f, 0.5f, true},
        FieldCase{"GrownAtTheLimit", kLeftLimit, 1.0 / 60, 6.5f, 16.0f, 0.5f, true},
        // Long frames and fast songs: the note never skips the mouth, whatever the
        // frame's phase, even if it fell at 110 units/s from the sync line on.
        FieldCase{"Frames25msPhase0", -2.5f, 0.025, 6.5f, 110.0f, 0.0f, false},
        FieldCase{"Frames25msPhaseHalf", -2.5f, 0.025, 6.5f, 110.0f, 0.5f, false},
        FieldCase{"Frames25msPhaseMost", -2.5f, 0.025, 6.5f, 110.0f, 0.95f, false},
        FieldCase{"FastSong25ms", -2.5f, 0.025, 20.0f, 110.0f, 0.3f, false},
        FieldCase{"VeryFastSong30fps", -2.5f, 1.0 / 30, 25.0f, 110.0f, 0.7f, false},
        FieldCase{"FastSongAtTheLimit", kRightLimit, 0.025, 20.0f, 110.0f, 0.6f, true}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(EatFixture, CatArrivingUnderAFallingNoteStillCatchesIt) {
    // The note passed the sync line a moment before the cat got there; it falls
    // fast (6.5 + 200 units/s per second) through the lower half of the mouth.
    CatParts& cat = AddCat(true);
    Watch(cat);
    ChangeState(GameState::Playing);
    // The note starts one lane to the right. The waiting cat's mouth ends at x = -2.2, so the note
    // can be eaten only after the walk.
    JournalNote& note = AddNote(2, {-1.55f, kSyncY});
    Frame();
    float y = kSyncY;
    float speed = 6.5f;
    cat.movement->OnPointerDown();
    cat.movement->OnPointerMove(0.95f / (3.5f * 0.0062f));
    for (int frame = 0; frame < 10 && CountOf("OnCatEatANote") == 0; ++frame) {
        // The speed grows before the move, as 5 units/s a frame: 11.5, 16.5, 21.5. That puts the
        // note at -3.2875, -3.7 and -4.2375, so the cat has just a few frames to get under it.
        speed += 200.0f * 0.025f;
        y -= speed * 0.025f;
        note.GetTransform().SetPosition({-1.55f, y});
        Frame(0.025);
    }
    EXPECT_EQ(CountOf("OnCatEatANote 2"), 1);
}

// --- The art description ------------------------------------------------------------

TEST(CatArtList, BrokenListGivesTheStandardPartsWithALogLine) {
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "art/cats/left");
    std::ofstream(folder.File("art/cats/cats.json")) << R"({"left": {"parts": {"head": "art/cats/left/big_head"}}})";
    // The picture has to exist, because the reader replaces a name that leads to no picture with
    // the standard one.
    std::ofstream(folder.File("art/cats/left/big_head.svg")) << "<svg/>";
    Resources resources(folder.Path().string());
    Engine engine(EngineServices{nullptr, &resources, nullptr});
    ScopedLogCapture log;

    const CatParts left = BuildCat(engine.GetWorld(), CatBuildOptions{});
    CatBuildOptions rightOptions;
    rightOptions.isLeft = false;
    const CatParts right = BuildCat(engine.GetWorld(), rightOptions);

    std::set<std::string> leftPictures;
    for (const SpriteRenderer* sprite : Sprites(left)) leftPictures.insert(sprite->sprite.picture);
    EXPECT_TRUE(leftPictures.count("art/cats/left/big_head")) << "the list's own name is used";
    EXPECT_TRUE(leftPictures.count("art/cats/left/body")) << "a part it lacks falls back";
    EXPECT_TRUE(log.Contains("(left): field 'parts.body' is missing; using art/cats/left/body"));
    EXPECT_TRUE(log.Contains("(left): field 'viewBox' is missing"));
    EXPECT_TRUE(log.Contains("art/cats/cats has no entry \"right\""));
    std::set<std::string> rightPictures;
    for (const SpriteRenderer* sprite : Sprites(right)) rightPictures.insert(sprite->sprite.picture);
    // The standard names are used even though this folder holds no pictures for the right side.
    EXPECT_TRUE(rightPictures.count("art/cats/right/head"));
}

TEST(CatArtList, ANumberNoDoubleHoldsGivesTheStandardCatAndOneError) {
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "art/cats");
    // 1e400 is beyond the largest double, about 1.8e308, so parsing the file fails as a whole and
    // no single field can be repaired.
    std::ofstream(folder.File("art/cats/cats.json")) << R"({"left": {"mouthCenter": [128, 1e400]}})";
    Resources resources(folder.Path().string());
    Engine engine(EngineServices{nullptr, &resources, nullptr});
    ScopedLogCapture log;
    const CatParts cat = BuildCat(engine.GetWorld(), CatBuildOptions{});
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
    // Column 32 is where 1e400 begins, so the message leads straight to the number at fault.
    EXPECT_TRUE(log.Contains("'art/cats/cats' at line 1, column 32")) << log.Lines()[0];
    EXPECT_EQ(cat.mouthPart->sprite.picture, "art/cats/left/mouth_closed");
}

// Each mistake an artist could make in one side of the list: one Warning naming
// the field, and a cat that is still whole and visible.
TEST(CatArtList, EveryBadFieldIsOneWarningAndASafeRepair) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    // Starting from the packaged side, which is complete, leaves the patch as the one mistake in
    // each case.
    const nlohmann::json good = nlohmann::json::parse(*resources.LoadText("art/cats/cats"))["left"];
    struct Case {
        const char* what;
        const char* patch;  // merged into the packaged left side
        const char* warning;
        std::function<bool(const CatArt&)> repaired;
    };
    const CatArt standard = StandardCatArt("art/cats", true);
    // A lower slot is drawn earlier. The mouth pictures share slot 4, since they replace each
    // other on one part.
    auto standardOrder = [](const CatArt& a) {
        return a.SlotOf("shadow") == 0 && a.SlotOf("body") == 1 && a.SlotOf("head") == 2 && a.SlotOf("eyes_open") == 3 &&
               a.SlotOf("mouth_closed") == 4 && a.SlotOf("mouth_open") == 4;
    };
    const Case cases[] = {
        {"a viewBox of 0", R"({"viewBox": [0, 320]})", "field 'viewBox' should be two sizes",
         [&](const CatArt& a) { return a.viewBox == standard.viewBox; }},
        {"a huge viewBox", R"({"viewBox": [1e308, 1e308]})", "field 'viewBox' should be two sizes",
         [&](const CatArt& a) { return a.viewBox == standard.viewBox; }},
        {"a mouth far off the canvas", R"({"mouthCenter": [1e308, 168]})", "field 'mouthCenter' should be a point",
         [&](const CatArt& a) { return a.mouthCenter == standard.mouthCenter; }},
        {"a mouth that is text", R"({"mouthCenter": "middle"})", "field 'mouthCenter' should be a point",
         [&](const CatArt& a) { return a.mouthCenter == standard.mouthCenter; }},
        {"a negative mouth size", R"({"mouthSize": [-64, 44]})", "field 'mouthSize' should be two sizes",
         [&](const CatArt& a) { return a.mouthSize == standard.mouthSize; }},
        {"a picture that does not exist", R"({"parts": {"head": "art/cats/left/no_such"}})",
         "field 'parts.head' names 'art/cats/left/no_such', which is not a picture",
         [&](const CatArt& a) { return a.parts.at("head") == standard.parts.at("head"); }},
        {"a picture that is a number", R"({"parts": {"mouth_sad": 3}})", "field 'parts.mouth_sad' should be",
         [&](const CatArt& a) { return a.parts.count("mouth_sad") == 0; }},
        {"a draw order naming no part", R"({"drawOrder": ["shadow", "body", "head", "eyes_open", "tail"]})",
         "field 'drawOrder' names 'tail', which is not a part",
         standardOrder},
        {"a draw order without the mouth", R"({"drawOrder": ["shadow", "body", "head", "eyes_open"]})",
         "field 'drawOrder' should list shadow, body, head, one eyes part and one mouth part",
         standardOrder},
        {"mouths without the open mouth", R"({"mouths": ["mouth_closed"]})", "field 'mouths' lacks 'mouth_open'",
         [&](const CatArt& a) { return a.SlotOf("mouth_open") == a.SlotOf("mouth_closed"); }},
        {"an unknown field", R"({"mouthCentre": [1, 2]})", "field 'mouthCentre' is not a field of the cat art",
         [&](const CatArt& a) { return a.mouthCenter == standard.mouthCenter; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that patches do not pile up.
        nlohmann::json side = good;
        // A merge patch goes into objects key by key but replaces arrays whole: a patch of
        // parts.head keeps the other parts, while a patched drawOrder is exactly the list given.
        side.merge_patch(nlohmann::json::parse(c.patch));
        ScopedLogCapture log;
        const CatArt art = ReadCatArt(nlohmann::json{{"left", side}}, "cats.json", "art/cats", true, &resources);
        // Stops the test on any other count, which also guards the reads of entry 0 below.
        ASSERT_EQ(log.Entries().size(), 1u) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
        EXPECT_NE(log.Entries()[0].message.find("cats.json (left)"), std::string::npos) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find(c.warning), std::string::npos) << log.Entries()[0].message;
        EXPECT_TRUE(c.repaired(art));
        EXPECT_EQ(art.parts.size() >= 6, true);
    }
}

// What the builder takes from the list besides the pictures: the draw order and
// the mouth opening.
TEST(CatArtList, DrawOrderAndMouthSizeShapeTheCat) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    nlohmann::json side = nlohmann::json::parse(*resources.LoadText("art/cats/cats"))["left"];
    // Swaps head with body and eyes with mouth compared with the standard order, so a reader that
    // ignored the list would fail below.
    side["drawOrder"] = {"shadow", "head", "body", "mouth_closed", "eyes_open"};
    side["mouthSize"] = {128, 88};
    ScopedLogCapture log;
    const CatArt art = ReadCatArt(nlohmann::json{{"left", side}}, "cats.json", "art/cats", true, &resources);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_LT(art.SlotOf("head"), art.SlotOf("body"));
    // The order names one mouth and one pair of eyes, and each stands for its whole group:
    // mouth_open and mouth_chew take the slot of mouth_closed, and eyes_sad that of eyes_open.
    EXPECT_EQ(art.SlotOf("mouth_open"), art.SlotOf("mouth_chew"));
    EXPECT_LT(art.SlotOf("mouth_open"), art.SlotOf("eyes_sad"));
    EXPECT_EQ(art.mouthSize, (Vec2{128, 88}));
}

TEST(CatArtList, PackagedListNamesEveryPartTheCatUses) {
    Resources resources(MIVO_TEST_ASSET_DIR);
    Engine engine(EngineServices{nullptr, &resources, nullptr});
    ScopedLogCapture log;
    for (bool isLeft : {true, false}) {
        CatBuildOptions options;
        options.isLeft = isLeft;
        const CatParts cat = BuildCat(engine.GetWorld(), options);
        for (const SpriteRenderer* sprite : Sprites(cat)) {
            if (sprite == cat.eatPosition) continue;
            EXPECT_TRUE(resources.Exists(sprite->sprite.picture)) << sprite->sprite.picture;
        }
    }
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front();
}

// --- The picture -------------------------------------------------------------------------

TEST(CatPicture, BothCatsOnTheFieldDrawIntoAScreenshot) {
    ScopedLogCapture log;
    test_support::TempFolder folder;
    HeadlessHost host(HostOptions{MIVO_TEST_ASSET_DIR, ""});
    Engine& engine = host.GetEngine();
    World& world = engine.GetWorld();
    GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0, -1.1f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.orthographicSize = 8.9f;
    camera.backgroundColor = Color::FromHex(0x2b1f3a);
    BuildSyncBar(world);

    CatBuildOptions leftOptions;
    const CatParts left = BuildCat(world, leftOptions);
    CatBuildOptions rightOptions;
    rightOptions.isLeft = false;
    const CatParts right = BuildCat(world, rightOptions);

    // These notes are bare sprites without a collider or a note component, so the cats cannot eat
    // them and they stay where they are put.
    auto note = [&](const char* picture, Vec2 at) {
        GameObject& object = world.CreateObject(picture);
        object.GetTransform().SetPosition(at);
        Sprite sprite;
        sprite.picture = picture;
        sprite.size = {0.8f, 0.8f};
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite);
        renderer.sortingLayer = "Notes";
    };
    note("art/notes/donut/short_brown", {-2.5f, -1.6f});
    note("art/notes/donut/short_brown", {-1.55f, 1.0f});
    note("art/notes/donut/heavy_brown", {-3.45f, 3.5f});
    note("art/notes/donut/short_pink", {2.5f, -2.75f});
    note("art/notes/donut/short_pink", {3.45f, 0.5f});
    // Raised before the only frame that is stepped, so the picture already shows the cats turned.
    StatesManager::OnGameStateChanged.Raise(GameState::ActionPhase);  // both look inside
    host.StepFrame();

    const std::string path = folder.File("cats.png");
    ASSERT_TRUE(host.SaveScreenshot(path));
    // A floor on the size instead of a comparison of images: a PNG of nothing but background
    // compresses to very little.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    // For a look by eye: MIVO_CAT_PICTURE=<file.png> keeps a copy.
    if (const char* keep = std::getenv("MIVO_CAT_PICTURE")) {
        host.SaveScreenshot(keep);
        // And a close-up of each cat's mouth on the sync line.
        for (const CatParts* cat : {&left, &right}) {
            // No frame is stepped between the pictures, so the close-ups show the cats in the same
            // pose as the wide view.
            cameraObject.GetTransform().SetPosition(cat->eatPosition->GetTransform().Position());
            camera.orthographicSize = 1.6f;
            // The cat's name keeps the two files apart: cats.png gives cats.png.LeftCat.png and
            // cats.png.RightCat.png.
            host.SaveScreenshot(std::string(keep) + "." + cat->root->Name() + ".png");
        }
    }
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace mivo::eat_test
