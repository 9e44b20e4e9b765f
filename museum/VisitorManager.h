#pragma once
// Minimal stand-in: only what the tutorial calls. The museum subsystem replaces it.
#include "core/Singleton.h"

namespace curator {

class VisitorManager : public engine::Component {
    ENGINE_COMPONENT(VisitorManager)
public:
    static inline VisitorManager* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void AddNextVisitorIfNeeded() {}
};

} // namespace curator
