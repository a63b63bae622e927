#pragma once
// The particle effects a cat shows when it eats: one list per kind of note (a
// short note, a heavy short note, a long note), each indexed by colour as the
// note themes are (0 brown, 1 pink). Which entry a note takes:
//   long note                                 long[colour]
//   short note of velocity band 2 (>= 0.8,    strong[colour]
//     velocity 103 and above of 127)
//   any other short note                      shot[colour]
// where colour is the eating cat's object colour. A colour past the end of a
// list takes its first entry; an empty list gives no effect.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/particle_system.h"

namespace mivo {

struct EatEffect {
    std::string name;  // for log lines and tests
    int burst = 12;
    float rate = 0;        // particles per second while playing (long notes: a stream)
    bool loop = false;
    float duration = 0.1f;
    FloatRange lifetime{0.3f, 0.5f};
    FloatRange startSpeed{1.5f, 3.0f};
    float angle = 90;
    float spread = 70;
    Vec2 gravity{0, -6};
    float startSize = 0.14f;
    float endSize = 0.04f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
};

struct EatEffectTemplates {
    std::vector<EatEffect> EatVFXShot;
    std::vector<EatEffect> EatVFXLong;
    std::vector<EatEffect> EatVFXStrong;

    // The template a note takes (see the top of this file); null for none.
    const EatEffect* Choose(bool isLong, int velocity, int colour) const;

    // The game's own effects: crumbs, a bigger burst for heavy notes, a stream of
    // sugar for candies; brown and pink.
    static EatEffectTemplates Standard();
};

}  // namespace mivo
