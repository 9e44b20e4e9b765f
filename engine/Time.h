#pragma once
// Game time as the frame loop sees it. The world writes it once per frame (and per fixed step); the
// game reads it. Nothing here reads a real clock, so a run with a manual frame step repeats exactly.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static void Reset();

private:
    friend class World;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline int64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline bool inFixedStep_ = false;
    static inline int targetFrameRate_ = -1;
};

// The device's wall clock, replaceable in tests.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now() { return source_ ? source_() : std::chrono::system_clock::now(); }
    static void SetSource(std::function<TimePoint()> source) { source_ = std::move(source); }

    struct LocalTime {
        int year, month, day, hour, minute, second;
    };
    static LocalTime ToLocal(TimePoint t);
    static LocalTime LocalNow() { return ToLocal(Now()); }

private:
    static inline std::function<TimePoint()> source_;
};

} // namespace engine
