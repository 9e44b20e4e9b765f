#pragma once
// Small components that record what the engine did to them, shared by the engine's tests.
#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>
#include <vector>

namespace testing_support {

// Every lifecycle call, as "name:Call", appended to one shared log.
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    static std::vector<std::string>& Log();
    std::string label = "r";
    int ticks = 0;
    engine::Handle<engine::GameObject> target;
    engine::Handle<Recorder> peer;
    float speed = 1;
    std::vector<int> numbers;

    Recorder();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { Log().push_back(label + ":Awake"); }
    void OnEnable() override { Log().push_back(label + ":OnEnable"); }
    void Start() override { Log().push_back(label + ":Start"); }
    void Update() override { Log().push_back(label + ":Update"); }
    void LateUpdate() override { Log().push_back(label + ":LateUpdate"); }
    void FixedUpdate() override { Log().push_back(label + ":FixedUpdate"); }
    void OnDisable() override { Log().push_back(label + ":OnDisable"); }
    void OnDestroy() override { Log().push_back(label + ":OnDestroy"); }
};

// Does nothing: for benchmarks and plain objects.
class Idle : public engine::Component {
    ENGINE_COMPONENT(Idle)
public:
    int counter = 0;
    void Update() override { ++counter; }
};

} // namespace testing_support
