#pragma once
// Small effects: sparks on a hit, dust under a cat. Particles are simulated in
// world space (they stay where they were emitted when the object moves), in
// Update with game time, or real time when useRealTime is set (effects on a
// paused screen). Each is drawn as a square of the current size, coloured and
// sized from its start to its end value over its life.
//
// Emission: Emit(n) bursts at once, whether playing or not; while playing,
// `burst` particles leave on Play() and `rate` per second for `duration`
// seconds (again and again with loop). Randomness comes from the system's own
// generator, so the same seed and the same steps give the same particles.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace mivo {

struct FloatRange {
    float min = 0;
    float max = 0;
};

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    int maxParticles = 200;  // emissions beyond it are dropped
    float duration = 1;      // seconds of emission per Play
    bool loop = false;
    bool playOnEnable = true;
    bool useRealTime = false;
    float rate = 0;          // particles per second while playing
    int burst = 0;           // particles emitted by each Play()
    FloatRange lifetime{1, 1};
    FloatRange startSpeed{1, 2};  // world units per second
    float angle = 90;             // degrees counter-clockwise from +x (added to the object's rotation)
    float spread = 180;           // degrees each side of `angle`
    float emitRadius = 0;         // particles start anywhere within this circle
    Vec2 gravity{0, 0};           // world units per second squared
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    std::string texture;          // resource name; empty = plain squares

    // Restarts the generator: systems with equal seeds given equal steps agree.
    void SetSeed(std::uint32_t seed);
    void Play();
    // Stops emitting; living particles live out their lives.
    void Stop();
    // Removes every particle (emission goes on if playing).
    void Clear();
    void Emit(int count);
    // Advances the effect; Update calls it with the frame's time. Negative times are ignored.
    void Simulate(float seconds);

    bool IsPlaying() const { return m_playing; }
    // Playing, or particles still alive: an effect may be recycled once false.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Random01();
    float RandomIn(FloatRange range);

    std::vector<Particle> m_particles;
    std::uint32_t m_rng = 1;
    bool m_playing = false;
    float m_playTime = 0;
    float m_emitDebt = 0;  // fractional particles owed by `rate`
};

}  // namespace mivo
