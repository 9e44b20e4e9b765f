#include "services/Utility.h"

#include "core/UserManager.h"
#include "engine/Base64.h"
#include "engine/Guid.h"
#include "engine/Haptics.h"
#include "engine/Random.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>

namespace curator {

float Utility::GetLinearLaw(float x, engine::Vec2 p1, engine::Vec2 p2) {
    // The two points must differ in x, since the slope divides by that difference. Through (0, 10)
    // and (10, 30) the slope is 2 and b is 10, so x = 5 gives 20; x outside the points
    // extrapolates.
    float a = (p2.y - p1.y) / (p2.x - p1.x);
    float b = p2.y - a * p2.x;
    return a * x + b;
}

int Utility::Mod(int x, int m) {
    // The % operator keeps the sign of x, so -1 with m = 5 first gives -1; adding 5 and reducing
    // again gives 4. m must not be 0.
    return ((x % m) + m) % m;
}

float Utility::Angle(engine::Vec3 u, engine::Vec3 w) {
    float d = std::sqrt(glm::dot(u, u) * glm::dot(w, w));
    float magnitude = 0;
    // Vectors of almost no length skip the division and give 0. The clamp matters because rounding
    // can push the cosine just past 1, where acos returns not a number.
    if (d >= 1e-15f) magnitude = std::acos(std::clamp(glm::dot(u, w) / d, -1.0f, 1.0f)) * 57.29578f;
    // The sign is that of the Y part of the cross product of u and w: from +Z to +X is +90. The
    // size is the full angle in space, not one projected onto the ground.
    return u.z * w.x - u.x * w.z < 0 ? -magnitude : magnitude;
}

engine::Quat Utility::GetShortestRotation(engine::Quat a, engine::Quat b) {
    // A quaternion and its negative describe the same rotation; a negative dot product means the
    // pair would go the long way round, so b is flipped first.
    if (glm::dot(a, b) < 0) b = MultiplyQuaternion(b, -1);
    return a * glm::inverse(b);
}

engine::Quat Utility::MultiplyQuaternion(engine::Quat input, float scalar) {
    return engine::Quat(input.w * scalar, input.x * scalar, input.y * scalar, input.z * scalar);
}

static std::string TwoDigits(int v) {
    // Widened before negating, because the smallest int has no positive counterpart. The minus
    // sign is added after padding, so -5 becomes -05.
    std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::string Utility::FormatDuration(int seconds) {
    // 125 seconds give 2 minutes and 125 - 120 = 5 seconds, shown as 02:05.
    int m = static_cast<int>(std::floor(static_cast<float>(seconds) / 60.0f));
    int s = seconds - 60 * m;
    return TwoDigits(m) + ":" + TwoDigits(s);
}

void Utility::ClearCaches() {
    usernames.clear();
    avatars.clear();
}

void Utility::LoadUsernames() {
    std::optional<std::string> text = engine::Resources::LoadText("usernames");
    if (!text || text->empty()) return;
    // Empty entries are kept, as the list was written; trailing CR/LF go when a name is picked.
    size_t begin = 0;
    while (true) {
        size_t end = text->find('\n', begin);
        usernames.push_back(text->substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
}

std::string Utility::GetRandomUsername() {
    if (usernames.empty()) LoadUsernames();
    if (!usernames.empty()) {
        std::string name = usernames[engine::Random::Range(0, static_cast<int>(usernames.size()))];
        while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
            name.pop_back();
        return name;
    }
    return "Guest_" + std::to_string(engine::Random::Range(0, 10000));
}

void Utility::LoadAvatars() {
    avatars = engine::Resources::LoadAllSprites("Avatars");
}

std::string Utility::GetRandomAvatar() {
    if (avatars.empty()) LoadAvatars();
    if (avatars.empty()) return "";
    return avatars[engine::Random::Range(0, static_cast<int>(avatars.size()))]->name();
}

std::shared_ptr<engine::Sprite> Utility::GetAvatar(const std::string& avatar) {
    if (avatars.empty()) LoadAvatars();
    for (auto& sprite : avatars)
        if (sprite && sprite->name() == avatar) return sprite;
    return nullptr;
}

std::string Utility::GetUniqueString() {
    // Drawn from the seeded random source rather than the system's, so that a seeded run repeats.
    std::string s = engine::Base64::Encode(engine::Guid::FromRandom());
    std::erase_if(s, [](char c) { return c == '=' || c == '+'; });
    return s;
}

engine::Routine Utility::DelayedCoroutine(float delay, CompletionFunction completion) {
    co_await engine::WaitForSeconds{delay};
    if (completion) completion();
}

void Utility::HapticVibration(HapticEvent event) {
    UserManager* user = UserManager::Instance;
    if (!user || !user->shouldPlayVibrations) return;
    // Every connected controller rumbles; there is no plain-vibration fallback without one.
    engine::Haptics::Play(GetHapticPattern(event));
}

// Strong and long for the rare big moments, light and short for what repeats (a stream of cash
// pickups, litter going into the bin item by item); the heavy motor alone reads as a thud, the light
// one alone as a tick.
engine::Rumble Utility::GetHapticPattern(HapticEvent event) {
    switch (event) {
    case HapticEvent::SoftImpact:
        return engine::Haptics::SOFT_IMPACT;
    case HapticEvent::CashPickup:
        return {0.0f, 0.3f, 30};
    case HapticEvent::Purchase:
        return {0.45f, 0.2f, 90};
    case HapticEvent::LevelUp:
        return {0.7f, 0.55f, 450};
    case HapticEvent::GarbageIntoBin:
        return {0.3f, 0.0f, 60};
    case HapticEvent::ToolFinished:
        return {0.5f, 0.4f, 200};
    case HapticEvent::ChestChoice:
        return {0.6f, 0.3f, 300};
    case HapticEvent::ErrorTap:
        return {0.55f, 0.0f, 120};
    }
    return engine::Haptics::SOFT_IMPACT;
}

} // namespace curator
