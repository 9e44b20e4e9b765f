/*
 * Sets the scene's ambient colour to a grey derived from two configured levels, starting with the
 * museum level. The blend and the two presets write the same global render setting, so the last
 * call wins.
 */
#include "services/LightManager.h"

#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/RenderSettings.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(LightManager);

void LightManager::Describe(engine::FieldVisitor& v) {
    v.Field("museumAmbientLight", museumAmbientLight);
    v.Field("warehouseAmbientLight", warehouseAmbientLight);
}

void LightManager::Awake() {
    Singleton::Claim(Instance, this);
}

void LightManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void LightManager::Start() {
    SetMuseumAmbientLight();
}

void LightManager::SetGrey(float level) {
    engine::RenderSettings::SetAmbientLight({level, level, level, 1});
}

void LightManager::SetAmbientLight(float factor) {
    // With levels 0.15 and 0.85, a factor of 0.5 gives 0.15 + 0.7 * 0.5 = 0.5.
    SetGrey(warehouseAmbientLight + (museumAmbientLight - warehouseAmbientLight) * factor);
}

void LightManager::SetMuseumAmbientLight() {
    SetGrey(museumAmbientLight);
}

void LightManager::SetWarehouseAmbientLight() {
    SetGrey(warehouseAmbientLight);
}

void LightManager::SaveCurrentAmbienceLight() {
    // There is a single slot: a second save replaces the first, and a restore without any save
    // sets opaque black.
    previousAmbienceLight = engine::RenderSettings::ambientLight();
}

void LightManager::RestoreAmbienceLight() {
    engine::RenderSettings::SetAmbientLight(previousAmbienceLight);
}

} // namespace curator
