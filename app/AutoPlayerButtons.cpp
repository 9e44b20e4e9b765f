/*
 * Finds the buttons a press would reach at this moment and picks one of them by path or by bound
 * operation. Tappable walks the scene's buttons, probes each for an uncovered point and records
 * where to press it; the choosers then search the vector it returned. A chosen pointer leads into
 * that vector, so it holds only while the vector lives unchanged. Nothing is kept between calls.
 */
#include "app/AutoPlayerButtons.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// An empty `part` is found in every text except an empty one. The casts matter because tolower is
// undefined for negative char values.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// The edges count as on screen, so x equal to the width still passes.
bool OnScreen(engine::Vec2 p) {
    engine::Vec2 size = engine::Camera::ScreenSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

} // namespace

bool SeenButton::PathHas(std::string_view part) const {
    return ContainsNoCase(path, part);
}

std::string AutoPlayerButtons::PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (auto* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

std::vector<SeenButton> AutoPlayerButtons::Tappable(engine::World& world) {
    std::vector<SeenButton> out; // in the scene's order, so that a seeded run chooses alike
    auto* events = world.FindSystem<engine::EventSystem>();
    if (!events) return out;
    for (auto* button : world.FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // The middle first; a button partly under a neighbouring panel is pressed where it shows.
        const auto screen = rect->ScreenRect();
        const engine::Vec2 mid = screen.center(), half = screen.size() * 0.5f;
        bool visible = false;
        engine::Vec2 centre = mid;
        // The factors scale half the size: a 200 by 100 button centred at (300, 400) is probed at
        // (300, 400), (240, 400), (360, 400), (300, 375) and (300, 425).
        for (engine::Vec2 k : {engine::Vec2{0, 0}, {-0.6f, 0}, {0.6f, 0}, {0, -0.5f}, {0, 0.5f}}) {
            engine::Vec2 p = mid + k * half;
            if (!OnScreen(p)) continue;
            auto* top = events->RaycastTop(p);
            // A hit on a descendant, such as a label inside the button, counts as the button; any
            // other object on top means this point is covered.
            if (top && (top == &button->gameObject() || top->IsChildOf(&button->gameObject()))) {
                centre = p;
                visible = true;
                break;
            }
        }
        if (!visible) continue;
        // Stays empty when no call names a method; such a button can still be found by its path.
        std::string method;
        for (const auto& call : button->onClick.persistentCalls)
            if (!call.method.empty()) {
                method = call.method;
                break;
            }
        out.push_back({button, centre, PathOf(button->gameObject()), method});
    }
    return out;
}

// The order of `parts` outranks the order of `seen`: for {"Confirm", "Close"} a Confirm button at
// the end beats a Close button at the front.
const SeenButton* AutoPlayerButtons::Find(const std::vector<SeenButton>& seen,
                                          std::initializer_list<std::string_view> parts) {
    for (auto part : parts)
        for (const auto& b : seen)
            if (b.PathHas(part)) return &b;
    return nullptr;
}

} // namespace app

namespace app {

// Unlike Find, this respects case and matches only at the start of the name.
const SeenButton* AutoPlayerButtons::FindMethod(const std::vector<SeenButton>& seen,
                                                std::initializer_list<std::string_view> methods) {
    for (auto m : methods)
        for (const auto& b : seen)
            if (std::string_view(b.method).starts_with(m)) return &b;
    return nullptr;
}

// "CloseUI" is also a prefix of "CloseUIWithBonus", so it has to stay behind that name or a plain
// close could be taken first.
const SeenButton* AutoPlayerButtons::PanelButton(const std::vector<SeenButton>& seen) {
    // With two ways to close a reward, a good player takes the bonus. Settings, the test-cash and
    // reset buttons of the heads-up display and the keyboard are never pressed.
    return FindMethod(seen, {"StartTutorialStep", "EndTutorial", "CloseWithBonus", "CloseUIWithBonus",
                             "ExitWorkshop", "CloseWithoutBonus", "CloseUI"});
}

} // namespace app
