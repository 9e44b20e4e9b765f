/*
 * Turns numbers and words into display text, and reads or sets single parts of an object's
 * transform. Large numbers go through integer rounding and take their separator from the override
 * if one is set, otherwise from the locale. The override is static state shared by all callers.
 */
#include "services/Extensions.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>

namespace curator {

namespace {

// value / unit with one decimal, rounded half away from zero. Integer arithmetic gives exactly the
// decimal rounding of the quotient, with none of a binary double's near-half surprises.
std::string Compact(int64_t value, int64_t unit, const std::string& separator, char suffix) {
    int64_t tenthUnit = unit / 10;
    // Adding half a step before dividing does the rounding: 1250 with unit 1000 gives (1250 + 50)
    // / 100 = 13, shown as 1.3k. The 64-bit type leaves room for that addition near the largest
    // int.
    int64_t tenths = (value + tenthUnit / 2) / tenthUnit; // value >= unit > 0 here
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += separator + std::to_string(tenths % 10);
    return text + suffix;
}

} // namespace

void Extensions::SetDecimalSeparatorOverride(std::optional<std::string> separator) {
    separatorOverride_ = std::move(separator);
}

std::string Extensions::DecimalSeparator() {
    if (separatorOverride_) return *separatorOverride_;
    try {
        return std::string(1, std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
    } catch (const std::runtime_error&) {
        return "."; // the environment names a locale this system does not have
    }
}

std::string Extensions::FormatNumber(int value) {
    // The unit is chosen before rounding, so 999950 becomes 1000k and not 1m. Negative values fail
    // both tests and are printed in full.
    if (value >= 1000000) return Compact(value, 1000000, DecimalSeparator(), 'm');
    if (value >= 1000) return Compact(value, 1000, DecimalSeparator(), 'k');
    return std::to_string(value);
}

std::string Extensions::FormatPrice(float price) {
    // Rounded before printing because printf may take an exact tie to the even digit: 0.25 becomes
    // 3 tenths here and prints as 0.3.
    double tenths = std::round(static_cast<double>(price) * 10.0); // half away from zero
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

std::optional<std::string> Extensions::ToUpperFirstLetter(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    std::string s = *str;
    // Takes unsigned char because std::toupper is undefined for negative values other than EOF,
    // which a plain char may hold.
    auto upper = [](unsigned char c) { return static_cast<char>(std::toupper(c)); };
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    if (s.size() <= 1) {
        std::transform(s.begin(), s.end(), s.begin(), upper);
        return s;
    }
    s[0] = upper(static_cast<unsigned char>(s[0]));
    std::transform(s.begin() + 1, s.end(), s.begin() + 1, lower);
    return s;
}

void Extensions::RotateTo(engine::GameObject* transform, float angle, bool local) {
    if (!transform) return;
    engine::Transform& t = transform->transform();
    if (local) {
        engine::Vec3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({e.x, angle, e.z});
    } else {
        engine::Vec3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, angle, e.z});
    }
}

float Extensions::GetPosition(const engine::GameObject* transform, Axis axis) {
    // A missing object gives 0, which the caller cannot tell from a real coordinate of 0.
    if (!transform) return 0;
    engine::Vec3 p = transform->transform().position();
    switch (axis) {
    case Axis::X:
        return p.x;
    case Axis::Y:
        return p.y;
    case Axis::Z:
        return p.z;
    }
    return 0;
}

} // namespace curator
