#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

// The scene's flat ambient light: a grey level between the dark warehouse and the bright museum.
class LightManager : public engine::Component {
    ENGINE_COMPONENT(LightManager)
public:
    static inline LightManager* Instance = nullptr;

    float museumAmbientLight = 0.85f;
    float warehouseAmbientLight = 0.15f;
    engine::Color previousAmbienceLight{0, 0, 0, 1};

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // 1 gives the museum level, 0 the warehouse level; not clamped, so a curve may overshoot.
    void SetAmbientLight(float factor);
    void SetMuseumAmbientLight();
    void SetWarehouseAmbientLight();
    void SaveCurrentAmbienceLight();
    void RestoreAmbienceLight();

private:
    static void SetGrey(float level);
};

} // namespace curator
