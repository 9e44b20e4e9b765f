/*
 * Restores the game clock's starting values and splits a time point into local calendar fields.
 */
#include "engine/Time.h"

#include <ctime>

namespace engine {

// The fixed step length and target frame rate are kept.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    inFixedStep_ = false;
}

WallClock::LocalTime WallClock::ToLocal(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm counts years from 1900 and months from 0: 100 and 0 become 2000 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace engine
