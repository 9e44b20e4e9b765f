#pragma once
// Minimal stand-in: only what the game core and the museum use. The paintings subsystem replaces it.
#include "core/Singleton.h"
#include "paintings/PaintingController.h"

#include <string>
#include <vector>

namespace curator {

class PaintingManager : public engine::Component {
    ENGINE_COMPONENT(PaintingManager)
public:
    static inline PaintingManager* Instance = nullptr;
    std::vector<engine::Handle<PaintingController>> paintingControllers;

    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void ShowPaintings(PaintingController*, bool) {}
    PaintingController* GetPaintingController(const std::string& identifier) const {
        for (const auto& p : paintingControllers)
            if (p && p->identifier == identifier) return p.get();
        return nullptr;
    }
};

} // namespace curator
