/*
 * Stateless maths and text helpers, together with random names, avatars and ids that draw on the
 * engine's random source. Name and avatar lists are read from the assets folder on first use and
 * kept in static caches; while a cache is empty, each request tries to load it again. The delayed
 * call and the vibration pulse stand apart from these.
 */
#include "services/Utility.h"

#include "core/UserManager.h"
#include "engine/Assets.h"
#include "engine/Haptics.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    // Binary mode keeps any carriage return in the entries; GetRandomUsername strips it when it
    // picks one.
    std::ifstream in(engine::Assets::Path("Resources/usernames.txt"), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    if (all.empty()) return;
    // Empty entries are kept: a blank line is a (blank) name, as the list was written.
    size_t begin = 0;
    while (true) {
        size_t end = all.find('\n', begin);
        usernames.push_back(all.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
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
    std::error_code ec;
    std::filesystem::path dir = engine::Assets::Path("Resources/Avatars");
    // The error_code overload yields an empty range for a missing folder instead of throwing, so
    // the list simply stays empty.
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file()) avatars.push_back(entry.path().string());
    // Directory order is the file system's; sort so that a seeded run picks the same avatar.
    std::sort(avatars.begin(), avatars.end());
}

// The file name without folder and extension. Files that differ only in extension share a name,
// and GetAvatar then returns the first in sorted order.
static std::string AvatarName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::string Utility::GetRandomAvatar() {
    if (avatars.empty()) LoadAvatars();
    if (avatars.empty()) return "";
    return AvatarName(avatars[engine::Random::Range(0, static_cast<int>(avatars.size()))]);
}

std::optional<std::string> Utility::GetAvatar(const std::string& avatar) {
    if (avatars.empty()) LoadAvatars();
    for (const std::string& path : avatars)
        if (AvatarName(path) == avatar) return path;
    return std::nullopt;
}

std::vector<unsigned char> Utility::NewGuidBytes() {
    // Each call takes sixteen draws from the shared random source, so adding or removing a call
    // shifts later results in a seeded run.
    std::vector<unsigned char> bytes(16);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(engine::Random::Range(0, 256));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return bytes;
}

static std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indexes. Sixteen bytes make
        // five full groups and one lone byte, so 24 characters ending in two '='.
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

std::string Utility::GetUniqueString() {
    // The id comes from the seeded random source rather than the system's, so a seeded run repeats.
    std::string s = Base64(NewGuidBytes());
    // Any '/' stays in the id.
    std::erase_if(s, [](char c) { return c == '=' || c == '+'; });
    return s;
}

engine::Routine Utility::DelayedCoroutine(float delay, CompletionFunction completion) {
    co_await engine::WaitForSeconds{delay};
    if (completion) completion();
}

void Utility::HapticVibration() {
    UserManager* user = UserManager::Instance;
    // Without a user manager there is no setting to consult, and no vibration.
    if (!user || !user->shouldPlayVibrations) return;
    // The soft-impact preset also rumbles every connected controller; there is no plain-vibration
    // fallback on devices without haptics.
    engine::Haptics::SoftImpact();
}

} // namespace curator
