#pragma once
// What our own ads advertise: the game's songs and its cat characters. A card
// names one song of the catalogue ("New song" + its name) or one character of
// the shop ("Meet Mocha", with the character's own preview picture). The
// cards take turns, songs and characters alternating, so a player who sees
// several interstitials meets different ones.

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

struct SongInfo;

struct HouseAdCreative {
    std::string headline;  // "New song" / "Meet Mocha"
    std::string line;      // the song's name / what the character does
    std::string action;    // the card's button: "Play it" / "Say hello"
    std::string picture;   // resource name of the art
    Color tint = Color::White();
};

// A character of the shop as its card shows it.
struct HouseAdCharacter {
    std::string name;     // "Mocha"
    std::string picture;  // its preview, e.g. "art/cats/skins/mocha/preview"
};

// The characters of the packaged list (Json/CharacterData) that have a name and a
// preview; a missing or damaged list is one Warning and no character cards.
std::vector<HouseAdCharacter> ReadHouseAdCharacters(const class Resources& resources);

class HouseAdCreatives {
public:
    // From the catalogue's songs (test and tutorial songs left out) and the shop's
    // characters. Neither may be empty: with no song, characters alone.
    void Build(const std::vector<SongInfo>& songs, const std::vector<HouseAdCharacter>& characters);
    // The next card in turn; a plain card of the game itself when there is none.
    HouseAdCreative Next();
    std::size_t Count() const { return m_cards.size(); }

private:
    std::vector<HouseAdCreative> m_cards;
    std::size_t m_next = 0;
};

}  // namespace mivo
