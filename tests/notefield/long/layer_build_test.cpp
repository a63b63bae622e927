// How a long note is built: how many logic layers, from which speed, and where
// its pieces go in each drawing mode of the themes.

#include <cmath>

#include "long_note_fixture.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/long_candy.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"

namespace mivo::test_long {
namespace {

struct CountCase {
    const char* name;
    Mode mode;
    float speed;
    float duration;
    float baseHeight;
    float midHeight;
    int expected;
};

class LayerCountTest : public LongNoteFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LayerCountTest, FollowsTheModeFormula) {
    const CountCase& c = GetParam();
    EXPECT_EQ(LongNote::CalculateLayerCount(c.mode, c.speed, c.duration, c.baseHeight, c.midHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LayerCountTest,
    ::testing::Values(
        // floor((6.5 - 0.5 - 0.4 - 0.2) / 0.35 + 1) = floor(16.43)
        CountCase{"StackingOneSecond", Mode::StackingLayers, 6.5f, 1.0f, 0.5f, 0.4f, 16},
        // floor((13 - 1.1) / 0.35 + 1) = 35
        CountCase{"StackingTwiceTheSpeed", Mode::StackingLayers, 13.0f, 1.0f, 0.5f, 0.4f, 35},
        // With the art's 0.8 base: floor((6.5 - 1.4) / 0.35 + 1) = floor(15.57)
        CountCase{"StackingArtSizes", Mode::StackingLayers, 6.5f, 1.0f, 0.8f, 0.4f, 15},
        // A layer count below 2 is raised to 2, however short the note.
        CountCase{"StackingTooShortIsTwo", Mode::StackingLayers, 6.5f, 0.2f, 0.5f, 0.4f, 2},
        CountCase{"StackingNothingIsTwo", Mode::StackingLayers, 6.5f, 0.0f, 0.5f, 0.4f, 2},
        // One logic layer per time step of travel: trunc((6.3 - 0.4) / 0.25 / 6.5 + 1) = 4
        CountCase{"TextureOneSecond", Mode::Texture, 6.5f, 1.0f, 0.8f, 0.4f, 4},
        // trunc((25.8 - 0.4) / 0.25 / 6.5 + 1) = trunc(16.63)
        CountCase{"TextureFourSeconds", Mode::Texture, 6.5f, 4.0f, 0.8f, 0.4f, 16},
        CountCase{"TextureTooShortIsTwo", Mode::Texture, 6.5f, 0.1f, 0.8f, 0.4f, 2},
        // The texture count times StacksPerScoreStep (5).
        CountCase{"WithoutBaseOneSecond", Mode::TextureWithoutBaseLayer, 6.5f, 1.0f, 0.8f, 0.4f, 20},
        CountCase{"WithoutBaseFourSeconds", Mode::TextureWithoutBaseLayer, 6.5f, 4.0f, 0.8f, 0.4f, 80}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(LongNoteFixture, TextureCountFollowsTheTimeStepSetting) {
    Tuning::SetLongNoteTimestep(0.5f);
    // trunc((25.8 - 0.4) / 0.5 / 6.5 + 1) = trunc(8.8)
    EXPECT_EQ(LongNote::CalculateLayerCount(Mode::Texture, 6.5f, 4.0f, 0.8f, 0.4f), 8);
}

TEST_F(LongNoteFixture, StackedNoteCountsLayersFromTheArtSizes) {
    // Donut art: base 128 x 128 and middle layers 128 x 64 pixels, 0.8 x 0.8 and 0.8 x 0.4 units.
    LongNote& note = MakeLongNote(1.0f);
    ASSERT_TRUE(note.IsInitiated());
    EXPECT_EQ(note.MidLayerMode(), Mode::StackingLayers);
    EXPECT_EQ(note.LayerCount(), 15);
    // The base, the middle layers and the top piece, each drawn and counting; the
    // art's 0.28 pitch needs more than the 14 middle layers the count asks for.
    const std::size_t layers = note.Layers().size();
    EXPECT_GE(layers, 16u);
    EXPECT_EQ(layers, 1u + 21u + 1u);  // ceil(5.9 / 0.28) - 1 = 21 middle layers
    EXPECT_EQ(LogicLayers(note).size(), layers);
}

TEST_F(LongNoteFixture, LengthUsesTheSongSpeedOfTheNoteSet) {
    GameObject& setObject = World().CreateObject("Notes");
    auto& set = setObject.AddComponent<EatableCollection>();
    set.LatchSongSpeed(13.0f);
    // A speed changed after the song's notes were built does not reach them.
    Tuning::SetNotesMoveSpeed(8.0f);
    LongNote& note = MakeLongNote(1.0f);
    EXPECT_FLOAT_EQ(note.Length(), 13.0f);
    EXPECT_EQ(note.LayerCount(), 34);  // floor((13 - 1.4) / 0.35 + 1)
}

TEST_F(LongNoteFixture, LengthUsesTheTuningSpeedWithoutANoteSet) {
    Tuning::SetNotesMoveSpeed(8.0f);
    LongNote& note = MakeLongNote(0.5f);
    EXPECT_FLOAT_EQ(note.Length(), 4.0f);
}

// --- Stacked layers --------------------------------------------------------------------

TEST_F(LongNoteFixture, StackedNoteRunsFromItsChartPointToItsEnd) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    const std::vector<GameObject*> layers = note.Layers();
    ASSERT_GE(layers.size(), 3u);
    auto box = [](GameObject* layer) { return layer->GetComponent<SpriteRenderer>()->WorldBounds(); };
    // The base is centred on the note's point, the top piece ends 0.2 below the end.
    EXPECT_NEAR(box(layers.front()).Center().y, 1.0f, 1e-4f);
    EXPECT_NEAR(box(layers.back()).Top(), 1.0f + note.Length() - LongNote::offsetLength, 1e-3f);
    // Upwards, without gaps: each piece starts below the top of the one under it.
    for (std::size_t i = 1; i < layers.size(); ++i) {
        EXPECT_GT(box(layers[i]).Center().y, box(layers[i - 1]).Center().y) << layers[i]->Name();
        EXPECT_LT(box(layers[i]).Bottom(), box(layers[i - 1]).Top()) << layers[i]->Name();
    }
    // The collider is the whole candy.
    const Rect collider = note.GetColliderBound();
    EXPECT_NEAR(collider.Bottom(), box(layers.front()).Bottom(), 1e-3f);
    EXPECT_NEAR(collider.Top(), box(layers.back()).Top(), 1e-3f);
}

TEST_F(LongNoteFixture, StackedNoteShowsTheThemeSpritesOfItsCatsColour) {
    // The right cat's lanes are pink by default.
    LongNote& note = MakeLongNote(1.0f);
    const NoteThemeSO& donut = themes.at("Donut");
    const std::vector<GameObject*> layers = note.Layers();
    auto sprite = [](GameObject* layer) { return layer->GetComponent<SpriteRenderer>(); };
    EXPECT_EQ(sprite(layers.front())->sprite.picture, donut.BaseLayerSprite(1));
    EXPECT_EQ(sprite(layers.back())->sprite.picture, donut.TopLayerSprite(1));
    for (std::size_t i = 1; i + 1 < layers.size(); ++i) {
        // The middle layers repeat the colour's list in order.
        EXPECT_EQ(sprite(layers[i])->sprite.picture, donut.PinkMidLayerSprites[(i - 1) % 3]) << i;
        EXPECT_FLOAT_EQ(sprite(layers[i])->color.a, 1.0f);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(sprite(layers[i])->sortingLayer, "Notes");
        // Upper pieces over lower ones: the cream on top covers the donut below.
        EXPECT_EQ(sprite(layers[i])->sortingOrder, static_cast<int>(i) + 1);
    }
}

TEST_F(LongNoteFixture, SetLayerMovesEveryPieceAndKeepsTheirOrder) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f);
    std::vector<int> orders;
    for (GameObject* layer : note.Layers()) orders.push_back(layer->GetComponentInChildren<Renderer>(true)->sortingOrder);
    EXPECT_TRUE(note.SetLayer("Effects", 990));
    std::vector<int> after;
    for (GameObject* layer : note.Layers()) {
        const auto* renderer = layer->GetComponentInChildren<Renderer>(true);
        EXPECT_EQ(renderer->sortingLayer, "Effects") << layer->Name();
        after.push_back(renderer->sortingOrder);
    }
    EXPECT_EQ(after, orders);
}

TEST_F(LongNoteFixture, LeftCatNoteIsBrown) {
    LongNote& note = MakeLongNote(1.0f, {-kLaneX, 1.0f}, 3, Tuning::CatIndex::Left);
    const std::vector<GameObject*> layers = note.Layers();
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.front()->GetComponent<SpriteRenderer>()->sprite.picture, themes.at("Donut").BaseLayerSprite(0));
    EXPECT_EQ(layers.back()->GetComponent<SpriteRenderer>()->sprite.picture, themes.at("Donut").TopLayerSprite(0));
}

TEST_F(LongNoteFixture, NoteScaleKeepsTheCandyAsLongAsTheNote) {
    Tuning::SetNoteScale(1.25f);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    // The generator scales a note after building it.
    note.GetTransform().SetLocalScale(1.25f);
    const std::vector<GameObject*> layers = note.Layers();
    EXPECT_NEAR(layers.back()->GetComponent<SpriteRenderer>()->WorldBounds().Top(),
                1.0f + note.Length() - LongNote::offsetLength, 1e-3f);
}

// --- Texture modes ------------------------------------------------------------------------

TEST_F(LongNoteFixture, TexturedNoteDrawsEndsAndAStripOverInvisibleLogicLayers) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    ASSERT_TRUE(note.IsInitiated());
    EXPECT_EQ(note.MidLayerMode(), Mode::Texture);
    EXPECT_EQ(note.LayerCount(), 4);
    const NoteThemeSO& candy = themes.at("Candy");
    const std::vector<GameObject*> logic = LogicLayers(note);
    ASSERT_EQ(logic.size(), 4u);
    auto sprite = [](GameObject* layer) { return layer->GetComponent<SpriteRenderer>(); };
    EXPECT_EQ(sprite(logic.front())->sprite.picture, candy.BaseLayerSprite(1));
    EXPECT_FLOAT_EQ(sprite(logic.front())->color.a, 1.0f);
    EXPECT_EQ(sprite(logic.back())->sprite.picture, candy.TopLayerSprite(1));
    EXPECT_FLOAT_EQ(sprite(logic.back())->color.a, 1.0f);
    for (std::size_t i = 1; i + 1 < logic.size(); ++i) EXPECT_FLOAT_EQ(sprite(logic[i])->color.a, 0.0f) << i;
    // The top piece ends 0.2 below the note's end, as in the stacked themes.
    EXPECT_NEAR(sprite(logic.back())->WorldBounds().Top(), 1.0f + note.Length() - LongNote::offsetLength, 1e-3f);

    GameObject* tail = LayerNamed(note, "Tail");
    ASSERT_NE(tail, nullptr);
    const auto* mid = tail->GetComponent<LongNoteMidLayer>();
    EXPECT_FALSE(mid->isLogic);
    EXPECT_EQ(mid->Layer(), LongNoteMidLayer::LayerMode::OneTail);
    const auto* line = tail->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->texture, candy.LineCandySprite(1));
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
    EXPECT_LT(line->sortingOrder, sprite(logic.front())->sortingOrder);
    // From the centre of the base to the centre of the top piece.
    const std::vector<Vec2> points = line->WorldPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, sprite(logic.front())->WorldBounds().Center().y, 1e-3f);
    EXPECT_NEAR(points[1].y, sprite(logic.back())->WorldBounds().Center().y, 1e-3f);
    EXPECT_NEAR(points[0].x, kLaneX, 1e-4f);
}

TEST_F(LongNoteFixture, SourCandyIsOneLineFromTheNotePointToItsEnd) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/false);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    ASSERT_TRUE(note.IsInitiated());
    EXPECT_EQ(note.MidLayerMode(), Mode::TextureWithoutBaseLayer);
    EXPECT_EQ(note.LayerCount(), 20);
    GameObject* candyObject = LayerNamed(note, "Sour Candy");
    ASSERT_NE(candyObject, nullptr);
    auto* candy = candyObject->GetComponent<LongCandy>();
    ASSERT_NE(candy, nullptr);
    ASSERT_NE(candy->line, nullptr);
    EXPECT_EQ(candy->line->texture, themes.at("Candy").LineCandySprite(1));
    const std::vector<Vec2> points = candy->line->WorldPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(points[1].y, 1.0f + note.Length() - LongNote::offsetLength, 1e-3f);
    // Alone, the candy is a belt 0.6 wide; the tile keeps its 2:1 shape, one
    // picture per 1.2 along the line.
    EXPECT_NEAR(candy->line->startWidth, 0.6f, 1e-4f);
    EXPECT_NEAR(candy->line->textureScale, 1.0f / 1.2f, 1e-4f);
    EXPECT_EQ(candy->line->textureMode, LineTextureMode::Tile);
    // Nothing else is drawn: the base's renderer is off, the logic layers invisible.
    for (GameObject* layer : LogicLayers(note)) {
        const auto* renderer = layer->GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(!renderer->Enabled() || renderer->color.a == 0.0f) << layer->Name();
    }
    // The collider spans the line.
    EXPECT_NEAR(note.GetColliderBound().Bottom(), points[0].y, 1e-3f);
    EXPECT_NEAR(note.GetColliderBound().Top(), points[1].y, 1e-3f);
}

TEST_F(LongNoteFixture, SourCandyTextureScrolls) {
    UseTheme(Tuning::ArtTheme::Candy);
    LongNote& note = MakeLongNote(1.0f);
    auto* candy = LayerNamed(note, "Sour Candy")->GetComponent<LongCandy>();
    const float before = candy->line->textureOffset;
    StepFrames(30);
    EXPECT_NEAR(candy->line->textureOffset, before - 0.5f * candy->scrollSpeed, 1e-3f);
}

TEST_F(LongNoteFixture, TextureWithoutBaseInAnotherThemeStretchesTheStripAlone) {
    NoteThemeSO donutLine = themes.at("Donut");
    donutLine.midLayerMode = Mode::TextureWithoutBaseLayer;
    settings->DonutTheme = &donutLine;
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    ASSERT_TRUE(note.IsInitiated());
    EXPECT_EQ(LayerNamed(note, "Sour Candy"), nullptr);
    GameObject* tail = LayerNamed(note, "Tail");
    ASSERT_NE(tail, nullptr);
    const std::vector<Vec2> points = tail->GetComponent<LineRenderer>()->WorldPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(points[1].y, 1.0f + note.Length() - LongNote::offsetLength, 1e-3f);
}

TEST_F(LongNoteFixture, ThemeWithoutLineTextureStretchesItsFirstMiddleLayer) {
    NoteThemeSO plain = themes.at("Candy");
    plain.LineCandySprites.clear();
    settings->CandyTheme = &plain;
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, 1.0f});
    ASSERT_TRUE(note.IsInitiated());
    GameObject* tail = LayerNamed(note, "Tail");
    ASSERT_NE(tail, nullptr);
    const auto* renderer = tail->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sprite.picture, plain.MidLayerSprite(1, 0));
    const std::vector<GameObject*> logic = LogicLayers(note);
    EXPECT_NEAR(renderer->WorldBounds().Bottom(), 1.0f, 1e-3f);
    EXPECT_NEAR(renderer->WorldBounds().Top(), logic.back()->GetTransform().Position().y, 1e-3f);
}

TEST_F(LongNoteFixture, NoteWithoutThemeIsNotInitiatedAndSaysSoEveryFrame) {
    settings->DonutTheme = nullptr;
    settings->DefaultTheme = nullptr;
    LongNote& note = MakeLongNote(1.0f);
    EXPECT_FALSE(note.IsInitiated());
    EXPECT_TRUE(note.Layers().empty());
    log.Clear();
    StepFrames(3);
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line == "Note is not initiated" ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

TEST_F(LongNoteFixture, TemplateMakesAnEatableWithItsColliderAndMovement) {
    GameObject& object = World().Instantiate(MakeLongNoteTemplate());
    EXPECT_EQ(object.Tag(), "Eatable");
    auto* note = object.GetComponent<LongNote>();
    ASSERT_NE(note, nullptr);
    EXPECT_NE(object.GetComponent<EatableMove>(), nullptr);
    EXPECT_EQ(note->foodCollider, object.GetComponent<Collider2D>());
    EXPECT_TRUE(note->IsLongNote());
    EXPECT_TRUE(static_cast<bool>(note->baseLayerTemplate));
    EXPECT_TRUE(static_cast<bool>(note->midLayerTemplate));
    EXPECT_TRUE(static_cast<bool>(note->sourCandyTemplate));
    TemplateLibrary library;
    RegisterLongNoteTemplate(library);
    EXPECT_NE(library.Find(kLongNoteTemplateName), nullptr);
}

}  // namespace
}  // namespace mivo::test_long
