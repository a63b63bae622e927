#pragma once

namespace mivo {

// Counts live coroutine frames: a local of a routine lives exactly as long as its frame.
struct FrameProbe {
    explicit FrameProbe(int& live) : live(live) { ++live; }
    ~FrameProbe() { --live; }
    int& live;
};

}  // namespace mivo
