/*
 * Tests the particle system's emission, motion, ageing and drawing. AddSystem gives a stopped
 * system with a fixed seed, so most tests drive it by hand with Emit, Play and Simulate and know
 * exactly how much time has passed. Emit adds particles at once, while Play starts the timed rate
 * and the bursts. Stopping ends emission only: a system can be no longer playing and still alive.
 * The last two tests use the engine's frames and the draw list instead.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "render_test_scene.h"

namespace mivo {
namespace {

class ParticleTest : public RenderScene {
protected:
    ParticleSystem& AddSystem(std::uint32_t seed = 7) {
        GameObject& o = world.CreateObject("fx");
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.playOnEnable = false;
        // Ends any play that began when the component was added, before playOnEnable was cleared.
        p.Stop();
        p.SetSeed(seed);
        p.lifetime = {0.5f, 1.5f};
        p.startSpeed = {1, 3};
        p.gravity = {0, -2};
        return p;
    }
};

bool SameParticles(const ParticleSystem& a, const ParticleSystem& b) {
    // Compared first, so that the loop below cannot index past the end of b.
    if (a.ParticleCount() != b.ParticleCount()) return false;
    for (int i = 0; i < a.ParticleCount(); ++i) {
        const auto& p = a.Particles()[i];
        const auto& q = b.Particles()[i];
        // Exact comparison is right here, since equal seeds and equal steps go through the same
        // arithmetic.
        if (!(p.position == q.position && p.velocity == q.velocity && p.lifetime == q.lifetime)) return false;
    }
    return true;
}

TEST_F(ParticleTest, SameSeedAndStepsGiveTheSameParticles) {
    ParticleSystem& a = AddSystem(42);
    ParticleSystem& b = AddSystem(42);
    ParticleSystem& c = AddSystem(43);
    // All three get the same calls in the same order, so only the seed can make them differ.
    for (ParticleSystem* p : {&a, &b, &c}) {
        p->rate = 30;
        p->Emit(5);
        p->Play();
        for (int i = 0; i < 20; ++i) p->Simulate(1.0f / 60);
    }
    // More than 5 shows that the rate added to the Emit. The 20 steps last a third of a second,
    // less than the shortest lifetime, so none has died.
    EXPECT_GT(a.ParticleCount(), 5);
    EXPECT_TRUE(SameParticles(a, b));
    EXPECT_FALSE(SameParticles(a, c));
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& p = AddSystem();
    // Equal ends turn the random range into a fixed value.
    p.lifetime = {1, 1};
    p.Emit(3);
    p.Simulate(0.5f);
    // The age is now 0.99, just short of the end; the 0.02 step below takes it to 1.01.
    p.Simulate(0.49f);
    EXPECT_EQ(p.ParticleCount(), 3);
    EXPECT_TRUE(p.IsAlive());
    p.Simulate(0.02f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, LifetimesAndSpeedsStayInTheirRanges) {
    ParticleSystem& p = AddSystem();
    p.angle = 90;
    p.spread = 20;
    // Without gravity or a simulated step, each velocity is still the one given at launch.
    p.gravity = {};
    p.Emit(100);
    for (const auto& particle : p.Particles()) {
        EXPECT_GE(particle.lifetime, 0.5f);
        EXPECT_LE(particle.lifetime, 1.5f);
        const float speed = particle.velocity.Length();
        EXPECT_GE(speed, 1 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        // Within 20 degrees of straight up.
        EXPECT_GE(particle.velocity.y / speed, std::cos(20 * 3.14159265f / 180) - 1e-4f);
    }
}

TEST_F(ParticleTest, GravityPullsAndMotionFollowsVelocity) {
    ParticleSystem& p = AddSystem();
    p.startSpeed = {0, 0};
    p.lifetime = {10, 10};
    p.gravity = {0, -10};
    p.GetTransform().SetPosition({1, 1});
    p.Emit(1);
    for (int i = 0; i < 100; ++i) p.Simulate(0.01f);
    const auto& particle = p.Particles().at(0);
    EXPECT_NEAR(particle.velocity.y, -10, 1e-3f);
    // The exact fall after one second is 0.5 * 10 = 5. Steps of 0.01 can be off by 0.5 * 10 * 0.01
    // = 0.05, hence the tolerance.
    EXPECT_NEAR(particle.position.y, 1 - 0.5f * 10, 0.06f);  // within the step's error
    EXPECT_FLOAT_EQ(particle.position.x, 1);
}

TEST_F(ParticleTest, RateEmitsForTheDurationThenStops) {
    ParticleSystem& p = AddSystem();
    // Longer than the test runs, so the particle count equals the number emitted.
    p.lifetime = {100, 100};
    p.rate = 20;
    p.duration = 0.5f;
    p.Play();
    for (int i = 0; i < 60; ++i) p.Simulate(1.0f / 60);
    // The steps cover a full second, but emission ends after half of it: 20 * 0.5 = 10.
    EXPECT_EQ(p.ParticleCount(), 10);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
}

TEST_F(ParticleTest, LoopKeepsEmittingAndBurstsEachCycle) {
    ParticleSystem& p = AddSystem();
    p.lifetime = {100, 100};
    p.rate = 10;
    p.burst = 3;
    p.duration = 0.5f;
    p.loop = true;
    p.Play();  // burst 3
    for (int i = 0; i < 126; ++i) p.Simulate(1.0f / 60);
    // 2.1 s: 21 from the rate, a burst at the start and after each of four cycles.
    EXPECT_NEAR(p.ParticleCount(), 21 + 3 * 5, 1);
    EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem& p = AddSystem();
    p.lifetime = {1, 1};
    p.rate = 100;
    p.loop = true;
    p.Play();
    p.Simulate(0.1f);
    p.Stop();
    const int alive = p.ParticleCount();
    EXPECT_GT(alive, 0);
    p.Simulate(0.1f);
    // Only 0.2 s of a one second life has passed, so the count stays the same: nothing new comes
    // and nothing dies.
    EXPECT_EQ(p.ParticleCount(), alive);
    p.Clear();
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem& p = AddSystem();
    p.maxParticles = 50;
    p.lifetime = {10, 10};
    p.Emit(80);
    // Emit takes what fits, so 50 of the 80 are made and the rest are dropped.
    EXPECT_EQ(p.ParticleCount(), 50);
    p.rate = 1000;
    p.Play();
    // The rate alone would add 500 here, so the cap has to hold for timed emission too.
    p.Simulate(0.5f);
    EXPECT_EQ(p.ParticleCount(), 50);
}

TEST_F(ParticleTest, PlaysOnEnableAndFollowsGameTimeUnlessRealTime) {
    GameObject& o = world.CreateObject("fx");
    ParticleSystem& game = o.AddComponent<ParticleSystem>();  // playOnEnable by default
    game.burst = 1;
    game.startSpeed = {1, 1};
    game.lifetime = {10, 10};
    // Called after the burst is set, so that it emits the one particle read below.
    game.Play();
    ParticleSystem& real = world.CreateObject("fx2").AddComponent<ParticleSystem>();
    real.useRealTime = true;
    real.startSpeed = {1, 1};
    real.lifetime = {10, 10};
    real.Emit(1);
    EXPECT_TRUE(game.IsPlaying());
    engine.RunFrame(0.1);  // Start, first Update
    // A scale of zero stops game time, so only the system on real time may move in the next frame.
    engine.GetTime().SetTimeScale(0);
    const Vec2 gameBefore = game.Particles().at(0).position;
    const Vec2 realBefore = real.Particles().at(0).position;
    engine.RunFrame(0.1);
    EXPECT_EQ(game.Particles().at(0).position, gameBefore);
    EXPECT_NE(real.Particles().at(0).position, realBefore);
}

TEST_F(ParticleTest, DrawsOneQuadPerLiveParticleSizedAndColouredByAge) {
    ParticleSystem& p = AddSystem();
    p.gravity = {};
    p.startSpeed = {0, 0};
    p.lifetime = {1, 1};
    p.startSize = 0.2f;
    p.endSize = 0.6f;
    p.startColor = Color::White();
    p.endColor = Color::White().WithAlpha(0);
    p.texture = "art/test/star";
    p.Emit(4);
    p.Simulate(0.5f);
    const DrawList list = Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.vertices.size(), 16u);
    // At half its life a particle is midway between the sizes: (0.2 + 0.6) / 2 = 0.4.
    EXPECT_NEAR(item.vertices[1].x - item.vertices[0].x, 0.4f * kPpu, 1e-3f);
    // Alpha is 0.5 at this age, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(item.vertices[0].a, 128);
}

}  // namespace
}  // namespace mivo
