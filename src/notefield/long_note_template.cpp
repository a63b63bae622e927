/*
 * Builds the recipes for a long note and its layers, each a function that adds components to a
 * fresh object and points them at one another. The whole-note recipe only stores the three layer
 * recipes on its LongNote, so a new copy has no layers yet. They appear when InitLongNote runs,
 * which also replaces the starting collider size.
 */
#include "notefield/long_note_template.h"

#include "notefield/eatable_move.h"
#include "notefield/long_candy.h"
#include "notefield/long_note.h"
#include "notefield/long_note_mid_layer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {
namespace {

// Texture repeats per second along the sour-candy line: a slow shimmer.
constexpr float kSourCandyScrollSpeed = 0.35f;
// The food collider before InitLongNote sizes it: a short note's.
constexpr Vec2 kInitialColliderSize{0.7f, 0.7f};

// The base and middle layers share this recipe and differ only in name. The layer points at the
// renderer on its own object, so each copy fades and masks only itself.
Template SpriteLayerTemplate(const char* name) {
    return Template{name, [](GameObject& root) {
                        SpriteRenderer& sprite = root.AddComponent<SpriteRenderer>();
                        sprite.sortingLayer = EatableObject::NOTE_LAYER_NAME;
                        LongNoteMidLayer& layer = root.AddComponent<LongNoteMidLayer>();
                        layer.spriteRenderer = &sprite;
                        layer.useSpriteRenderer = true;
                    }};
}

}  // namespace

Template MakeLongNoteBaseLayerTemplate() { return SpriteLayerTemplate("Base Layer"); }

Template MakeLongNoteMidLayerTemplate() { return SpriteLayerTemplate("Mid Layer"); }

Template MakeLongNoteSourCandyTemplate() {
    return Template{"Sour Candy", [](GameObject& root) {
                        World& world = root.GetWorld();
                        LineRenderer& line = root.AddComponent<LineRenderer>();
                        line.sortingLayer = EatableObject::NOTE_LAYER_NAME;
                        // Points are in the candy's own space, so the line travels with the moving
                        // note without being rewritten.
                        line.useWorldSpace = false;
                        // The texture repeats along the line instead of stretching, so a longer
                        // candy shows more repeats at the same scale.
                        line.textureMode = LineTextureMode::Tile;
                        // Both ends are children of the candy, so they move and go away with it.
                        // No positions are set here.
                        GameObject& start = world.CreateObject("Start", &root);
                        GameObject& end = world.CreateObject("End", &root);
                        LongCandy& candy = root.AddComponent<LongCandy>();
                        candy.line = &line;
                        candy.start = &start.GetTransform();
                        candy.end = &end.GetTransform();
                        candy.scrollSpeed = kSourCandyScrollSpeed;
                        LongNoteMidLayer& layer = root.AddComponent<LongNoteMidLayer>();
                        layer.lineRenderer = &line;
                        // The flag defaults to true and this layer has no sprite, so without this
                        // line SetIsUITexture would leave the candy's alpha untouched.
                        layer.useSpriteRenderer = false;
                    }};
}

Template MakeLongNoteTemplate() {
    return Template{kLongNoteTemplateName, [](GameObject& root) {
                        root.SetTag(EatableObject::EATABLE_TAG);
                        Collider2D& collider = root.AddComponent<Collider2D>(kInitialColliderSize);
                        LongNote& note = root.AddComponent<LongNote>();
                        note.foodCollider = &collider;
                        // Set inside the recipe, so pooled notes and those built at once both
                        // carry their layer recipes before InitLongNote copies them.
                        note.baseLayerTemplate = MakeLongNoteBaseLayerTemplate();
                        note.midLayerTemplate = MakeLongNoteMidLayerTemplate();
                        note.sourCandyTemplate = MakeLongNoteSourCandyTemplate();
                        root.AddComponent<EatableMove>();
                    }};
}

// Registers the recipe, not a note: its function runs for each copy made.
void RegisterLongNoteTemplate(TemplateLibrary& library) { library.Register(MakeLongNoteTemplate()); }

}  // namespace mivo
