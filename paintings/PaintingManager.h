#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "core/Singleton.h"
#include "paintings/PaintingController.h"

namespace curator {

class PaintingManager : public engine::Component {
    ENGINE_COMPONENT(PaintingManager)
public:
    static inline PaintingManager* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void ShowPaintings(PaintingController*, bool) {}
};

} // namespace curator
