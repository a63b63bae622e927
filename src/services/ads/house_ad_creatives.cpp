#include "services/ads/house_ad_creatives.h"

#include <algorithm>

#include "catalogue/song_info.h"

namespace mivo {
namespace {

constexpr const char* kSongPicture = "art/notes/donut/heavy_pink";
constexpr const char* kCatPicture = "art/cats/right/head";

Color CharacterTint(const std::string& character) {
    if (character == "Brown") return Color::FromHex(0xC8956B);
    if (character == "Black") return Color::FromHex(0x5A5560);
    if (character == "Yellow") return Color::FromHex(0xFFD36E);
    if (character == "Santa") return Color::FromHex(0xFF8A8A);
    if (character == "Reindeer") return Color::FromHex(0xB98A63);
    return Color::White();
}

}  // namespace

void HouseAdCreatives::Build(const std::vector<SongInfo>& songs, const std::vector<std::string>& characters) {
    std::vector<HouseAdCreative> songCards;
    for (const SongInfo& song : songs) {
        if (song.test || song.tutorial || song.name.empty()) continue;
        songCards.push_back({"New song", song.name, "Play it", kSongPicture, Color::White()});
    }
    std::vector<HouseAdCreative> catCards;
    for (const std::string& character : characters) {
        catCards.push_back({"Meet the " + character + " cat", "A new friend for your cats", "Say hello", kCatPicture,
                            CharacterTint(character)});
    }
    m_cards.clear();
    const std::size_t rounds = std::max(songCards.size(), catCards.size());
    for (std::size_t i = 0; i < rounds; ++i) {
        if (i < songCards.size()) m_cards.push_back(songCards[i]);
        if (i < catCards.size()) m_cards.push_back(catCards[i]);
    }
    // Built again before each ad: the turn goes on where it was.
    m_next = m_cards.empty() ? 0 : m_next % m_cards.size();
}

HouseAdCreative HouseAdCreatives::Next() {
    if (m_cards.empty()) return {"Mivo Cats", "Two cats, six lanes, all the sweets", "Play", kCatPicture, Color::White()};
    const HouseAdCreative card = m_cards[m_next];
    m_next = (m_next + 1) % m_cards.size();
    return card;
}

}  // namespace mivo
