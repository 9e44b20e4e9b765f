#pragma once
#include "engine/Component.h"
#include "paintings/PaintingController.h"

namespace curator {

// The room where a painting from storage is looked at, turned by the finger, before it is bought.
class ExaminationRoomManager : public engine::Component {
    ENGINE_COMPONENT(ExaminationRoomManager)
public:
    static inline ExaminationRoomManager* Instance = nullptr;

    engine::Handle<engine::GameObject> portraitTransform;
    engine::Handle<engine::GameObject> landscapeTransform;
    engine::Handle<engine::GameObject> paintingLocationTransform;
    engine::Handle<PaintingController> paintingController;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void SetPainting(engine::GameObject* painting);
    void HideRoom();
    PaintingController* GetPaintingController() const { return paintingController.get(); }
    engine::GameObject* GetPainting() const;
    int GetPaintingPrice() const;
};

} // namespace curator
