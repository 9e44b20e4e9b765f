#pragma once
// Hands the frame's pointer events to interface elements (world.System<EventSystem>()). A touch hits
// the topmost touchable graphic under it: root canvases by sortingOrder, inside a canvas later
// siblings over earlier ones and children over parents. From the hit object up through its parents,
// the first active component implementing the handler takes the event:
//  - down: IPointerDownHandler (else the click handler) becomes the press; the drag handler is noted;
//  - moves: once the pointer has moved pixelDragThreshold from where it went down it is dragging and
//    every move goes to the drag handler's OnDrag; a drag taken by another object than the press
//    ends the press (its OnPointerUp, no click): a finger dragging a scroll view off a button;
//  - up: OnPointerUp to the press, then OnPointerClick if the click handler now under the pointer is
//    the press.
// Elements under a hit never see the event, even when the hit has no handler at all.
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/WorldSystem.h"
#include "engine/widgets/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class World;
class Graphic;

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world) : world_(world) {}

    float pixelDragThreshold = 10; // pixels on the reference screen, scaled with the interface

    int Order() const override { return 0; }
    void Input() override; // takes engine::Input's pointer events
    void Process(const PointerEvent& e);

    // Touchable graphics under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    GameObject* RaycastTop(Vec2 screen) const;
    bool IsPointerOverGameObject(Vec2 screen) const { return RaycastTop(screen) != nullptr; }
    // The pointer's state while it is down, or nullptr.
    const PointerEventData* Pointer(int pointerId) const;

private:
    void Down(PointerEventData& d);
    void Move(PointerEventData& d);
    void Up(PointerEventData& d);

    World& world_;
    std::map<int, PointerEventData> pointers_;
};

} // namespace engine
