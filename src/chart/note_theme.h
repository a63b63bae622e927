#pragma once
// One note theme: the sprite set the notes, floor effects and eat effects of a
// theme use, and the colours of the text drawn on them. The art team writes the
// themes into assets/art/notes/themes.json; LoadNoteThemes (note_theme_library.h)
// reads and checks them once at start, so everything here is already repaired
// content: the lists may still be short or empty, which is why the renderer reads
// sprites only through the accessors below, never with an index of its own.
//
// The scene owns the theme records and hands pointers to the tuning values
// (GameplaySceneTesterSetting::DonutTheme and the others), which pick the active one.
//
// Colour numbers follow GameplaySceneTesterSetting::ThemeColor: 0 brown, 1 pink.
// An empty sprite name is drawn by the renderer as a plain rectangle.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

struct NoteThemeSO {
    // How a long note's middle is drawn: StackingLayers repeats the mid-layer
    // sprites between the base and the top; Texture stretches the line-candy sprite
    // over the base; TextureWithoutBaseLayer draws the line-candy sprite alone.
    enum class MidLayerGenerateMode : std::int32_t { StackingLayers = 0, Texture = 1, TextureWithoutBaseLayer = 2 };

    std::string name;
    // Colour pairs: entry 0 brown, entry 1 pink.
    std::vector<std::string> ShortNoteSprites{};
    std::vector<std::string> HeavyShortNoteSprites{};
    std::vector<std::string> BaseLayerSprites{};
    // One list per colour; the layers repeat in order along the long note.
    std::vector<std::string> PinkMidLayerSprites{};
    std::vector<std::string> BrownMidLayerSprites{};
    std::vector<std::string> TopLayerSprites{};
    std::vector<std::string> LineCandySprites{};
    // The pieces a note breaks into: the brown pieces first, then the pink ones.
    std::vector<std::string> BrokenSprites{};
    MidLayerGenerateMode midLayerMode = MidLayerGenerateMode::StackingLayers;
    float baseOffset = 0;
    Color BrownTextColor = Color::Black();
    Color PinkTextColor = Color::Black();

    // The sprite of one colour from a colour pair. A colour outside 0..1 or past
    // the end of the list reads the first entry; an empty list reads the empty name.
    const std::string& ShortNoteSprite(int colour) const { return PickColour(ShortNoteSprites, colour); }
    const std::string& HeavyShortNoteSprite(int colour) const { return PickColour(HeavyShortNoteSprites, colour); }
    const std::string& BaseLayerSprite(int colour) const { return PickColour(BaseLayerSprites, colour); }
    const std::string& TopLayerSprite(int colour) const { return PickColour(TopLayerSprites, colour); }
    const std::string& LineCandySprite(int colour) const { return PickColour(LineCandySprites, colour); }

    // The mid-layer list of a colour (1 pink, anything else brown); may be empty.
    const std::vector<std::string>& MidLayerSprites(int colour) const {
        return colour == 1 ? PinkMidLayerSprites : BrownMidLayerSprites;
    }
    // Layer `layer` of a colour's mid layers, counted from the base: the list
    // repeats (layer 3 of a 3-entry list is layer 0), a negative layer reads layer
    // 0, an empty list reads the empty name.
    const std::string& MidLayerSprite(int colour, int layer) const {
        const std::vector<std::string>& layers = MidLayerSprites(colour);
        if (layers.empty()) return EmptyName();
        const std::size_t index = layer < 0 ? 0 : static_cast<std::size_t>(layer) % layers.size();
        return layers[index];
    }
    // Pink for colour 1, brown for anything else.
    Color TextColor(int colour) const { return colour == 1 ? PinkTextColor : BrownTextColor; }

    static const std::string& PickColour(const std::vector<std::string>& pair, int colour) {
        if (pair.empty()) return EmptyName();
        if (colour < 0 || static_cast<std::size_t>(colour) >= pair.size()) return pair.front();
        return pair[static_cast<std::size_t>(colour)];
    }
    static const std::string& EmptyName() {
        static const std::string empty;
        return empty;
    }
};

}  // namespace mivo
