/*
 * Emits and moves particles on the CPU. Awake registers the system with ParticleSimulation, whose
 * steps call Simulate. That moves the living particles first, then runs the emission clock and
 * hands each stretch of the cycle to EmitWindow, which turns rate and bursts into EmitOne calls.
 * Playing and cycleDone together tell emitting, finishing and stopped apart.
 */
#include "engine/ParticleSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ParticleSimulation.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// Evenly spread over the sphere: equal slices of z cover equal areas. The max keeps rounding from
// putting a negative number under the root.
Vec3 RandomUnitVector() {
    float z = Random::Range(-1.0f, 1.0f);
    float phi = Random::Range(0.0f, 2 * math::kPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

} // namespace

void ParticleBurst::Describe(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("repeatInterval", repeatInterval);
}

void ParticleSystem::Describe(FieldVisitor& v) {
    v.Field("style", style);
    v.Field("playOnAwake", playOnAwake);
    v.Field("looping", looping);
    v.Field("duration", duration);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("randomBetweenTwoColors", randomBetweenTwoColors);
    v.Field("startColor2", startColor2);
    v.Field("gravityModifier", gravityModifier);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("simulationSpace", simulationSpace);
    v.Field("maxParticles", maxParticles);
}

void ParticleSystem::Awake() {
    world().System<ParticleSimulation>().Add(*this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDestroy() {
    if (auto* s = world().FindSystem<ParticleSimulation>()) s->Remove(*this);
}

// Starts a cycle from zero unless one is already running. A one-shot past its duration starts
// again, and particles still in flight stay.
void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            p->Play(false);
        return;
    }
    if (playing_ && !cycleDone_) return; // already emitting: carries on
    playing_ = true;
    cycleDone_ = false;
    cycleTime_ = 0;
    emitDebt_ = 0;
}

// Leaves the cycle time where it was; the next Play resets it.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            p->Stop(false, clear);
        return;
    }
    playing_ = false;
    cycleDone_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            p->Clear(false);
        return;
    }
    particles_.clear();
}

// Particles beyond maxParticles are dropped, not kept for later; a count of zero or less does
// nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::Local ? transform().TransformPoint(p.position)
                                                                   : p.position;
}

// Position and direction in the object's own space.
Vec3 ParticleSystem::SpawnPoint(Vec3& direction) const {
    switch (shape) {
    case ParticleSystemShapeType::Point:
        direction = RandomUnitVector();
        return {0, 0, 0};
    case ParticleSystemShapeType::Sphere: {
        Vec3 d = RandomUnitVector();
        // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half
        // the radius, inside which lies an eighth of the ball.
        float r = radius * std::cbrt(Random::Value());
        direction = d;
        return d * r;
    }
    case ParticleSystemShapeType::Cone:
        break;
    }
    // Cone: a point on the base disc; the farther out, the more the direction leans outwards, up to
    // the cone's angle at the rim.
    float u = std::sqrt(Random::Value());
    float theta = Random::Range(0.0f, 2 * math::kPi);
    Vec3 radial{std::cos(theta), std::sin(theta), 0};
    // With radius 1 and angle 25, a point halfway out leans 12.5 degrees. With no radius every
    // particle starts at the centre, so the lean gets a draw of its own.
    float lean = (radius > 0 ? u : Random::Value()) * angle * math::kDeg2Rad;
    direction = Vec3{0, 0, std::cos(lean)} + radial * std::sin(lean);
    return radial * (u * radius);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vec3 dir{0, 0, 1};
    p.position = SpawnPoint(dir);
    p.velocity = dir * startSpeed;
    // Converted once at birth: world-space particles no longer follow the object when it moves.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.color = randomBetweenTwoColors ? glm::mix(startColor, startColor2, Random::Value()) : startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

// Ages and drops particles first, so that none moves in the step in which its lifetime ends.
// Velocity is updated before position, so gravity already counts in the same step.
void ParticleSystem::Move(float dt) {
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    Vec3 down{0, -1, 0};
    // Local particles live in the object's axes, so world down is turned into them; otherwise a
    // tilted object would make its particles fall sideways.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        down = glm::inverse(transform().rotation()) * down;
    Vec3 g = down * (kGravity * gravityModifier * dt);
    for (Particle& p : particles_) {
        p.velocity += g;
        p.position += p.velocity * dt;
    }
}

// Emission in the cycle window [from, to): the rate's share and the bursts whose times fall inside.
void ParticleSystem::EmitWindow(float from, float to) {
    // Carries the fraction between steps: at rate 10 and steps of 0.016 s the debt grows by 0.16,
    // so the seventh step reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += std::max(rateOverTime, 0.0f) * (to - from);
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    for (const ParticleBurst& b : bursts) {
        // A burst at time 1 with 3 cycles and interval 0.5 fires at 1, 1.5 and 2. The half-open
        // window fires a time on a border once, and times at or past the duration never fire.
        for (int c = 0; c < std::max(b.cycles, 1); ++c) {
            float t = b.time + static_cast<float>(c) * b.repeatInterval;
            if (t >= from && t < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Runs even when stopped, so particles in flight finish their lives. Coming before emission,
    // it leaves new particles unaged until the next step.
    Move(dt);
    if (!playing_) return;
    // A finished one-shot counts as playing until its last particle is gone.
    if (cycleDone_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    // The minimum keeps the loop below ending: a zero length would never reduce the time left.
    const float length = std::max(duration, 0.01f);
    float from = cycleTime_;
    float to = cycleTime_ + dt;
    // A step may cross the end of one cycle (or several, for very short ones).
    while (to >= length) {
        EmitWindow(from, length);
        if (!looping) {
            cycleTime_ = length;
            cycleDone_ = true;
            return;
        }
        // With duration 5, a step of 0.3 from 4.9 emits for 4.9 to 5, then for 0 to 0.2.
        from = 0;
        to -= length;
    }
    EmitWindow(from, to);
    cycleTime_ = to;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem);

} // namespace engine
