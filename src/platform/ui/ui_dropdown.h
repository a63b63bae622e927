#pragma once
// A drop-down: a field showing the chosen option; a click (or Enter / Space / pad
// A while focused) opens the list of options over everything else, on a canvas
// of its own above every screen and popup. In the list a click on an option, or
// the arrows and Enter, choose it; a tap outside the list or the back key
// (Escape, pad B) closes it without choosing. OnValueChanged is raised with the
// chosen index when a player (or SetValue) changes it.
//
//     UiDropdown& theme = row.Add<UiDropdown>("theme");
//     theme.rect = UiRectTransform::At({1, 0.5f}, {-40, 0}, {520, 110}, {1, 0.5f});
//     theme.SetOptions({"Candy", "Night", "Mint"});
//     Subscription s = theme.OnValueChanged.Subscribe([](int i) { SetTheme(i); });
//
// The list opens below the field when it fits there, else where there is more
// room, shortened to fit (it scrolls). It closes by itself when the field goes
// away or out of sight.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/ui/dropdown_model.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_pressable.h"
#include "platform/ui/ui_text.h"

namespace mivo {

class UiCanvas;
class UiScrollView;

class UiDropdown : public UiPressable {
public:
    // Above every screen and popup.
    static constexpr int kListSortOrder = 100000;

    explicit UiDropdown(std::string id = {});
    ~UiDropdown() override;

    void SetOptions(std::vector<DropdownOption> options);
    void SetOptions(const std::vector<std::string>& texts);
    const std::vector<DropdownOption>& Options() const { return m_model.Options(); }
    // The chosen index; -1 when there are no options.
    int Value() const { return m_model.Chosen(); }
    void SetValue(int index, bool notify = true);

    Event<int> OnValueChanged;

    // Look of the list.
    float itemHeight = 110;
    float listPadding = 12;
    // The list is at least this many items tall, however few the options (a
    // settings row keeps a one-option list two items high).
    int minListItems = 1;
    Color listColor = Color::White();
    Color itemColor = Color::FromHex(0xFFFFFF, 0);
    Color chosenItemColor = Color::FromHex(0xFFE3EE);
    Color itemTextColor = Color::FromHex(0x5A4A6A);

    UiImage* background;
    UiText* label;
    UiText* arrow;

    bool IsOpen() const { return m_list != nullptr; }
    void Open();
    void Close();
    // The list's canvas while open (tests, scripts).
    UiCanvas* ListCanvas() const { return m_list.get(); }

protected:
    void OnPressed() override;

private:
    friend class UiDropdownRow;
    friend class UiDropdownList;
    void Pick(int index);
    void ShowRow(int index);
    void ShowChosen();

    DropdownModel m_model;
    std::unique_ptr<UiCanvas> m_list;
    UiScrollView* m_listView = nullptr;
};

}  // namespace mivo
