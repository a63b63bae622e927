/*
 * Turns the shop's packaged character list and the catalogue's songs into ad cards that take
 * turns. ReadHouseAdCharacters reduces the JSON to name-and-picture pairs, and Build merges those
 * with the songs into m_cards. Next hands out a copy of the card at m_next and moves the turn on.
 * Build can run before every Next, because it replaces the cards but keeps the turn.
 */
#include "services/ads/house_ad_creatives.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "catalogue/song_info.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

constexpr const char* kSongPicture = "art/notes/donut/heavy_pink";
constexpr const char* kGamePicture = "art/cats/skins/berry/preview";
constexpr const char* kCharacterList = "Json/CharacterData";

// A missing key and a value of another type both give an empty text, so the caller's emptiness
// test drops either kind of damaged entry without an exception.
std::string TextField(const nlohmann::json& item, const char* key) {
    const auto found = item.find(key);
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::vector<HouseAdCharacter> ReadHouseAdCharacters(const Resources& resources) {
    const std::optional<nlohmann::json> list = resources.LoadJson(kCharacterList);
    const nlohmann::json* items = nullptr;
    if (list && list->is_object()) {
        // `items` points into `list`, so `list` has to stay alive until the loop below is done.
        if (auto found = list->find("listItems"); found != list->end() && found->is_array()) items = &*found;
    }
    if (!items) {
        PlatformLog::Warning(std::string("House ads: ") + kCharacterList +
                             " is missing or has no 'listItems'; the ads show songs only");
        return {};
    }
    std::vector<HouseAdCharacter> characters;
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) continue;
        HouseAdCharacter character{TextField(item, "name"), TextField(item, "previewImage")};
        if (!character.name.empty() && !character.picture.empty()) characters.push_back(std::move(character));
    }
    return characters;
}

void HouseAdCreatives::Build(const std::vector<SongInfo>& songs, const std::vector<HouseAdCharacter>& characters) {
    std::vector<HouseAdCreative> songCards;
    for (const SongInfo& song : songs) {
        if (song.test || song.tutorial || song.name.empty()) continue;
        songCards.push_back({"New song", song.name, "Play it", kSongPicture, Color::White()});
    }
    std::vector<HouseAdCreative> catCards;
    for (const HouseAdCharacter& character : characters) {
        catCards.push_back({"Meet " + character.name, "A new friend for your cats", "Say hello", character.picture,
                            Color::White()});
    }
    m_cards.clear();
    // Pairs the two lists by index; the longer one runs on alone. Songs A, B, C with character M
    // give A, M, B, C.
    const std::size_t rounds = std::max(songCards.size(), catCards.size());
    for (std::size_t i = 0; i < rounds; ++i) {
        if (i < songCards.size()) m_cards.push_back(songCards[i]);
        if (i < catCards.size()) m_cards.push_back(catCards[i]);
    }
    // Built again before each ad: the turn goes on where it was.
    m_next = m_cards.empty() ? 0 : m_next % m_cards.size();
}

HouseAdCreative HouseAdCreatives::Next() {
    if (m_cards.empty()) return {"Mivo Cats", "Two cats, six lanes, all the sweets", "Play", kGamePicture, Color::White()};
    // m_next is a valid index here, since Build and the line below both wrap it to the number of
    // cards.
    const HouseAdCreative card = m_cards[m_next];
    m_next = (m_next + 1) % m_cards.size();
    return card;
}

}  // namespace mivo
