#pragma once
// Our own ad provider: every ad it fills is a card about the game itself (a song
// of the catalogue or a cat character, house_ad_creatives.h), shown on the
// house-ad card (house_ad_card.h). It needs no network, so it fills every
// request; it fails only where a real one would too: a show when there is no
// screen to draw on, or while another ad is open. Impressions carry revenue 0.
//
// It makes the card's object when initialised and keeps it across scene loads.
// Main thread only; its callbacks run inside its own calls or the card's frame.

#include <memory>
#include <optional>
#include <string>

#include "services/ads/ad_provider.h"
#include "services/ads/house_ad_creatives.h"

namespace mivo {

class Engine;
class HouseAdCard;

class HouseAdProvider : public AdProvider {
public:
    static constexpr std::string_view kNetwork = "mivo_house";

    explicit HouseAdProvider(Engine& engine);
    ~HouseAdProvider() override;

    void Initialize(const std::string& appKey, AdProviderCallbacks callbacks) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return m_interstitial.has_value(); }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placement) override;
    std::string_view NetworkName() const override { return kNetwork; }

    // The card, once initialised (null before, or when it is gone).
    HouseAdCard* Card() const;

private:
    void RefreshCreatives();

    Engine& m_engine;
    AdProviderCallbacks m_callbacks;
    HouseAdCreatives m_creatives;
    std::vector<HouseAdCharacter> m_characters;  // read once, when the ads start
    std::optional<HouseAdCreative> m_interstitial;
    std::weak_ptr<const bool> m_cardAlive;
    HouseAdCard* m_card = nullptr;
};

}  // namespace mivo
