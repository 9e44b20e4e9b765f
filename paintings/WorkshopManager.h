/*
 * Holds the workshop's tools and the index of the one in use, reachable through Instance from
 * Awake until OnDestroy. GetCurrentTool looks the tool up at every call, so a changed index or
 * list takes effect at once.
 */
#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "core/Singleton.h"
#include "paintings/ToolController.h"
#include "paintings/WorkshopTask.h"

#include <vector>

namespace curator {

class WorkshopManager : public engine::Component {
    ENGINE_COMPONENT(WorkshopManager)
public:
    static inline WorkshopManager* Instance = nullptr;
    int currentToolIndex = 0;
    std::vector<engine::Handle<ToolController>> toolControllers;

    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    ToolController* GetCurrentTool() {
        // An empty list gives null even for index 0, so callers must check the result.
        if (currentToolIndex < 0 || currentToolIndex >= static_cast<int>(toolControllers.size()))
            return nullptr;
        return toolControllers[currentToolIndex].get();
    }
    void SetPainting(engine::GameObject*, WorkshopTask) {}
};

} // namespace curator
