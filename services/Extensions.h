#pragma once
#include "engine/GameObject.h"
#include "services/Utility.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace curator {

// Compact number texts, random picking and shuffling, and small object helpers.
class Extensions {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    // 999, 1.5k, 12.3k, 1000k, 2.5m: at most one decimal, rounded half away from zero, with the
    // device's decimal separator.
    static std::string FormatNumber(int value);
    // Always one decimal and a point, whatever the device's language.
    static std::string FormatPrice(float price);
    static std::optional<std::string> ToUpperFirstLetter(const std::optional<std::string>& str);

    // The user's decimal separator, read from the environment's locale when the text is made.
    static std::string DecimalSeparator();
    // Replaces the locale's separator (tests); an empty optional goes back to the locale.
    static void SetDecimalSeparatorOverride(std::optional<std::string> separator);

    // A new random order on every call; the source is left as it is.
    template <class T> static std::vector<T> Shuffle(const std::vector<T>& source);
    // The first `count` of a shuffle, or all of them when the source is shorter.
    template <class T> static std::vector<T> PickRandom(const std::vector<T>& source, int count);
    // Limit: the source must not be empty.
    template <class T> static T PickRandom(const std::vector<T>& source);

    // Keeps the X and Z Euler angles and sets Y, in the parent's frame when local.
    static void RotateTo(engine::GameObject* transform, float angle, bool local);
    // World position's component along the axis; 0 for any other value.
    static float GetPosition(const engine::GameObject* transform, Axis axis);

private:
    static inline std::optional<std::string> separatorOverride_;
};

template <class T> std::vector<T> Extensions::Shuffle(const std::vector<T>& source) {
    // Each element is keyed by a fresh random id, as an order-by-id shuffle does.
    std::vector<std::pair<std::vector<unsigned char>, size_t>> keyed;
    keyed.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        keyed.emplace_back(Utility::NewGuidBytes(), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(source.size());
    for (auto& k : keyed)
        out.push_back(source[k.second]);
    return out;
}

template <class T> std::vector<T> Extensions::PickRandom(const std::vector<T>& source, int count) {
    std::vector<T> out = Shuffle(source);
    if (count < 0) count = 0;
    if (out.size() > static_cast<size_t>(count)) out.resize(static_cast<size_t>(count));
    return out;
}

template <class T> T Extensions::PickRandom(const std::vector<T>& source) {
    assert(!source.empty() && "PickRandom needs at least one element");
    return PickRandom(source, 1).front();
}

} // namespace curator
