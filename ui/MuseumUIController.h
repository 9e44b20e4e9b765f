#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace curator {

class OfficerManagerUIController;
class BonusChestUIController;

// The floating panels that hang over objects of the museum. Screen positions are pixels; each caller
// decides every frame whether its panel shows. A painting's or a spot's panel is made on first use
// under the child "Paintings" or "LockedSpots" and then only shown and hidden, never destroyed.
class MuseumUIController : public engine::Component {
    ENGINE_COMPONENT(MuseumUIController)
public:
    static inline MuseumUIController* Instance = nullptr;
    static constexpr const char* PAINTINGS = "Paintings";
    static constexpr const char* LOCKED_SPOTS = "LockedSpots";
    // A painting panel's child that points from its buttons to its painting when they had to move.
    static constexpr const char* POINTER = "Pointer";

    engine::TemplateRef paintingUIPrefab;   // carries a PaintingUIController
    engine::TemplateRef lockedSpotUIPrefab; // carries a LockedSpotUIController
    engine::Handle<engine::GameObject> unlockNewRoomTransform;
    engine::Handle<OfficerManagerUIController> officeManagerUIController;
    engine::Handle<BonusChestUIController> bonusChestUIController;
    // Interface units at the top of the screen that belong to the heads-up display: painting and
    // locked-spot panels stay below them. Limit: >= 0.
    float topMargin = 0;
    // Keyed by the object's handle slot and generation, so that an object made later in a freed slot
    // never inherits a panel.
    std::map<uint64_t, engine::Handle<engine::GameObject>> paintingControllers;
    std::map<uint64_t, engine::Handle<engine::GameObject>> lockedSpotControllers;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    // After every painting has placed its panel: panels are kept under the heads-up display, and
    // panels of neighbouring paintings are pushed apart until their buttons no longer overlap, along
    // the line between the paintings, each then pointing to its own.
    void LateUpdate() override;

    void UpdatePainting(engine::GameObject* painting, float x, float y, bool isPlayerCloseToPainting,
                        bool hasBeenRestored, bool isAttached, bool hasBeenBonusSelected, bool isDirty);
    void UpdatePainting(engine::GameObject* painting, engine::Vec2 position, bool isPlayerCloseToPainting,
                        bool hasBeenRestored, bool isAttached, bool hasBeenBonusSelected, bool isDirty);
    void HidePainting(engine::GameObject* painting);
    void ShowWarehouseDoor(float x, float y);
    void HideWarehouseDoor();
    void ShowLockedSpot(const engine::GameObject* spot, float x, float y, const std::string& text);
    void HideLockedSpot(const engine::GameObject* spot);
    void ShowOfficeManager(float x, float y);
    void HideOfficeManager();
    void ShowBonusChest(float x, float y);
    void ShowBonusChest(engine::Vec2 position);
    void HideBonusChest();

    static uint64_t Identity(const engine::GameObject& object);

private:
    // The object's panel, made from the template under the named child on first use; nullptr when it
    // cannot be made.
    engine::GameObject* PanelFor(std::map<uint64_t, engine::Handle<engine::GameObject>>& panels,
                                 const engine::GameObject& object, const engine::TemplateRef& prefab,
                                 const char* parentName, bool& created);
    void SpreadPaintingPanels();
    // A panel wider than the gap to the screen's edge slides in, so that its text reads whole.
    void KeepOnScreen(engine::GameObject& box) const;
    // The highest screen row a floating panel may reach.
    float ScreenTop() const;
    static void HidePanel(const std::map<uint64_t, engine::Handle<engine::GameObject>>& panels,
                          const engine::GameObject* object);
};

} // namespace curator
