#pragma once
// Lays out the active children of its object in a row, left to right, inside its rectangle less the
// padding: spacing between neighbours, the row as a whole and each child placed by childAlignment.
// Children keep their own sizes unless childControlWidth / childControlHeight share the width out
// equally / stretch them to the height. Runs every LateUpdate, so sizes set during a frame are laid
// out by the end of it; LayoutNow does it at once.
#include "engine/Component.h"
#include "engine/widgets/TextAnchor.h"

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
};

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
};

} // namespace engine
