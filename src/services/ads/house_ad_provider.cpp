/*
 * Answers ad requests with cards about the game itself, drawn by one HouseAdCard that Initialize
 * creates. An interstitial takes two steps: LoadInterstitial picks a creative into m_interstitial,
 * and ShowInterstitial spends it. A rewarded ad has no stored creative; it is picked at the moment
 * of the show. What happens on the card comes back through handlers that forward to m_callbacks,
 * so Initialize has to run first.
 */
#include "services/ads/house_ad_provider.h"

#include "catalogue/song_manager.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "services/ads/house_ad_card.h"

namespace mivo {

HouseAdProvider::HouseAdProvider(Engine& engine) : m_engine(engine) {}

HouseAdProvider::~HouseAdProvider() = default;

// The token tells whether the card's object still exists, which the raw pointer cannot. Before
// Initialize the token is empty and counts as expired, so the result is null then too.
HouseAdCard* HouseAdProvider::Card() const { return m_cardAlive.expired() ? nullptr : m_card; }

void HouseAdProvider::Initialize(const std::string& /*appKey*/, AdProviderCallbacks callbacks) {
    m_callbacks = std::move(callbacks);
    if (m_engine.HasResources()) m_characters = ReadHouseAdCharacters(m_engine.GetResources());
    World& world = m_engine.GetWorld();
    GameObject& object = world.CreateObject("HouseAdCard");
    world.KeepAcrossLoads(object);
    m_card = &object.AddComponent<HouseAdCard>();
    m_cardAlive = object.AliveToken();
    // Reported last, so a callback that asks for an ad at once finds the characters read and the
    // card made.
    if (m_callbacks.initialized) m_callbacks.initialized();
}

void HouseAdProvider::RefreshCreatives() {
    // The catalogue may have grown (imports) since the last card.
    const SongManager* songs = SongManager::Instance();
    static const std::vector<SongInfo> kNoSongs;
    m_creatives.Build(songs ? songs->AllSongData() : kNoSongs, m_characters);
}

void HouseAdProvider::LoadInterstitial() {
    RefreshCreatives();
    m_interstitial = m_creatives.Next();
    if (m_callbacks.interstitialReady) m_callbacks.interstitialReady();
}

void HouseAdProvider::ShowInterstitial() {
    HouseAdCard* card = Card();
    // Empties the slot before any check, so one attempt uses up the loaded card even when the show
    // fails. LoadInterstitial has to run again before the next one.
    const std::optional<HouseAdCreative> creative = std::exchange(m_interstitial, std::nullopt);
    if (!creative || !card || !card->CanShow()) {
        m_callbacks.interstitialShowFailed(!creative ? "no interstitial loaded" : "no screen to show it on");
        return;
    }
    HouseAdCard::Handlers handlers;
    handlers.clicked = [this] { m_callbacks.interstitialClicked(); };
    handlers.closed = [this] { m_callbacks.interstitialClosed(); };
    if (!card->ShowInterstitial(*creative, std::move(handlers))) {
        m_callbacks.interstitialShowFailed("another ad is open");
        return;
    }
    // Reached only once the card has accepted the ad; a refused show reports the failure and no
    // opening.
    m_callbacks.interstitialOpened();
    m_callbacks.interstitialShowSucceeded();
    m_callbacks.impression(AdImpression{"interstitial", "", std::string(kNetwork), 0.0});
}

bool HouseAdProvider::IsRewardedVideoAvailable() const {
    const HouseAdCard* card = Card();
    return card && card->CanShow() && card->Showing() == HouseAdCard::Kind::None;
}

void HouseAdProvider::LoadRewardedVideo() {
    IsRewardedVideoAvailable() ? m_callbacks.rewardedAvailable() : m_callbacks.rewardedUnavailable();
}

void HouseAdProvider::ShowRewardedVideo(const std::string& placement) {
    HouseAdCard* card = Card();
    if (!card || !card->CanShow()) {
        m_callbacks.rewardedShowFailed("no screen to show it on");
        return;
    }
    RefreshCreatives();
    HouseAdCard::Handlers handlers;
    // `placement` is captured by value because the card calls these handlers after this method has
    // returned.
    handlers.clicked = [this, placement] { m_callbacks.rewardedClicked(placement); };
    handlers.rewarded = [this, placement] { m_callbacks.rewarded(placement); };
    handlers.closed = [this] { m_callbacks.rewardedClosed(); };
    // Next() runs before the card can refuse, so a show refused because another ad is open still
    // moves the turn on by one card.
    if (!card->ShowRewarded(m_creatives.Next(), std::move(handlers))) {
        m_callbacks.rewardedShowFailed("another ad is open");
        return;
    }
    m_callbacks.rewardedOpened();
    m_callbacks.impression(AdImpression{"rewarded_video", placement, std::string(kNetwork), 0.0});
}

}  // namespace mivo
