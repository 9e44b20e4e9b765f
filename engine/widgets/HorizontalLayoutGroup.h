#pragma once
// Lays out the active children of its object in a row, left to right, inside its rectangle less the
// padding: spacing between neighbours, the row as a whole and each child placed by childAlignment.
// Children keep their own sizes unless childControlWidth / childControlHeight share the width out
// equally / stretch them to the height. Runs every LateUpdate, so sizes set during a frame are laid
// out by the end of it; LayoutNow does it at once.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/TextAnchor.h"

#include <vector>

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    void Describe(FieldVisitor& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class RectTransform;

class HorizontalLayoutGroup : public Component {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Describe(FieldVisitor& v) override;
    void LateUpdate() override { LayoutNow(); }
    void LayoutNow();

private:
    // What the last layout was given and left behind. Asked again with the same (settings, the row's
    // size and pivot, the same active children with the sizes and pivots they had, each still where
    // it was put), a layout would write what is already there: each frame of a row that stands still
    // is then a read of each child, not the writes and the parent walks of the rectangles.
    struct Laid {
        const RectTransform* rect = nullptr;
        Vec2 size{0, 0};
        Vec2 pivot{0, 0};
        Vec2 anchorMin{0, 0}, anchorMax{0, 0};
        Vec3 local{0, 0, 0}; // the child's Transform after the layout
        bool operator==(const Laid&) const = default;
    };
    struct Given {
        RectOffset padding;
        float spacing = 0;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool childControlWidth = false, childControlHeight = false;
        Vec2 rowSize{0, 0}, rowPivot{0, 0};
        bool operator==(const Given&) const = default;
    };
    Given given_;
    std::vector<Laid> laid_;
    std::vector<Laid> seen_;
    std::vector<RectTransform*> items_;
    bool hasLaid_ = false;
};

} // namespace engine
