#pragma once
namespace engine {
class Button;
}

namespace curator {

// The game's look of a button that can or cannot be pressed: green or grey art, full or faded
// children. The shared helpers carry no button version yet; this one follows the same rules.
class PanelButton {
public:
    static void Enable(engine::Button* button, bool enable);
};

} // namespace curator
