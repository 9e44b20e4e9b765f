#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Rect.h"
#include "engine/widgets/Text.h"
#include "ui/MuseumLookPace.h"

#include <array>
#include <optional>
#include <vector>

namespace curator {

// Small arrows at the screen's edge towards what needs the player and lies off screen: cash waiting
// at the queues (with the amount), garbage on the floor (with the count), a dirty painting and, while
// the player carries a painting, a free place on a wall. One arrow per kind, pointing at the nearest of
// its kind to the player, hidden while that one is in sight; one under the heads-up display is not in
// sight, and its arrow stands just clear of the display, pointing at it. All are hidden while the
// player has switched them off or the museum is not on show.
class EdgePointersUIController : public engine::Component {
    ENGINE_COMPONENT(EdgePointersUIController)
public:
    enum Kind { Cash = 0, Garbage = 1, Dirty = 2, Wall = 3, KindCount = 4 };
    static inline EdgePointersUIController* Instance = nullptr;

    // Per kind: the pointer's root (moved to the edge), its arrow (turned) and its count label.
    std::vector<engine::Handle<engine::GameObject>> pointers;
    std::vector<engine::Handle<engine::GameObject>> arrows;
    std::vector<engine::Handle<engine::Text>> countTexts;
    // Interface units from the screen's edges to a pointer's centre: the sides, the foot (the count plate
    // hangs below the arrow) and the top. The display's own rows and the next-goal line are kept clear of
    // besides, wherever they stand (HudLayout).
    float margin = 44;
    float bottomMargin = 64;
    float topMargin = 44;
    float lookInterval = 0.25f;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Whether `r` meets a pointer drawn now: what floats over the museum at the screen's edge (a spot's
    // badges) gives way to them.
    static bool Meets(const engine::Rect& r);

    struct Target {
        engine::Vec3 position{0, 0, 0};
        int count = 0;
    };
    // What each kind points at now, nearest to `from`; none when there is nothing of that kind.
    static std::optional<Target> Find(Kind kind, engine::Vec3 from);
    // Where a pointer stands for a viewport point, in pixels of a screen of `screen` size, and the
    // direction it points (unit, screen axes); none while the point is on screen. The pointer stands
    // where the ray from the screen's centre leaves the box `inset` (left, right, bottom, top) inside it.
    struct Placement {
        engine::Vec2 position;
        engine::Vec2 direction;
    };
    static std::optional<Placement> Place(engine::Vec3 viewport, engine::Vec2 screen, engine::Vec4 inset);
    // For a point on screen (pixels) that the display's areas hide: the arrow at it, pointing up into
    // a top area or down into a bottom one (the caller then moves it clear); none when it is in sight.
    static std::optional<Placement> PlaceUnderDisplay(engine::Vec2 point);
    void Refresh();

private:
    void Show(Kind kind, const std::optional<Target>& target);
    // Where the pointer ends up drawn.
    engine::Rect MoveApart(engine::GameObject& pointer, const std::vector<engine::Rect>& placed);
    void Hide(Kind kind);
    MuseumLookPace pace_;
    // Where the shown pointers are drawn, from the last look (they move only then).
    std::vector<engine::Rect> placed_;
    engine::Vec2 placedOn_{0, 0}; // the screen they were placed on
};

} // namespace curator
