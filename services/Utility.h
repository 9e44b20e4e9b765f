#pragma once
#include "engine/Haptics.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "services/HapticEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace curator {

// Numeric laws, angles and rotations, a duration text, random user names and avatars, unique strings,
// the one-shot delayed call and the haptic pulse.
class Utility {
public:
    using CompletionFunction = std::function<void()>;

    static float GetLinearLaw(float x, engine::Vec2 p1, engine::Vec2 p2);
    // In 0..m-1 for m > 0, negative x included.
    static int Mod(int x, int m);
    // Signed angle in degrees about the vertical axis from u to w.
    static float Angle(engine::Vec3 u, engine::Vec3 w);
    // The rotation that takes b to a the shorter way round.
    static engine::Quat GetShortestRotation(engine::Quat a, engine::Quat b);
    static engine::Quat MultiplyQuaternion(engine::Quat input, float scalar);
    // "mm:ss"; minutes are not wrapped into hours.
    static std::string FormatDuration(int seconds);
    static std::string GetRandomUsername();
    static std::string GetRandomAvatar();
    // The avatar sprite of that name, or none.
    static std::shared_ptr<engine::Sprite> GetAvatar(const std::string& avatar);
    // A random 128-bit id in Base64 without '=' and '+' (22 characters or fewer).
    static std::string GetUniqueString();

    // Waits `delay` game seconds (0 still waits for a later frame), then calls `completion`.
    static engine::Routine DelayedCoroutine(float delay, CompletionFunction completion);
    // One pulse of the event's pattern when the player's vibrations switch is on.
    static void HapticVibration(HapticEvent event = HapticEvent::SoftImpact);
    static engine::Rumble GetHapticPattern(HapticEvent event);

    // Caches filled on first use. userAvatars is kept for the asset pipeline; nothing reads it.
    static inline std::vector<std::string> usernames;
    static inline std::map<std::string, std::string> userAvatars;
    static inline std::vector<std::shared_ptr<engine::Sprite>> avatars;
    // Forgets the caches, so that a test can change the assets folder.
    static void ClearCaches();

private:
    static void LoadUsernames();
    static void LoadAvatars();
};

} // namespace curator
