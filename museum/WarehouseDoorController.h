#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

namespace curator {

// The door to the warehouse: open while some open room has a free painting location. While the
// player stands at the closed door and it is on screen, the interface shows its sign.
class WarehouseDoorController : public engine::Component {
    ENGINE_COMPONENT(WarehouseDoorController)
public:
    engine::Handle<engine::GameObject> open;
    engine::Handle<engine::GameObject> closed;
    bool isOpen = true;
    bool canBeShown = false;

    void Describe(engine::FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OpenDoor(bool doorOpen);

private:
    bool ShowSign() const;
};

} // namespace curator
