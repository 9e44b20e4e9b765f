/*
 * Declares a panel whose two labels slide to end markers and can be put back, using start
 * positions kept between calls.
 */
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Text.h"

namespace curator {

// A speed result panel kept for the scene; nothing in the game's flow fills it.
class ResultUIController : public engine::Component {
    ENGINE_COMPONENT(ResultUIController)
public:
    // Slide compares its summed frame time with this; at zero its loop would not run and the
    // labels would stay put.
    static constexpr float SLIDE_DURATION = 1;

    engine::Handle<engine::Text> distanceText;
    engine::Handle<engine::GameObject> distanceTextEnd;
    engine::Handle<engine::Text> distanceTitleText;
    engine::Handle<engine::GameObject> distanceTitleTextEnd;
    engine::Handle<engine::Text> bestText;
    engine::Handle<engine::Text> betterThanText;
    engine::Handle<engine::Text> collectCointText;
    // While false, the two positions below are only placeholders; the first AnimateUI that finds
    // both labels fills them.
    bool hasInitializedStartPosition = false;
    engine::Vec3 startDistanceTextPosition{0, 0, 0};
    engine::Vec3 startDistanceTitleTextPosition{0, 0, 0};

    void Describe(engine::FieldVisitor& v) override;

    void AnimateUI(int value, int betterThan);
    int CollectCoins() const;
    void Reset();

private:
    engine::Routine Slide(engine::Handle<engine::GameObject> label, engine::Vec3 by);
};

} // namespace curator
