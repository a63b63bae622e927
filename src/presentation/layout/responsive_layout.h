#pragma once
// The shared layout update: raised once the cats' line is placed (and again
// after every resize), so screens tied to it (the home menu) follow.

#include "platform/engine/event.h"

namespace mivo {

class ResponsiveLayout {
public:
    static inline Event<> OnLayoutUpdate;
    static void UpdateLayout() { OnLayoutUpdate.Raise(); }
};

}  // namespace mivo
