#include "services/Extensions.h"

#include "engine/physics/Collider.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>

namespace curator {

namespace {

// value / unit with one decimal, rounded half away from zero. Integer arithmetic gives exactly the
// decimal rounding of the quotient, with none of a binary double's near-half surprises.
std::string Compact(int64_t value, int64_t unit, const std::string& separator, char suffix) {
    int64_t tenthUnit = unit / 10;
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
    if (value >= 1000000) return Compact(value, 1000000, DecimalSeparator(), 'm');
    if (value >= 1000) return Compact(value, 1000, DecimalSeparator(), 'k');
    return std::to_string(value);
}

std::string Extensions::FormatPrice(float price) {
    // Whole-number arithmetic: the point stays a point whatever the process locale.
    long long tenths = std::llround(static_cast<double>(price) * 10.0); // half away from zero
    return (tenths < 0 ? "-" : "") + std::to_string(std::llabs(tenths) / 10) + "." +
           std::to_string(std::llabs(tenths) % 10);
}

std::optional<std::string> Extensions::ToUpperFirstLetter(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    std::string s = *str;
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

namespace {

void SetAlpha(engine::Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

std::string ButtonArt(bool enable) {
    return std::string(Extensions::BUTTONS) + (enable ? Extensions::BUTTON_GREEN : Extensions::BUTTON_GRAY);
}

} // namespace

void Extensions::Enable(engine::Button* button, bool enable) {
    if (!button) return;
    button->SetEnabled(enable);
    engine::GameObject& object = button->gameObject();
    if (auto* image = object.GetComponent<engine::Image>()) image->SetSprite(ButtonArt(enable));
    for (engine::GameObject* child : object.children()) {
        if (auto* image = child->GetComponent<engine::Image>()) SetAlpha(*image, enable ? 1 : 0.5f);
        if (auto* text = child->GetComponent<engine::Text>()) SetAlpha(*text, enable ? 1 : 0.75f);
    }
}

void Extensions::EnableButton(engine::GameObject* transform, bool enable) {
    if (!transform) return;
    if (auto* image = transform->GetComponent<engine::Image>()) image->SetSprite(ButtonArt(enable));
    if (auto* button = transform->GetComponent<engine::Button>()) button->SetEnabled(enable);
    if (auto* text = transform->GetComponentInChildren<engine::Text>(true))
        SetAlpha(*text, enable ? 1 : 0.4f);
}

void Extensions::ShowElements(engine::Button* button, bool enable) {
    if (!button) return;
    for (engine::GameObject* child : button->gameObject().children())
        if (child->GetComponent<engine::Image>() || child->GetComponent<engine::Text>())
            child->SetActive(enable);
}

void Extensions::ScrollToLeft(engine::ScrollRect* scrollRect) {
    if (scrollRect) scrollRect->SetNormalizedPosition({0, 0});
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

float Extensions::GetSize(const engine::Collider* collider, Axis axis) {
    if (!collider) return 0;
    engine::Vec3 size = collider->bounds().extents * 2.0f;
    switch (axis) {
    case Axis::X:
        return size.x;
    case Axis::Y:
        return size.y;
    case Axis::Z:
        return size.z;
    }
    return 0;
}

} // namespace curator
