#include "services/AmbienceController.h"

#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "museum/VisitorManager.h"
#include "paintings/SanderController.h"
#include "paintings/SprayController.h"
#include "paintings/VacuumController.h"
#include "paintings/WorkshopManager.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(AmbienceController);

namespace {

// Below this deflection the figure barely shuffles; no steps are heard.
constexpr float STEP_MAGNITUDE = 0.15f;
constexpr float CROWD_RATE = 0.5f; // gain per second: the murmur swells and fades over seconds
constexpr float TOOL_RATE = 12.0f; // a tool's loop starts and stops within a tenth of a second

} // namespace

float AmbienceController::GetStepInterval(float magnitude) {
    return 0.55f - 0.23f * std::clamp(magnitude, 0.0f, 1.0f);
}

float AmbienceController::GetCrowdGain(int visitors, bool inMuseum) {
    if (visitors <= 0) return 0;
    // A few visitors are already heard; the square root keeps a full museum from drowning the rest.
    float gain = std::sqrt(std::min(1.0f, static_cast<float>(visitors) / FULL_CROWD));
    return inMuseum ? gain : gain * 0.25f;
}

std::string AmbienceController::GetToolLoop(const ToolController* tool) {
    if (!tool || !tool->isEnabled || tool->isForced || !tool->gameObject().activeInHierarchy()) return "";
    if (dynamic_cast<const SanderController*>(tool)) return SANDING;
    if (dynamic_cast<const SprayController*>(tool)) return SPRAYING;
    if (dynamic_cast<const VacuumController*>(tool)) return SUCTION;
    return "";
}

void AmbienceController::Update() {
    if (!AudioManager::Instance) return;
    const bool sounds = UserManager::Instance && UserManager::Instance->ShouldPlaySounds();
    const float dt = engine::Time::deltaTime();
    // Switched off, what is still ringing stops too, not only what would start next.
    if (sounds_ && !sounds) AudioManager::Instance->StopEffects();
    sounds_ = sounds;
    StepFootsteps(dt, sounds);
    StepCrowd(dt, sounds);
    StepTool(dt, sounds);
}

void AmbienceController::StepFootsteps(float dt, bool sounds) {
    GameManager* game = GameManager::Instance;
    PlayerController* player = game ? game->GetPlayerController() : nullptr;
    engine::CharacterController* body = player ? player->characterController.get() : nullptr;
    bool walking = sounds && body && game->IsMuseumOpen() && body->isGrounded() && player->isMoving &&
                   player->isMovementEnabled && player->movementMagnitude >= STEP_MAGNITUDE;
    if (!walking) {
        nextStep_ = 0.12f; // the first step of a walk lands just after it starts
        return;
    }
    nextStep_ -= dt;
    if (nextStep_ > 0) return;
    AudioManager::Instance->Play(FOOTSTEPS[foot_]);
    foot_ = 1 - foot_;
    nextStep_ = GetStepInterval(player->movementMagnitude);
}

void AmbienceController::StepCrowd(float dt, bool sounds) {
    int visitors = VisitorManager::Instance ? VisitorManager::Instance->GetVisitorsCount() : 0;
    bool inMuseum = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    float target = sounds ? GetCrowdGain(visitors, inMuseum) : 0;
    if (!sounds) crowdGain_ = 0; // the switch acts at once
    Fade(CROWD, crowdGain_, target, CROWD_RATE, dt);
}

void AmbienceController::StepTool(float dt, bool sounds) {
    WorkshopManager* workshop = WorkshopManager::Instance;
    bool open = GameManager::Instance && GameManager::Instance->IsWorkshopOpen();
    std::string loop = sounds && open && workshop ? GetToolLoop(workshop->GetCurrentTool()) : "";
    if (!sounds) toolGain_ = 0;
    // Another tool's loop fades out first; the new one then fades in.
    if (!toolLoop_.empty() && loop != toolLoop_) {
        Fade(toolLoop_.c_str(), toolGain_, 0, TOOL_RATE, dt);
        if (toolGain_ > 0) return;
        toolLoop_.clear();
    }
    if (loop.empty()) return;
    toolLoop_ = loop;
    Fade(toolLoop_.c_str(), toolGain_, 1, TOOL_RATE, dt);
}

void AmbienceController::Fade(const char* name, float& gain, float target, float rate, float dt) {
    AudioManager* audio = AudioManager::Instance;
    const bool playing = audio->IsPlaying(name);
    if (target <= 0 && gain <= 0) {
        if (playing) audio->Stop(name);
        return;
    }
    float step = rate * dt;
    gain = target > gain ? std::min(target, gain + step) : std::max(target, gain - step);
    audio->SetGain(name, gain);
    if (gain > 0 && !playing) audio->Play(name);
    if (gain <= 0 && playing) audio->Stop(name);
}

} // namespace curator
