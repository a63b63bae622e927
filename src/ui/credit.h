#pragma once
// The credits: when it wakes, `label` shows the game and its version ("Mivo Cats
// - version 0.1.0") and `build` the build's number and date (credit_text.h).
// The build data is `config` when the scene sets one, otherwise the app's own
// (GameSystem's); with none the version is blank and the build line empty.

#include "platform/engine/component.h"

namespace mivo {

struct BuildConfig;
class UiText;

class Credit : public Component {
public:
    // Scene values, set before the object wakes; either text may be absent.
    UiText* label = nullptr;
    UiText* build = nullptr;
    const BuildConfig* config = nullptr;

protected:
    void Awake() override;
};

}  // namespace mivo
