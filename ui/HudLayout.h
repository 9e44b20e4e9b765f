#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/widgets/Rect.h"
#include "engine/widgets/RectTransform.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace curator {

// The screen areas that belong to the heads-up display, so that what floats over the museum (a
// visitor's bar or heart, a spot's price, a painting's buttons, the edge pointers) keeps out of them
// and the display stays readable. Each element at the top edge claims its own columns from its foot
// up to the screen's top, so nothing shows in the gaps between the display's rows; each element at
// the bottom edge (the next-goal line) claims its columns from its head down. An element that is not
// shown claims nothing, and nothing is claimed while the display itself is hidden.
class HudLayout : public engine::Component {
    ENGINE_COMPONENT(HudLayout)
public:
    static inline HudLayout* Instance = nullptr;

    std::vector<engine::Handle<engine::RectTransform>> topElements;
    std::vector<engine::Handle<engine::RectTransform>> bottomElements;
    float gap = 8; // kept free around each element, in interface units (pixels on the reference screen)

    struct Areas {
        std::vector<engine::Rect> top;    // each reaches the screen's top edge
        std::vector<engine::Rect> bottom; // each reaches the screen's foot
        bool Meets(const engine::Rect& r) const;
        // `r` moved straight down out of the top areas over its columns, then up out of the bottom
        // ones; where both press (a screen too short for it) the top areas win.
        engine::Rect Clear(engine::Rect r) const;
    };

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    Areas KeepOut() const;
    // The areas of the display that is on screen now; none without one. Worked out once a frame (every
    // visitor showing a bar asks), again at once when the screen's size or the display's being shown
    // changes; an element shown or hidden takes effect from the next frame.
    static const Areas& Current();
    // What a panel draws: the screen rectangle around the rectangles of its graphics, counting the
    // parts that are switched on below it whether or not the panel itself is (so that a caller can
    // ask before showing it). Empty (zero size) when it draws nothing.
    static engine::Rect ShownExtent(const engine::GameObject& panel);
    // `r` moved the least that puts it inside the screen, `margin` pixels from each edge; one wider or
    // taller than the room keeps its left or lower edge at the margin.
    static engine::Rect InsideScreen(engine::Rect r, float margin);
    // The panel moved by as much as its drawn extent has to move to clear the display's areas.
    static void MoveClear(engine::GameObject& panel);
    // The same, after moving it whole onto the screen first (a panel with buttons over the museum).
    static void MoveInsideAndClear(engine::GameObject& panel);
    // Whether what the panel draws, where it stands now, lies in one of the display's areas.
    static bool Covers(const engine::GameObject& panel);
    // Whether a drawn extent (ShownExtent) reaches past an edge of the screen.
    static bool CutOff(const engine::Rect& drawn);

private:
    struct Cache {
        int64_t frame = -1;
        engine::Vec2 screen{0, 0};
        bool shown = false;
        Areas areas;
    };
    mutable Cache cache_;
};

} // namespace curator
