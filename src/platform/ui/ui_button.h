#pragma once
// A button: OnClick is raised when a player clicks it (released over it where
// it went down) or presses Enter / Space / pad A while it has the focus. The
// press effect, the click sound and the greyed look come from UiPressable.
//
//     UiButton& play = panel.Add<UiButton>("play");
//     play.rect = UiRectTransform::At({0.5f, 0.3f}, {0, 0}, {480, 140});
//     play.Add<UiImage>("", "art/ui/button_green").rect = UiRectTransform::Stretch();
//     play.Add<UiText>("", "Play", 64).rect = UiRectTransform::Stretch();
//     Subscription onPlay = play.OnClick.Subscribe([this] { StartSong(); });

#include "platform/engine/event.h"
#include "platform/ui/ui_pressable.h"

namespace mivo {

class UiButton : public UiPressable {
public:
    explicit UiButton(std::string id = {}) : UiPressable(std::move(id)) {}

    Event<> OnClick;

protected:
    void OnPressed() override { OnClick.Raise(); }
};

}  // namespace mivo
