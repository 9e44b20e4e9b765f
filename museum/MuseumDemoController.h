#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace curator {

// A debug aid for watching the museum live without playing it: once the game has started, it ends
// the tutorial, opens every room that has a room spot, hangs simple stand-in pictures on every free
// location of the open rooms and hires the receptionist and the robot. It is placed only by the demo
// scene (scenes/museum_demo.json), never by the game's own; what it opens and ends is written to the
// store like a purchase, so run it on a scratch store (--store).
class MuseumDemoController : public engine::Component {
    ENGINE_COMPONENT(MuseumDemoController)
public:
    float delay = 1; // seconds after the scene starts
    bool openRooms = true;
    bool hangPaintings = true;
    bool hireStaff = true;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Routine Run();
    void OpenRooms();
    void HangPaintings();
    void HireStaff();
    engine::GameObject* MakePainting(int index);
};

} // namespace curator
