#pragma once
// The result screen's picture of the character being earned by playing: its
// preview fills from the bottom as the songs add up, over its locked silhouette,
// with the percentage below ("33%"). When it is reached the screen activates it
// (the silhouette goes, rays shine behind it, the label goes) and, once unlocked,
// marks it collected.
//
// A UiNode subtree: the result screen places it (set `rect`) in its window.
//
//     ProgressionItem& item = window.Add<ProgressionItem>();
//     item.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 80}, {360, 420});
//     item.SetData(*ShopManager::Instance()->GetProgressionItem());
//     item.IncreaseProgression(1, [](bool available) { ... }, std::string("result.progress"));
//
// IncreaseProgression stores the new progression at once (a completed song
// counts even if the player leaves at once), then animates the fill over 0.5 s
// of REAL time (it runs while the time scale is 0) on the engine's tweens with
// the id given, and calls onComplete(progression reached the price). Killing that
// tween id stops the animation without calling back.

#include <functional>
#include <string>

#include "economy/shop_item_data.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class UiImage;
class UiText;

class ProgressionItem : public UiNode {
public:
    static constexpr float kIncreaseSeconds = 0.5f;
    static constexpr const char* kShineFx = "art/ui/progression_shine";
    static constexpr const char* kCollectedMark = "art/ui/collected_badge";

    explicit ProgressionItem(std::string id = "ProgressionItem");

    // Shows the item at its stored progression: the preview over the silhouette,
    // shine and collected mark hidden, the label shown.
    void SetData(const ShopItemData& item);
    // p clamped to 0..1: the fill, the label floor(p x 100) + "%", the silhouette
    // while p < 1.
    void SetProgress(float progress);
    // See the top of this file. Nothing (one Warning) before SetData.
    void IncreaseProgression(int amount, std::function<void(bool available)> onComplete, TweenId tweenId);
    // The character is available: no silhouette, no label, shining.
    void Activate();
    // The character is the player's: the collected mark shows.
    void SetUnlocked();

    const ShopItemData* Data() const { return m_hasData ? &m_itemData : nullptr; }
    float Progress() const;

    // The parts, by the names the result screen knows them by.
    UiImage& ItemPreview() { return *m_itemPreview; }
    UiImage& PreviewLocked() { return *m_previewLocked; }
    UiImage& ShineFx() { return *m_shineFx; }
    UiImage& Collected() { return *m_collected; }
    UiText& Label() { return *m_label; }

    void OnUpdate(float realDeltaSeconds) override;

private:
    ShopItemData m_itemData;
    bool m_hasData = false;
    float m_shinePhase = 0;
    UiImage* m_shineFx = nullptr;
    UiImage* m_previewLocked = nullptr;
    UiImage* m_itemPreview = nullptr;
    UiImage* m_collected = nullptr;
    UiText* m_label = nullptr;
};

}  // namespace mivo
