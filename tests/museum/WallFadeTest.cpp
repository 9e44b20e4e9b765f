// Which walls fade: the camera looks down from the east (+x), as the museum's rig does, at a figure
// standing at the origin.
#include "museum/WallFadeController.h"

#include <gtest/gtest.h>

namespace curator::test {
namespace {

using engine::Vec3;

TEST(WallFade, AWallFadesWhenItHidesTheFigureOrTheFloorAStepAroundIt) {
    const Vec3 eye(13, 15, 0), feet(0, 0, 0);
    struct Case {
        const char* name;
        Vec3 lo, hi;
        bool hides;
    };
    // Walls 3 m high and 0.3 m thick running along z, unless said otherwise.
    for (const Case& c : {
             Case{"just east of the figure", {1.35f, 0, -7}, {1.65f, 3, 7}, true},
             Case{"west of it, behind the figure", {-2.65f, 0, -7}, {-2.35f, 3, 7}, false},
             // The sight lines to the figure pass over it; the floor a step towards the camera does not.
             Case{"3 m east, low enough to clear the figure", {2.85f, 0, -7}, {3.15f, 3, 7}, true},
             Case{"far east, under every sight line", {8.85f, 0, -7}, {9.15f, 3, 7}, false},
             Case{"east of it but 4 m to the side", {1.35f, 0, 4}, {1.65f, 3, 7}, false},
             Case{"a wall along x beside the figure", {-7, 0, 0.85f}, {7, 3, 1.15f}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WallFadeController::Hides(eye, feet, c.lo, c.hi), c.hides);
    }
}

} // namespace
} // namespace curator::test
