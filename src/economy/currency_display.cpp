#include "economy/currency_display.h"

#include <string>

#include "economy/currency_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo {

CurrencyDisplay::CurrencyDisplay(std::string id, CurrencyType type) : UiNode(std::move(id)), m_type(type) {
    // The icon is a square on the left, as tall as the display.
    m_icon = &Add<UiImage>(this->id + ".icon", kCoinIcon);
    m_icon->rect.anchorMin = {0, 0};
    m_icon->rect.anchorMax = {0, 1};
    m_icon->rect.pivot = {0, 0.5f};
    m_icon->rect.sizeDelta = {0, 0};
    m_icon->raycastTarget = false;
    m_number = &Add<UiText>(this->id + ".number", "0");
    m_number->font = UiText::kBoldFont;
    m_number->alignment = UiTextAlign::Left;
    m_number->wrap = false;
    m_number->shrinkToFit = true;
    m_number->color = Color::White();
    m_number->outlineColor = Color::FromHex(0x4A3366);  // the game's ink
    m_number->outlineWidth = 4;
    m_listening = CurrencyManager::onValueUpdate.Subscribe(
        [this](CurrencyType type, int value) { OnValueUpdate(type, value); });
}

CurrencyDisplay::~CurrencyDisplay() = default;

void CurrencyDisplay::SetValue(int value) {
    m_number->text = std::to_string(value);
    m_needsBalance = false;
}

const std::string& CurrencyDisplay::Text() const { return m_number->text; }

void CurrencyDisplay::OnValueUpdate(CurrencyType type, int value) {
    if (type != m_type) return;
    if (!ActiveInTree()) {
        // Missed while hidden: shown again, it asks for the balance.
        m_needsBalance = true;
        return;
    }
    SetValue(value);
}

void CurrencyDisplay::ShowBalance() {
    CurrencyManager* currencies = CurrencyManager::Instance();
    SetValue(currencies ? currencies->GetCurrencyValue(m_type) : 0);
}

void CurrencyDisplay::OnUpdate(float) {
    // The icon keeps its square whatever height the display is given.
    const float height = LayoutRect().height;
    m_icon->rect.sizeDelta = {height, 0};
    m_number->rect = UiRectTransform::StretchOffsets({height * 1.15f, 0}, {0, 0});
    m_number->fontSize = height * 0.7f;
    if (m_needsBalance) ShowBalance();
}

}  // namespace mivo
