/*
 * Turns a folder's cat art list, a JSON object with a left and a right entry, into a CatArt: part
 * pictures, draw slots, canvas and mouth area. The result starts as StandardCatArt, and SideReader
 * replaces only what passes its checks, so a bad field costs a warning and not the whole list.
 * LoadCatArt fetches the JSON, ReadCatArt picks the side, and the reader takes canvas, parts and
 * order in turn. Parts must come before order, because the lists in the order step are checked
 * against the parts found.
 */
#include "cats/cat_art_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using nlohmann::json;

// StandardCatArt gives each of these a picture and the reader never removes one, so they are
// present in every result.
const char* const kNeededParts[] = {"shadow", "body", "head", "eyes_open", "mouth_closed", "mouth_open"};
const char* const kKnownFields[] = {"viewBox", "mouthCenter", "mouthSize", "parts", "drawOrder", "eyes", "mouths"};
// The index in this list is the draw slot. mouth_open is absent because it shares the slot of
// mouth_closed.
const std::vector<std::string> kStandardOrder = {"shadow", "body", "head", "eyes_open", "mouth_closed"};
const std::vector<std::string> kStandardEyes = {"eyes_open"};
const std::vector<std::string> kStandardMouths = {"mouth_closed", "mouth_open"};

// Keeps a log line short when a field holds a large value: anything over 40 bytes is cut there and
// gets "...".
std::string Shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Two finite numbers; nullopt when the field is anything else.
std::optional<Vec2> ReadPair(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Vec2{static_cast<float>(x), static_cast<float>(y)};
}

// One entry that is not a string rejects the whole list, since half a list could not be told from
// a complete one.
std::optional<std::vector<std::string>> ReadNames(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const json& entry : value) {
        if (!entry.is_string()) return std::nullopt;
        names.push_back(entry.get<std::string>());
    }
    return names;
}

// Reads one side of the list. It keeps a reference to the JSON, which must outlive it, and Read
// moves the art out, so a reader serves for one call.
class SideReader {
public:
    SideReader(const json& side, std::string context, const std::string& folder, bool isLeft,
               const Resources* resources)
        : m_side(side), m_context(std::move(context)), m_resources(resources), m_art(StandardCatArt(folder, isLeft)) {}

    CatArt Read() {
        // Unknown fields are only reported, which brings a misspelt name to light; the reading
        // goes on.
        for (const auto& [key, value] : m_side.items()) {
            if (std::find(std::begin(kKnownFields), std::end(kKnownFields), key) == std::end(kKnownFields)) {
                Warn(key, "is not a field of the cat art; ignored");
            }
        }
        ReadCanvas();
        ReadParts();
        ReadOrder();
        return std::move(m_art);
    }

private:
    void Warn(const std::string& field, const std::string& problem) const {
        PlatformLog::Warning(m_context + ": field '" + field + "' " + problem);
    }

    // Logs a missing field itself, so a caller that gets null just keeps the standard value.
    const json* Find(const char* field) const {
        const auto found = m_side.find(field);
        if (found == m_side.end()) {
            Warn(field, "is missing; using the standard one");
            return nullptr;
        }
        return &*found;
    }

    void ReadCanvas() {
        // Copied before the box can be replaced, because the scale below needs both sizes.
        const Vec2 standardBox = m_art.viewBox;
        if (const json* value = Find("viewBox")) {
            const std::optional<Vec2> box = ReadPair(*value);
            if (box && box->x > 0 && box->y > 0 && box->x <= CatArt::kMaxCanvasPixels &&
                box->y <= CatArt::kMaxCanvasPixels) {
                m_art.viewBox = *box;
            } else {
                Warn("viewBox", "should be two sizes in pixels above 0 and at most 8192, found " + Shown(*value) +
                                    "; using 256 x 320");
            }
        }
        // The standard points, moved to the same place of the list's canvas.
        const Vec2 scale{m_art.viewBox.x / standardBox.x, m_art.viewBox.y / standardBox.y};
        // On a canvas twice as wide and equally high the scale is (2, 1), so x doubles and y
        // stays. A rejected viewBox leaves the scale at 1. This has to precede the two fields
        // below, whose own values are already in pixels of the new canvas.
        m_art.mouthCenter = {m_art.mouthCenter.x * scale.x, m_art.mouthCenter.y * scale.y};
        m_art.mouthSize = {m_art.mouthSize.x * scale.x, m_art.mouthSize.y * scale.y};
        if (const json* value = Find("mouthCenter")) {
            const std::optional<Vec2> point = ReadPair(*value);
            // The edges count as on the canvas. The limit is the box accepted above, not the one
            // the file asked for.
            if (point && point->x >= 0 && point->y >= 0 && point->x <= m_art.viewBox.x &&
                point->y <= m_art.viewBox.y) {
                m_art.mouthCenter = *point;
            } else {
                Warn("mouthCenter", "should be a point on the canvas, found " + Shown(*value) + "; using the standard one");
            }
        }
        if (const json* value = Find("mouthSize")) {
            const std::optional<Vec2> size = ReadPair(*value);
            if (size && size->x > 0 && size->y > 0 && size->x <= m_art.viewBox.x && size->y <= m_art.viewBox.y) {
                m_art.mouthSize = *size;
            } else {
                Warn("mouthSize", "should be two sizes above 0 that fit the canvas, found " + Shown(*value) +
                                      "; using the standard one");
            }
        }
    }

    // Without Resources there is nothing to look the name up in, so any name passes.
    bool IsPicture(const std::string& name) const { return !m_resources || m_resources->Exists(name); }

    void ReadParts() {
        const json* parts = Find("parts");
        if (!parts) return;
        if (!parts->is_object()) {
            Warn("parts", "should be an object of part names and pictures; using the standard parts");
            return;
        }
        // Only reports: the standard pictures are in m_art already, so nothing has to be filled
        // in.
        for (const char* needed : kNeededParts) {
            if (!parts->contains(needed)) {
                Warn(std::string("parts.") + needed, "is missing; using " + m_art.parts[needed]);
            }
        }
        for (const auto& [part, picture] : parts->items()) {
            const bool needed = m_art.parts.count(part) != 0;
            const std::string field = "parts." + part;
            // Built before the entry can change, so it names the standard picture. The map is
            // indexed only for a part it holds, because operator[] would add an empty entry for an
            // unknown one.
            const std::string repair = needed ? "; using " + m_art.parts[part] : "; part left out";
            if (!picture.is_string() || picture.get<std::string>().empty()) {
                Warn(field, "should be the name of a picture, found " + Shown(picture) + repair);
            } else if (!IsPicture(picture.get<std::string>())) {
                Warn(field, "names '" + picture.get<std::string>() + "', which is not a picture" + repair);
            } else {
                m_art.parts[part] = picture.get<std::string>();
                continue;
            }
            // Remembered so that ReadPartList can drop the name quietly. A needed part is not
            // added, as its standard picture still stands.
            if (!needed) m_leftOut.insert(part);
        }
    }

    // Names that must all be parts, and must hold `required`; nullopt (logged) otherwise.
    std::optional<std::vector<std::string>> ReadPartList(const char* field, const std::vector<std::string>& required) {
        const json* value = Find(field);
        if (!value) return std::nullopt;
        std::optional<std::vector<std::string>> names = ReadNames(*value);
        if (!names) {
            Warn(field, "should be a list of part names, found " + Shown(*value) + "; using the standard one");
            return std::nullopt;
        }
        // A part left out above has had its line; the lists simply lose it.
        std::erase_if(*names, [this](const std::string& name) { return m_leftOut.count(name) != 0; });
        // A single unknown name gives up the whole list, and the caller then takes its standard
        // one.
        for (const std::string& name : *names) {
            if (m_art.parts.count(name) == 0) {
                Warn(field, "names '" + name + "', which is not a part; using the standard one");
                return std::nullopt;
            }
        }
        // Checked after the removal above, which cannot take out a required part: those are needed
        // parts, and they never enter m_leftOut.
        for (const std::string& name : required) {
            if (std::find(names->begin(), names->end(), name) == names->end()) {
                Warn(field, "lacks '" + name + "'; using the standard one");
                return std::nullopt;
            }
        }
        return names;
    }

    void ReadOrder() {
        const std::vector<std::string> eyes = ReadPartList("eyes", kStandardEyes).value_or(kStandardEyes);
        const std::vector<std::string> mouths = ReadPartList("mouths", kStandardMouths).value_or(kStandardMouths);
        // Only the three fixed parts are required by name here; the eyes and the mouth may be any
        // from their lists, so they are counted below.
        std::vector<std::string> order = ReadPartList("drawOrder", {"shadow", "body", "head"}).value_or(kStandardOrder);
        auto in = [](const std::vector<std::string>& list, const std::string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        const auto eyesCount = std::count_if(order.begin(), order.end(), [&](const auto& n) { return in(eyes, n); });
        const auto mouthCount = std::count_if(order.begin(), order.end(), [&](const auto& n) { return in(mouths, n); });
        // Shadow, body and head are known to be present, so five different names with one from
        // each list leave no room for anything else. An order with both mouth_closed and
        // mouth_open fails on size and on mouthCount.
        if (order.size() != kStandardOrder.size() || eyesCount != 1 || mouthCount != 1 ||
            std::set<std::string>(order.begin(), order.end()).size() != order.size()) {
            // An order equal to the standard one gets no line, since replacing it changes nothing.
            if (order != kStandardOrder) {
                Warn("drawOrder", "should list shadow, body, head, one eyes part and one mouth part once each; "
                                  "using the standard order");
            }
            order = kStandardOrder;
        }
        // Gives all eyes the slot of the one in the order, and the mouths likewise, so swapping
        // pictures does not change the layering. For shadow, body, head, mouth_open, eyes_open the
        // mouths get slot 3 and the eyes slot 4.
        for (std::size_t slot = 0; slot < order.size(); ++slot) {
            const std::string& name = order[slot];
            const int value = static_cast<int>(slot);
            if (in(eyes, name) || name == "eyes_open") {
                for (const std::string& eye : eyes) m_art.drawSlot[eye] = value;
            } else if (in(mouths, name) || name == "mouth_closed") {
                for (const std::string& mouth : mouths) m_art.drawSlot[mouth] = value;
            } else {
                m_art.drawSlot[name] = value;
            }
        }
    }

    const json& m_side;
    std::string m_context;
    const Resources* m_resources;
    CatArt m_art;
    std::set<std::string> m_leftOut;
};

}  // namespace

// A part that no list mentions has no slot and gets 0, the one the shadow has in the standard
// order.
int CatArt::SlotOf(const std::string& part) const {
    const auto found = drawSlot.find(part);
    return found == drawSlot.end() ? 0 : found->second;
}

std::string CatPartPicture(const std::string& artFolder, bool isLeft, const std::string& part) {
    return artFolder + (isLeft ? "/left/" : "/right/") + part;
}

CatArt StandardCatArt(const std::string& folder, bool isLeft) {
    CatArt art;
    for (const char* part : kNeededParts) art.parts[part] = CatPartPicture(folder, isLeft, part);
    for (std::size_t slot = 0; slot < kStandardOrder.size(); ++slot) {
        art.drawSlot[kStandardOrder[slot]] = static_cast<int>(slot);
    }
    art.drawSlot["mouth_open"] = art.drawSlot["mouth_closed"];
    return art;
}

CatArt ReadCatArt(const json& list, const std::string& listName, const std::string& folder, bool isLeft,
                  const Resources* resources) {
    const char* sideName = isLeft ? "left" : "right";
    const auto side = list.is_object() ? list.find(sideName) : list.end();
    // The type is tested first, so the iterator is used only when the list is an object. A side
    // that is not an object counts as absent.
    if (!list.is_object() || side == list.end() || !side->is_object()) {
        PlatformLog::Warning("Cat art list " + listName + " has no entry \"" + sideName +
                             "\"; using the standard cat parts");
        return StandardCatArt(folder, isLeft);
    }
    return SideReader(*side, "Cat art list " + listName + " (" + sideName + ")", folder, isLeft, resources).Read();
}

CatArt LoadCatArt(const Resources& resources, const std::string& folder, bool isLeft) {
    const std::string listName = folder + "/cats";
    const std::optional<json> list = resources.LoadJson(listName);
    if (!list) {
        // LoadJson gives nullopt for a missing list and for a broken one; Exists tells them apart
        // so that only the missing one is reported here.
        if (!resources.Exists(listName)) {
            PlatformLog::Warning("Cat art list " + listName + " is missing; using the standard cat parts");
        }
        return StandardCatArt(folder, isLeft);  // a parse error has its own line
    }
    return ReadCatArt(*list, listName, folder, isLeft, &resources);
}

}  // namespace mivo
