#pragma once
// The result window of a song: the score counted up, the coins paid, then the next song, a replay or home.
// UNFINISHED: only the operations the gameplay canvas calls; the screen itself is
// being built. Until then each call logs that it is missing.

#include "platform/engine/component.h"

namespace mivo {

class ResultScreen : public Component {
public:
    void ShowCompleted();
    void ShowFailed();
    void Hide();
};

}  // namespace mivo
