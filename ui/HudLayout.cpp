/*
 * Works out which parts of the screen the heads-up display claims and moves other panels out of
 * them. KeepOut turns the shown elements into rectangles, Current caches these, and the static
 * helpers compare them with what a panel really draws. Panels are shifted by the difference
 * between their drawn extent before and after clearing, so their pivot and layout do not matter.
 */
#include "ui/HudLayout.h"

#include "core/Singleton.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(HudLayout);

namespace {

// Compares columns only; heights are left to the caller.
bool SideBySide(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax();
}

// Rectangles that only touch do not overlap, nor do ones that share an edge but for the rounding of
// a panel moved to it through scaled transforms.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kTouch = 0.01f;
    return a.xMin() < b.xMax() - kTouch && b.xMin() < a.xMax() - kTouch && a.yMin() < b.yMax() - kTouch &&
           b.yMin() < a.yMax() - kTouch;
}

// Far enough past any screen's edge that a claimed column reaches it on every window size.
constexpr float kBeyond = 100000;
// Interface units kept between a moved panel and the screen's edge.
constexpr float kEdgeMargin = 8;

// Walks the tree and widens the extent by each graphic of non-zero size. Children that are off are
// skipped with everything below them, but the object passed in is not tested itself.
void Grow(const engine::GameObject& o, engine::Rect& extent, bool& any) {
    if (o.GetComponent<engine::Graphic>())
        if (auto* rect = o.GetComponent<engine::RectTransform>()) {
            const engine::Rect r = rect->ScreenRect();
            if (r.width > 0 && r.height > 0) {
                // The first rectangle replaces the extent. Joining it to the empty starting one
                // would stretch the result to the screen's origin.
                extent = any ? engine::Rect::MinMax(glm::min(extent.min(), r.min()),
                                                    glm::max(extent.max(), r.max()))
                             : r;
                any = true;
            }
        }
    for (const engine::GameObject* child : o.children())
        if (child->activeSelf()) Grow(*child, extent, any);
}

} // namespace

bool HudLayout::Areas::Meets(const engine::Rect& r) const {
    auto meets = [&r](const engine::Rect& a) { return Overlap(a, r); };
    return std::any_of(top.begin(), top.end(), meets) || std::any_of(bottom.begin(), bottom.end(), meets);
}

engine::Rect HudLayout::Areas::Clear(engine::Rect r) const {
    // Only y changes, so the columns stay the same throughout. With a bottom area up to 100, a
    // rectangle at y 80 rises to 100; with a top area from 900, one 50 high at y 870 drops to 850.
    // The top areas come second and so have the last word.
    for (const engine::Rect& a : bottom)
        if (SideBySide(a, r) && r.yMin() < a.yMax()) r.y = a.yMax();
    for (const engine::Rect& a : top)
        if (SideBySide(a, r) && r.yMax() > a.yMin()) r.y = a.yMin() - r.height;
    return r;
}

void HudLayout::Describe(engine::FieldVisitor& v) {
    v.Field("topElements", topElements);
    v.Field("bottomElements", bottomElements);
    v.Field("gap", gap);
}

void HudLayout::Awake() {
    Singleton::Claim(Instance, this);
}

void HudLayout::OnDestroy() {
    Singleton::Release(Instance, this);
}

HudLayout::Areas HudLayout::KeepOut() const {
    Areas areas;
    if (!gameObject().activeInHierarchy()) return areas;
    // The local gap is in pixels and hides the member, which is in interface units.
    const float gap = this->gap * engine::Canvas::ScaleFactor();
    auto claim = [gap](const engine::RectTransform* element, bool fromTop) {
        const engine::Rect e = element->ScreenRect();
        // With a gap of 8 pixels, a top element at x 100 to 300 and y 900 to 980 claims x 92 to
        // 308 from y 892 upwards.
        const engine::Vec2 min(e.xMin() - gap, fromTop ? e.yMin() - gap : -kBeyond);
        const engine::Vec2 max(e.xMax() + gap, fromTop ? kBeyond : e.yMax() + gap);
        return engine::Rect::MinMax(min, max);
    };
    for (const auto& handle : topElements)
        if (const engine::RectTransform* e = handle.get(); e && e->gameObject().activeInHierarchy())
            areas.top.push_back(claim(e, true));
    for (const auto& handle : bottomElements)
        if (const engine::RectTransform* e = handle.get(); e && e->gameObject().activeInHierarchy())
            areas.bottom.push_back(claim(e, false));
    return areas;
}

const HudLayout::Areas& HudLayout::Current() {
    static const Areas none;
    if (!Instance) return none;
    Cache& cache = Instance->cache_;
    const int64_t frame = engine::Time::frameCount();
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    const bool shown = Instance->gameObject().activeInHierarchy();
    // The returned reference points into this cache, so a later call that rebuilds it changes what
    // an earlier caller still holds.
    if (cache.frame != frame || cache.screen != screen || cache.shown != shown) {
        cache.areas = Instance->KeepOut();
        cache.frame = frame, cache.screen = screen, cache.shown = shown;
    }
    return cache.areas;
}

engine::Rect HudLayout::ShownExtent(const engine::GameObject& panel) {
    engine::Rect extent;
    bool any = false;
    Grow(panel, extent, any);
    return extent;
}

engine::Rect HudLayout::InsideScreen(engine::Rect r, float margin) {
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    // The outer max wins when both limits press. With a screen 1000 wide and a margin of 8, a
    // rectangle 200 wide at x 900 moves to 792, while one 1100 wide would get -108 and is held at
    // 8.
    r.x = std::max(std::min(r.x, screen.x - margin - r.width), margin);
    r.y = std::max(std::min(r.y, screen.y - margin - r.height), margin);
    return r;
}

void HudLayout::MoveClear(engine::GameObject& panel) {
    const Areas& areas = Current();
    if (areas.top.empty() && areas.bottom.empty()) return;
    const engine::Rect drawn = ShownExtent(panel);
    if (drawn.width <= 0) return;
    // Clear moves things vertically only, so the y difference is the whole shift.
    const float dy = areas.Clear(drawn).y - drawn.y;
    if (dy == 0) return;
    const engine::Vec3 p = panel.transform().position();
    panel.transform().SetPosition({p.x, p.y + dy, p.z});
}

void HudLayout::MoveInsideAndClear(engine::GameObject& panel) {
    const engine::Rect drawn = ShownExtent(panel);
    if (drawn.width <= 0) return;
    const engine::Rect inside = InsideScreen(drawn, kEdgeMargin * engine::Canvas::ScaleFactor());
    // Clearing comes after fitting to the screen, so where the two conflict, staying out of the
    // display wins.
    const engine::Rect clear = Current().Clear(inside);
    const engine::Vec2 d = clear.min() - drawn.min();
    if (d == engine::Vec2(0, 0)) return;
    const engine::Vec3 p = panel.transform().position();
    panel.transform().SetPosition({p.x + d.x, p.y + d.y, p.z});
}

bool HudLayout::CutOff(const engine::Rect& drawn) {
    if (drawn.width <= 0) return false;
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    // An extent that ends exactly on the screen's edge is not cut off.
    return drawn.xMin() < 0 || drawn.yMin() < 0 || drawn.xMax() > screen.x || drawn.yMax() > screen.y;
}

bool HudLayout::Covers(const engine::GameObject& panel) {
    const Areas& areas = Current();
    if (areas.top.empty() && areas.bottom.empty()) return false;
    const engine::Rect drawn = ShownExtent(panel);
    // Meets ignores overlaps under a hundredth of a pixel, so a panel moved right up against an
    // area does not count as covered through rounding.
    return drawn.width > 0 && areas.Meets(drawn);
}

} // namespace curator
