/*
 * Shows a character's progression as a picture that fills up, with a percentage, and animates each
 * increase. The shop holds the true count; SetData and IncreaseProgression turn it into a fraction
 * of the price, and SetProgress alone puts a fraction on screen. SetData must come first, because
 * an increase needs the item's id and price. The tween runs on the engine and can outlast this
 * node, so its callbacks check that the node is still alive.
 */
#include "economy/progression_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

// The label's band at the bottom, in canvas units; the pictures take the rest.
constexpr float kLabelHeight = 90;
// The shine breathes: scale 1 +- this, once per period.
constexpr float kShinePulse = 0.06f;
constexpr float kShinePeriodSeconds = 1.6f;

// A price of 0 or less counts as reached, which also avoids the division. The result may pass 1
// (10 of 9 is 1.11); SetProgress clamps it for display.
float Fraction(int progression, int price) {
    return price > 0 ? static_cast<float>(progression) / static_cast<float>(price) : 1.0f;
}

}  // namespace

ProgressionItem::ProgressionItem(std::string id) : UiNode(std::move(id)) {
    const UiRectTransform pictureArea = UiRectTransform::StretchOffsets({0, kLabelHeight}, {0, 0});
    m_shineFx = &Add<UiImage>(this->id + ".shineFx", kShineFx);
    // The rays reach 110 units past the picture area on each side, so their lower edge lies at 90
    // - 110 = -20, just below the node itself.
    m_shineFx->rect = UiRectTransform::StretchOffsets({-110, kLabelHeight - 110}, {110, 110});
    m_previewLocked = &Add<UiImage>(this->id + ".previewLocked");
    m_previewLocked->rect = pictureArea;
    m_itemPreview = &Add<UiImage>(this->id + ".itemPreview");
    m_itemPreview->rect = pictureArea;
    // Fills from the cat's feet up, as the songs add up.
    m_itemPreview->Filled(UiFillMethod::Vertical, UiFillOrigin::Bottom, 0);
    m_collected = &Add<UiImage>(this->id + ".collected", kCollectedMark);
    m_collected->rect = UiRectTransform::At({1, 1}, {0, 0}, {120, 120}, {1, 1});
    m_label = &Add<UiText>(this->id + ".label", "0%", 64);
    m_label->rect = UiRectTransform::Row(0, 0, kLabelHeight);
    m_label->rect.pivot = {0.5f, 0};
    m_label->font = UiText::kBoldFont;
    m_label->color = Color::White();
    m_label->outlineColor = Color::FromHex(0x4A3366);  // the game's ink
    m_label->outlineWidth = 5;
    for (UiImage* picture : {m_shineFx, m_previewLocked, m_itemPreview, m_collected}) picture->raycastTarget = false;
    m_shineFx->SetActive(false);
    m_collected->SetActive(false);
}

void ProgressionItem::SetData(const ShopItemData& item) {
    m_itemData = item;
    m_hasData = true;
    m_itemPreview->picture = item.previewImage;
    m_previewLocked->picture = item.previewLocked;
    m_collected->SetActive(false);
    m_shineFx->SetActive(false);
    m_label->SetActive(true);
    const ShopManager* shop = ShopManager::Instance();
    // Without a shop the progression reads as 0, so an item with a price shows 0%.
    SetProgress(Fraction(shop ? shop->GetProgression(item.id) : 0, item.price));
}

void ProgressionItem::SetProgress(float progress) {
    // NaN needs its own test: clamp would let it through, and converting it to an int is
    // undefined.
    const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    m_itemPreview->fillAmount = p;
    // A hair above the float's own error: 53 songs of 100 are 0.53f, and 0.53f x 100 is 52.99...
    m_label->text = std::to_string(static_cast<int>(std::floor(p * 100.0f + 1e-3f))) + "%";
    // The label rounds down, so 0.996 reads 99% while the silhouette still shows.
    m_previewLocked->SetActive(p < 1.0f);
}

float ProgressionItem::Progress() const { return m_itemPreview->fillAmount; }

void ProgressionItem::IncreaseProgression(int amount, std::function<void(bool)> onComplete, TweenId tweenId) {
    ShopManager* shop = ShopManager::Instance();
    if (!m_hasData || !shop) {
        PlatformLog::Warning(std::string("ProgressionItem '") + id + "': no character shown (or no shop); nothing to increase");
        // onComplete is not called on this path.
        return;
    }
    // Both ends come from the stored count, not from the fill on screen: with a price of 9, going
    // from 3 to 4 runs from 0.333 to 0.444.
    const int current = shop->GetProgression(m_itemData.id);
    const float from = Fraction(current, m_itemData.price);
    const float to = Fraction(current + amount, m_itemData.price);
    // The song counts now, whether or not the player watches the bar fill.
    shop->SetProgression(m_itemData.id, current + amount);

    Engine* engine = Engine::Current();
    if (!engine) {
        SetProgress(to);
        // With no engine there are no tweens, so the end shows at once and the callback runs
        // before this method returns.
        if (onComplete) onComplete(to >= 1.0f);
        return;
    }
    std::weak_ptr<const bool> alive = AliveToken();
    // The callbacks share ownership of the animated number, so reading it never touches the node.
    auto value = std::make_shared<float>(from);
    SetProgress(from);
    engine->Tweens()
        .FloatTo([value] { return *value; },
                 [this, alive, value](float v) {
                     *value = v;
                     if (!alive.expired()) SetProgress(v);
                 },
                 to, kIncreaseSeconds)
        .From(from)
        .SetRealTime()
        .SetId(std::move(tweenId))
        .OnComplete([alive, onComplete = std::move(onComplete), to] {
            // The answer rests on the target, not on the fill shown, and is dropped if the node
            // has gone.
            if (!alive.expired() && onComplete) onComplete(to >= 1.0f);
        });
}

void ProgressionItem::Activate() {
    // A later SetProgress below 1 would bring the silhouette back.
    m_previewLocked->SetActive(false);
    m_shineFx->SetActive(true);
    m_label->SetActive(false);
}

void ProgressionItem::SetUnlocked() { m_collected->SetActive(true); }

void ProgressionItem::OnUpdate(float realDeltaSeconds) {
    if (!m_shineFx->Active()) return;
    // The phase wraps within 0..1, so it stays precise however long the shine runs. From phase 0,
    // 0.4 s gives 0.25, the peak, with scale 1.06.
    m_shinePhase = std::fmod(m_shinePhase + realDeltaSeconds / kShinePeriodSeconds, 1.0f);
    const float s = 1.0f + kShinePulse * std::sin(m_shinePhase * 6.2831853f);
    m_shineFx->rect.scale = {s, s};
}

}  // namespace mivo
