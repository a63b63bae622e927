#pragma once
// The long-note template: what the note generator copies for every long chart
// note built at once, and what the long-note pool copies for the others.
//
//   root "Long Note"  tag "Eatable"; LongNote, EatableMove, Collider2D (the food
//                     collider, sized by InitLongNote to the layers)
// and the three layer recipes the LongNote copies under itself:
//   base layer   "Base Layer": SpriteRenderer + LongNoteMidLayer
//   middle layer "Mid Layer":  SpriteRenderer + LongNoteMidLayer (also the top
//                piece and the texture strip)
//   sour candy   "Sour Candy": LineRenderer + LongCandy + LongNoteMidLayer
//                (line drawn, not a sprite), children "Start" and "End"
// Every renderer draws on the sorting layer "Notes"; sprites and sizes are picked
// by InitLongNote from the note theme.
#include "platform/engine/template.h"

namespace mivo {

class TemplateLibrary;

inline constexpr const char* kLongNoteTemplateName = "Long Note";

Template MakeLongNoteBaseLayerTemplate();
Template MakeLongNoteMidLayerTemplate();
Template MakeLongNoteSourCandyTemplate();
// The whole long note, with the three layer recipes above set on its LongNote.
Template MakeLongNoteTemplate();
// Registers MakeLongNoteTemplate() under kLongNoteTemplateName.
void RegisterLongNoteTemplate(TemplateLibrary& library);

}  // namespace mivo
