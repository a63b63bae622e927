/*
 * Builds a scene from a camera and one component that shows a page of ad buttons and reports what
 * the ads service does with them. Start stops game time and builds the canvas. From then on button
 * clicks and the video-closed event change the labels through subscriptions, while Update rewrites
 * the status line from the ads manager. The callbacks point at labels that the canvas holds, so
 * the subscriptions must go before the canvas does. The manager is looked up afresh at each use,
 * and a run without one still gets a working page.
 */
#include "app/ads_gallery_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/ui_gallery_scene.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"

namespace mivo {
namespace {

constexpr const char* kRounded = "art/ui/rounded_rect";
const UiBorder kRoundBorder{40, 40, 40, 40};
const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};
const Color kInk = Color::FromHex(0x4A3B52);
const Color kPink = Color::FromHex(0xFF8FB1);
const Color kMint = Color::FromHex(0x7ED6B2);
const Color kLilac = Color::FromHex(0xB79CE0);
const Color kCream = Color::FromHex(0xFFF4E6);

// The parent holds the new node; the returned reference lets a caller go on changing it, as Build
// does with the title's font.
UiText& Label(UiNode& parent, const std::string& id, const std::string& text, float size, UiRectTransform where) {
    UiText& label = parent.Add<UiText>(id, text, size);
    label.rect = where;
    label.color = kInk;
    label.shrinkToFit = true;
    return label;
}

// The art and the label are children whose ids grow from the button's own: "to-basics" gives
// "to-basics/art" and "to-basics/label". Apart from its sound the button does nothing until the
// caller subscribes to OnClick.
UiButton& Button(UiNode& parent, const std::string& id, const std::string& text, Color color, UiRectTransform where) {
    UiButton& button = parent.Add<UiButton>(id);
    button.rect = where;
    button.clickSound = "audio/sfx/button";
    UiImage& art = button.Add<UiImage>(id + "/art", kRounded, color);
    art.Sliced(kRoundBorder, kRoundFraction);
    art.rect = UiRectTransform::Stretch();
    UiText& label = button.Add<UiText>(id + "/label", text, 60);
    label.rect = UiRectTransform::Stretch(10);
    label.color = Color::White();
    label.font = UiText::kBoldFont;
    label.shrinkToFit = true;
    return button;
}

class AdsGallery : public Component {
protected:
    void Start() override {
        UiSystem* ui = UiSystem::Of(GetEngine());
        if (!ui) {
            PlatformLog::Error("Ads gallery: this engine has no UI system; nothing to show");
            return;
        }
        // The scale belongs to the whole engine, so OnDestroy has to put it back. It is set after
        // the UI check, so an engine without a UI system keeps its time running.
        GetEngine().GetTime().SetTimeScale(0);
        Build(*ui);
    }

    void Update() override {
        // The label is null until Build has run, and stays null when Start found no UI system.
        if (!m_status) return;
        const AdsManager* ads = AdsManager::Instance();
        std::string state = !ads                    ? "Ads: none in this run"
                            : !ads->IsInitialized() ? "Ads: starting"
                            : ads->IsShowingAd()    ? "Ads: showing"
                                                    : "Ads: ready";
        // These conditions leave only the "ready" case, so the full line reads "Ads: ready, no
        // interstitial loaded".
        if (ads && ads->IsInitialized() && !ads->IsShowingAd() && !ads->IsInterstitialLoaded()) {
            state += ", no interstitial loaded";
        }
        m_status->text = state;
    }

    void OnDestroy() override {
        // First of the three steps: once the subscriptions are gone, no event can write to a label
        // that the canvas reset below destroys.
        m_subscriptions.clear();
        GetEngine().GetTime().SetTimeScale(1);
        m_screen.reset();
    }

private:
    void Build(UiSystem& ui) {
        m_screen = std::make_unique<UiCanvas>(ui, "ads-gallery");
        UiCanvas& s = *m_screen;
        s.Add<UiImage>("backdrop", "", kCream).rect = UiRectTransform::Stretch();
        UiText& title = Label(s, "title", "Ads", 96, UiRectTransform::Row(1, -40, 130));
        title.font = UiText::kBoldFont;
        UiButton& back = Button(s, "to-basics", "Basics", kLilac, UiRectTransform::At({1, 1}, {-30, -60}, {220, 80}, {1, 1}));
        m_subscriptions.push_back(back.OnClick.Subscribe([this] { GetEngine().Scenes().LoadScene(kUiGallerySceneName); }));

        UiButton& interstitial = Button(s, "show-interstitial", "Show interstitial", kPink,
                                        UiRectTransform::At({0.5f, 1}, {0, -360}, {720, 150}));
        UiButton& reward = Button(s, "watch-reward", "Watch for a reward", kMint,
                                  UiRectTransform::At({0.5f, 1}, {0, -560}, {720, 150}));
        UiText& rewards = Label(s, "rewards", "Rewards granted: 0", 64, UiRectTransform::Row(1, -720, 90));
        m_last = &Label(s, "last", "", 48, UiRectTransform::Row(1, -820, 70));
        m_status = &Label(s, "status", "", 44, UiRectTransform::Row(0, 120, 70));

        m_subscriptions.push_back(interstitial.OnClick.Subscribe([this] {
            AdsManager* ads = AdsManager::Instance();
            if (!ads) return;
            // Written before the call, so that a callback run inside ShowInterstitial has the last
            // word.
            m_last->text = "Interstitial asked for";
            ads->ShowInterstitial([this] { m_last->text = "Interstitial showing"; },
                                  [this] { m_last->text = "Interstitial finished"; }, true);
        }));
        m_subscriptions.push_back(reward.OnClick.Subscribe([this, &rewards] {
            AdsManager* ads = AdsManager::Instance();
            if (!ads) return;
            // Only this callback raises the count; asking for a video or closing one does not.
            // Capturing `rewards` by reference binds to the label itself, so it stays usable after
            // Build returns, as long as the canvas lives.
            const bool asked = ads->ShowRewardVideo(RewardType::revive, [this, &rewards] {
                rewards.text = "Rewards granted: " + std::to_string(++m_rewards);
            });
            m_last->text = asked ? "Video asked for" : "No video to show";
        }));
        // This event lives outside the page and its canvas, unlike the buttons' clicks.
        m_subscriptions.push_back(AdsEvents::VideoAdClosed.Subscribe([this] { m_last->text = "Video closed"; }));
    }

    std::unique_ptr<UiCanvas> m_screen;
    std::vector<Subscription> m_subscriptions;
    UiText* m_status = nullptr;
    UiText* m_last = nullptr;
    // Counts for this component only, so a newly loaded page starts again from 0.
    int m_rewards = 0;
};

}  // namespace

// Only stores the recipe under the scene's name; the objects are made in the world handed to the
// lambda. The camera clears to the same cream as the page's backdrop.
void RegisterAdsGalleryScene(Engine& engine) {
    engine.Scenes().Register(kAdsGallerySceneName, [](World& world) {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.isMain = true;
        camera.backgroundColor = kCream;
        world.CreateObject("AdsGallery").AddComponent<AdsGallery>();
    });
}

}  // namespace mivo
