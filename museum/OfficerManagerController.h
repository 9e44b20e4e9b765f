#pragma once
#include "museum/ActivableController.h"

namespace curator {

// The office manager at the desk: while the player stands in front of it and the desk is on screen,
// the interface shows the panel that raises the entrance price.
class OfficerManagerController : public ActivableController {
    ENGINE_COMPONENT(OfficerManagerController)
public:
    bool isPlayerInside = false;

    void Describe(engine::FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool ShowPanel() const;
};

} // namespace curator
