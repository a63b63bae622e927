#pragma once
// The note themes as content: reads assets/art/notes/themes.json and checks every
// theme as it loads, so a content mistake is reported once, at start, naming the
// theme and the list, instead of showing up later as a wrong sprite or a bad index.
//
// The file looks like
//   { "themes": { "Donut": { "ShortNoteSprites": ["art/notes/donut/short_brown", ...],
//                            "midLayerMode": "StackingLayers", "baseOffset": 0.0,
//                            "BrownTextColor": "#6b3a1e", ... }, ... } }
// Every field is required. Problems and their repairs (each one Warning line
// beginning "Note theme '<name>'"):
//   - a missing or wrongly typed field: the field keeps the struct's default
//     (empty list, StackingLayers, 0, black); a list entry that is not a text
//     becomes the empty name;
//   - a baseOffset outside -kMaxBaseOffset..kMaxBaseOffset (note widths): 0;
//   - midLayerMode text other than StackingLayers / Texture / TextureWithoutBaseLayer:
//     StackingLayers;
//   - a text colour that is not "#rrggbb": black;
//   - a sprite name that is not an existing resource: the empty name in colour
//     pairs and in BrokenSprites (the renderer draws a plain rectangle), dropped
//     from the mid-layer lists;
//   - ShortNoteSprites or HeavyShortNoteSprites with fewer than two colours;
//   - in StackingLayers mode an empty mid-layer list: that colour uses the other
//     colour's layers; both empty: Texture mode when the theme has line-candy
//     sprites, else long notes show base and top only (the lists stay empty).
// In every colour pair an empty brown or pink slot then takes the other colour's
// sprite, so a theme holds two entries in each pair unless both are empty.
//
// Called once by the scene at start; the scene keeps the map and points the tuning
// values at its entries.

#include <map>
#include <string>
#include <string_view>

#include "chart/note_theme.h"
#include "platform/resources/resources.h"

namespace mivo {

// How far the first mid layer of a long note may sit from its base, in note widths.
inline constexpr float kMaxBaseOffset = 2.0f;

// The themes by their name in the file ("Donut", "Ice Cream", ...). A file that is
// missing or has no "themes" object gives one Warning and an empty map; a file that
// does not parse gives the Error line of Resources::LoadJson and an empty map. A
// theme that is not a JSON object is left out with one Warning.
std::map<std::string, NoteThemeSO> LoadNoteThemes(const Resources& resources,
                                                  std::string_view name = "art/notes/themes");

}  // namespace mivo
