/*
 * Answers whether a periodic look is due; a change in the museum's state zeroes the deadline, so
 * the time test passes at once.
 */
#include "ui/MuseumLookPace.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace curator {

bool MuseumLookPace::Due(float interval) {
    const bool museum = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    if (museum != sawMuseum_) nextLook_ = 0;
    sawMuseum_ = museum;
    if (engine::Time::time() < nextLook_) return false;
    nextLook_ = engine::Time::time() + interval;
    return true;
}

} // namespace curator
