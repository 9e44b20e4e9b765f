/*
 * Places a row's active children side by side from left to right, optionally resizing them to fill
 * the row. LayoutNow first compares the settings and the children's present state with what it
 * recorded after the last layout, and returns early if nothing differs. Otherwise it works out all
 * sizes, then positions, writes them to the children and records the result for the next
 * comparison.
 */
#include "engine/widgets/HorizontalLayoutGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

#include <vector>

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Describe(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("spacing", spacing);
    v.Field("childAlignment", childAlignment);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
}

// Children are pinned to the row's top-left corner, as layout rows do, so that a later change of
// the row's size moves them only when the row is laid out again.
void HorizontalLayoutGroup::LayoutNow() {
    auto* row = gameObject().GetComponent<RectTransform>();
    if (!row) return;
    std::vector<RectTransform*>& items = items_;
    items.clear();
    // Inactive children take no room and leave no gap.
    for (GameObject* child : gameObject().children())
        if (child->activeSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);
    if (items.empty()) return;
    Vec2 size = row->size();
    const Given given{padding, spacing,     childAlignment, childControlWidth, childControlHeight,
                      size,    row->pivot()};
    seen_.clear();
    for (RectTransform* rt : items)
        seen_.push_back(
            {rt, rt->size(), rt->pivot(), rt->anchorMin(), rt->anchorMax(), rt->transform().localPosition()});
    // A child moved or resized by other code no longer matches laid_, so the row is laid out
    // again.
    if (hasLaid_ && given == given_ && seen_ == laid_) return;

    float innerW = size.x - padding.horizontal();
    float innerH = size.y - padding.vertical();
    float n = static_cast<float>(items.size());
    std::vector<Vec2> sizes;
    float total = spacing * (n - 1);
    for (const Laid& child : seen_) {
        Vec2 s = child.size;
        // With an inner width of 320, spacing 10 and three children, each gets (320 - 20) / 3 =
        // 100.
        if (childControlWidth) s.x = (innerW - spacing * (n - 1)) / n;
        if (childControlHeight) s.y = innerH;
        sizes.push_back(s);
        total += s.x;
    }
    Vec2 f = AnchorFraction(childAlignment);
    // The spare width is shared out by the alignment: left padding 10, inner width 300, total 200
    // and fraction 0.5 start the row at 60. Children wider than the row make the spare negative
    // and stick out.
    float x = padding.left + (innerW - total) * f.x;
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        Vec2 s = sizes[i];
        float bottom = padding.bottom + (innerH - s.y) * f.y;
        Vec2 p = seen_[i].pivot;
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(s);
        // Positions are pivot points measured from the top-left anchor, so y is negative inside
        // the row: height 100, bottom 10, child height 40 and pivot 0.5 give 10 + 20 - 100 = -70.
        rt->SetAnchoredPosition({x + p.x * s.x, bottom + p.y * s.y - size.y});
        x += s.x + spacing;
    }
    // Read back as the next frame will read them (the size through the rectangle, as set).
    laid_.clear();
    for (RectTransform* rt : items)
        laid_.push_back(
            {rt, rt->size(), rt->pivot(), rt->anchorMin(), rt->anchorMax(), rt->transform().localPosition()});
    given_ = given;
    hasLaid_ = true;
}

} // namespace engine
