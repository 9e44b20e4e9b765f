#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"

#include <memory>

namespace engine {

int linkAnchor = 0;

// Scene files name engine components that no game code may mention. This file is built into the
// whole-linked libraries; making each kind here (never called) keeps the static link from dropping
// the files that register them with the scene loader.
std::unique_ptr<Component> MakeEngineComponentForLink(int which) {
    switch (which) {
    case 0:
        return std::make_unique<Animator>();
    case 1:
        return std::make_unique<AudioSource>();
    case 2:
        return std::make_unique<ParticleSystem>();
    default:
        return std::make_unique<Light>();
    }
}

} // namespace engine
