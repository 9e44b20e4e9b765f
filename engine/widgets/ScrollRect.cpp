/*
 * Turns drags into moves of the content's anchoredPosition and converts between that position and
 * a 0..1 scroll position. Both directions compare the screen rectangles of content and viewport,
 * one axis at a time, and do nothing useful until content is set. Scroll moves first and lets
 * Clamp correct the result, while SetNormalizedPosition limits its input beforehand.
 */
#include "engine/widgets/ScrollRect.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Describe(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    // Only the scene calls are visited; listeners added by code are not part of the described
    // fields.
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("onValueChanged", onValueChanged.persistentCalls);
}

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return {0, 0};
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    Vec2 room = cr.size() - vr.size();
    Vec2 out{0, 0};
    // With a viewport from 0 to 100 and content 300 wide starting at -50, room is 200 and the
    // result 0.25. An axis without room stays 0, which also avoids dividing by zero.
    for (int i = 0; i < 2; ++i)
        if (room[i] > 0) out[i] = (vr.min()[i] - cr.min()[i]) / room[i];
    return out;
}

// Works on both axes whatever horizontal and vertical say. Values outside 0..1 are clamped, and an
// axis without room does not move.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return;
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    Vec2 room = cr.size() - vr.size();
    Vec2 move{0, 0};
    for (int i = 0; i < 2; ++i)
        if (room[i] > 0) move[i] = (vr.min()[i] - math::Clamp01(p[i]) * room[i]) - cr.min()[i];
    // No move means no onValueChanged.
    if (move == Vec2(0, 0)) return;
    c->SetAnchoredPosition(c->anchoredPosition() + move);
    onValueChanged.Invoke();
}

// Content larger than the viewport may not show a gap at either end; smaller content stays inside.
void ScrollRect::Clamp() {
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return;
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    Vec2 move{0, 0};
    for (int i = 0; i < 2; ++i) {
        // For a viewport of 0..100, content 300 wide gives a = 0 and b = -200, content 40 wide
        // gives 0 and 60. The ends swap order with the size, hence the min and max, as std::clamp
        // needs its lower bound first.
        float a = vr.min()[i], b = vr.max()[i] - cr.size()[i];
        float want = std::clamp(cr.min()[i], std::min(a, b), std::max(a, b));
        move[i] = want - cr.min()[i];
    }
    if (move != Vec2(0, 0)) c->SetAnchoredPosition(c->anchoredPosition() + move);
}

void ScrollRect::Scroll(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 before = c->anchoredPosition();
    c->SetAnchoredPosition(before + delta);
    Clamp();
    // Compared after Clamp, so dragging against an edge that gives no movement raises no event.
    if (c->anchoredPosition() != before) onValueChanged.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Scroll(e.delta);
}

} // namespace engine
