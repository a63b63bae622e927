#pragma once
// The cats' art description, "<artFolder>/cats.json": per side ("left", "right")
// the shared canvas of the parts and where the mouth sits on it, the part
// pictures, the order they are drawn in, and which parts are the eyes and the
// mouths the face may show:
//   "viewBox": [256, 320]           canvas size in pixels
//   "mouthCenter": [128, 168]       pixels from the top-left; the cat's origin
//   "mouthSize": [64, 44]           the mouth opening; effects start inside it
//   "parts": {"head": "art/cats/left/head", ...}   part -> picture resource
//   "drawOrder": ["shadow", "body", "head", "eyes_open", "mouth_closed"]
//   "eyes": ["eyes_open", ...], "mouths": ["mouth_closed", "mouth_open", ...]
// The drawn slots are shadow, body, head, one eyes part and one mouth part; every
// eyes part draws in the slot of the eyes part in drawOrder, every mouth part in
// the mouth's. The cat needs the parts shadow, body, head, eyes_open, mouth_closed
// and mouth_open; the list may name more (other expressions of the face).
//
// Checked as it loads, one Warning per problem naming the list, the side and the
// field, and then repaired: a missing or unreadable field, a size that is not a
// finite number above 0 (at most kMaxCanvasPixels), a mouth outside the canvas
// take the standard layout (scaled to the canvas when that is valid); a part that
// is not a text naming an existing picture takes the standard picture (an extra
// part is left out); a drawOrder or eyes/mouths list that does not cover the
// needed parts gives the standard order; an unknown field is ignored with a
// Warning (a typo would otherwise go unseen).

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/math.h"

namespace mivo {

class Resources;

struct CatArt {
    static constexpr float kMaxCanvasPixels = 8192;

    // Part name -> picture resource; holds at least the parts the cat needs.
    std::map<std::string, std::string> parts;
    Vec2 viewBox{256, 320};
    Vec2 mouthCenter{128, 168};
    Vec2 mouthSize{64, 44};
    // Sorting order of a part: its slot in drawOrder (eyes and mouths share one).
    std::map<std::string, int> drawSlot;

    int SlotOf(const std::string& part) const;
};

// The cat's art part "<artFolder>/<left|right>/<part>", e.g. "art/cats/left/head".
std::string CatPartPicture(const std::string& artFolder, bool isLeft, const std::string& part);

// The standard art of one side in `folder`: every needed part at CatPartPicture.
CatArt StandardCatArt(const std::string& folder, bool isLeft);

// One side of a parsed list. `resources` checks that pictures exist (nullptr:
// not checked); `listName` names the list in the log lines.
CatArt ReadCatArt(const nlohmann::json& list, const std::string& listName, const std::string& folder, bool isLeft,
                  const Resources* resources);

// Reads "<folder>/cats" from the resources; a missing or unparsable list gives
// one line and the standard art.
CatArt LoadCatArt(const Resources& resources, const std::string& folder, bool isLeft);

}  // namespace mivo
