// The tuning values read through the settings store, the values copied when the
// object wakes, and the queries built on them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tuning_fixture.h"

namespace mivo {
namespace {

using Theme = Tuning::ArtTheme;
using Color = Tuning::ThemeColor;
using Skin = Tuning::CatSkin;

// gtest builds a new fixture for each test, so each starts with an empty in-memory store and the
// built-in defaults. Two kinds of value are covered: the static ones, which read the store at each
// call and need no object, and the ones a tuning object copies when it is created, which are read
// through that object.
class TuningValuesTest : public TuningFixture {};

// One row of the defaults table. Values of different types share it by widening to double: a bool
// reads as 1 or 0 and a cat skin as its number.
struct DefaultCase {
    const char* name;
    std::function<double()> read;
    double expected;
};

TEST_F(TuningValuesTest, AnEmptyStoreGivesTheBuiltInDefaults) {
    const std::vector<DefaultCase> cases = {
        {"NotesMoveSpeed", [] { return Tuning::NotesMoveSpeed(); }, 6.5},
        {"Offset", [] { return Tuning::Offset(); }, 1.55},
        {"TimeDelayPlaySong", [] { return Tuning::TimeDelayPlaySong(); }, 1.0},
        {"LongNoteTimestep", [] { return Tuning::LongNoteTimestep(); }, 0.25},
        {"LongNoteScorePerTimestep", [] { return Tuning::LongNoteScorePerTimestep(); }, 3},
        {"StacksPerScoreStep", [] { return Tuning::StacksPerScoreStep(); }, 5},
        {"NoteScale", [] { return Tuning::NoteScale(); }, 1.0},
        {"CatScreenPercentage", [] { return Tuning::CatScreenPercentage(); }, 0.4},
        {"RewindTime", [] { return Tuning::RewindTime(); }, 1.0},
        {"LifeCount", [] { return Tuning::LifeCount(); }, 3},
        {"InvincibleTime", [] { return Tuning::InvincibleTime(); }, 0},
        {"TouchSensitivity", [] { return Tuning::TouchSensitivity(); }, 3.5},
        {"MAX_SCALE", [] { return Tuning::MAX_SCALE(); }, 1.2},
        {"ScaleTimeout", [] { return Tuning::ScaleTimeout(); }, 0.5},
        {"HitTimeToMax", [] { return Tuning::HitTimeToMax(); }, 5},
        {"TweenTime", [] { return Tuning::TweenTime(); }, 0.5},
        {"IsScaleCollider", [] { return Tuning::IsScaleCollider() ? 1 : 0; }, 1},
        {"TestSyncEnabled", [] { return Tuning::TestSyncEnabled() ? 1 : 0; }, 0},
        {"CandyHaveBase", [] { return Tuning::CandyHaveBase() ? 1 : 0; }, 0},
        {"LeftCatSkin", [] { return static_cast<int>(Tuning::LeftCatSkin()); }, 0},
        {"RightCatSkin", [] { return static_cast<int>(Tuning::RightCatSkin()); }, 1},
        {"Latency", [] { return Tuning::Latency(); }, 0},
    };
    // No tuning object exists yet while these rows run, so the static values have to work from the
    // store and the defaults alone.
    for (const DefaultCase& c : cases) {
        // Floats compare at float precision: 1.55f is not 1.55.
        EXPECT_FLOAT_EQ(static_cast<float>(c.read()), static_cast<float>(c.expected)) << c.name;
    }
    // Created while the store is still empty, so the copied values show their defaults as well.
    Tuning& tuning = CreateTuning();
    EXPECT_EQ(tuning.Theme(), Theme::Icecream);
    EXPECT_EQ(tuning.LeftObjectColor(), Color::Brown);
    EXPECT_EQ(tuning.RightObjectColor(), Color::Pink);
    EXPECT_EQ(tuning.LogLevel(), 0);
}

// One row of the setter table. The setting is read back twice, through the property and by its
// name in the store, because a setter and getter that agreed on the wrong setting would still pass
// a plain round trip.
struct WriteCase {
    const char* name;
    std::function<void()> set;
    std::function<double()> property;
    std::function<double()> stored;  // the setting the property is documented to use
    double expected;
};

TEST_F(TuningValuesTest, EverySetterWritesTheSettingItsGetterReads) {
    using N = SettingName;
    using M = SettingManager;
    // Each expected value differs from the built-in default, so a setter that does nothing fails:
    // LifeCount is written as 5 where the default is 3, and IsScaleCollider as false where it is
    // true. The fractions are exact in binary, so no rounding enters the comparison.
    // TestSyncEnabled has a test of its own below, since its setter also calls listeners.
    const std::vector<WriteCase> cases = {
        {"NotesMoveSpeed", [] { Tuning::SetNotesMoveSpeed(7.25f); }, [] { return Tuning::NotesMoveSpeed(); },
         [] { return M::GetFloat(N::MoveSpeed); }, 7.25},
        {"Offset", [] { Tuning::SetOffset(1.75f); }, [] { return Tuning::Offset(); },
         [] { return M::GetFloat(N::LaneOffset); }, 1.75},
        {"TimeDelayPlaySong", [] { Tuning::SetTimeDelayPlaySong(2.5f); }, [] { return Tuning::TimeDelayPlaySong(); },
         [] { return M::GetFloat(N::StartDelay); }, 2.5},
        {"LongNoteTimestep", [] { Tuning::SetLongNoteTimestep(0.125f); }, [] { return Tuning::LongNoteTimestep(); },
         [] { return M::GetFloat(N::TimeStep); }, 0.125},
        {"LongNoteScorePerTimestep", [] { Tuning::SetLongNoteScorePerTimestep(9); },
         [] { return Tuning::LongNoteScorePerTimestep(); }, [] { return M::GetInt(N::ScorePerStep); }, 9},
        {"NoteScale", [] { Tuning::SetNoteScale(1.5f); }, [] { return Tuning::NoteScale(); },
         [] { return M::GetFloat(N::NoteScale); }, 1.5},
        {"CatScreenPercentage", [] { Tuning::SetCatScreenPercentage(0.25f); },
         [] { return Tuning::CatScreenPercentage(); }, [] { return M::GetFloat(N::CatHeightPercentage); }, 0.25},
        {"RewindTime", [] { Tuning::SetRewindTime(2.0f); }, [] { return Tuning::RewindTime(); },
         [] { return M::GetFloat(N::RewindTime); }, 2.0},
        {"LifeCount", [] { Tuning::SetLifeCount(5); }, [] { return Tuning::LifeCount(); },
         [] { return M::GetInt(N::LifeCount); }, 5},
        {"InvincibleTime", [] { Tuning::SetInvincibleTime(10.0f); }, [] { return Tuning::InvincibleTime(); },
         [] { return M::GetFloat(N::InvincibleTime); }, 10.0},
        {"MAX_SCALE", [] { Tuning::SetMAX_SCALE(1.5f); }, [] { return Tuning::MAX_SCALE(); },
         [] { return M::GetFloat(N::MaxCatScale); }, 1.5},
        {"ScaleTimeout", [] { Tuning::SetScaleTimeout(0.75f); }, [] { return Tuning::ScaleTimeout(); },
         [] { return M::GetFloat(N::ScaleTimeout); }, 0.75},
        {"HitTimeToMax", [] { Tuning::SetHitTimeToMax(8); }, [] { return Tuning::HitTimeToMax(); },
         [] { return M::GetInt(N::MaxScaleHitCount); }, 8},
        {"TweenTime", [] { Tuning::SetTweenTime(0.25f); }, [] { return Tuning::TweenTime(); },
         [] { return M::GetFloat(N::TweenTime); }, 0.25},
        {"IsScaleCollider", [] { Tuning::SetIsScaleCollider(false); }, [] { return Tuning::IsScaleCollider(); },
         [] { return M::GetBool(N::ScaleCollider); }, 0},
        {"CandyHaveBase", [] { Tuning::SetCandyHaveBase(true); }, [] { return Tuning::CandyHaveBase(); },
         [] { return M::GetBool(N::CandyThemeBase); }, 1},
        {"LeftCatSkin", [] { Tuning::SetLeftCatSkin(Skin{4}); },
         [] { return static_cast<int>(Tuning::LeftCatSkin()); }, [] { return M::GetInt(N::LeftCatSkin); }, 4},
        {"RightCatSkin", [] { Tuning::SetRightCatSkin(Skin{5}); },
         [] { return static_cast<int>(Tuning::RightCatSkin()); }, [] { return M::GetInt(N::RightCatSkin); }, 5},
    };
    for (const WriteCase& c : cases) {
        // The rows share one store and nothing is cleared between them; each is checked straight
        // after its own write.
        c.set();
        EXPECT_FLOAT_EQ(static_cast<float>(c.stored()), static_cast<float>(c.expected)) << c.name << " in the store";
        EXPECT_FLOAT_EQ(static_cast<float>(c.property()), static_cast<float>(c.expected)) << c.name << " read back";
    }
}

TEST_F(TuningValuesTest, StoreBackedValuesFollowTheStoreAtOnceCopiedOnesUntilTheNextObject) {
    Tuning& tuning = CreateTuning();
    SettingManager::SetFloat(SettingName::MoveSpeed, 9.0f);
    // Written after the tuning object was created, so that object must keep the Icecream it
    // copied, while the move speed written one line above is seen at once.
    SettingManager::SetInt(SettingName::Theme, 0);
    EXPECT_FLOAT_EQ(Tuning::NotesMoveSpeed(), 9.0f);
    EXPECT_EQ(tuning.Theme(), Theme::Icecream);
    // The second object copies the stored 0, Donut, as it is created. It is read in the same
    // expression because a surplus object removes itself once frames run.
    EXPECT_EQ(CreateTuning("SecondTuning").Theme(), Theme::Donut);
}

// One row of the theme table. An empty optional means that the setting was never written, which is
// different from a stored 0: that is Donut.
struct ThemeCase {
    const char* name;
    std::optional<int> stored;
    Theme expected;
    bool warns;
};

TEST_F(TuningValuesTest, TheStoredThemeIsCopiedAndAnUnknownOneFallsBackToIcecream) {
    // The two bad values lie on either side of the known themes, 7 above them and -1 below, so a
    // check of only one bound would let a row fail.
    const std::vector<ThemeCase> cases = {
        {"nothing stored", std::nullopt, Theme::Icecream, false},
        {"Donut", 0, Theme::Donut, false},
        {"Candy", 2, Theme::Candy, false},
        {"Outline_Candy", 3, Theme::Outline_Candy, false},
        {"7", 7, Theme::Icecream, true},
        {"-1", -1, Theme::Icecream, true},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored, so that each row sees only its own setting or none.
        store->DeleteAll();
        if (c.stored) SettingManager::SetInt(SettingName::Theme, *c.stored);
        // The warning is logged while the object is being created, so a capture opened after
        // CreateTuning would miss it.
        ScopedLogCapture log;
        Tuning& tuning = CreateTuning();
        EXPECT_EQ(tuning.Theme(), c.expected);
        // Compared with the row's flag instead of only looked for, so a warning about a valid or
        // absent theme fails too.
        EXPECT_EQ(HasLine(log, "theme is unavailable, change to theme_default"), c.warns);
        // The object has to be gone before the next row makes its own, which would otherwise be a
        // second one beside a live one.
        engine.GetWorld().Destroy(tuning.GetGameObject());
        engine.RunFrame(kFrame);
    }
}

TEST_F(TuningValuesTest, GetThemePicksTheThemeAndCandyFollowsItsBaseSetting) {
    // The tuning object is given the addresses of these locals, so they have to outlive every
    // GetTheme call in the test. Their names all differ because the names are what is compared at
    // the end.
    const NoteThemeSO fallback{"default"}, icecream{"icecream"}, donut{"donut"}, candy{"candy"},
        candyNoBase{"candy without base"}, outline{"outline candy"};
    Tuning& tuning = CreateTuning();
    tuning.DefaultTheme = &fallback;
    tuning.IcecreamTheme = &icecream;
    tuning.DonutTheme = &donut;
    tuning.CandyTheme = &candy;
    tuning.CandyThemeNoBase = &candyNoBase;
    tuning.OutlineCandyTheme = &outline;

    struct Case {
        Theme theme;
        bool candyBase;
        const NoteThemeSO* expected;
    };
    // Candy has two rows as the one theme here whose result depends on the base setting. The value
    // 9 matches none of the named themes and has to end at DefaultTheme.
    const std::vector<Case> cases = {
        {Theme::Donut, false, &donut},          {Theme::Icecream, false, &icecream},
        {Theme::Candy, false, &candyNoBase},    {Theme::Candy, true, &candy},
        {Theme::Outline_Candy, true, &outline}, {static_cast<Theme>(9), false, &fallback},
    };
    for (const Case& c : cases) {
        tuning.SetTheme(c.theme);
        // Written after SetTheme, so GetTheme has to look the setting up when it is called. It is
        // written for each row because the store keeps the value of the row before.
        Tuning::SetCandyHaveBase(c.candyBase);
        // Fatal on null, because the next line reads the name through the pointer.
        ASSERT_NE(tuning.GetTheme(), nullptr);
        EXPECT_EQ(tuning.GetTheme()->name, c.expected->name) << "candy base " << c.candyBase;
    }
}

TEST_F(TuningValuesTest, LaneColoursComeFromTheStoreAndAnInvalidCatGivesTheLeftColour) {
    // The stored colours are the reverse of the defaults, left Pink and right Brown, so a result
    // taken from the defaults would fail.
    SettingManager::SetInt(SettingName::LeftObjectColor, 1);
    SettingManager::SetInt(SettingName::RightObjectColor, 0);
    Tuning& tuning = CreateTuning();
    EXPECT_EQ(tuning.GetLaneColorOfOneCat(Tuning::CatIndex::Left), Color::Pink);
    EXPECT_EQ(tuning.GetLaneColorOfOneCat(Tuning::CatIndex::Right), Color::Brown);

    ScopedLogCapture log;
    // Pink is what the store holds for the left cat, while the left default is Brown; the answer
    // therefore has to be the object's current left colour and not a fixed one.
    EXPECT_EQ(tuning.GetLaneColorOfOneCat(Tuning::CatIndex::None), Color::Pink);
    EXPECT_TRUE(HasLine(log, "Invalid index"));
}

TEST_F(TuningValuesTest, AStoredColourOutsideBrownAndPinkFallsBackToTheDefaultWithOneLine) {
    // One value above the valid range and one below it, so both bounds are tried.
    SettingManager::SetInt(SettingName::LeftObjectColor, 5);
    SettingManager::SetInt(SettingName::RightObjectColor, -2);
    ScopedLogCapture log;
    Tuning& tuning = CreateTuning();
    // Each side falls back to its own default, Brown on the left and Pink on the right, so the two
    // lanes still differ when both settings are bad.
    EXPECT_EQ(tuning.LeftObjectColor(), Color::Brown);
    EXPECT_EQ(tuning.RightObjectColor(), Color::Pink);
    EXPECT_TRUE(HasLine(log, "LeftObjectColor 5 is unavailable, change to the default colour"));
    EXPECT_TRUE(HasLine(log, "RightObjectColor -2 is unavailable, change to the default colour"));
}

TEST_F(TuningValuesTest, SkinNamesAreTheCharactersOfTheStoredSkinsAndAnUnknownSkinHasNoName) {
    // A stored skin number is an index into the first list: the defaults 0 and 1 give "mocha" and
    // "berry", and later 3 and 2 give "hazel" and "latte". The capitalised second list must not
    // show up in the results.
    SettingManager::SetCharacterSkins({"mocha", "berry", "latte", "hazel"}, {"Mocha", "Berry", "Latte", "Hazel"});
    Tuning& tuning = CreateTuning("GameplayTuning");
    EXPECT_EQ(tuning.GetLeftCatSkinName(true), "mocha");
    // Despite the method's name, passing false asks for the right cat's skin.
    EXPECT_EQ(tuning.GetLeftCatSkinName(false), "berry");
    Tuning::SetLeftCatSkin(Skin{3});
    Tuning::SetRightCatSkin(Skin{2});
    EXPECT_EQ(tuning.GetLeftCatSkinName(true), "hazel");
    EXPECT_EQ(tuning.GetLeftCatSkinName(false), "latte");

    // A character taken out of the list (or no list at all).
    for (int stored : {4, -1}) {
        // With four names the valid indices are 0 to 3, so 4 is the first one past the end and -1
        // lies before the start. Both must give an empty name and no read outside the list.
        SettingManager::SetInt(SettingName::LeftCatSkin, stored);
        // Opened anew on each pass, so the line logged for 4 cannot satisfy the check for -1.
        ScopedLogCapture log;
        EXPECT_EQ(tuning.GetLeftCatSkinName(true), "");
        EXPECT_TRUE(HasLine(log, "GameplayTuning cannot find cat skin name"));
    }
}

TEST_F(TuningValuesTest, TurningTestSyncOnOrOffStoresItAndTellsTheListeners) {
    std::vector<bool> heard;
    // Records the argument of each call, so that the final comparison covers the order and the
    // number of calls as well as the values.
    Subscription s = Tuning::onTestSyncStatusChanged.Subscribe([&](bool on) { heard.push_back(on); });
    Tuning::SetTestSyncEnabled(true);
    EXPECT_TRUE(SettingManager::GetBool(SettingName::TestSync));
    Tuning::SetTestSyncEnabled(false);
    // The first write is checked through the setting's name and this one through the property, so
    // between them both ways of reading follow the setter.
    EXPECT_FALSE(Tuning::TestSyncEnabled());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(TuningValuesTest, LowerBodiesAreTheNegationOfUpperBodiesAndMinScaleIsKeptInTheStore) {
    Tuning& tuning = CreateTuning();
    EXPECT_TRUE(tuning.IsScalingUpperBodies());
    EXPECT_FALSE(tuning.IsScalingLowerBodies());
    tuning.SetIsScalingLowerBodies(true);
    // The public field holds the state and the lower-body accessors are its negation: setting
    // lower bodies to true has to turn this field false.
    EXPECT_FALSE(tuning.isScalingUpperBodies);
    EXPECT_TRUE(tuning.IsScalingLowerBodies());

    EXPECT_FLOAT_EQ(tuning.MIN_SCALE(), 1.0f);
    tuning.SetMIN_SCALE(0.8f);
    EXPECT_FLOAT_EQ(tuning.MIN_SCALE(), 0.8f);
    // Reads the store by its literal key and not through a SettingName. The key is part of the
    // saved data: under another key, a value saved earlier would no longer be found.
    EXPECT_FLOAT_EQ(store->GetFloat("Min Scale"), 0.8f);
}

}  // namespace
}  // namespace mivo
