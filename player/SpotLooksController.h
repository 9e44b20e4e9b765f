#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/widgets/Rect.h"

namespace engine {
class Image;
class MeshRenderer;
} // namespace engine

namespace curator {

// A spot's looks in what our renderer can draw. Every canvas is drawn flat over the view, so a spot's
// price and lock badges live on a screen canvas and follow the spot's screen point, shown only while
// the spot itself is; and the floor square is a mesh whose picture follows the sprite the spot sets
// on its inner image (lit while the player stands on it).
class SpotLooksController : public engine::Component {
    ENGINE_COMPONENT(SpotLooksController)
public:
    engine::Handle<engine::GameObject> target;  // the spot
    engine::Handle<engine::GameObject> content; // the badges; moved and shown by this component
    engine::Handle<engine::Image> innerImage;   // the image the spot switches
    engine::Handle<engine::MeshRenderer> innerMesh;

    void Describe(engine::FieldVisitor& v) override;
    void LateUpdate() override;

private:
    void PlaceBadges(engine::GameObject* spot);
    void FollowInnerSprite();
    // Returns where they are drawn after.
    static engine::Rect SlideInside(engine::GameObject& badges);
};

} // namespace curator
