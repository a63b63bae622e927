#pragma once
// The floor under the cats: turns a note that fell past them into a broken-note
// effect and hands it to the gameplay scene controller, which plays the impact
// sound, removes the note and applies the lives rule.
//
// Short notes are handed over at once; a long note is handed over when one of its
// logic layers has come down to the contact point (LongNote::FloorCheckLayerHit).
// Broken sprites come from the theme's BrokenSprites (colour x 3 + kind: short,
// long, heavy); each effect is flipped at random by 0 or 180 degrees.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/provider_slot.h"
#include "platform/engine/template.h"

namespace mivo {

class EatableObject;
class GameObject;
class LongNote;
class Transform;

class VFXFloor : public Component {
public:
    static constexpr float contactPointY = -3.5f;
    static constexpr float contactPointY_ShortNote = -4.0f;
    static constexpr float contactPointY_LongNote = -4.0f;

    // How a copy of an effect template is dressed for the note that broke: every
    // SpriteRenderer on an object of the first name shows the broken sprite, every
    // one on an object of the second name the floor splat of the note's colour, and
    // every ParticleSystem (the crumbs) takes that splat as its texture: droplets.
    static constexpr const char* kBrokenObjectName = "Broken";
    static constexpr const char* kSplatObjectName = "Splat";

    static VFXFloor* Instance();

    // Where a note that fell past the cats during play goes: the gameplay scene
    // controller applies the lives rule and lets the note leave. None provides: an
    // Error, and the note leaves the field by itself (a marked last note still ends
    // the song) so the scene stays playable.
    static inline ProviderSlot<void(EatableObject&)> MissedNoteHandler{"VFXFloor::MissedNoteHandler"};

    // Set by the scene.
    const Template* shortAnim = nullptr;
    const Template* heavyAnim = nullptr;
    const Template* longAnim = nullptr;
    Transform* contactPosition = nullptr;
    std::array<int, 2> rotate{0, 180};

    // Called by a note's floor check while the game is Playing.
    void EatableCollisionEnter(EatableObject& eatable);
    Vec2 GetContactPostion() const;
    int RandomRotate() const { return m_randomRotate; }
    // The flips are drawn from a generator of this floor's own (fixed seed at
    // creation), so a run and its replay, and every test, see the same flips.
    void SetRandomSeed(std::uint32_t seed);
    // The broken sprite last given to an effect of each kind (tests, tools).
    const std::vector<std::string>& BrokenSprite() const { return m_brokenSprite; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    // Private members are the implementer's to change.
    void OnFinishReadingValues();
    void OnLongNoteHitFloor(LongNote& note, Vec2 point);
    void ReadTheme();
    // The theme's broken sprite at `index`, or the empty name past its end.
    const std::string& ThemeBroken(int index) const;
    // m_brokenSprite = the short, long and heavy sprites of `colour`.
    void PrepareSprites(int colour);
    int PickRotation();
    GameObject* SpawnEffect(const Template* recipe, const char* kind, const std::string& sprite, int colour,
                            Vec2 at);
    // To MissedNoteHandler (or straight to the note without one).
    void HandOver(EatableObject& eatable);

    // The theme's BrokenSprites: brown short, long, heavy, then pink.
    std::vector<std::string> m_themeBroken;
    bool m_themeRead = false;
    // The sprites last given to the effects: short, long, heavy.
    std::vector<std::string> m_brokenSprite = std::vector<std::string>(3);
    int m_randomRotate = 0;
    float m_noteScale = 1.0f;
    std::mt19937 m_random{0x5EEDF100u};
    bool m_isDuplicate = false;
};

}  // namespace mivo
