#pragma once
#include "engine/GameObject.h"
#include "engine/Guid.h"
#include "engine/XmlFields.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Collider;
class ScrollRect;
} // namespace engine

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

    static constexpr const char* BUTTONS = "Buttons/";
    static constexpr const char* BUTTON_GREEN = "button_green";
    static constexpr const char* BUTTON_GRAY = "button_gray";

    // Green art and opaque children when enabled; grey art, half-transparent images and
    // three-quarter-opaque labels when not. A disabled button ignores taps.
    static void Enable(engine::Button* button, bool enable);
    // Art, button and the first label of the object or its descendants (alpha 1 or 0.4).
    static void EnableButton(engine::GameObject* transform, bool enable);
    // Shows or hides the direct children that carry an image or a label.
    static void ShowElements(engine::Button* button, bool enable);
    static void ScrollToLeft(engine::ScrollRect* scrollRect);

    // XML of the declared fields; empty for none.
    template <engine::PlainDescribable T> static std::string Serialize(T* value);
    // The value read back, or none when the text holds none; text of another type is an error,
    // reported in error.
    template <engine::PlainDescribable T>
    static std::optional<T> Deserialize(const std::string& value, std::string* error = nullptr);

    // Keeps the X and Z Euler angles and sets Y, in the parent's frame when local.
    static void RotateTo(engine::GameObject* transform, float angle, bool local);
    // World position's component along the axis; 0 for any other value.
    static float GetPosition(const engine::GameObject* transform, Axis axis);
    // Extent of the collider's world-space bounding box along the axis; 0 for any other value.
    // The engine has no renderer bounds yet, so a drawn object is measured by its collider.
    static float GetSize(const engine::Collider* collider, Axis axis);

private:
    static inline std::optional<std::string> separatorOverride_;
};

// The root element is the type's own name: kTypeName for components and records that declare one.
template <engine::PlainDescribable T> std::string Extensions::Serialize(T* value) {
    if (!value) return "";
    return engine::XmlFields::Write(T::kTypeName, *value);
}

template <engine::PlainDescribable T>
std::optional<T> Extensions::Deserialize(const std::string& value, std::string* error) {
    T out{};
    if (engine::XmlFields::Read(value, T::kTypeName, out, error) != engine::XmlFields::Result::Read)
        return std::nullopt;
    return out;
}

template <class T> std::vector<T> Extensions::Shuffle(const std::vector<T>& source) {
    // Each element is keyed by a fresh random id, as an order-by-id shuffle does.
    std::vector<std::pair<engine::Guid::Bytes, size_t>> keyed;
    keyed.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        keyed.emplace_back(engine::Guid::FromRandom(), i);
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
