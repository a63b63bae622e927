#pragma once
// Builds the scene parts at the bottom of the play field into a World:
//
//   "SyncBar"        tag "SyncBar", at (0, syncY): the drawn bar (child "Bar",
//                    art/field/sync_bar across the field, layer "Default") and the
//                    sync trigger, a thin box on the line with SyncBar_AndNotes_Collision.
//                    The tuning values find it by its tag on their first frame, so
//                    GetSyncPositionY() reads syncY.
//   "SyncBarEndSong" the end-song trigger: a box filling the gap between the sync
//                    line and the floor line, with SyncBarEndSong.
//   "VFXFloor"       at the floor line: VFXFloor, the floor collider (the band below
//                    the floor line; a long note leaving it hears FloorExit) and the
//                    child "ContactPosition" at contactY, where effects appear.
//
// The broken-note effects (short, heavy, long) are templates registered in the
// engine's template library; the floor points at them. Each copy is a splat, the
// broken sprite and a burst of crumbs on the sorting layer "Effects", which fades
// out over brokenEffectSeconds and then removes itself (game time).
//
// Who calls it: the gameplay scene builder, once per load of "Main", and tests.
// Build the bottom before the notes: the floor must be the live VFXFloor when the
// first note reaches the floor line.

#include "platform/engine/template.h"

namespace mivo {

class GameObject;
class SyncBarEndSong;
class SyncBar_AndNotes_Collision;
class VFXFloor;
class World;

// World units; the defaults are the play field of a 9:16 screen (x from -5 to 5).
struct FieldBottomLayout {
    float syncY = -3.0f;
    float fieldWidth = 10.0f;
    // The sync trigger only has to be crossed: the fast fall starts when the note's
    // own point reaches the line (eatable_move.h). Notes move 0.11 units per frame
    // at 6.5 units/s and 60 fps, and their 0.7 box overlaps this one over 0.8 units.
    float syncTriggerHeight = 0.1f;
    // Drawn height of the bar (the art is 1024 x 48).
    float syncBarHeight = 0.47f;
    // The end-song trigger spans from just below the sync trigger to the floor line.
    float endSongTopY = -3.05f;
    float floorLineY = -3.5f;
    // Where notes meet the floor: the height of the broken-note effects.
    float contactY = -4.0f;
    // Depth of the floor collider below the floor line.
    float floorDepth = 2.0f;
};

enum class BrokenNoteKind { Short, Heavy, Long };

// Names of the effect templates in the engine's template library.
inline constexpr const char* kBrokenShortTemplate = "Broken Short Note";
inline constexpr const char* kBrokenHeavyTemplate = "Broken Heavy Note";
inline constexpr const char* kBrokenLongTemplate = "Broken Long Note";
// How long a broken-note effect lasts before it removes itself, game seconds.
inline constexpr float brokenEffectSeconds = 0.5f;

// The effect template of one kind (its sprites are dressed by VFXFloor per note).
Template MakeBrokenNoteTemplate(BrokenNoteKind kind);
// Registers the three effect templates (replacing older ones of the same names).
void RegisterBrokenNoteTemplates(TemplateLibrary& library);

// What BuildFieldBottom made.
struct FieldBottom {
    GameObject* syncBar = nullptr;
    SyncBar_AndNotes_Collision* syncTrigger = nullptr;
    GameObject* endSong = nullptr;
    SyncBarEndSong* endSongTrigger = nullptr;
    GameObject* floor = nullptr;
    VFXFloor* vfxFloor = nullptr;
};

GameObject& BuildSyncBar(World& world, const FieldBottomLayout& layout = {});
GameObject& BuildEndSongTrigger(World& world, const FieldBottomLayout& layout = {});
// The floor, pointing at the effect templates of `effects` (registered by
// RegisterBrokenNoteTemplates; they must outlive the floor).
VFXFloor& BuildFloor(World& world, const TemplateLibrary& effects, const FieldBottomLayout& layout = {});
// All of the above; registers the effect templates in world.GetEngine().Templates().
FieldBottom BuildFieldBottom(World& world, const FieldBottomLayout& layout = {});

}  // namespace mivo
