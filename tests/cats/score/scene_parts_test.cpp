// The life-icon row, the older heart display, the cats found at scene start, the
// last eaten note and the shop moves of the scene controller.

#include <cmath>
#include <string>
#include <vector>

#include "cats/cat_body_logic_collision.h"
#include "cats/health.h"
#include "cats/life_icon.h"
#include "chart/mivo_midi_loader.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/key_value_store.h"
#include "score_fixture.h"

namespace mivo::score_test {
namespace {

// --- Life icons --------------------------------------------------------------------------------

class LifeRow : public ::testing::Test {
protected:
    // The settings are static and outlive a test, so defaults changed by an earlier one are reset
    // before this test's own store goes in. The row stands alone here, without controller or state
    // machine, so the tests call Initialize themselves.
    LifeRow() {
        SettingManager::ResetDefaultsForTests();
        SettingManager::UseStore(store.get());
        row = &engine.GetWorld().CreateObject("Lives").AddComponent<LifeManager>();
    }
    // Detaches the store first: the members are destroyed after this body, and the static settings
    // would otherwise keep a pointer to a dead store.
    ~LifeRow() override {
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
    }
    // Positions relative to the manager, in the order of the list, so the place of the manager in
    // the world does not matter.
    std::vector<float> IconX() const {
        std::vector<float> xs;
        for (const LifeIcon* icon : row->ListLifes()) xs.push_back(icon->GetTransform().LocalPosition().x);
        return xs;
    }

    // Members are destroyed in reverse order, so the engine goes before the store and the capture
    // goes last, still catching lines written while the engine shuts down.
    ScopedLogCapture log;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Engine engine;
    LifeManager* row = nullptr;
};

TEST_F(LifeRow, SetLifeFillsTheFirstIcons) {
    row->Initialize(4);
    ASSERT_EQ(row->ListLifes().size(), 4u);
    // Besides the plain counts, the list holds values outside the row: -2 must act like 0, and 9
    // must fill the four icons there are.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {
        {4, {true, true, true, true}},   {3, {true, true, true, false}},    {1, {true, false, false, false}},
        {0, {false, false, false, false}}, {-2, {false, false, false, false}}, {9, {true, true, true, true}},
    };
    for (const auto& [life, expected] : cases) {
        row->SetLife(life);
        std::vector<bool> full;
        for (const LifeIcon* icon : row->ListLifes()) {
            full.push_back(icon->IsActiveState());
            // The two pictures of an icon exclude each other: exactly one is switched on, and it
            // matches the reported state.
            EXPECT_EQ(icon->active->ActiveSelf(), icon->IsActiveState());
            EXPECT_NE(icon->inActive->ActiveSelf(), icon->IsActiveState());
        }
        EXPECT_EQ(full, expected) << "SetLife(" << life << ")";
    }
}

TEST_F(LifeRow, OneLifeShowsNoIconZeroBuildsNone) {
    row->Initialize(1);
    // The single icon is built but kept hidden, which is why the list and the shown count differ.
    EXPECT_EQ(row->ListLifes().size(), 1u);
    EXPECT_EQ(row->ShownCount(), 0);
    row->Initialize(0);
    EXPECT_EQ(row->ListLifes().size(), 0u);
    // A row without icons still counts as initialised.
    EXPECT_TRUE(LifeManager::isInitialized);
}

TEST_F(LifeRow, RowSitsOnTheManagerByItsAnchorAndSpacing) {
    struct Case {
        float anchor;
        std::vector<float> x;
    };
    // Icon i of n sits at (i - anchor * (n - 1)) * spacing. With three icons 0.8 apart and anchor
    // 0.5, the first is at (0 - 1) * 0.8 = -0.8; with anchor 1 it is at (0 - 2) * 0.8 = -1.6.
    const std::vector<Case> cases = {{0.5f, {-0.8f, 0.0f, 0.8f}}, {0.0f, {0.0f, 0.8f, 1.6f}}, {1.0f, {-1.6f, -0.8f, 0.0f}}};
    for (const Case& c : cases) {
        row->spacing = 0.8f;
        row->anchor = c.anchor;
        // Initialising with an unchanged count only refills the icons. Going through 0 forces a
        // new row, which is then placed by the new anchor.
        row->Initialize(0);
        row->Initialize(3);
        const std::vector<float> xs = IconX();
        ASSERT_EQ(xs.size(), 3u);
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.x[i], 1e-5) << "anchor " << c.anchor << " icon " << i;
    }
}

TEST_F(LifeRow, BuiltInIconDrawsThePawsOnTheUiLayer) {
    row->Initialize(2);
    const LifeIcon* icon = row->ListLifes().front();
    const auto* full = icon->active->GetComponent<SpriteRenderer>();
    const auto* empty = icon->inActive->GetComponent<SpriteRenderer>();
    // Fatal checks, because both pointers are followed right after.
    ASSERT_NE(full, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(full->sprite.picture, LifeIcon::kActivePicture);
    EXPECT_EQ(empty->sprite.picture, LifeIcon::kInActivePicture);
    EXPECT_EQ(full->sortingLayer, "UI");
    EXPECT_EQ(empty->sortingLayer, "UI");
}

TEST_F(LifeRow, InitializeAgainWithAnotherCountReplacesTheRowAtOnce) {
    row->Initialize(3);
    // Leaves the row mostly empty, so the five active icons below prove that a new row starts
    // full.
    row->SetLife(1);
    std::vector<GameObject*> old;
    // Remembers the objects before they are replaced. They may still be read until the frame ends,
    // which is why the loop over them comes before RunFrame.
    for (LifeIcon* icon : row->ListLifes()) old.push_back(&icon->GetGameObject());
    row->Initialize(5);
    EXPECT_EQ(row->ListLifes().size(), 5u);
    EXPECT_EQ(row->ActiveCount(), 5);
    for (const GameObject* o : old) EXPECT_FALSE(o->ActiveSelf()) << "an old icon still shows this frame";
    engine.RunFrame(1.0 / 60);
    // Only after a frame are the three old objects really gone; until then they are just switched
    // off.
    EXPECT_EQ(row->GetTransform().Children().size(), 5u);
    // The same count again refills without building anew.
    row->SetLife(2);
    const LifeIcon* first = row->ListLifes().front();
    row->Initialize(5);
    // The same address shows that the icon was kept, not replaced by an equal one.
    EXPECT_EQ(row->ListLifes().front(), first);
    EXPECT_EQ(row->ActiveCount(), 5);
}

TEST_F(LifeRow, ResetToMaxReadsLifeCount) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    row->Initialize(3);
    // Empties the row so that the full icons below can only come from ResetToMax.
    row->SetLife(0);
    row->ResetToMax();
    EXPECT_EQ(row->ActiveCount(), 3);
}

TEST_F(LifeRow, BadCountsAreLoggedAndBounded) {
    // A negative count is treated as no lives, and one above the limit is cut to kMaxIcons. Both
    // leave a line in the log.
    row->Initialize(-1);
    EXPECT_TRUE(log.Contains("-1 lives; showing no life icon"));
    EXPECT_EQ(row->ListLifes().size(), 0u);
    row->Initialize(25);
    EXPECT_TRUE(log.Contains("25 lives; the row shows 10 icons"));
    EXPECT_EQ(row->ListLifes().size(), static_cast<std::size_t>(LifeManager::kMaxIcons));
    // Ten icons fit the 10-unit width of the screen.
    const std::vector<float> xs = IconX();
    // The outer edge of the first icon is its distance from the middle plus half its size; it has
    // to stay within half of the 10 units.
    EXPECT_LE(std::abs(xs.front()) + LifeIcon::kIconSize / 2, 5.0f);
}

TEST_F(LifeRow, TemplateWithoutLifeIconIsAnError) {
    // The build function adds nothing, so an object made from this template has no LifeIcon to
    // list.
    Template broken{"BrokenIcon", [](GameObject&) {}};
    row->lifeIcon = &broken;
    row->Initialize(3);
    EXPECT_TRUE(log.Contains("the icon template 'BrokenIcon' has no LifeIcon"));
    // No partly built entry may stay in the list, since its users follow the pointers without
    // checking.
    EXPECT_TRUE(row->ListLifes().empty());
}

// --- The older heart display ---------------------------------------------------------------------

class HeartDisplay : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Only stored here and run at the end of BuildMain, so health stays null until a test
        // loads the scene.
        extraBuild = [this](World& world) {
            GameObject& object = world.CreateObject("Health");
            health = &object.AddComponent<Health>();
            // Goes over the addresses of the three fields, so one loop can create each heart and
            // store it in its field.
            for (SpriteRenderer** heart : {&health->hp1, &health->hp2, &health->hp3}) {
                *heart = &world.CreateObject("Heart", &object).AddComponent<SpriteRenderer>();
            }
            health->hpSprite = "art/ui/life_paw_full";
            health->loseHP = "art/ui/life_paw_empty";
        };
    }
    // Judges a heart by the picture it shows, in the order hp1, hp2, hp3.
    std::vector<bool> Full() const {
        std::vector<bool> full;
        for (const SpriteRenderer* heart : {health->hp1, health->hp2, health->hp3}) {
            full.push_back(heart->sprite.picture == health->hpSprite);
        }
        return full;
    }
    Health* health = nullptr;
};

TEST_F(HeartDisplay, HeartsShowTheTuningLifeCount) {
    // The hearts fill from hp3 towards hp1: hp3 needs one life, hp2 two and hp1 three. With 2
    // lives that gives empty, full, full.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {
        {0, {false, false, false}}, {1, {false, false, true}}, {2, {false, true, true}}, {3, {true, true, true}}};
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    for (const auto& [lives, expected] : cases) {
        SettingManager::SetInt(SettingName::LifeCount, lives);
        Machine().ChangeToHome(false);  // clears the set-up; the next frame sets up again
        EXPECT_FALSE(health->IsSetup());
        Step();
        EXPECT_TRUE(health->IsSetup());
        EXPECT_EQ(health->Lives(), lives);
        EXPECT_EQ(Full(), expected) << lives << " lives";
        EXPECT_TRUE(log.Contains("Set up health lives = " + std::to_string(lives)));
        // Returns to the same phase, so each pass goes Home from the same starting point.
        ASSERT_TRUE(RunUntilState(GameState::ActionPhase));
    }
    // More lives than hearts leave the hearts as they were.
    SettingManager::SetInt(SettingName::LifeCount, 5);
    Machine().ChangeToHome(false);
    Step();
    // Still full from the last pass of the loop, which ended with 3 lives.
    EXPECT_EQ(Full(), (std::vector<bool>{true, true, true}));
}

TEST_F(HeartDisplay, HeartsNeverTakePartInTheLivesRule) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    HitFloor(1000);
    Step();
    // The costly miss took a life from the controller, but this count comes from the setting and
    // stays at 3.
    EXPECT_EQ(health->Lives(), 3);
    EXPECT_EQ(Full(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(log.Contains("Deprecated file Health"));
    EXPECT_TRUE(log.Contains("Health isSetup = False, isreset = False"));
}

TEST_F(HeartDisplay, ShowFadesInHideClearsAtOnce) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    health->HideHealth();
    // Read with no frame in between, as hiding does not fade.
    EXPECT_EQ(health->hp1->color.a, 0.0f);
    health->ShowHealth();
    GetEngine().GetTime().SetTimeScale(0);  // the fade is real time
    // With the time scale at 0, a fade driven by scaled time would not move at all and the alpha
    // would stay at 0.
    RunSeconds(1.1);
    GetEngine().GetTime().SetTimeScale(1);
    EXPECT_FLOAT_EQ(health->hp1->color.a, 1.0f);
    EXPECT_TRUE(log.Contains("Health Show"));
    EXPECT_TRUE(log.Contains("Health Hide"));
}

// --- Cats found at scene start -------------------------------------------------------------------

TEST_F(ScoreFixture, FindsTheLeftAndRightCat) {
    int finished = 0;
    // Subscribed before the scene loads, because the event comes while LoadMain runs. The count
    // must end at exactly 1.
    Subscription sub = GameplaySceneManager::OnFindObjectsFinish.Subscribe([&] { ++finished; });
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    ASSERT_NE(controller->GetLeftCat(), nullptr);
    ASSERT_NE(controller->GetRightCat(), nullptr);
    EXPECT_EQ(controller->GetLeftCat()->Name(), "LeftCat");
    EXPECT_EQ(controller->GetRightCat()->Name(), "RightCat");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(log.Contains("Missing cats"));
}

TEST_F(ScoreFixture, WrongCatCountIsReported) {
    // BuildMain reads this while the scene is built, so it has to be set before LoadMain.
    catCount = 3;
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    EXPECT_TRUE(log.Contains("Should we have exactly 2 cats on the scene?"));
    EXPECT_TRUE(log.Contains("Missing cats"));
    // All three cats are kept in the list even though the count is reported as wrong.
    EXPECT_EQ(controller->Cats().size(), 3u);
}

TEST_F(ScoreFixture, CatWithoutMovementIsReported) {
    // Runs once both cats are built, so the controller meets a tagged cat that has lost its
    // movement.
    extraBuild = [](World& world) {
        world.FindByName("RightCat")->GetComponent<CatMovement>()->Destroy();
    };
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    EXPECT_TRUE(log.Contains("Missing Cat movement in RightCat"));
    EXPECT_TRUE(log.Contains("Missing cats"));
    // One unusable cat does not cost the other: the left one is still found.
    EXPECT_NE(controller->GetLeftCat(), nullptr);
    EXPECT_EQ(controller->GetRightCat(), nullptr);
}

// --- Last eaten note -----------------------------------------------------------------------------

TEST_F(ScoreFixture, LastEatenNoteIsTheChartsFirstThenEachEatenNote) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    const std::vector<NoteData> chart = {NoteData(0, "F8", 0, 90, 500, false, false),
                                         NoteData(1, "C8", 0, 90, 900, false, false)};
    // Raised by hand in place of a real chart being read; the first note stands in until a cat has
    // eaten one.
    Mivo_MidiLoader::OnFinishReadingMidi.Raise(chart);
    EXPECT_EQ(controller->LastEatenNoteData(), chart[0]);
    CatBodyLogicCollision::OnCatEatANote.Raise(chart[1]);
    EXPECT_EQ(controller->LastEatenNoteData(), chart[1]);
    Mivo_MidiLoader::OnFinishReadingMidi.Raise({});
    EXPECT_EQ(controller->LastEatenNoteData(), chart[1]) << "an empty chart leaves it";
}

// --- The shop ------------------------------------------------------------------------------------

class ShopMoves : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        extraBuild = [this](World& world) {
            GameObject& cameraObject = world.CreateObject("Camera");
            // With an orthographic size of 8.9, the view reaches from -1.1 - 8.9 = -10 up to 7.8.
            // The shop heights are worked out from this.
            cameraObject.GetTransform().SetPosition({0, -1.1f});
            cameraObject.AddComponent<Camera>().orthographicSize = 8.9f;
            GameObject& group = world.CreateObject("CharacterGroup");
            left = &world.CreateObject("LeftCharacter", &group);
            left->GetTransform().SetPosition({-2.5f, -3.0f});
            left->AddComponent<CatMovement>().isLeft = true;
            // A child of the left character, 0.6 below it. In the world that is -3.6, the height
            // at which the shelves stand.
            GameObject& contact = world.CreateObject("TableContact", left);
            contact.GetTransform().SetLocalPosition({0, -0.6f});
            right = &world.CreateObject("RightCharacter", &group);
            right->GetTransform().SetPosition({2.5f, -3.0f});
            right->AddComponent<CatMovement>();
            GameObject& leftShelf = world.CreateObject("LeftShelf");
            leftShelf.GetTransform().SetPosition({-2.5f, -3.6f});
            GameObject& rightShelf = world.CreateObject("RightShelf");
            rightShelf.GetTransform().SetPosition({2.5f, -3.6f});
            leftHighlight = &world.CreateObject("LeftHighlight");
            rightHighlight = &world.CreateObject("RightHighlight");
            // The controller already exists when extraBuild runs, so its shop fields can be filled
            // in here.
            controller->leftCharacter = left;
            controller->rightCharacter = right;
            controller->characterGroup = &group.GetTransform();
            controller->leftShelf = &leftShelf.GetTransform();
            controller->rightShelf = &rightShelf.GetTransform();
            controller->leftShelfHighlight = leftHighlight;
            controller->rightShelfHighlight = rightHighlight;
            controller->leftTableContact = &contact.GetTransform();
            controller->deltaX = 3.0f;
        };
    }
    // 0 is the resting place in the middle; +3 stands for the left character chosen and -3 for the
    // right.
    float GroupX() const { return controller->characterGroup->LocalPosition().x; }

    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* leftHighlight = nullptr;
    GameObject* rightHighlight = nullptr;
    // In both lists true means left. They are declared before the subscriptions that fill them, so
    // they are destroyed after them.
    std::vector<bool> switches;
    std::vector<bool> arrows;
    // What the shop screen hears.
    Subscription heardSwitches =
        GameplaySceneManager::OnShopSwitchWithoutEvent.Subscribe([this](bool isLeft) { switches.push_back(isLeft); });
    // Raised when the slide has come to its end, unlike the switch, which is heard as soon as the
    // swipe stops.
    Subscription heardArrows =
        GameplaySceneManager::OnShopShowArrowAnimation.Subscribe([this](bool isLeft) { arrows.push_back(isLeft); });
};

TEST_F(ShopMoves, ShopHeightsComeFromTheCameraAndTheTableContact) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    ASSERT_TRUE(controller->IsShopSetUp());
    // 0.8 of the screen height from the bottom: -10 + 0.8 * 17.8.
    EXPECT_NEAR(controller->CatYInShop(), 4.24f, 1e-3);
    // The shelf keeps its distance to the cat: the table contact lies 0.6 below it, which gives
    // 3.64.
    EXPECT_NEAR(controller->ShelfYShop(), 4.24f - 0.6f, 1e-3);
}

TEST_F(ShopMoves, OpenLiftsCatsAndShelvesAndStopsSteeringCloseBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    controller->SetPosition(0.4f);
    RunSeconds(0.2);
    // The heights in play, from which opening starts and to which closing has to return.
    ASSERT_FLOAT_EQ(controller->CharacterPosition(), -3.0f);
    ASSERT_FLOAT_EQ(controller->ShelfPosition(), -3.6f);

    controller->OnShopOpen();
    // The lift takes some frames, so time has to pass before the heights are compared.
    RunSeconds(0.3);
    EXPECT_NEAR(left->GetTransform().Position().y, controller->CatYInShop(), 1e-4);
    EXPECT_NEAR(right->GetTransform().Position().y, controller->CatYInShop(), 1e-4);
    EXPECT_NEAR(controller->leftShelf->Position().y, controller->ShelfYShop(), 1e-4);
    EXPECT_FALSE(left->GetComponent<CatMovement>()->Enabled());
    EXPECT_FALSE(right->GetComponent<CatMovement>()->Enabled());

    controller->OnShopClose();
    RunSeconds(0.3);
    // Steering is already back 0.3 s after closing, while the heights are compared only after
    // another 0.3 s.
    EXPECT_TRUE(left->GetComponent<CatMovement>()->Enabled());
    RunSeconds(0.3);
    EXPECT_NEAR(left->GetTransform().Position().y, -3.0f, 1e-4);
    EXPECT_NEAR(controller->rightShelf->Position().y, -3.6f, 1e-4);
}

TEST_F(ShopMoves, SwipeIsLimitedToDeltaX) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    controller->OnSwipeStart();
    controller->OnCharacterMove(1000);
    // Both large moves run into the limit and stop at deltaX, once on each side.
    EXPECT_FLOAT_EQ(GroupX(), 3.0f);
    controller->OnCharacterMove(-1000);
    EXPECT_FLOAT_EQ(GroupX(), -3.0f);
    controller->OnCharacterMove(100);
    // A move that stays inside the limit is not cut: 0.62 is well below 3.
    EXPECT_NEAR(GroupX(), 0.62f, 1e-5);
}

TEST_F(ShopMoves, SwipeStopSettlesOnTheSideItLeansTo) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    controller->OnSwipeStart();
    // A small lean is enough, since the side decides and not the distance.
    controller->OnCharacterMove(-50);
    controller->OnSwipeStop();
    // No frame has run yet: the switch event and the highlights change within OnSwipeStop, while
    // the group is still on its way.
    EXPECT_EQ(switches, (std::vector<bool>{false}));
    EXPECT_FALSE(leftHighlight->ActiveSelf());
    EXPECT_TRUE(rightHighlight->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(GroupX(), -3.0f);
    // Checked after the slide has ended, because the arrow waits for that.
    EXPECT_EQ(arrows, (std::vector<bool>{false}));

    controller->OnSwipeStart();
    controller->OnCharacterMove(600);
    controller->OnSwipeStop();
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(GroupX(), 3.0f);
    // The list keeps the first swipe as well, so the second adds only the true.
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));
    EXPECT_TRUE(leftHighlight->ActiveSelf());
    EXPECT_FALSE(rightHighlight->ActiveSelf());
    controller->TurnOffShelfHighlights();
    EXPECT_FALSE(leftHighlight->ActiveSelf());
}

TEST_F(ShopMoves, ClosingTheShopDuringASwipeTweenKillsItFirst) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    controller->OnSwipeStart();
    controller->OnCharacterMove(300);
    controller->OnSwipeStop();  // heading for +3 over 0.1 s
    // Two frames are about 0.033 s of the 0.1 s slide, so the shop closes while it is still
    // running.
    Step(2);
    controller->OnShopClose();
    RunSeconds(0.4);
    // If the first slide went on, it would pull the group towards +3 while closing brings it back
    // to 0.
    EXPECT_NEAR(GroupX(), 0.0f, 1e-5);
    EXPECT_TRUE(arrows.empty()) << "the killed swipe tween still completed";
}

TEST_F(ShopMoves, CharacterSwitchOnlyInTheShop) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    // Outside the shop the call only leaves a log line; the group must not move.
    controller->OnCharacterSwitch(GameplaySceneManager::CatIndex::Right);
    EXPECT_TRUE(log.Contains("Should not read event when not in shop"));
    EXPECT_FLOAT_EQ(GroupX(), 0.0f);
    ASSERT_TRUE(Machine().ChangeToShop());
    controller->OnCharacterSwitch(GameplaySceneManager::CatIndex::Right);
    RunSeconds(0.3);
    // Choosing the right character slides the group to the left, hence the negative end.
    EXPECT_FLOAT_EQ(GroupX(), -3.0f);
    EXPECT_EQ(arrows, (std::vector<bool>{false}));
}

TEST_F(ScoreFixture, ShopStepsWithoutShopObjectsDoNothing) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    // Opened after the scene is running, so only errors from the shop steps below are counted.
    ScopedLogCapture lines;
    controller->OnShopOpen();
    controller->OnSwipeStart();
    controller->OnCharacterMove(100);
    controller->OnSwipeStop();
    controller->OnShopClose();
    controller->TurnOffShelfHighlights();
    controller->SetPosition(0.4f);
    // Gives any slide that was started by mistake the time to run and fail.
    RunSeconds(0.5);
    EXPECT_EQ(lines.Count(LogSeverity::Error), 0u);
    EXPECT_FALSE(controller->IsShopSetUp());
    // The play cats are not the shop's characters: their steering stays on.
    EXPECT_TRUE(controller->GetLeftCat()->GetComponent<CatMovement>()->Enabled());
}

}  // namespace
}  // namespace mivo::score_test
