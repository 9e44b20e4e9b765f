#pragma once
#include "core/ITouchListener.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

#include <vector>

namespace engine {
class Image;
}

namespace curator {

// The garbage bin: while the player stands on its spot with the finger lifted, the carried items fly
// one by one, newest first, into the hole and vanish.
class GarbageController : public engine::Component, public ITouchListener {
    ENGINE_COMPONENT(GarbageController)
public:
    static constexpr float GET_ITEMS_RATE = 0.01f;

    engine::Handle<engine::Image> spotInnerImage;
    engine::Handle<engine::GameObject> garbageHoleTransform;
    bool isGettingItems = false;
    std::vector<engine::Handle<engine::GameObject>> items;

    GarbageController();
    void Describe(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTouchDown() override;
    void OnTouchUp(engine::Vec3 playerPosition) override;
    void GetItems();

private:
    void SetSpotSprite(bool activated);
};

} // namespace curator
