#pragma once
// The recipes of the short and heavy short notes, as the scene hands them to the
// note generator and the two short-note pools.
//
// Object layout (both):
//   root      tag "Eatable"; ShortNote (isHeavy on the heavy one), EatableMove,
//             Collider2D 0.7 x 0.7, swept (the food collider the cats and the sync
//             bar touch; a long frame cannot carry it through a mouth untouched)
//   "Sprite"  child with a SpriteRenderer 0.8 x 0.8 on the sorting layer "Notes";
//             its picture comes from the theme at InitNote
// Long notes have their own template (long_note_template.h).
//
// Note colliders sit on their own physics layer, kNoteColliderLayer. Notes of one
// lane overlap each other in dense passages; those pairs mean nothing, so the
// scene switches them off once with IgnoreNoteOnNoteContacts (cats, the sync bar
// and the floor stay on layer 0, which meets every layer).
#include <string>

#include "platform/engine/template.h"

namespace mivo {

class PhysicsWorld;
class TemplateLibrary;

inline constexpr int kNoteColliderLayer = 1;

inline constexpr const char* kShortNoteTemplateName = "ShortNote";
inline constexpr const char* kHeavyNoteTemplateName = "HeavyNote";
// Sizes in world units at note scale 1.
inline constexpr float kShortNoteSpriteSize = 0.8f;
inline constexpr float kShortNoteColliderSize = 0.7f;
// Seconds from being eaten to the sprite hiding (the eat effect covers it).
inline constexpr float kShortNoteHitEffectDelay = 0.05f;

Template MakeShortNoteTemplate(std::string name = kShortNoteTemplateName);
Template MakeHeavyNoteTemplate(std::string name = kHeavyNoteTemplateName);

// Registers both under their names; the scene builder calls it once.
void RegisterNoteTemplates(TemplateLibrary& library);

// Notes never meet notes: the scene builder calls it once per engine.
void IgnoreNoteOnNoteContacts(PhysicsWorld& physics);

}  // namespace mivo
