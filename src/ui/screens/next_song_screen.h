#pragma once
// The window that proposes the song after the current one.
// UNFINISHED: only the operations the gameplay canvas calls; the screen itself is
// being built. Until then each call logs that it is missing.

#include "platform/engine/component.h"

namespace mivo {

class NextSongScreen : public Component {
public:
    void Show();
    void Hide();
};

}  // namespace mivo
