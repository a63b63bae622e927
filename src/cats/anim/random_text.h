#pragma once
// The praise word over an eating cat ("Delicious!"): it pops up and fades after a
// short note, and pulses while a long note is eaten. Lives on the word's own
// object beside its TextRenderer; every tween is tied to that object (so they die
// with it) and each operation first kills the ones running. Real time: the word
// finishes its pop while the game's time is held.
//
//   ShowThenFadeOut  alpha 0, scale 0, at the origin; over 0.1 s: fade in, scale
//                    to 1.1 x scaleMin, rise to moveRange / 2; from 0.3 s, over
//                    0.2 s: scale to scaleMin, rise to moveRange, fade out
//   ZoomAndLoop      alpha 0 at moveRange / 2, scale scaleMin; fade in over 0.1 s;
//                    then scaleMin -> scaleMax -> scaleMin, 0.15 s each way, until
//                    the next operation
//   Hide             fade out over 0.1 s
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/tween/tween_handle.h"

namespace mivo {

class TextRenderer;

class RandomText : public Component {
public:
    std::vector<std::string> words{"Delicious!", "Tasty!", "Sweet!", "Yummy!", "Delish!"};
    TextRenderer* text = nullptr;
    float moveRange = 1;
    float scaleMin = 0.5f;
    float scaleMax = 1.5f;

    void ShowThenFadeOut();
    void ZoomAndLoop();
    void Hide();
    void SetColor(Color color);
    void SetSeed(std::uint32_t seed) { m_random.seed(seed); }

protected:
    void OnDestroy() override;

private:
    void PickWord();
    void KillTweens();
    void SetAlpha(float alpha);
    // The word's fade to `alpha` over `seconds` of real time (the word lives while the game stands still).
    TweenHandle FadeTo(float alpha, float seconds);

    std::mt19937 m_random{0x5eedu};
};

}  // namespace mivo
