#pragma once
// The settings rows, the about view and the admin gesture.
// UNFINISHED: only the operations the gameplay canvas calls; the screen itself is
// being built. Until then each call logs that it is missing.

#include "platform/engine/component.h"

namespace mivo {

class SettingsScreen : public Component {
public:
    void Show();
    void Hide();
};

}  // namespace mivo
