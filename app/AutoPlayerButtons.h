#pragma once
// What the built-in player sees of the interface: the buttons a person could press now. A button
// counts when its object is active, it is interactable and it is the topmost thing under its own
// centre (no panel or popup covers it).
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class World;
} // namespace engine

namespace app {

struct SeenButton {
    engine::Button* button = nullptr;
    engine::Vec2 centre{0, 0};
    std::string path;   // names from the root down, "UI/Canvas/Popup/Confirm"
    std::string method; // the operation its click runs, as the scene binds it ("CloseWithBonus")

    // Whether any name on the path contains `part`, ignoring case.
    bool PathHas(std::string_view part) const;
};

class AutoPlayerButtons {
public:
    static std::vector<SeenButton> Tappable(engine::World& world);
    static std::string PathOf(const engine::GameObject& object);
    // The first button whose path holds one of `parts` (earlier parts first), or nullptr.
    static const SeenButton* Find(const std::vector<SeenButton>& seen,
                                  std::initializer_list<std::string_view> parts);
    // The first button whose click runs an operation starting with one of `methods` (earlier first).
    static const SeenButton* FindMethod(const std::vector<SeenButton>& seen,
                                        std::initializer_list<std::string_view> methods);
    // A button that closes a panel standing in the player's way (a tutorial popup, a reward, a
    // workshop result), the best choice first; nullptr when none shows.
    static const SeenButton* PanelButton(const std::vector<SeenButton>& seen);
};

} // namespace app
