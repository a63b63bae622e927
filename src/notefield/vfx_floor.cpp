/*
 * Breaks notes that land on the floor: it spawns the matching effect and passes the note on
 * through HandOver. EatableCollisionEnter classifies the note and picks colour, sprites and flip;
 * short notes are then finished at once, while a long note gets a callback that ends in
 * OnLongNoteHitFloor. The theme's sprite names are cached in m_themeBroken. The current choice
 * sits in m_brokenSprite and m_randomRotate, so both must be set before SpawnEffect runs.
 */
#include "notefield/vfx_floor.h"

#include <cmath>
#include <string>

#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_theme.h"
#include "core/game_system.h"
#include "notefield/eatable_object.h"
#include "notefield/long_note.h"
#include "platform/engine/component_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

namespace {

using CatIndex = GameplaySceneTesterSetting::CatIndex;
using ThemeColor = GameplaySceneTesterSetting::ThemeColor;

// BrokenSprites holds three sprites per colour: short, long, heavy.
constexpr int kKindsPerColour = 3;
// These are offsets within one colour's group of three and also the indexes into m_brokenSprite.
// Pink heavy, for instance, is 3 x 1 + 2 = entry 5 of the theme's list.
constexpr int kShortKind = 0;
constexpr int kLongKind = 1;
constexpr int kHeavyKind = 2;

// The splat drawn under a broken note, per colour (0 brown, 1 pink).
constexpr const char* kSplatPictures[] = {"art/field/floor_splat_brown", "art/field/floor_splat_pink"};

// Classifies like the scene's classifier; used only when the scene has none.
const HelperNoteFormat& Classifier() {
    // Looked up anew on each call, so a classifier that appears later takes over. The fallback is
    // static because the function returns a reference to it.
    if (const HelperNoteFormat* live = HelperNoteFormat::Instance()) return *live;
    static const HelperNoteFormat sceneless;
    static bool warned = false;
    if (!warned) {
        warned = true;
        GameSystem::Log("VFXFloor: no note classifier in the scene, classifying with the default lanes",
                        LogLevel::Warning);
    }
    return sceneless;
}

// The colour of the notes on the note's side of the field.
int ColourOf(const HelperNoteFormat::NoteFormat& format) {
    const CatIndex cat = HelperNoteFormat::IsLeftLane(format) ? CatIndex::Left : CatIndex::Right;
    if (const GameplaySceneTesterSetting* settings = GameplaySceneTesterSetting::Instance()) {
        return static_cast<int>(settings->GetLaneColorOfOneCat(cat));
    }
    // The tuning values' own defaults: brown on the left, pink on the right.
    GameSystem::Log("VFXFloor: no tuning values in the scene, default colours", LogLevel::Warning);
    return cat == CatIndex::Left ? static_cast<int>(ThemeColor::Brown) : static_cast<int>(ThemeColor::Pink);
}

}  // namespace

VFXFloor* VFXFloor::Instance() { return LiveService<VFXFloor>(); }

void VFXFloor::Awake() {
    // A floor that is refused the service slot leaves before subscribing, and m_isDuplicate keeps
    // its Start from reporting a missing contact position.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log("Second VFXFloor destroys its own object " + GetGameObject().Name(), LogLevel::Warning);
        m_isDuplicate = true;
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] { OnFinishReadingValues(); });
}

void VFXFloor::OnEnable() {}

void VFXFloor::Start() {
    if (m_isDuplicate) return;
    // Read once here: effects spawned later use this scale even if the setting changes.
    m_noteScale = GameplaySceneTesterSetting::NoteScale();
    if (!contactPosition) {
        GameSystem::Log("VFXFloor " + GetGameObject().Name() + " has no contact position, effects at y = " +
                            std::to_string(contactPointY_ShortNote),
                        LogLevel::Error);
    }
}

void VFXFloor::OnDisable() {}

void VFXFloor::OnDestroy() {
    m_provided.Reset();
}

void VFXFloor::SetRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

Vec2 VFXFloor::GetContactPostion() const {
    if (contactPosition) return contactPosition->Position();
    // The fallback uses the floor's own x, but EatableCollisionEnter takes only the y from this
    // result.
    return {GetTransform().Position().x, contactPointY_ShortNote};
}

void VFXFloor::OnFinishReadingValues() { ReadTheme(); }

void VFXFloor::ReadTheme() {
    const GameplaySceneTesterSetting* settings = GameplaySceneTesterSetting::Instance();
    const NoteThemeSO* theme = settings ? settings->GetTheme() : nullptr;
    if (!theme) {
        GameSystem::Log("VFXFloor: no note theme, broken notes are drawn as plain pieces", LogLevel::Error);
        m_themeBroken.clear();
        // Marked as read even without a theme, so that EatableCollisionEnter does not retry and
        // log the error for each note. The next OnFinishReadingValues still reads again.
        m_themeRead = true;
        return;
    }
    m_themeBroken = theme->BrokenSprites;
    m_themeRead = true;
    if (m_themeBroken.size() < static_cast<std::size_t>(2 * kKindsPerColour)) {
        GameSystem::Log("Theme " + theme->name + " has " + std::to_string(m_themeBroken.size()) +
                            " broken sprites, expected 6: the missing ones are drawn as plain pieces",
                        LogLevel::Warning);
    }
}

// With four entries, index 3 (pink short) is found and index 5 (pink heavy) yields the empty name,
// so a short list is never read past its end.
const std::string& VFXFloor::ThemeBroken(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_themeBroken.size()) return NoteThemeSO::EmptyName();
    return m_themeBroken[static_cast<std::size_t>(index)];
}

void VFXFloor::PrepareSprites(int colour) {
    const int k = kKindsPerColour * colour;
    // The order must match kShortKind, kLongKind and kHeavyKind, since callers index the result
    // with them.
    m_brokenSprite = {ThemeBroken(k + kShortKind), ThemeBroken(k + kLongKind), ThemeBroken(k + kHeavyKind)};
}

int VFXFloor::PickRotation() {
    // Both bounds are inclusive, hence size() - 1: with two angles the pick is 0 or 1.
    std::uniform_int_distribution<std::size_t> pick(0, rotate.size() - 1);
    m_randomRotate = rotate[pick(m_random)];
    return m_randomRotate;
}

GameObject* VFXFloor::SpawnEffect(const Template* recipe, const char* kind, const std::string& sprite, int colour,
                                  Vec2 at) {
    if (!recipe || !*recipe) {
        // Callers ignore the null result and still hand the note over, so a missing template costs
        // only the effect.
        GameSystem::Log(std::string("VFXFloor: missing ") + kind + " broken-note effect template", LogLevel::Error);
        return nullptr;
    }
    GameObject& effect = GetGameObject().GetWorld().Instantiate(*recipe);
    Transform& transform = effect.GetTransform();
    transform.SetPosition(at);
    // A turn about the vertical axis, seen on the flat field: the width shrinks by
    // cos(angle), so 180 degrees mirrors the effect and 0 leaves it as it is.
    const float radians = static_cast<float>(m_randomRotate) * 3.14159265f / 180.0f;
    // At note scale 1.2, a turn of 180 gives (-1.2, 1.2).
    transform.SetLocalScale({m_noteScale * std::cos(radians), m_noteScale});
    // Dressing: pieces get the theme's broken sprite, splats and crumbs the splat
    // of the note's colour.
    const std::string splat = kSplatPictures[colour == 1 ? 1 : 0];
    // Objects are matched by name; a renderer under a different name keeps the picture its
    // template gave it.
    for (SpriteRenderer* renderer : effect.GetComponentsInChildren<SpriteRenderer>(true)) {
        const std::string& name = renderer->GetGameObject().Name();
        if (name == kSplatObjectName) {
            renderer->sprite.picture = splat;
        } else if (name == kBrokenObjectName) {
            renderer->sprite.picture = sprite;
        }
    }
    for (ParticleSystem* crumbs : effect.GetComponentsInChildren<ParticleSystem>(true)) crumbs->texture = splat;
    return &effect;
}

void VFXFloor::HandOver(EatableObject& eatable) {
    // The handler may remove the note, so callers do this last and do not touch the note
    // afterwards.
    if (MissedNoteHandler.Call(eatable)) return;
    // No controller to take a life: the note still leaves the field (and a marked
    // last note still ends the song) so the scene stays playable.
    GameSystem::Log("No gameplay scene controller for " + eatable.GetGameObject().Name() + " that hit the floor",
                    LogLevel::Error);
    eatable.OnCollidingWithFLoor();
}

void VFXFloor::EatableCollisionEnter(EatableObject& eatable) {
    // Covers a note that lands before OnFinishReadingValues has been received.
    if (!m_themeRead) ReadTheme();
    const Vec2 p = eatable.GetTransform().Position();
    const float h = GetContactPostion().y;
    const HelperNoteFormat::NoteFormat format =
        Classifier().GetNoteFormat(eatable.GetNoteData(), HelperNoteFormat::NoteType::None);
    const int colour = ColourOf(format);
    PrepareSprites(colour);
    PickRotation();
    // The effect keeps the note's x but sits at the contact height: a note at (1.2, -3.8) over a
    // contact y of -4 breaks at (1.2, -4).
    const Vec2 at{p.x, h};

    switch (format.noteType) {
        case HelperNoteFormat::NoteType::Short: {
            const bool heavy = format.noteVelocity == HelperNoteFormat::Velocity::Heavy;
            if (heavy) {
                SpawnEffect(heavyAnim, "heavy", m_brokenSprite[kHeavyKind], colour, at);
            } else {
                SpawnEffect(shortAnim, "short", m_brokenSprite[kShortKind], colour, at);
            }
            HandOver(eatable);
            return;
        }
        case HelperNoteFormat::NoteType::Long: {
            // The chart data says long, but the object may be of another class; such a note is
            // handed over without an effect.
            auto* longNote = dynamic_cast<LongNote*>(&eatable);
            if (!longNote) {
                GameSystem::Log(eatable.GetGameObject().Name() + " is a long chart note on a short note object",
                                LogLevel::Warning);
                HandOver(eatable);
                return;
            }
            // The long note calls back once one of its logic layers has come down
            // to the contact point; the floor may be gone by then.
            std::weak_ptr<const bool> floorAlive = GetGameObject().AliveToken();
            longNote->FloorCheckLayerHit(at, [this, floorAlive](LongNote& note, Vec2 point) {
                // The lambda holds a raw this, so the token must be checked before a member is
                // used. With the floor gone, this callback does not hand the note over.
                if (floorAlive.expired()) {
                    GameSystem::Log("Long note reached the floor after the floor was gone", LogLevel::Warning);
                    return;
                }
                OnLongNoteHitFloor(note, point);
            });
            return;
        }
        // Notes classified as neither short nor long get no effect but still go through HandOver.
        default:
            HandOver(eatable);
            return;
    }
}

void VFXFloor::OnLongNoteHitFloor(LongNote& note, Vec2 point) {
    const HelperNoteFormat::NoteFormat format =
        Classifier().GetNoteFormat(note.GetNoteData(), HelperNoteFormat::NoteType::None);
    const int colour = ColourOf(format);
    // Other notes may have landed since this one's first contact and overwritten m_brokenSprite,
    // so the sprites are chosen again.
    PrepareSprites(colour);
    SpawnEffect(longAnim, "long", m_brokenSprite[kLongKind], colour, point);
    HandOver(note);
}

void VFXFloor::OnTriggerExit2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    // A note being destroyed ends its pairs as it goes: nothing to tell it.
    if (object.DestroyRequested()) return;
    // Short notes have no LongNote component, so their exit is ignored.
    if (auto* longNote = object.GetComponent<LongNote>()) longNote->FloorExit();
}

}  // namespace mivo
