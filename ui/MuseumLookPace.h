#pragma once

namespace curator {

// Paces a display that looks over the museum every so often rather than every frame (the next goal,
// the edge pointers): it is due once an interval has passed since its last look, and at once in the
// frame the museum opens or closes, so that leaving for the workshop or the examination room hides
// the display then and not at its next look.
class MuseumLookPace {
public:
    // Whether to look now; when it says yes, the next look is due `interval` seconds of game time on.
    bool Due(float interval);

private:
    float nextLook_ = 0;
    bool sawMuseum_ = false;
};

} // namespace curator
