#pragma once
// Minimal stand-in: only what the unlock spots call. The interface subsystem replaces it.
#include "core/Singleton.h"

#include <string>

namespace curator {

class MuseumUIController : public engine::Component {
    ENGINE_COMPONENT(MuseumUIController)
public:
    static inline MuseumUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void ShowLockedSpot(const engine::GameObject*, float, float, const std::string&) {}
    void HideLockedSpot(const engine::GameObject*) {}
};

} // namespace curator
