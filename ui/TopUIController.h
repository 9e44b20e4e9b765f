#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace curator {

// A counter bar for the top of the screen ("3/10" and a second "balls" counter). Nothing in the game
// drives it yet; it is kept for panels that want a popping counter.
class TopUIController : public engine::Component {
    ENGINE_COMPONENT(TopUIController)
public:
    engine::Handle<engine::GameObject> fakeTransform;
    engine::Handle<engine::GameObject> ballsTransform;
    engine::Handle<engine::Text> ballsText;
    engine::Handle<engine::Text> currentText;

    void Describe(engine::FieldVisitor& v) override;

    // Animated, the label pops to 1.4 times its size and comes back.
    void UpdateCurrentText(int value, int maxValue, bool animated);
    void UpdateBallText(int balls, int maxBalls);
    void UpdateUI() {}
};

} // namespace curator
