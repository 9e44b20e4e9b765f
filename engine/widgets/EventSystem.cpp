/*
 * Turns raw pointer events into press, drag and click calls on interface objects. Input drains the
 * queue into Process, which keeps one PointerEventData per pointer id from its down to its up and
 * passes it to Down, Move or Up. Those find the topmost graphic by ray cast, then climb its
 * parents for a handler. Down fixes the press and drag objects for the whole gesture; later events
 * go to them, wherever the pointer is.
 */
#include "engine/widgets/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/PointerHandlers.h"

#include <algorithm>

namespace engine {

namespace {

// Handler interfaces are found by dynamic_cast among the enabled components, and the first match
// wins. A disabled handler is passed over, so HandlerObject climbs on to the parents.
template <class I> I* HandlerOn(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c.get())) return h;
    return nullptr;
}

// The first object from o up through its parents with an active handler of the kind.
template <class I> GameObject* HandlerObject(GameObject* o) {
    for (; o; o = o->parent())
        if (HandlerOn<I>(o)) return o;
    return nullptr;
}

} // namespace

void EventSystem::Input() {
    for (const PointerEvent& e : engine::Input::TakePointerEvents())
        Process(e);
}

void EventSystem::Process(const PointerEvent& e) {
    if (e.type == PointerEvent::Type::Down) {
        // The old press is ended before its state is overwritten, so its object still gets
        // OnPointerUp.
        if (pointers_.count(e.pointerId)) Up(pointers_[e.pointerId]); // its up was lost
        PointerEventData& d = pointers_[e.pointerId];
        d = PointerEventData{};
        d.pointerId = e.pointerId;
        d.position = d.pressPosition = e.position;
        Down(d);
        return;
    }
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return; // a move or up without a down
    PointerEventData& d = it->second;
    // Taken before position is overwritten, so delta is the step since this pointer's previous
    // event.
    d.delta = e.position - d.position;
    d.position = e.position;
    if (e.type == PointerEvent::Type::Drag) {
        Move(d);
    } else {
        Up(d);
        // Erased after Up, so handlers can still look the pointer up through Pointer() while they
        // run.
        pointers_.erase(e.pointerId);
    }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> hits; // bottom first while collecting
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        CanvasWalk::Walk(*c, [&](const CanvasElement& e) {
            bool inside = e.rectTransform && e.Contains(screen);
            Graphic* g = e.graphic;
            if (inside && g && g->raycastTarget && g->isActiveAndEnabled()) hits.push_back(g);
            // Without a mask the walk goes on below an element the point misses, since children
            // may reach outside their parent.
            return inside || !e.mask; // a mask keeps touches outside it from its descendants
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Down(PointerEventData& d) {
    GameObject* hit = RaycastTop(d.position);
    d.pointerCurrentRaycast = Handle<GameObject>(hit);
    d.eligibleForClick = true;
    d.pointerDrag = Handle<GameObject>(HandlerObject<IDragHandler>(hit));
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    // An object that handles only clicks can be the press as well; it then gets no OnPointerDown.
    if (!press) press = HandlerObject<IPointerClickHandler>(hit);
    d.pointerPress = Handle<GameObject>(press);
    if (auto* h = HandlerOn<IPointerDownHandler>(press)) h->OnPointerDown(d);
}

void EventSystem::Move(PointerEventData& d) {
    d.pointerCurrentRaycast = Handle<GameObject>(RaycastTop(d.position));
    // Measured in the interface's units, so that a finger's wobble counts alike on every window.
    const float threshold = pixelDragThreshold * Canvas::ScaleFactor();
    if (!d.dragging && d.pointerDrag && glm::length(d.position - d.pressPosition) >= threshold)
        d.dragging = true;
    if (!d.dragging) return;
    if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
        Handle<GameObject> press = d.pointerPress;
        // Cleared before the call, so the handler sees a press already ended and the final Up
        // cannot notify it again.
        d.pointerPress.reset();
        d.eligibleForClick = false;
        if (auto* h = HandlerOn<IPointerUpHandler>(press.get())) h->OnPointerUp(d);
    }
    if (auto* h = HandlerOn<IDragHandler>(d.pointerDrag.get())) h->OnDrag(d);
}

void EventSystem::Up(PointerEventData& d) {
    GameObject* hit = RaycastTop(d.position);
    d.pointerCurrentRaycast = Handle<GameObject>(hit);
    GameObject* press = d.pointerPress.get();
    if (auto* h = HandlerOn<IPointerUpHandler>(press)) h->OnPointerUp(d);
    // The release must lead to the pressed object: letting go over a button's label still climbs
    // to the button and clicks, letting go over another button does not.
    if (press && d.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == press)
        if (auto* h = HandlerOn<IPointerClickHandler>(press)) h->OnPointerClick(d);
}

} // namespace engine
