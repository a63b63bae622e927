#include "notefield/field_builder.h"

#include <algorithm>
#include <vector>

#include "notefield/sync_bar_and_notes_collision.h"
#include "notefield/sync_bar_end_song.h"
#include "notefield/vfx_floor.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

namespace {

constexpr const char* kSyncBarTag = "SyncBar";
constexpr const char* kSyncBarPicture = "art/field/sync_bar";
constexpr const char* kEffectsLayer = "Effects";
// The splat before VFXFloor dresses the copy with the note's colour.
constexpr const char* kDefaultSplat = "art/field/floor_splat_brown";

// Sizes of one effect kind, world units at note scale 1 (a short note is 0.8).
struct EffectLook {
    const char* name;
    float pieces;     // drawn size of the broken sprite
    float splat;      // drawn size of the splat under it
    int crumbs;       // particles in the burst
    float crumbSize;  // start size of a crumb
};

EffectLook LookOf(BrokenNoteKind kind) {
    switch (kind) {
        case BrokenNoteKind::Heavy:
            return {kBrokenHeavyTemplate, 1.1f, 1.5f, 14, 0.26f};
        case BrokenNoteKind::Long:
            return {kBrokenLongTemplate, 0.95f, 1.3f, 11, 0.22f};
        case BrokenNoteKind::Short:
            break;
    }
    return {kBrokenShortTemplate, 0.85f, 1.2f, 10, 0.2f};
}

// Fades a broken-note effect out and removes it: the pieces stay solid for the
// first part of the life and sink a little, the splat fades evenly, the crumbs
// are a burst that lives no longer than the effect. Game time, so a paused game
// (time scale 0) holds the effect where it is.
class BrokenNoteEffect : public Component {
public:
    float lifetime = brokenEffectSeconds;
    // Distance the pieces sink over the life, world units.
    float sink = 0.12f;

protected:
    void Start() override {
        // Played here, not on enable: the copy is placed after it is made, and a
        // burst is emitted in world space where the emitter stands.
        for (ParticleSystem* crumbs : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
            if (!crumbs->IsAlive()) crumbs->Play();
        }
        for (SpriteRenderer* renderer : GetGameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
            m_parts.push_back({renderer, renderer->color, renderer->GetTransform().LocalPosition(),
                               renderer->GetGameObject().Name() == VFXFloor::kBrokenObjectName});
        }
    }

    void Update() override {
        m_age += GetEngine().GetTime().DeltaTime();
        const float k = std::clamp(m_age / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
        for (const Part& part : m_parts) {
            // Pieces: solid, then gone quickly (1 - k^3); splat: even fade.
            const float alpha = part.isPieces ? 1.0f - k * k * k : 1.0f - k;
            part.renderer->color = part.baseColor.WithAlpha(part.baseColor.a * alpha);
            if (part.isPieces) {
                part.renderer->GetTransform().SetLocalPosition(part.basePosition - Vec2{0, sink * k});
            }
        }
        if (m_age >= lifetime) GetGameObject().GetWorld().Destroy(GetGameObject());
    }

private:
    struct Part {
        SpriteRenderer* renderer;
        Color baseColor;
        Vec2 basePosition;
        bool isPieces;
    };
    std::vector<Part> m_parts;
    float m_age = 0;
};

void BuildBrokenNote(GameObject& root, const EffectLook& look) {
    World& world = root.GetWorld();
    root.AddComponent<BrokenNoteEffect>();

    GameObject& splat = world.CreateObject(VFXFloor::kSplatObjectName, &root);
    splat.GetTransform().SetLocalPosition({0, 0.1f});
    SpriteRenderer& splatRenderer = splat.AddComponent<SpriteRenderer>();
    splatRenderer.sprite.picture = kDefaultSplat;
    splatRenderer.sprite.size = {look.splat, look.splat};
    splatRenderer.sortingLayer = kEffectsLayer;
    splatRenderer.sortingOrder = 0;

    GameObject& pieces = world.CreateObject(VFXFloor::kBrokenObjectName, &root);
    pieces.GetTransform().SetLocalPosition({0, 0.18f});
    SpriteRenderer& piecesRenderer = pieces.AddComponent<SpriteRenderer>();
    piecesRenderer.sprite.size = {look.pieces, look.pieces};
    piecesRenderer.sortingLayer = kEffectsLayer;
    piecesRenderer.sortingOrder = 2;

    GameObject& crumbsObject = world.CreateObject("Crumbs", &root);
    crumbsObject.GetTransform().SetLocalPosition({0, 0.25f});
    ParticleSystem& crumbs = crumbsObject.AddComponent<ParticleSystem>();
    crumbs.playOnEnable = false;
    crumbs.burst = look.crumbs;
    crumbs.duration = 0.05f;
    crumbs.lifetime = {0.3f, brokenEffectSeconds};
    crumbs.startSpeed = {2.5f, 4.5f};
    crumbs.angle = 90;
    crumbs.spread = 75;
    crumbs.emitRadius = 0.15f;
    crumbs.gravity = {0, -14};
    crumbs.startSize = look.crumbSize;
    crumbs.endSize = look.crumbSize * 0.4f;
    // Droplets: VFXFloor gives them the splat of the note's colour as texture.
    crumbs.texture = kDefaultSplat;
    crumbs.startColor = Color::White();
    crumbs.endColor = Color::White().WithAlpha(0);
    crumbs.sortingLayer = kEffectsLayer;
    // Between the splat and the pieces: they fly out from under the pieces.
    crumbs.sortingOrder = 1;
}

}  // namespace

Template MakeBrokenNoteTemplate(BrokenNoteKind kind) {
    const EffectLook look = LookOf(kind);
    return Template{look.name, [look](GameObject& root) { BuildBrokenNote(root, look); }};
}

void RegisterBrokenNoteTemplates(TemplateLibrary& library) {
    library.Register(MakeBrokenNoteTemplate(BrokenNoteKind::Short));
    library.Register(MakeBrokenNoteTemplate(BrokenNoteKind::Heavy));
    library.Register(MakeBrokenNoteTemplate(BrokenNoteKind::Long));
}

GameObject& BuildSyncBar(World& world, const FieldBottomLayout& layout) {
    GameObject& bar = world.CreateObject("SyncBar");
    bar.SetActive(false);
    bar.SetTag(kSyncBarTag);
    bar.GetTransform().SetPosition({0, layout.syncY});
    bar.AddComponent<Collider2D>(Vec2{layout.fieldWidth, layout.syncTriggerHeight});
    bar.AddComponent<SyncBar_AndNotes_Collision>();

    GameObject& drawn = world.CreateObject("Bar", &bar);
    SpriteRenderer& renderer = drawn.AddComponent<SpriteRenderer>();
    renderer.sprite.picture = kSyncBarPicture;
    renderer.sprite.size = {layout.fieldWidth, layout.syncBarHeight};
    renderer.sortingLayer = "Default";
    bar.SetActive(true);
    return bar;
}

GameObject& BuildEndSongTrigger(World& world, const FieldBottomLayout& layout) {
    GameObject& trigger = world.CreateObject("SyncBarEndSong");
    trigger.SetActive(false);
    const float top = layout.endSongTopY;
    const float bottom = std::min(layout.floorLineY, top);
    trigger.GetTransform().SetPosition({0, (top + bottom) / 2});
    trigger.AddComponent<Collider2D>(Vec2{layout.fieldWidth, top - bottom});
    trigger.AddComponent<SyncBarEndSong>();
    trigger.SetActive(true);
    return trigger;
}

VFXFloor& BuildFloor(World& world, const TemplateLibrary& effects, const FieldBottomLayout& layout) {
    GameObject& floor = world.CreateObject("VFXFloor");
    floor.SetActive(false);
    floor.GetTransform().SetPosition({0, layout.floorLineY});
    // The band below the floor line: its top edge is the line.
    floor.AddComponent<Collider2D>(Vec2{layout.fieldWidth, layout.floorDepth}, Vec2{0, -layout.floorDepth / 2});
    GameObject& contact = world.CreateObject("ContactPosition", &floor);
    contact.GetTransform().SetPosition({0, layout.contactY});

    VFXFloor& vfx = floor.AddComponent<VFXFloor>();
    vfx.shortAnim = effects.Find(kBrokenShortTemplate);
    vfx.heavyAnim = effects.Find(kBrokenHeavyTemplate);
    vfx.longAnim = effects.Find(kBrokenLongTemplate);
    vfx.contactPosition = &contact.GetTransform();
    floor.SetActive(true);
    return vfx;
}

FieldBottom BuildFieldBottom(World& world, const FieldBottomLayout& layout) {
    TemplateLibrary& library = world.GetEngine().Templates();
    RegisterBrokenNoteTemplates(library);
    FieldBottom made;
    made.syncBar = &BuildSyncBar(world, layout);
    made.syncTrigger = made.syncBar->GetComponent<SyncBar_AndNotes_Collision>();
    made.endSong = &BuildEndSongTrigger(world, layout);
    made.endSongTrigger = made.endSong->GetComponent<SyncBarEndSong>();
    VFXFloor& vfx = BuildFloor(world, library, layout);
    made.floor = &vfx.GetGameObject();
    made.vfxFloor = &vfx;
    return made;
}

}  // namespace mivo
