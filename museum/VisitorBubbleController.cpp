#include "museum/VisitorBubbleController.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScreenProjection.h"
#include "ui/HudLayout.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(VisitorBubbleController);

namespace {
// Far beyond any screen: the panel's images are neither drawn nor touched there.
const engine::Vec3 kParked{-100000, -100000, 0};
} // namespace

void VisitorBubbleController::Describe(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("panel", panel);
    v.Field("height", height);
}

void VisitorBubbleController::PrefetchPhase(int stage) const {
    // Only those showing something stay in the list; in a packed museum they are thousands, and
    // each one's head, figure and panel lie apart on the heap, long out of the caches since the walk.
    const auto* head = static_cast<const engine::GameObject*>(target.identity());
    if (!head) return;
    const auto* line = reinterpret_cast<const char*>(&head->transform());
    if (stage == 0) {
        target.Prefetch();
        panel.Prefetch();
        shownPart_.Prefetch();
        __builtin_prefetch(line);
        if (const auto* shown = static_cast<const engine::GameObject*>(panel.identity()))
            __builtin_prefetch(&shown->transform());
        // The part found showing last answers whether anything shows: its flags, with its parent link
        // a few bytes on.
        if (const auto* part = static_cast<const engine::GameObject*>(shownPart_.identity()))
            part->PrefetchActive();
        return;
    }
    // The head's parent link came with the stage before; the figure's world values are what the
    // head's point is made of, and the walk left them to be made again (all three of its lines).
    if (const engine::Transform* figure = head->transform().parent()) {
        const auto* lines = reinterpret_cast<const char*>(figure);
        for (size_t k = 0; k < sizeof(engine::Transform); k += 64)
            __builtin_prefetch(lines + k);
    }
}

engine::Vec3 VisitorBubbleController::HeadPoint(const engine::Transform& head) {
    // The head's own world matrix is wanted by nobody else in a frame without drawing, and making it
    // (its turn, its scale, a product of two matrices) for every reacting visitor of a crowd was most
    // of a bubble's cost: only its point is taken, through the figure's matrix, which the figure's
    // own walk keeps wanted anyway.
    const engine::Transform* figure = head.parent();
    return figure ? figure->TransformPoint(head.localPosition()) : head.localPosition();
}

void VisitorBubbleController::Wake() {
    SetEnabled(true);
}

bool VisitorBubbleController::IsShowingAnything(const engine::GameObject& shown) {
    if (const engine::GameObject* part = shownPart_.get();
        part && part->parent() == &shown && part->activeSelf())
        return true;
    for (engine::GameObject* child : shown.children())
        if (child->activeSelf()) {
            shownPart_ = child;
            return true;
        }
    shownPart_.reset();
    return false;
}

void VisitorBubbleController::LateUpdate() {
    // Each handle looked up once: with thousands of visitors the look-ups are misses of their own.
    engine::GameObject* shown = panel.get();
    const engine::GameObject* head = target.get();
    if (!shown || !head) return;
    engine::Transform& place = shown->transform();
    // Most visitors show nothing most of the time: parked once, they cost nothing until woken.
    if (!IsShowingAnything(*shown)) {
        if (place.position() != kParked) place.SetPosition(kParked);
        SetEnabled(false);
        return;
    }
    auto point =
        engine::ScreenProjection::OfWorldPoint(HeadPoint(head->transform()) + engine::Vec3(0, height, 0));
    // Out of view the canvas is not drawn, so it is not squared either: in a crowd most of those
    // showing a reaction are out of view, and each write of the canvas's rotation moves every part
    // of its panel.
    if (!point || !point->Visible()) {
        if (place.position() != kParked) place.SetPosition(kParked);
        return;
    }
    FollowWindowSize();
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
    place.SetPosition(engine::Vec3(point->screen.x, point->screen.y, 0));
    // A head under the heads-up display would put its bar or heart in the display's way.
    if (InHudsWay(point->screen)) place.SetPosition(kParked);
}

void VisitorBubbleController::FollowWindowSize() {
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    if (screen == screen_) return;
    screen_ = screen;
    measured_ = false;
    // The canvas takes the new scale now: taken after the panel is placed, it would carry the panel
    // away from the head, and the reach measured there with it.
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->SyncTransform();
}

bool VisitorBubbleController::InHudsWay(engine::Vec2 head) {
    const HudLayout::Areas& areas = HudLayout::Current();
    if (areas.top.empty() && areas.bottom.empty()) return false;
    if (!measured_ || shownPart_ != measuredPart_) {
        const engine::Rect drawn = HudLayout::ShownExtent(*panel.get());
        if (drawn.width <= 0) return false;
        const engine::Rect offset{drawn.x - head.x, drawn.y - head.y, drawn.width, drawn.height};
        reach_ = measured_ ? engine::Rect::MinMax(glm::min(reach_.min(), offset.min()),
                                                  glm::max(reach_.max(), offset.max()))
                           : offset;
        measured_ = true;
        measuredPart_ = shownPart_;
    }
    return areas.Meets(engine::Rect{reach_.x + head.x, reach_.y + head.y, reach_.width, reach_.height});
}

} // namespace curator
