#pragma once
// Internal to the tween folder: one tween's settings and progress. Values of every
// kind (float, Vec2, Color) travel as up to four float channels.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace mivo {

class GameObject;

struct TweenRecord {
    using Channels = std::array<float, 4>;

    int serial = 0;
    TweenId id;
    int channelCount = 1;
    Channels from{};
    Channels to{};
    bool fromGiven = false;
    std::function<void(Channels&)> read;  // the target's current value, taken at the start
    std::function<void(const Channels&)> write;
    // The owner is only compared by address, or used while its token is alive.
    const GameObject* owner = nullptr;
    std::weak_ptr<const bool> ownerToken;

    double duration = 0;
    double delayLeft = 0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    int plays = 1;  // < 0: forever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;

    std::int64_t createdFrame = -1;  // first advanced in a later frame
    double elapsed = 0;              // in the current play
    int playsDone = 0;
    bool started = false;
    bool paused = false;
    bool ended = false;

    bool OwnerGone() const { return owner && ownerToken.expired(); }
    bool Live() const { return !ended && !OwnerGone(); }
    // Whether play number `play` (0-based) runs from the target back to the start.
    bool Backwards(int play) const { return loopType == LoopType::Yoyo && play % 2 == 1; }
};

}  // namespace mivo
