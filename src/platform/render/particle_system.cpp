/*
 * Emits, moves and draws short-lived particles kept in one vector. Update feeds the frame's time
 * to Simulate, which ages and moves the living ones, removes the expired and then emits what the
 * rate owes. Play, the loop restart and direct calls all go through Emit, so the particle limit
 * holds for each of them. BuildMeshes only reads the state and turns each visible particle into a
 * quad of one shared mesh.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace mivo {

void ParticleSystem::SetSeed(std::uint32_t seed) {
    // xorshift32 must not start at zero.
    m_rng = seed != 0 ? seed : 0x9E3779B9u;
}

float ParticleSystem::Random01() {
    // xorshift32: the same sequence on every platform, unlike <random>'s distributions.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(m_rng >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::RandomIn(FloatRange range) { return range.min + (range.max - range.min) * Random01(); }

void ParticleSystem::Play() {
    m_playing = true;
    m_playTime = 0;
    m_emitDebt = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { m_playing = false; }

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
    const int room = std::max(maxParticles, 0) - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vec2 origin = t.Position();
    const float baseAngle = angle + t.Rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Random draws in a fixed order: radius, place, direction, speed, life.
        const float r = emitRadius * std::sqrt(Random01());
        const float placeAngle = 2 * std::numbers::pi_v<float> * Random01();
        p.position = origin + Vec2{std::cos(placeAngle), std::sin(placeAngle)} * r;
        // Maps the draw from 0..1 to -1..1: with a base of 90 and a spread of 30, a draw of 0.75
        // gives 105 degrees.
        const float degrees = baseAngle + spread * (2 * Random01() - 1);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        p.velocity = Vec2{std::cos(radians), std::sin(radians)} * RandomIn(startSpeed);
        // BuildMeshes divides by the lifetime, so it must stay above zero.
        p.lifetime = std::max(RandomIn(lifetime), 1e-3f);
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(seconds > 0)) return;
    for (Particle& p : m_particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before emission, which frees their room under the limit; new ones then
    // start at age zero and are not moved in this step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_playing) return;
    // Only the part of this step inside the emission window emits.
    const float window = loop ? seconds : std::clamp(duration - m_playTime, 0.0f, seconds);
    // With a duration of 1 and no loop, a 0.25 s step starting at 0.9 emits for 0.1 s only, while
    // the clock advances in full.
    m_playTime += seconds;
    m_emitDebt += std::max(rate, 0.0f) * window;
    // The small allowance keeps float sums like 20/s * 30 frames of 1/60 s from
    // owing 9.9999 and emitting one particle short.
    const int due = static_cast<int>(m_emitDebt + 1e-3f);
    // This can leave the debt slightly negative, so the allowance is paid back by later steps and
    // not gained on each.
    m_emitDebt -= static_cast<float>(due);
    Emit(due);
    if (m_playTime >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot: a clock of 1.25 with a duration of 1 goes on from 0.25.
            m_playTime = std::fmod(m_playTime, duration);
            if (burst > 0) Emit(burst);
        } else if (!loop) {
            m_playing = false;
        }
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    const Time& time = GetEngine().GetTime();
    Simulate(useRealTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::BuildMeshes(const RenderContext& /*context*/, std::vector<RenderMesh>& out) const {
    if (m_particles.empty()) return;
    RenderMesh& mesh = out.emplace_back();
    if (!texture.empty()) {
        mesh.kind = TextureKind::Picture;
        mesh.picture = texture;
        const float largest = std::max(std::fabs(startSize), std::fabs(endSize));
        mesh.pictureWorldSize = {largest, largest};
    }
    mesh.vertices.reserve(m_particles.size() * 4);
    mesh.indices.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c = Color::Lerp(startColor, endColor, life);
        const float half = std::fabs(Lerp(startSize, endSize, life)) / 2;
        if (c.a <= 0 || half <= 0) continue;
        mesh.AddQuad({p.position + Vec2{-half, -half}, {0, 1}, c}, {p.position + Vec2{half, -half}, {1, 1}, c},
                     {p.position + Vec2{half, half}, {1, 0}, c}, {p.position + Vec2{-half, half}, {0, 0}, c});
    }
    if (mesh.Empty()) out.pop_back();
}

}  // namespace mivo
