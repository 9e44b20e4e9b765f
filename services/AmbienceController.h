#pragma once
#include "engine/Component.h"

#include <string>

namespace curator {

class ToolController;

// The sounds that follow what goes on rather than single events: footsteps while the character walks,
// the crowd's murmur growing with the visitors, and the loop of the workshop tool at work. It plays
// through the audio manager's named sounds and obeys the sounds switch at once.
class AmbienceController : public engine::Component {
    ENGINE_COMPONENT(AmbienceController)
public:
    static constexpr const char* FOOTSTEPS[2] = {"Footstep1", "Footstep2"};
    static constexpr const char* CROWD = "Crowd";
    static constexpr const char* SANDING = "Sanding";
    static constexpr const char* SPRAYING = "Spraying";
    static constexpr const char* SUCTION = "Suction";
    // The murmur is at its fullest with this many visitors.
    static constexpr int FULL_CROWD = 24;

    void Update() override;

    // Seconds between steps at a joystick deflection of 0..1: slow steps for a slow walk.
    static float GetStepInterval(float magnitude);
    // The murmur's share of its volume for that many visitors; outside the museum it is muffled.
    static float GetCrowdGain(int visitors, bool inMuseum);
    // The loop a tool makes while it works; empty for none.
    static std::string GetToolLoop(const ToolController* tool);

private:
    void StepFootsteps(float dt, bool sounds);
    void StepCrowd(float dt, bool sounds);
    void StepTool(float dt, bool sounds);
    // Moves a loop's gain towards target at `rate` per second, starting and stopping it as needed.
    void Fade(const char* name, float& gain, float target, float rate, float dt);

    float nextStep_ = 0;
    int foot_ = 0;
    float crowdGain_ = 0;
    std::string toolLoop_;
    float toolGain_ = 0;
    bool sounds_ = false;
};

} // namespace curator
