#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "core/Singleton.h"
#include "paintings/PaintingController.h"

namespace curator {

class ExaminationRoomManager : public engine::Component {
    ENGINE_COMPONENT(ExaminationRoomManager)
public:
    static inline ExaminationRoomManager* Instance = nullptr;
    engine::Handle<PaintingController> paintingController;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void SetPainting(engine::GameObject* painting) {
        paintingController =
            painting ? engine::Handle<PaintingController>(painting->GetComponent<PaintingController>())
                     : engine::Handle<PaintingController>();
    }
};

} // namespace curator
