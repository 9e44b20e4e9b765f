#pragma once
// CPU particles, simulated each frame with the engine's random source so that a seeded run repeats.
// The renderer reads positions, sizes and colours; `style` tells it how to draw them ("confetti",
// "suction", "spray", "sparkle"). Names follow the engine the game was first written for.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class ParticleSystemShapeType { Point, Sphere, Cone };
enum class ParticleSystemSimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 10;
    int cycles = 1;              // limit: >= 1
    float repeatInterval = 0.5f; // seconds between cycles
    void Describe(FieldVisitor& v);
};

struct Particle {
    Vec3 position{0, 0, 0}; // in the simulation space
    Vec3 velocity{0, 0, 0};
    Color color{1, 1, 1, 1};
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    std::string style;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5; // seconds of one emission cycle
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    bool randomBetweenTwoColors = false; // each particle takes a colour between startColor and startColor2
    Color startColor2{1, 1, 1, 1};
    float gravityModifier = 0; // times 9.81 m/s² downwards
    float rateOverTime = 10;   // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
    float radius = 1; // sphere radius, cone base radius
    float angle = 25; // cone half angle, degrees, opening along the object's forward (+z)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Play and Stop act on the particle systems under this object too, when withChildren.
    void Play(bool withChildren = true);
    // Stops emitting; particles in flight live out their lifetime unless clear is asked.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !cycleDone_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    float time() const { return cycleTime_; } // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;

    // One step of dt game seconds; the particle simulation calls it for every active system.
    void Simulate(float dt);

private:
    void EmitOne();
    void EmitWindow(float from, float to);
    void Move(float dt);
    Vec3 SpawnPoint(Vec3& direction) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool cycleDone_ = false; // a non-looping system past its duration
    float cycleTime_ = 0;
    float emitDebt_ = 0; // fraction of a particle owed by the emission rate
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSystemShapeType, "Point", "Sphere", "Cone")
ENGINE_ENUM_NAMES(engine::ParticleSystemSimulationSpace, "Local", "World")
