// What our own ads advertise, and in which turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "platform/resources/resources.h"
#include "services/ads/house_ad_creatives.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Builds decks of house ad cards from small song and character lists and from the packaged assets,
// then draws cards to check their text and order. Song() makes the input and Lines() draws cards
// through Next(), which moves the turn on, so the order of draws within a test matters. The turn
// belongs to the HouseAdCreatives object and outlives a new Build().
SongInfo Song(const std::string& name, bool test = false, bool tutorial = false) {
    SongInfo song;
    song.id = name;
    song.name = name;
    song.test = test;
    song.tutorial = tutorial;
    return song;
}

// Flattens each card to "headline: line" so that a whole run of turns compares as one list.
std::vector<std::string> Lines(HouseAdCreatives& creatives, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const HouseAdCreative card = creatives.Next();
        lines.push_back(card.headline + ": " + card.line);
    }
    return lines;
}

// Two songs and three cats remain after the filter. They alternate until the songs run out after
// Mochi Moon, so Berry and Latte follow each other, and the sixth draw wraps round to the first
// card.
TEST(HouseAdCreatives, SongsAndCatsTakeTurnsLeavingOutTestAndTutorialSongs) {
    HouseAdCreatives creatives;
    creatives.Build({Song("Paw Practice", false, true), Song("Caramel Catwalk"), Song("Probe", true), Song("Mochi Moon")},
                    {{"Mocha", "art/cats/skins/mocha/preview"}, {"Berry", "art/cats/skins/berry/preview"},
                     {"Latte", "art/cats/skins/latte/preview"}});
    EXPECT_EQ(Lines(creatives, 6), (std::vector<std::string>{
                                       "New song: Caramel Catwalk", "Meet Mocha: A new friend for your cats",
                                       "New song: Mochi Moon", "Meet Berry: A new friend for your cats",
                                       "Meet Latte: A new friend for your cats", "New song: Caramel Catwalk"}));
}

TEST(HouseAdCreatives, BuildingAgainKeepsTheTurnAndNothingToShowStillGivesACard) {
    HouseAdCreatives creatives;
    creatives.Build({Song("A"), Song("B")}, {});
    EXPECT_EQ(creatives.Next().line, "A");
    creatives.Build({Song("A"), Song("B")}, {});
    EXPECT_EQ(creatives.Next().line, "B") << "a rebuild before each ad must not show the first card every time";
    // With no songs and no characters Count() is 0, yet Next() still returns a fallback card, so a
    // caller needs no check for an empty deck.
    creatives.Build({}, {});
    EXPECT_EQ(creatives.Count(), 0u);
    EXPECT_EQ(creatives.Next().headline, "Mivo Cats");
}

TEST(HouseAdCreatives, EveryPackagedCharacterHasACardWithItsOwnPicture) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    const std::vector<HouseAdCharacter> characters = ReadHouseAdCharacters(resources);
    // Being fatal, this also guards the reads of characters[0] and characters[1] below.
    ASSERT_GE(characters.size(), 8u);
    for (const HouseAdCharacter& character : characters) {
        SCOPED_TRACE(character.name);
        EXPECT_TRUE(resources.Exists(character.picture)) << character.picture;
    }
    EXPECT_NE(characters[0].picture, characters[1].picture);
}

TEST(HouseAdCreatives, NoCharacterListMeansSongCardsOnly) {
    // The folder holds no character list, and reading from it gives an empty result.
    test_support::TempFolder empty;
    EXPECT_TRUE(ReadHouseAdCharacters(Resources(empty.Path().string())).empty());
}

}  // namespace
}  // namespace mivo
