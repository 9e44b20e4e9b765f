#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Text.h"
#include "ui/MuseumLookPace.h"

#include <optional>
#include <string>

namespace curator {

// One line on the display after the tutorial: the next thing worth doing and what it takes ("Open
// room 3: level 5, 600"), chosen from the paintings the free walls could take and the unlock spots
// still standing. Tapping it flies the camera to the goal and back.
class NextGoalUIController : public engine::Component {
    ENGINE_COMPONENT(NextGoalUIController)
public:
    engine::Handle<engine::GameObject> line; // shown while there is a goal
    engine::Handle<engine::Text> goalText;
    float lookInterval = 1;

    struct Goal {
        std::string text;
        engine::Vec3 position{0, 0, 0};
        engine::Handle<engine::GameObject> target;
    };

    NextGoalUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Update() override;

    // While a wall is free: the cheapest painting in stock. Otherwise the spot that needs the lowest
    // level, the cheaper first among equals.
    static std::optional<Goal> Choose();
    void Refresh();
    void FlyToGoal();
    const std::optional<Goal>& current() const { return current_; }

private:
    std::optional<Goal> current_;
    MuseumLookPace pace_;
};

} // namespace curator
