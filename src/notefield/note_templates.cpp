/*
 * Builds the object recipes for normal and heavy short notes and switches off contacts between
 * notes. Both recipes run the same BuildShortNote and differ only in the flag their lambda passes,
 * so a change there reaches both kinds. The builder also wires ShortNote's pointers to the
 * collider on the root and the sprite renderer on the child.
 */
#include "notefield/note_templates.h"

#include <utility>

#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "notefield/short_note.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

namespace {

void BuildShortNote(GameObject& root, bool heavy) {
    root.SetTag(EatableObject::EATABLE_TAG);
    auto& note = root.AddComponent<ShortNote>();
    note.isHeavy = heavy;
    note.delayUntilHitEffect = kShortNoteHitEffectDelay;
    root.AddComponent<EatableMove>();
    // ShortNote keeps this pointer so that OnCollidingWithCat can switch the collider off once the
    // note is eaten.
    note.foodCollider = &root.AddComponent<Collider2D>(Vec2{kShortNoteColliderSize, kShortNoteColliderSize});
    note.foodCollider->SetLayer(kNoteColliderLayer);
    // A hitch must not carry a note through a cat's mouth untouched.
    note.foodCollider->SetSwept(true);

    GameObject& spriteObject = root.GetWorld().CreateObject("Sprite", &root);
    auto& sprite = spriteObject.AddComponent<SpriteRenderer>();
    sprite.size = Vec2{kShortNoteSpriteSize, kShortNoteSpriteSize};
    sprite.sortingLayer = EatableObject::NOTE_LAYER_NAME;
    // GetNoteSprite puts the theme's picture in through this pointer and does nothing while it is
    // null.
    note.noteSprite = &sprite;
}

}  // namespace

Template MakeShortNoteTemplate(std::string name) {
    return Template{std::move(name), [](GameObject& root) { BuildShortNote(root, false); }};
}

Template MakeHeavyNoteTemplate(std::string name) {
    return Template{std::move(name), [](GameObject& root) { BuildShortNote(root, true); }};
}

void RegisterNoteTemplates(TemplateLibrary& library) {
    library.Register(MakeShortNoteTemplate());
    library.Register(MakeHeavyNoteTemplate());
}

void IgnoreNoteOnNoteContacts(PhysicsWorld& physics) {
    physics.SetLayersCollide(kNoteColliderLayer, kNoteColliderLayer, false);
}

}  // namespace mivo
