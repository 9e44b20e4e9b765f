// Trigger tracking: 1,000 objects moving every step among 20 trigger volumes; the cost of one physics
// step (transforms taken in, the step, contact tests, enter and leave events handed out).
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

struct Figures {
    double mean = 0, worst = 0;
    long events = 0;
    int touching = 0;
};

// kind: 0 colliders moved by their transform, 1 kinematic bodies.
Figures Measure(int kind) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    std::vector<Counter*> counters;
    for (int i = 0; i < 20; ++i) {
        GameObject* v = world.CreateObject("Volume");
        v->transform().SetPosition({(i % 5) * 12.0f - 24, 0, (i / 5) * 12.0f - 18});
        auto* box = v->AddComponent<BoxCollider>();
        box->size = {4, 3, 4};
        box->isTrigger = true;
        counters.push_back(v->AddComponent<Counter>());
    }
    std::vector<Transform*> movers;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = world.CreateObject("Visitor");
        o->transform().SetPosition({std::fmod(i * 7.3f, 60.0f) - 30, 0, std::fmod(i * 3.1f, 48.0f) - 24});
        o->AddComponent<SphereCollider>()->radius = 0.3f;
        if (kind == 1) o->AddComponent<Rigidbody>()->isKinematic = true;
        movers.push_back(&o->transform());
    }
    const float dt = 0.02f;
    double total = 0, worst = 0;
    const int steps = 1500;
    for (int s = 0; s < steps + 50; ++s) {
        // Everyone walks a circle of 6 units at about 1.5 units per second: in and out of volumes.
        float t = s * dt;
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->position();
            float a = t * 0.25f + static_cast<float>(i);
            movers[i]->SetPosition(p + Vec3(std::cos(a), 0, std::sin(a)) * (1.5f * dt));
        }
        auto t0 = Clock::now();
        physics.FixedStep(dt);
        double took = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s >= 50) { // the first steps build every shape
            total += took;
            worst = std::max(worst, took);
        }
    }
    Figures f;
    f.mean = total / steps;
    f.worst = worst;
    for (auto* c : counters)
        f.events += c->events;
    f.touching = physics.triggerPairCount();
    return f;
}

} // namespace

int main() {
    const char* names[] = {"colliders moved by transform", "kinematic bodies"};
    for (int kind = 0; kind < 2; ++kind) {
        Figures f = Measure(kind);
        std::printf("triggers, 1,000 %s x 20 volumes: %.3f ms per physics step on average, worst %.3f ms "
                    "(goal < 0.3 ms); %ld enters and leaves, %d pairs touching at the end\n",
                    names[kind], f.mean * 1e3, f.worst * 1e3, f.events, f.touching);
    }
    return 0;
}
