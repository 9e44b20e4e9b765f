/*
 * These tests drive a particle system through a small World, one fixed step at a time, and check
 * how many particles live, where they are and what state the system reports. The fixture hands out
 * a quiet, stopped system, so that a test sees only the emission it asks for. Time passes only
 * through Run or direct Frame calls, while Emit takes effect at once. Expected counts follow from
 * rate, burst and lifetime arithmetic.
 */
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct ParticleSystemTest : ::testing::Test {
    // The component starts playing when it is added, so it is stopped before the settings change.
    // With a zero rate and no looping, particles come only from bursts, Emit or a rate that the
    // test sets.
    ParticleSystem* Make() {
        auto* p = world.CreateObject("fx")->AddComponent<ParticleSystem>();
        p->Stop(); // it played on creation
        p->rateOverTime = 0;
        p->startLifetime = 1;
        p->looping = false;
        p->duration = 1;
        return p;
    }
    // Rounds to the nearest whole number of frames: 0.1 s at 0.02 s is 5 frames, even if the float
    // division lands just below 5.
    void Run(float seconds, float dt = 0.02f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i)
            world.Frame(dt);
    }
    World world;
};

TEST_F(ParticleSystemTest, PlayStopAndParticlesLiveOutTheirLifetime) {
    ParticleSystem* p = Make();
    p->bursts.push_back({});
    Run(0.1f);
    EXPECT_EQ(p->particleCount(), 0) << "nothing until played";
    p->Play();
    Run(0.1f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 10);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isStopped()) << "particles in flight stay";
    // The particles are 0.1 s old by now, so another second takes them past their lifetime of 1 s.
    Run(1.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());

    p->Play();
    Run(0.1f);
    // The second argument also removes the live particles, so the system counts as stopped without
    // running another frame.
    p->Stop(true, true);
    EXPECT_TRUE(p->isStopped());
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3) << "Emit works without playing";
}

TEST_F(ParticleSystemTest, RateBurstsAndCycles) {
    ParticleSystem* p = Make();
    // A lifetime longer than the run means no particle dies, so the live count equals the number
    // emitted.
    p->startLifetime = 10;
    p->rateOverTime = 20;
    p->Play();
    Run(2.0f);
    EXPECT_EQ(p->particleCount(), 20) << "one cycle of 1 s at 20 per second";
    EXPECT_TRUE(p->isPlaying()) << "a finished cycle still plays while particles live";
    EXPECT_FALSE(p->isEmitting());

    p->Clear();
    p->rateOverTime = 0;
    p->looping = true;
    ParticleBurst b;
    b.count = 5;
    b.cycles = 2;
    b.repeatInterval = 0.25f;
    p->bursts = {b};
    p->Stop();
    p->Play();
    // Cycles start at 0, 1 and 2 s and burst at 0 and 0.25 s into each, so by 2.5 s there are 3 x
    // 2 x 5 = 30 particles.
    Run(2.5f);
    EXPECT_EQ(p->particleCount(), 30) << "two bursts in each of three cycles started";

    p->maxParticles = 32;
    // The fourth cycle's two bursts would bring the count to 40, but the cap cuts it at 32.
    Run(1.0f);
    EXPECT_EQ(p->particleCount(), 32);
}

TEST_F(ParticleSystemTest, ShapesGravityAndDeterminism) {
    struct Case {
        ParticleSystemShapeType shape;
        float radius, angle;
    };
    for (Case c : {Case{ParticleSystemShapeType::Cone, 0.5f, 20}, Case{ParticleSystemShapeType::Cone, 0, 20},
                   Case{ParticleSystemShapeType::Sphere, 2, 0}, Case{ParticleSystemShapeType::Point, 1, 0}}) {
        ParticleSystem* p = Make();
        p->shape = c.shape;
        p->radius = c.radius;
        p->angle = c.angle;
        // No frame runs after Emit, so positions and velocities are still those given at birth.
        p->Emit(200);
        for (const Particle& q : p->particles()) {
            ASSERT_NEAR(glm::length(q.velocity), p->startSpeed, 1e-3f);
            float len = glm::length(q.position);
            if (c.shape == ParticleSystemShapeType::Cone) {
                // The cone opens along local +z and its base lies in the plane z = 0.
                EXPECT_LE(math::Angle(q.velocity, {0, 0, 1}), c.angle + 1e-3f);
                EXPECT_NEAR(q.position.z, 0, 1e-5f);
            }
            // A point must emit exactly at the origin, although its case gives a radius of 1.
            EXPECT_LE(len, c.shape == ParticleSystemShapeType::Point ? 0 : c.radius + 1e-4f);
        }
    }

    // A local-space system keeps its particles with the object; gravity pulls down in the world.
    ParticleSystem* p = Make();
    p->shape = ParticleSystemShapeType::Point;
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->startLifetime = 5;
    p->gameObject().transform().SetPosition({0, 10, 0});
    // The turn makes local down differ from world down, so gravity applied in the wrong space
    // would miss the expected height.
    p->gameObject().transform().SetEulerAngles({90, 0, 0});
    p->Emit(1);
    Run(1.0f);
    Vec3 at = p->WorldPosition(p->particles()[0]);
    EXPECT_NEAR(at.x, 0, 1e-3f);
    // Free fall for 1 s gives 10 - 4.905 = 5.095. The tolerance leaves room for stepping: updating
    // velocity before position at 0.02 s falls about 0.098 further.
    EXPECT_NEAR(at.y, 10 - 0.5f * 9.81f, 0.15f);

    // Reseeds and builds a new world on each call, so the two runs share no state. It skips Make,
    // and the system plays from creation with its default emission.
    auto run = [] {
        Random::Seed(7);
        World w;
        auto* s = w.CreateObject("fx")->AddComponent<ParticleSystem>();
        s->randomBetweenTwoColors = true;
        s->startColor2 = {1, 0, 0, 1};
        s->shape = ParticleSystemShapeType::Sphere;
        for (int i = 0; i < 50; ++i)
            w.Frame(0.02f);
        std::vector<float> out;
        for (const Particle& q : s->particles())
            out.insert(out.end(), {q.position.x, q.position.y, q.color.g});
        return out;
    };
    std::vector<float> first = run();
    // Without this, two empty results would compare equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, PlayReachesChildrenAndInactiveObjectsStandStill) {
    ParticleSystem* parent = Make();
    // Not built by Make, so it keeps its default emission and has particles to count after half a
    // second.
    auto* child = world.CreateObject("spark", &parent->gameObject())->AddComponent<ParticleSystem>();
    child->Stop();
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // False limits the stop to this system, so the child plays on.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    Run(0.5f);
    int count = child->particleCount();
    EXPECT_GT(count, 0);
    child->gameObject().SetActive(false);
    Run(0.5f);
    // An unchanged count means that nothing was emitted and nothing died while the object was
    // inactive.
    EXPECT_EQ(child->particleCount(), count);
}

} // namespace
