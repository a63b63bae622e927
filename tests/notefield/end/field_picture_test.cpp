// The bottom of the field as the player sees it, drawn by the headless host with
// the Donut theme: the sync bar, a marked last note with its star, and notes that
// broke on the floor a few frames ago. The pictures are written beside the test
// (field_bottom.png, and close-ups field_bottom_left.png and _right.png) into a temp
// folder, or into the folder MIVO_FIELD_PICTURES names, for a look; the checks read
// the first one's pixels back.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "chart/note_theme_library.h"
#include "end_fixture.h"
#include "platform/render/camera.h"
#include "support/field_picture.h"
#include "support/temp_folder.h"

namespace mivo::test_end {
namespace {

using test_support::Pixel;
constexpr int kWidth = test_support::FieldView::kWidth;
constexpr int kHeight = test_support::FieldView::kHeight;
constexpr float kOrthoSize = test_support::FieldView::kOrthoSize;
constexpr Vec2 kCameraAt = test_support::FieldView::kCameraAt;
const Color kBackground = Color::FromHex(0x2b1f3a);

class FieldPicture : public EndFixture {
protected:
    void SetUp() override {
        EndFixture::SetUp();
        themes = LoadNoteThemes(host->GetResources());
        ASSERT_TRUE(themes.count("Donut"));
        donut = &themes.at("Donut");
        settings->DonutTheme = donut;
        settings->SetTheme(GameplaySceneTesterSetting::ArtTheme::Donut);
        GameplaySceneTesterSetting::OnFinishReadingValues.Raise();

        GameObject& cameraObject = Scene().CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition(kCameraAt);
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.isMain = true;
        camera.orthographicSize = kOrthoSize;
        camera.backgroundColor = kBackground;
    }

    // A note drawn with the theme's short-note art.
    ProbeNote& DrawnNote(int index, const char* label, int velocity, Vec2 at, bool heavy, int colour) {
        ProbeNote& note = MakeNote(ChartNote(index, label, velocity), at);
        note.noteSprite->sprite.picture =
            heavy ? donut->HeavyShortNoteSprite(colour) : donut->ShortNoteSprite(colour);
        return note;
    }

    static Pixel At(SDL_Surface* surface, Vec2 world) { return test_support::PixelAt(surface, world); }
    static bool IsBackground(Pixel p) { return test_support::ShowsOnly(p, kBackground); }

    std::map<std::string, NoteThemeSO> themes;
    const NoteThemeSO* donut = nullptr;
    test_support::TempFolder pictures;
};

TEST_F(FieldPicture, BrokenNotesShowOnTheFloorFlippedOrNotAndTheBarAndStarAreDrawn) {
    // The last note, still above the bar, wears the star.
    ProbeNote& last = DrawnNote(60, "C8", 80, {3.45f, -1.2f}, false, 1);
    last.GetGameObject().AddComponent<LastNoteHitSignifier>();
    // Two notes still falling towards the bar.
    DrawnNote(50, "D8#", 80, {-1.55f, -0.2f}, false, 0);
    DrawnNote(51, "D8", 80, {1.55f, 1.6f}, false, 1);

    // Three notes that broke: left short, right heavy, and one that is flipped.
    Announce(GameState::Playing);
    struct Broken {
        const char* label;
        int velocity;
        float x;
    };
    std::vector<GameObject*> effects;
    std::vector<int> flips;
    floor->SetRandomSeed(3);
    for (const Broken& b : {Broken{"F8", 80, -3.45f}, Broken{"C8#", 120, 2.5f}, Broken{"E8", 80, -2.5f}}) {
        ProbeNote& note = DrawnNote(70 + static_cast<int>(effects.size()), b.label, b.velocity, {b.x, -3.6f}, false, 0);
        floor->EatableCollisionEnter(note);
        flips.push_back(floor->RandomRotate());
        note.GetGameObject().SetActive(false);  // the scene controller removes it
        for (const char* name : {kBrokenShortTemplate, kBrokenHeavyTemplate}) {
            for (GameObject* effect : Effects(name)) {
                if (std::find(effects.begin(), effects.end(), effect) == effects.end()) effects.push_back(effect);
            }
        }
    }
    ASSERT_EQ(effects.size(), 3u);
    // The seed gives both ways, so a mirrored effect is drawn too.
    ASSERT_NE(std::find(flips.begin(), flips.end(), 180), flips.end());
    ASSERT_NE(std::find(flips.begin(), flips.end(), 0), flips.end());
    RunSeconds(0.1);

    const char* keep = std::getenv("MIVO_FIELD_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    const std::filesystem::path path = folder / "field_bottom.png";
    ASSERT_TRUE(host->SaveScreenshot(path.string()));
    SDL_Surface* picture = IMG_Load(path.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_LockSurface(picture);

    // Every broken note shows pieces at its place, whichever way it was flipped.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE("effect " + std::to_string(i) + " flipped " + std::to_string(flips[i]));
        const Vec2 pieces = effects[i]->GetTransform().Position() + Vec2{0, 0.18f};
        EXPECT_FALSE(IsBackground(At(picture, pieces)));
    }
    // The sync bar crosses the field on its line, away from the notes.
    EXPECT_FALSE(IsBackground(At(picture, {0.0f, -3.0f})));
    EXPECT_FALSE(IsBackground(At(picture, {-4.6f, -3.0f})));
    // The star sits on the last note's top right corner.
    EXPECT_FALSE(IsBackground(At(picture, {3.45f + 0.3f, -1.2f + 0.32f})));
    // Nothing is drawn far from the field's parts.
    EXPECT_TRUE(IsBackground(At(picture, {0.0f, 5.0f})));

    SDL_UnlockSurface(picture);
    SDL_FreeSurface(picture);

    // Close looks at the floor for the eye (field_bottom_left.png, field_bottom_right.png).
    Camera* camera = Camera::Main(Scene());
    camera->orthographicSize = 1.4f;
    camera->GetTransform().SetPosition({-2.95f, -3.5f});
    EXPECT_TRUE(host->SaveScreenshot((folder / "field_bottom_left.png").string()));
    camera->GetTransform().SetPosition({2.7f, -3.5f});
    EXPECT_TRUE(host->SaveScreenshot((folder / "field_bottom_right.png").string()));
}

}  // namespace
}  // namespace mivo::test_end
