/*
 * Handles the examination room's panel, where the player either buys the painting on view or
 * leaves. UpdateUI fills in the price and enables the buy button according to cash. Both ways out
 * go through ExitRoom, which hides the room, its panel and the game's examination screen; buying
 * then charges the price and moves on to the workshop to restore the painting.
 */
#include "paintings/ExaminationRoomUIController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/PaintingController.h"
#include "services/Extensions.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ExaminationRoomUIController);

ExaminationRoomUIController::ExaminationRoomUIController() {
    RegisterOperation("BuyPainting", [this] { BuyPainting(); });
    RegisterOperation("ExitRoom", [this] { ExitRoom(); });
}

void ExaminationRoomUIController::Describe(engine::FieldVisitor& v) {
    v.Field("buyButton", buyButton);
    v.Field("pricetext", pricetext);
}

void ExaminationRoomUIController::UpdateUI(PaintingController* paintingController) {
    if (!paintingController) return;
    int cash = UserManager::Instance ? UserManager::Instance->GetCash() : 0;
    // Cash equal to the price is enough: at a price of 300, 300 enables the button and 299
    // disables it.
    if (engine::Button* b = buyButton.get()) Extensions::Enable(b, cash >= paintingController->price);
    if (engine::Text* t = pricetext.get()) t->text = Extensions::FormatNumber(paintingController->price);
}

void ExaminationRoomUIController::BuyPainting() {
    // Taken before leaving: leaving puts the painting back in storage, from where it is bought.
    ExaminationRoomManager* room = ExaminationRoomManager::Instance;
    engine::GameObject* painting = room ? room->GetPainting() : nullptr;
    int price = room ? room->GetPaintingPrice() : 0;
    ExitRoom();
    if (MainUIController::Instance) MainUIController::Instance->ShowWorkshopUI(true);
    // Without a painting the room has still been left, but nothing is charged or bought.
    if (!painting) return;
    if (UserManager::Instance) UserManager::Instance->AddCash(-price, true);
    Utility::HapticVibration(HapticEvent::Purchase);
    if (GameManager* game = GameManager::Instance) {
        // The purchase goes through first, so the workshop opens on a painting that is already
        // bought.
        game->BuyPainting(painting);
        game->ShowWorkshop(WorkshopTask::Restore, painting, true);
    }
}

void ExaminationRoomUIController::ExitRoom() {
    ExaminationRoomManager* room = ExaminationRoomManager::Instance;
    if (room) room->HideRoom();
    if (MainUIController::Instance) MainUIController::Instance->ShowExaminationRoomUI(nullptr, false);
    // The painting is read after HideRoom, so the game manager receives what the room still holds
    // at that point, or null without a room.
    if (GameManager::Instance)
        GameManager::Instance->ShowExaminationRoom(room ? room->GetPainting() : nullptr, false);
}

} // namespace curator
