#pragma once
// A balance on screen: the coin icon and the number beside it, as the home menu
// and the result screen show it. Place it like any UI element (set `rect`); the
// icon takes the left square of its rectangle, the number the rest.
//
// While it is shown (active in its tree) it follows CurrencyManager::onValueUpdate
// for its own currency. It shows the balance at its first update, and again at
// the first update after it missed an announcement while hidden, unless it was
// told a number meanwhile: SetValue(n) shows n without touching the balance (the
// result screen counts the coins up from the old balance after paying them in
// silently), and the next announcement shows the balance again.

#include <string>

#include "economy/currency_type.h"
#include "platform/engine/event.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class UiImage;
class UiText;

class CurrencyDisplay : public UiNode {
public:
    static constexpr const char* kCoinIcon = "art/ui/coin";

    explicit CurrencyDisplay(std::string id = "CoinDisplay", CurrencyType type = CurrencyType::Coin);
    ~CurrencyDisplay() override;

    CurrencyType Type() const { return m_type; }
    // Shows `value` in plain decimal; the balance stays as it is.
    void SetValue(int value);
    // The number shown (what the player reads).
    const std::string& Text() const;
    UiImage& Icon() { return *m_icon; }
    UiText& Number() { return *m_number; }

    void OnUpdate(float realDeltaSeconds) override;

private:
    void OnValueUpdate(CurrencyType type, int value);
    void ShowBalance();

    CurrencyType m_type;
    UiImage* m_icon = nullptr;
    UiText* m_number = nullptr;
    // The number shown may be stale: the next update shows the balance.
    bool m_needsBalance = true;
    Subscription m_listening;
};

}  // namespace mivo
