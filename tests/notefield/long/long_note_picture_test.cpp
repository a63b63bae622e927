// Long notes as the player sees them, drawn by the headless host with the game's
// art: for each theme and drawing mode, notes of both colours and several lengths
// falling towards the sync line, and one being eaten by a cat's mouth on the line.
// The pictures go into a temp folder; set MIVO_LONG_NOTE_PICTURES to a folder to
// keep a copy for a look. The checks read the pixels back.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "long_note_fixture.h"
#include "platform/render/sprite_mask.h"
#include "support/field_picture.h"
#include "support/temp_folder.h"

namespace mivo::test_long {
namespace {

using test_support::Pixel;
constexpr int kWidth = test_support::FieldView::kWidth;
constexpr int kHeight = test_support::FieldView::kHeight;
constexpr float kOrthoSize = test_support::FieldView::kOrthoSize;
constexpr Vec2 kCameraAt = test_support::FieldView::kCameraAt;
const Color kBackground = Color::FromHex(0x2b1f3a);
constexpr float kLanes[6] = {-3.45f, -2.5f, -1.55f, 1.55f, 2.5f, 3.45f};

struct PictureCase {
    const char* name;
    Tuning::ArtTheme theme;
    bool candyBase;
};

class LongNotePicture : public LongNoteFixture, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override {
        LongNoteFixture::SetUp();
        Camera::Main(World())->backgroundColor = kBackground;
        // A sync line to read the picture by.
        GameObject& line = World().CreateObject("Sync Line Art");
        line.GetTransform().SetPosition({0, kSyncY});
        SpriteRenderer& bar = line.AddComponent<SpriteRenderer>();
        bar.sprite.picture = "art/field/sync_bar";
        bar.sprite.size = {10.0f, 0.47f};
        bar.sortingLayer = "Background";
    }

    static Pixel At(SDL_Surface* surface, Vec2 world) { return test_support::PixelAt(surface, world); }
    static bool IsBackground(Pixel p) { return test_support::ShowsOnly(p, kBackground); }
    // How many of the points of a vertical run through x from y0 to y1 show the note.
    static int Drawn(SDL_Surface* surface, float x, float y0, float y1, int samples = 20) {
        int drawn = 0;
        for (int i = 0; i < samples; ++i) {
            const float y = y0 + (y1 - y0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(samples);
            drawn += IsBackground(At(surface, {x, y})) ? 0 : 1;
        }
        return drawn;
    }

    test_support::TempFolder folder;
};

TEST_P(LongNotePicture, NotesDrawWholeAndTheEatenOneEndsAtTheMouth) {
    const PictureCase& c = GetParam();
    UseTheme(c.theme, c.candyBase);
    // Left cat brown, right cat pink; half a second to two seconds long.
    MakeLongNote(1.0f, {kLanes[0], -1.0f}, 1, Tuning::CatIndex::Left);
    MakeLongNote(0.5f, {kLanes[1], 2.5f}, 2, Tuning::CatIndex::Left);
    MakeLongNote(0.25f, {kLanes[2], 0.5f}, 3, Tuning::CatIndex::Left);
    MakeLongNote(2.0f, {kLanes[3], -2.0f}, 4, Tuning::CatIndex::Right);
    MakeLongNote(0.35f, {kLanes[5], 1.5f}, 6, Tuning::CatIndex::Right);
    // The mouth on the sync line in lane 4 has been eating this one for a while.
    LongNote& eaten = MakeLongNote(1.0f, {kLanes[4], kSyncY + 0.5f}, 5, Tuning::CatIndex::Right);
    mouth->GetTransform().SetPosition({kLanes[4], kSyncY});
    eaten.OnCollidingWithCat(mouth);
    for (int i = 0; i < 20; ++i) {
        MoveTo(eaten, eaten.GetTransform().Position().y - 0.1f);
        StepFrames(1);
    }
    const float eatenBase = eaten.GetTransform().Position().y;
    ASSERT_LT(eatenBase, kSyncY - 1.0f);

    const std::string path = folder.File(std::string("long_notes_") + c.name + ".png");
    ASSERT_TRUE(host->SaveScreenshot(path));
    if (const char* keep = std::getenv("MIVO_LONG_NOTE_PICTURES")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (const char* keep = std::getenv("MIVO_LONG_NOTE_PICTURES")) {
        // A close-up of the left half, for the joins between the pieces.
        Camera* camera = Camera::Main(World());
        camera->GetTransform().SetPosition({-2.5f, 0.5f});
        camera->orthographicSize = 4.5f;
        const std::string close = (std::filesystem::path(keep) / (std::string("long_notes_") + c.name + "_close.png")).string();
        EXPECT_TRUE(host->SaveScreenshot(close));
        camera->GetTransform().SetPosition(kCameraAt);
        camera->orthographicSize = kOrthoSize;
    }
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();

    // A whole note is drawn along its length, base to top, without holes.
    const float length = 6.5f;  // 1 s at the default speed
    EXPECT_EQ(Drawn(picture, kLanes[0], -1.0f, -1.0f + length - 0.3f), 20) << c.name;
    // Nothing is drawn above its end.
    EXPECT_EQ(Drawn(picture, kLanes[0], -1.0f + length + 0.1f, -1.0f + length + 0.6f, 5), 0) << c.name;
    // The eaten note: drawn above the cats' line, gone below it.
    EXPECT_GE(Drawn(picture, kLanes[4], kSyncY + 0.5f, eatenBase + length - 0.4f), 18) << c.name;
    EXPECT_EQ(Drawn(picture, kLanes[4], eatenBase + 0.1f, kSyncY - 0.35f), 0) << c.name;
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Themes, LongNotePicture,
                         ::testing::Values(PictureCase{"donut", Tuning::ArtTheme::Donut, false},
                                           PictureCase{"icecream", Tuning::ArtTheme::Icecream, false},
                                           PictureCase{"candy", Tuning::ArtTheme::Candy, true},
                                           PictureCase{"sour_candy", Tuning::ArtTheme::Candy, false},
                                           PictureCase{"outline_candy", Tuning::ArtTheme::Outline_Candy, false}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test_long
