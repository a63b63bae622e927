#include "chart/note_theme_library.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <optional>

#include "platform/log/platform_log.h"
#include "platform/resources/json_fields.h"

namespace mivo {
namespace {

using nlohmann::json;
using Mode = NoteThemeSO::MidLayerGenerateMode;
using NameList = std::vector<std::string> NoteThemeSO::*;

// How a list is indexed decides how a bad name is repaired: a colour pair and the
// broken pieces keep their positions (a blank slot), the mid layers simply lose it.
enum class ListKind { ColourPair, MidLayers, Pieces };

struct ListField {
    const char* key;
    NameList member;
    ListKind kind;
};

constexpr std::array<ListField, 8> kLists{{
    {"ShortNoteSprites", &NoteThemeSO::ShortNoteSprites, ListKind::ColourPair},
    {"HeavyShortNoteSprites", &NoteThemeSO::HeavyShortNoteSprites, ListKind::ColourPair},
    {"BaseLayerSprites", &NoteThemeSO::BaseLayerSprites, ListKind::ColourPair},
    {"BrownMidLayerSprites", &NoteThemeSO::BrownMidLayerSprites, ListKind::MidLayers},
    {"PinkMidLayerSprites", &NoteThemeSO::PinkMidLayerSprites, ListKind::MidLayers},
    {"TopLayerSprites", &NoteThemeSO::TopLayerSprites, ListKind::ColourPair},
    {"LineCandySprites", &NoteThemeSO::LineCandySprites, ListKind::ColourPair},
    {"BrokenSprites", &NoteThemeSO::BrokenSprites, ListKind::Pieces},
}};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void Warn(const std::string& context, const std::string& problem) { PlatformLog::Warning(context + ": " + problem); }

// A list of resource names; same line shapes as json_fields.h. On false the list
// stays empty and the caller's content checks stay quiet about it: the field
// already has its one line.
bool ReadNameList(const json& obj, const char* field, std::vector<std::string>& out, const std::string& context) {
    const auto found = obj.find(field);
    if (found == obj.end()) {
        Warn(context, std::string("missing field '") + field + "'");
        return false;
    }
    if (!found->is_array()) {
        Warn(context, std::string("field '") + field + "' should be a list of sprite names");
        return false;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        const json& entry = (*found)[i];
        if (entry.is_string()) {
            out.push_back(entry.get<std::string>());
        } else {
            Warn(context, std::string("field '") + field + "' entry " + std::to_string(i) +
                              " should be a sprite name, found " + entry.type_name());
            out.emplace_back();  // keeps the colour order; checked below like any blank
        }
    }
    return true;
}

std::optional<Mode> ParseMode(const std::string& text) {
    if (text == "StackingLayers") return Mode::StackingLayers;
    if (text == "Texture") return Mode::Texture;
    if (text == "TextureWithoutBaseLayer") return Mode::TextureWithoutBaseLayer;
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", either case; anything else (no '#', 3 or 8 digits) is refused.
std::optional<Color> ParseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        rgb = rgb * 16 + static_cast<unsigned>(digit);
    }
    return Color::FromHex(rgb);
}

void ReadColour(const json& obj, const char* field, Color& out, const std::string& context) {
    std::string text;
    if (!ReadField(obj, field, text, context)) return;
    if (const std::optional<Color> colour = ParseColour(text)) {
        out = *colour;
    } else {
        Warn(context, std::string("field '") + field + "' should be a colour like \"#6b3a1e\", found \"" + text +
                          "\"; using black");
    }
}

// Every name must be a resource. A blank name (left by a bad entry, or written
// as "") is not looked up: Resources refuses the empty name with a line of its own.
void CheckNamesExist(NoteThemeSO& theme, const ListField& list, const Resources& resources,
                     const std::string& context) {
    std::vector<std::string>& names = theme.*list.member;
    for (auto it = names.begin(); it != names.end();) {
        if (it->empty() || resources.Exists(*it)) {
            ++it;
            continue;
        }
        const bool drop = list.kind == ListKind::MidLayers;
        const char* repair = drop ? "layer left out"
                             : list.kind == ListKind::Pieces
                                 ? "that piece is drawn as a plain rectangle"
                                 : "that colour uses the other colour's sprite (a plain rectangle if none)";
        Warn(context, std::string(list.key) + " names '" + *it + "', which is not a resource; " + repair);
        if (drop) {
            it = names.erase(it);
        } else {
            it->clear();
            ++it;
        }
    }
    // A blank mid layer would draw a rectangle inside the long note: leave it out.
    if (list.kind == ListKind::MidLayers) {
        std::erase_if(names, [](const std::string& n) { return n.empty(); });
    }
}

// Two slots, each filled from the other when blank; extra entries are kept and
// never read by the colour accessors.
void FillColourPair(std::vector<std::string>& pair) {
    if (pair.size() < 2) pair.resize(2);
    if (pair[0].empty()) pair[0] = pair[1];
    if (pair[1].empty()) pair[1] = pair[0];
    if (pair[0].empty()) pair.clear();  // nothing to draw: the renderer's rectangle
}

void CheckColourCount(const std::vector<std::string>& pair, const char* key, const std::string& context) {
    if (pair.size() >= 2) return;
    Warn(context, std::string(key) + " has " + std::to_string(pair.size()) +
                      (pair.size() == 1 ? " sprite" : " sprites") + ", needs brown and pink; " +
                      (pair.empty() ? "drawn as plain rectangles" : "both colours use the first"));
}

void CheckMidLayers(NoteThemeSO& theme, bool brownRead, bool pinkRead, const std::string& context) {
    if (theme.midLayerMode != Mode::StackingLayers) return;
    auto& brown = theme.BrownMidLayerSprites;
    auto& pink = theme.PinkMidLayerSprites;
    if (!brown.empty() && !pink.empty()) return;
    if (!brown.empty() || !pink.empty()) {
        const bool brownEmpty = brown.empty();
        if (brownEmpty ? brownRead : pinkRead) {
            Warn(context, brownEmpty ? "BrownMidLayerSprites is empty; brown long notes use the pink layers"
                                     : "PinkMidLayerSprites is empty; pink long notes use the brown layers");
        }
        (brownEmpty ? brown : pink) = brownEmpty ? pink : brown;
        return;
    }
    const bool hasLineCandy = !theme.LineCandySprites.empty();
    if (hasLineCandy) theme.midLayerMode = Mode::Texture;
    if (brownRead || pinkRead) {
        Warn(context, hasLineCandy ? "BrownMidLayerSprites and PinkMidLayerSprites are empty in StackingLayers "
                                     "mode; long notes use Texture mode"
                                   : "BrownMidLayerSprites and PinkMidLayerSprites are empty in StackingLayers "
                                     "mode and there are no LineCandySprites; long notes show base and top only");
    }
}

NoteThemeSO ReadTheme(const std::string& themeName, const json& obj, const Resources& resources) {
    const std::string context = "Note theme '" + themeName + "'";
    NoteThemeSO theme;
    theme.name = themeName;

    std::array<bool, kLists.size()> read{};
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        read[i] = ReadNameList(obj, kLists[i].key, theme.*kLists[i].member, context);
    }
    std::string modeText;
    if (ReadField(obj, "midLayerMode", modeText, context)) {
        if (const std::optional<Mode> mode = ParseMode(modeText)) {
            theme.midLayerMode = *mode;
        } else {
            Warn(context, "field 'midLayerMode' is \"" + modeText +
                              "\", not StackingLayers, Texture or TextureWithoutBaseLayer; using StackingLayers");
        }
    }
    float baseOffset = 0;
    if (ReadField(obj, "baseOffset", baseOffset, context)) {
        if (baseOffset >= -kMaxBaseOffset && baseOffset <= kMaxBaseOffset) {
            theme.baseOffset = baseOffset;
        } else {
            // The long notes stack their layers from here: far off, they would ask
            // for more layers than any note holds.
            Warn(context, "field 'baseOffset' is " + Number(baseOffset) + ", outside " + Number(-kMaxBaseOffset) +
                              " to " + Number(kMaxBaseOffset) + "; using 0");
        }
    }
    ReadColour(obj, "BrownTextColor", theme.BrownTextColor, context);
    ReadColour(obj, "PinkTextColor", theme.PinkTextColor, context);

    // Counts first (what the artist wrote), then names, then the repairs that
    // depend on which names survived.
    for (std::size_t i = 0; i < 2; ++i) {  // the short and heavy notes: every note needs one
        if (read[i]) CheckColourCount(theme.*kLists[i].member, kLists[i].key, context);
    }
    for (const ListField& list : kLists) CheckNamesExist(theme, list, resources, context);
    for (const ListField& list : kLists) {
        if (list.kind == ListKind::ColourPair) FillColourPair(theme.*list.member);
    }
    CheckMidLayers(theme, read[3], read[4], context);
    return theme;
}

}  // namespace

std::map<std::string, NoteThemeSO> LoadNoteThemes(const Resources& resources, std::string_view name) {
    std::map<std::string, NoteThemeSO> themes;
    const std::string fileContext = "Note themes '" + std::string(name) + "'";
    if (!resources.Exists(name)) {
        Warn(fileContext, "no such resource; notes are drawn as plain rectangles");
        return themes;
    }
    const std::optional<json> file = resources.LoadJson(name);
    if (!file) return themes;  // LoadJson has logged the parse error
    const auto found = file->is_object() ? file->find("themes") : file->end();
    if (!file->is_object() || found == file->end() || !found->is_object()) {
        Warn(fileContext, "expected an object with a \"themes\" object; no themes loaded");
        return themes;
    }
    for (const auto& [themeName, obj] : found->items()) {
        if (!obj.is_object()) {
            Warn("Note theme '" + themeName + "'", std::string("should be an object, found ") + obj.type_name() +
                                                      "; theme left out");
            continue;
        }
        themes.emplace(themeName, ReadTheme(themeName, obj, resources));
    }
    return themes;
}

}  // namespace mivo
