#include "museum/MuseumRoomController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "paintings/PaintingLocationController.h"
#include "player/NewRoomSpotController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumRoomController);

void MuseumRoomController::Describe(engine::FieldVisitor& v) {
    v.Field("roomId", roomId);
    v.Field("actionSpotControllers", actionSpotControllers);
    v.Field("paintingLocationControllers", paintingLocationControllers);
}

bool MuseumRoomController::IsOpen() const {
    if (roomId == 1) return true;
    if (!UserManager::Instance) return false;
    for (const auto& spot : actionSpotControllers)
        if (spot && UserManager::Instance->GetRoomCashLeft(spot->fromRoomId, spot->toRoomId) == 0)
            return true;
    return false;
}

} // namespace curator
