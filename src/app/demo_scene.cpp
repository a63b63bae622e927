/*
 * Builds a scene in code and lets one component tie its effects to the music clock. BuildDemoScene
 * creates the camera, sprites, line, particles and texts, then gives the director pointers to the
 * ones that it animates. The director requests the tune in Start; the answer stores the clip and
 * starts playback, and from then on Update derives the clock text and the beat from the music
 * position. The gliding note runs on a tween alone and needs no director.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/scene_parts.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween_manager.h"

namespace mivo {
namespace {

constexpr const char* kTune = "audio/demo/demo_tune.wav";
// The tune is 100 beats per minute; bursts and bounces follow its beat.
constexpr double kBeatSeconds = 60.0 / 100.0;

// Plays the tune in a loop, shows its position, and drives the beat effects.
class DemoDirector : public Component {
public:
    // Borrowed pointers, filled in by BuildDemoScene after the component is added. Update checks
    // each for null, so an effect left unset is skipped.
    TextRenderer* clockText = nullptr;
    ParticleSystem* sparks = nullptr;
    LineRenderer* candyLine = nullptr;
    Transform* bouncer = nullptr;

protected:
    void Start() override {
        Engine& engine = GetEngine();
        // With no audio or resources no clip is requested: m_clip stays 0, the clock shows zeros
        // and no beat fires, while the candy line still scrolls.
        if (!engine.HasAudio() || !engine.HasResources()) return;
        auto path = engine.GetResources().PathOf(kTune);
        if (!path) {
            PlatformLog::Error(std::string("Demo: the tune is missing: ") + kTune);
            return;
        }
        // The answer can come after this object is gone. The token is captured by value and tested
        // before any member is touched through `this`.
        std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
        engine.Audio().RequestClip(*path, [this, alive](bool ok, AudioClipId clip, const std::string& error) {
            if (alive.expired()) return;
            if (!ok) {
                PlatformLog::Error("Demo: cannot play the tune: " + error);
                return;
            }
            m_clip = clip;
            GetEngine().Audio().SetMusic(clip);
            GetEngine().Audio().PlayMusic();
        });
    }

    void Update() override {
        AudioDevice* audio = GetEngine().HasAudio() ? &GetEngine().Audio() : nullptr;
        const double position = audio && m_clip ? audio->MusicPosition() : 0.0;
        if (audio && m_clip && !audio->IsMusicPlaying()) {
            audio->SetMusicPosition(0);  // a loop: start again at the end
            audio->PlayMusic();
        }
        if (clockText) {
            char line[64];
            const double length = audio && m_clip ? audio->ClipLength(m_clip) : 0.0;
            std::snprintf(line, sizeof line, "music %5.2f / %.2f s", position, length);
            clockText->text = line;
        }
        // Scrolls by game time, not music position, so the line moves even without a tune.
        if (candyLine) candyLine->textureOffset = -static_cast<float>(GetEngine().GetTime().GameTime()) * 1.5f;

        // The beat number is the count of whole 0.6 s beats passed: at 1.5 s, 1.5 / 0.6 = 2.5
        // gives beat 2. Testing for a different beat instead of a larger one lets the effects go
        // on after the tune restarts at 0. A long frame that skips several beats still gives one
        // burst.
        const int beat = static_cast<int>(std::floor(position / kBeatSeconds));
        if (m_clip && beat != m_lastBeat) {
            m_lastBeat = beat;
            if (sparks) sparks->Emit(14);
            if (bouncer) {
                // Jumps to 1.25 at once and eases back in 0.35 s, which is shorter than a 0.6 s
                // beat, so the star is at rest again before the next regular beat.
                bouncer->SetLocalScale(1.25f);
                GetEngine().Tweens().ScaleTo(*bouncer, 1.0f, 0.35f).SetEase(Ease::OutBack);
            }
        }
    }

    void OnDestroy() override {
        // A clip id of 0 means that none arrived, so there is nothing to give back.
        if (m_clip && GetEngine().HasAudio()) GetEngine().Audio().ReleaseClip(m_clip);
    }

private:
    AudioClipId m_clip = 0;
    // Starts below every real beat, so beat 0 also counts as a change and the first burst comes as
    // soon as the clip is there.
    int m_lastBeat = -1;
};

void BuildDemoScene(World& world) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundColor = Color::FromHex(0x2b1f3a);

    // Background, masked: the dotted picture only shows inside the window frame.
    auto& dots = AddSprite(world, "dots", "art/demo/dots", {0, 1.6f}, {6, 6}, "Background", 0);
    dots.maskInteraction = MaskInteraction::VisibleInsideMask;
    GameObject& maskObject = world.CreateObject("window mask");
    maskObject.GetTransform().SetLocalPosition({0, 1.6f});
    auto& mask = maskObject.AddComponent<SpriteMask>();
    // Centred on the dots and smaller than their 6 by 6 picture, so the picture's edges are cut
    // off on all four sides.
    mask.size = Vec2{4.6f, 3.4f};
    mask.targetLayer = "Background";
    AddSprite(world, "frame", "art/demo/panel", {0, -2.35f}, {4.8f, 2.4f}, "Default", 0);

    // Three notes overlapping in sorting order: brown under pink under star.
    AddSprite(world, "brown note", "art/demo/note_brown", {-0.9f, 1.9f}, {1.5f, 1.5f}, "Notes", 0);
    AddSprite(world, "pink note", "art/demo/note_pink", {0, 1.5f}, {1.5f, 1.5f}, "Notes", 1);
    auto& star = AddSprite(world, "star", "art/demo/star", {0.9f, 1.1f}, {1.5f, 1.5f}, "Notes", 2);

    // A candy line that scrolls its texture.
    GameObject& lineObject = world.CreateObject("candy line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.points = {{-2.3f, -0.4f}, {-0.8f, 0.2f}, {0.8f, -0.6f}, {2.3f, 0.0f}};
    line.SetWidth(0.45f);
    line.texture = "art/demo/candy_stripe";
    line.textureMode = LineTextureMode::Tile;
    line.textureScale = 1.2f;
    line.sortingLayer = "Effects";

    // A note gliding back and forth forever.
    auto& glider = AddSprite(world, "glider", "art/demo/note_pink", {-1.7f, -2.35f}, {0.9f, 0.9f}, "Effects", 0);
    // One crossing takes 1.6 s, so there and back takes 3.2 s.
    world.GetEngine().Tweens()
        .MoveTo(glider.GetTransform(), {1.7f, -2.35f}, 1.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    GameObject& sparksObject = world.CreateObject("sparks");
    // The same place as the star, so the bursts come out of the sprite that bounces on the beat.
    sparksObject.GetTransform().SetLocalPosition({0.9f, 1.1f});
    auto& sparks = sparksObject.AddComponent<ParticleSystem>();
    sparks.texture = "art/demo/spark";
    sparks.lifetime = {0.5f, 0.9f};
    sparks.startSpeed = {1.5f, 3.0f};
    sparks.gravity = {0, -4};
    sparks.startSize = 0.22f;
    sparks.endSize = 0.05f;
    sparks.startColor = Color::FromHex(0xfff3a0);
    sparks.endColor = Color::FromHex(0xff8ab8, 0);
    sparks.sortingLayer = "Effects";
    sparks.sortingOrder = 5;
    sparks.SetSeed(7);

    AddText(world, "title", {0, 4.1f}, 0.6f, Color::FromHex(0xffe6f2), 0).text = "Mivo Cats";
    AddText(world, "subtitle", {0, 3.55f}, 0.28f, Color::FromHex(0xc9b6e4), 0).text = "platform check";
    // Written as an offset from the panel's centre: -2.35 + 0.75 = -1.6, inside the panel, whose
    // top edge is at -2.35 + 1.2 = -1.15.
    auto& clock = AddText(world, "music clock", {0, -2.35f + 0.75f}, 0.3f, Color::White(), 1);
    clock.font = TextRenderer::kBoldFont;

    GameObject& directorObject = world.CreateObject("director");
    auto& director = directorObject.AddComponent<DemoDirector>();
    director.clockText = &clock;
    director.sparks = &sparks;
    director.candyLine = &line;
    director.bouncer = &star.GetTransform();
}

}  // namespace

void RegisterDemoScene(Engine& engine) { engine.Scenes().Register(kDemoSceneName, BuildDemoScene); }

}  // namespace mivo
