#pragma once
// A development switch (setting LagSimulator) that makes the frame rate jump, to
// test that the game stays in step with the music on a stuttering phone.
//
// Every frame: with the setting off, the target frame rate is 60. With it on, the
// frame time accumulates in t; once t passes n the target becomes a random whole
// number from 10 to 59, anew every frame; once t passes n + d, t starts again
// from 0 and the target is 60. With the defaults: half a second of random frame
// rates every five and a half seconds.

#include <cstdint>
#include <random>

#include "core/singleton.h"

namespace mivo {

class LagSimulator : public SingletonComponent<LagSimulator> {
public:
    static constexpr int kSteadyFrameRate = 60;
    static constexpr int kLowestLagFrameRate = 10;
    static constexpr int kHighestLagFrameRate = 59;

    float n = 5.0f;  // seconds of steady frames
    float d = 0.5f;  // seconds of lag after them
    float t = 0.0f;  // accumulated frame time

    // The random frame rates follow this seed (tests pin it).
    void SetSeed(std::uint32_t seed) { m_random.seed(seed); }

protected:
    void Update() override;

private:
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace mivo
