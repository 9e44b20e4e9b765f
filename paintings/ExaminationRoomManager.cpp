/*
 * Hangs a painting in the examination room and shows the object that matches its format, portrait
 * or landscape. The room keeps a handle to the painting, from which its price is read and through
 * which it is handed back. HideRoom switches off both format objects but keeps that handle, so
 * GetPainting still answers while the room is being left.
 */
#include "paintings/ExaminationRoomManager.h"

#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ExaminationRoomManager);

void ExaminationRoomManager::Describe(engine::FieldVisitor& v) {
    v.Field("portraitTransform", portraitTransform);
    v.Field("landscapeTransform", landscapeTransform);
    v.Field("paintingLocationTransform", paintingLocationTransform);
}

void ExaminationRoomManager::Awake() {
    Singleton::Claim(Instance, this);
}

void ExaminationRoomManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void ExaminationRoomManager::SetPainting(engine::GameObject* painting) {
    if (!painting) return;
    // The parent is changed first because the local position and rotation copied below count
    // relative to the new parent.
    painting->SetParent(&gameObject(), true);
    paintingController = painting->GetComponent<PaintingController>();
    if (engine::GameObject* place = paintingLocationTransform.get()) {
        painting->transform().SetLocalPosition(place->transform().localPosition());
        painting->transform().SetLocalRotation(place->transform().localRotation());
    }
    PaintingController* controller = paintingController.get();
    // An object without a PaintingController is still placed, but the format objects stay as they
    // were.
    if (!controller) return;
    bool portrait = controller->format == PaintingFormat::Portrait;
    if (engine::GameObject* p = portraitTransform.get()) p->SetActive(portrait);
    if (engine::GameObject* l = landscapeTransform.get()) l->SetActive(!portrait);
}

void ExaminationRoomManager::HideRoom() {
    if (engine::GameObject* p = portraitTransform.get()) p->SetActive(false);
    if (engine::GameObject* l = landscapeTransform.get()) l->SetActive(false);
}

engine::GameObject* ExaminationRoomManager::GetPainting() const {
    PaintingController* p = paintingController.get();
    return p ? &p->gameObject() : nullptr;
}

// An empty room has a price of 0.
int ExaminationRoomManager::GetPaintingPrice() const {
    PaintingController* p = paintingController.get();
    return p ? p->price : 0;
}

} // namespace curator
