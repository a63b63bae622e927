#pragma once
// The song list opened from the home menu's Songs button.
// UNFINISHED: only the operations the gameplay canvas calls; the screen itself is
// being built. Until then each call logs that it is missing.

#include "platform/engine/component.h"

namespace mivo {

class SongScreen : public Component {
public:
    void Show();
    void Hide();
};

}  // namespace mivo
