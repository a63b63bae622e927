#pragma once
// What our own ads advertise: the game's songs and its cat characters. A card
// names one song of the catalogue ("New song" + its name) or one character of
// the shop ("Meet the Black cat"), with a picture of the game's own art. The
// cards take turns, songs and characters alternating, so a player who sees
// several interstitials meets different ones.

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

struct SongInfo;

struct HouseAdCreative {
    std::string headline;  // "New song" / "Meet the White cat"
    std::string line;      // the song's name / what the character does
    std::string action;    // the card's button: "Play it" / "Say hello"
    std::string picture;   // resource name of the art
    Color tint = Color::White();
};

class HouseAdCreatives {
public:
    // From the catalogue's songs (test and tutorial songs left out) and the shop's
    // characters. Neither may be empty: with no song, characters alone.
    void Build(const std::vector<SongInfo>& songs, const std::vector<std::string>& characters);
    // The next card in turn; a plain card of the game itself when there is none.
    HouseAdCreative Next();
    std::size_t Count() const { return m_cards.size(); }

private:
    std::vector<HouseAdCreative> m_cards;
    std::size_t m_next = 0;
};

}  // namespace mivo
