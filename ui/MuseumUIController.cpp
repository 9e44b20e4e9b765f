#include "ui/MuseumUIController.h"

#include "core/Singleton.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "museum/OfficerManagerUIController.h"
#include "paintings/BonusChestUIController.h"
#include "paintings/PaintingUIController.h"
#include "player/LockedSpotUIController.h"
#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumUIController);

void MuseumUIController::Describe(engine::FieldVisitor& v) {
    v.Field("paintingUIPrefab", paintingUIPrefab);
    v.Field("lockedSpotUIPrefab", lockedSpotUIPrefab);
    v.Field("unlockNewRoomTransform", unlockNewRoomTransform);
    v.Field("officeManagerUIController", officeManagerUIController);
    v.Field("bonusChestUIController", bonusChestUIController);
    v.Field("topMargin", topMargin);
}

void MuseumUIController::Awake() {
    Singleton::Claim(Instance, this);
}

void MuseumUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

namespace {

// Floating panels are placed by screen pixels through their Transforms, which is only right once the
// rectangles above them have been placed; before the first drawn frame nothing has placed them yet.
void PlaceParents(const engine::GameObject& panel) {
    // The returned position is dropped on purpose: the call is made so that the parent's rectangle
    // gets placed.
    if (engine::GameObject* parent = panel.parent())
        if (auto* rect = parent->GetComponent<engine::RectTransform>()) rect->position();
}

} // namespace

namespace {

// What a shown painting panel covers: the screen rectangle around its shown elements, kept as its
// centre and size, and how far the panel's own point lies from that centre (the painting panel stands
// on its foot, its buttons a little above the point). `at` is that point where its painting asked for
// it, before any move.
struct Footprint {
    engine::GameObject* panel;
    float x, y, width, height;
    engine::Vec2 offset;
    engine::Vec2 at;
    engine::Vec2 alone{0, 0}; // the centre where it would stand with no neighbour
};

Footprint FootprintOf(engine::GameObject& panel) {
    const engine::Vec3 p = panel.transform().position();
    Footprint f{&panel, p.x, p.y, 0, 0, {0, 0}, {p.x, p.y}};
    bool any = false;
    engine::Vec2 low(0, 0), high(0, 0);
    for (engine::GameObject* child : panel.children())
        if (child->activeSelf() && child->name() != MuseumUIController::POINTER)
            if (auto* rect = child->GetComponent<engine::RectTransform>()) {
                const engine::Rect r = rect->ScreenRect();
                if (r.width <= 0 || r.height <= 0) continue;
                low = any ? glm::min(low, r.min()) : r.min();
                high = any ? glm::max(high, r.max()) : r.max();
                any = true;
            }
    if (!any) return f;
    const engine::Rect around = engine::Rect::MinMax(low, high);
    f.x = around.center().x, f.y = around.center().y;
    f.width = around.width, f.height = around.height;
    f.offset = engine::Vec2(p.x, p.y) - around.center();
    return f;
}

bool InOneRow(const Footprint& a, const Footprint& b, float gap) {
    return std::abs(a.y - b.y) < (a.height + b.height) / 2 &&
           std::abs(b.x - a.x) < (a.width + b.width) / 2 + gap + 0.5f;
}

// Paintings one above the other (an upper and a lower rack) have their panels stacked, the upper one
// up and the lower one down; paintings side by side have theirs put in a row. Either way each panel
// moves along the line to its neighbour's painting, so that it stays on its own side of the pair.
bool Stacked(const Footprint& a, const Footprint& b) {
    const engine::Vec2 d = b.at - a.at;
    return std::abs(d.y) > std::abs(d.x);
}

// Every pair that overlaps is pushed apart, each by half; a few sweeps settle a row of three or four.
// `shown` is sorted left to right; n is a handful. An upper panel goes no higher than `highest` lets it
// (the display's band above it); the lower one then takes the whole move.
void PushApart(std::vector<Footprint>& shown, float gap,
               const std::function<float(const Footprint&)>& highest) {
    for (int sweep = 0; sweep < 6; ++sweep)
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                Footprint& a = shown[i];
                Footprint& b = shown[j];
                if (Stacked(a, b)) {
                    Footprint& lower = a.at.y < b.at.y ? a : b;
                    Footprint& upper = a.at.y < b.at.y ? b : a;
                    const float wanted = (a.height + b.height) / 2 + gap;
                    if (std::abs(a.x - b.x) >= (a.width + b.width) / 2 || upper.y - lower.y >= wanted)
                        continue;
                    const float push = (wanted - (upper.y - lower.y)) / 2;
                    upper.y = std::max(upper.y, std::min(upper.y + push, highest(upper)));
                    lower.y = upper.y - wanted;
                    continue;
                }
                const float wanted = (a.width + b.width) / 2 + gap;
                if (std::abs(a.y - b.y) >= (a.height + b.height) / 2 || b.x - a.x >= wanted) continue;
                const float push = (wanted - (b.x - a.x)) / 2;
                a.x -= push;
                b.x += push;
            }
}

// Panels pushed into one row move together: a row that fits slides whole onto the screen, one too
// wide for it is centred, its ends past the edges alike (buttons over each other cannot be told
// apart; one cut by the edge can still be read and reached).
void KeepRowsOnScreen(std::vector<Footprint>& shown, float gap, float margin, float screenWidth) {
    std::vector<size_t> row(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        row[i] = i;
    // Rows joined through any touching pair, each named by its lowest member.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (InOneRow(shown[i], shown[j], gap)) {
                const size_t from = row[j], to = row[i];
                for (size_t& r : row)
                    if (r == from) r = std::min(from, to);
                for (size_t& r : row)
                    if (r == to) r = std::min(from, to);
            }
    for (size_t r = 0; r < shown.size(); ++r) {
        float left = 1e30f, right = -1e30f;
        for (size_t i = 0; i < shown.size(); ++i)
            if (row[i] == r)
                left = std::min(left, shown[i].x - shown[i].width / 2),
                right = std::max(right, shown[i].x + shown[i].width / 2);
        if (left > right) continue;
        const float shift = right - left <= screenWidth - 2 * margin
                                ? std::clamp(0.0f, margin - left, screenWidth - margin - right)
                                : (screenWidth - left - right) / 2;
        for (size_t i = 0; i < shown.size(); ++i)
            if (row[i] == r) shown[i].x += shift;
    }
}

// The panel's stalk, from its buttons to its painting's point.
void PointAt(const Footprint& f) {
    engine::GameObject* pointer = f.panel->Find(MuseumUIController::POINTER);
    if (!pointer) return;
    auto* rect = pointer->GetComponent<engine::RectTransform>();
    const float k = engine::Canvas::ScaleFactor();
    const engine::Vec2 moved = engine::Vec2(f.x, f.y) - f.alone;
    // Only a panel that a neighbour's drove off its painting's point needs to show where that is (one
    // the display or the screen's edge moved is the only one there); the stalk ends on the buttons'
    // nearer edge, a little in from their corners.
    const float bottom = f.y - f.height / 2, topEdge = f.y + f.height / 2;
    const bool show =
        rect && f.width > 0 && glm::length(moved) > 2 * k && (f.at.y < bottom || f.at.y > topEdge);
    if (!show) {
        if (pointer->activeSelf()) pointer->SetActive(false);
        return;
    }
    const float inset = 16 * k;
    const float x = std::clamp(f.at.x, f.x - f.width / 2 + inset, f.x + f.width / 2 - inset);
    const float from = std::min(f.at.y, topEdge), to = std::max(f.at.y, bottom);
    // A painting whose point lies under the display or past the screen's edge is out of sight: there
    // is nothing to point at, and the panel with its stalk would reach in there.
    const float tip = 11 * k; // half the round tip drawn on the point
    const engine::Rect whole = engine::Rect::MinMax(
        glm::min(engine::Vec2(x - tip, from - tip), engine::Vec2(f.x - f.width / 2, bottom)),
        glm::max(engine::Vec2(x + tip, to + tip), engine::Vec2(f.x + f.width / 2, topEdge)));
    if (HudLayout::CutOff(whole) || HudLayout::Current().Meets(whole)) {
        if (pointer->activeSelf()) pointer->SetActive(false);
        return;
    }
    // Shown before it is placed, so that its rectangle resolves under the panel's.
    if (!pointer->activeSelf()) pointer->SetActive(true);
    rect->SetSizeDelta({rect->sizeDelta().x, (to - from) / k});
    pointer->transform().SetPosition({x, from, pointer->transform().position().z});
    if (engine::GameObject* tip = pointer->Find("Tip"))
        if (auto* tipRect = tip->GetComponent<engine::RectTransform>())
            tipRect->SetAnchoredPosition({0, f.at.y < bottom ? 0.0f : (to - from) / k});
}

} // namespace

void MuseumUIController::LateUpdate() {
    SpreadPaintingPanels();
}

void MuseumUIController::SpreadPaintingPanels() {
    const float k = engine::Canvas::ScaleFactor();
    const float gap = 8 * k;    // between neighbouring buttons
    const float margin = 8 * k; // from the screen's edges
    std::vector<Footprint> shown;
    const float top = ScreenTop();
    for (auto& [id, handle] : paintingControllers)
        if (engine::GameObject* panel = handle.get(); panel && panel->activeInHierarchy()) {
            Footprint f = FootprintOf(*panel);
            if (f.width <= 0) continue;
            // Kept under the heads-up display's band, which would otherwise hide it or be hidden.
            f.y = std::min(f.y, top - f.height / 2);
            shown.push_back(f);
        }
    const HudLayout::Areas& display = HudLayout::Current();
    // A painting near the screen's edge keeps its buttons whole on the screen.
    auto inside = [margin](Footprint& f) {
        const engine::Rect r{f.x - f.width / 2, f.y - f.height / 2, f.width, f.height};
        const engine::Vec2 c = HudLayout::InsideScreen(r, margin).center();
        f.x = c.x, f.y = c.y;
    };
    auto clear = [&display](Footprint& f) {
        const engine::Rect r{f.x - f.width / 2, f.y - f.height / 2, f.width, f.height};
        f.y = display.Clear(r).center().y;
    };
    for (Footprint& f : shown)
        inside(f), clear(f), f.alone = {f.x, f.y};
    auto highest = [&](const Footprint& f) {
        Footprint up = f;
        up.y = top - f.height / 2;
        inside(up), clear(up);
        return up.y;
    };
    // Left to right (ties in the map's order, so that a seeded run lays them out alike).
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Footprint& a, const Footprint& b) { return a.x < b.x; });
    PushApart(shown, gap, highest);
    KeepRowsOnScreen(shown, gap, margin, engine::Camera::ScreenSize().x);
    // Pushed sideways, a panel may have come under another column of the display.
    for (Footprint& f : shown)
        clear(f);
    for (const Footprint& f : shown) {
        const engine::Vec3 p = f.panel->transform().position();
        const engine::Vec2 to = engine::Vec2(f.x, f.y) + f.offset;
        if (p.x != to.x || p.y != to.y) f.panel->transform().SetPosition({to.x, to.y, p.z});
        PointAt(f);
    }
}

// Packs the handle's index into the high 32 bits and its generation into the low ones, so index 3
// with generation 2 gives 0x300000002. The generation keeps an object that reuses a freed index
// from inheriting the old object's panel.
uint64_t MuseumUIController::Identity(const engine::GameObject& object) {
    return (static_cast<uint64_t>(object.handleIndex()) << 32) | object.handleGeneration();
}

// Finds the object's panel or makes one, and sets created so the caller can do first-time setup.
// The result may be null, either because instantiating failed or because the stored handle no
// longer resolves, so callers must check it.
engine::GameObject*
MuseumUIController::PanelFor(std::map<uint64_t, engine::Handle<engine::GameObject>>& panels,
                             const engine::GameObject& object, const engine::TemplateRef& prefab,
                             const char* parentName, bool& created) {
    created = false;
    auto it = panels.find(Identity(object));
    if (it != panels.end()) return it->second.get();
    engine::GameObject* parent = gameObject().Find(parentName);
    // Falls back to this object when no child has the given name, so the panel still gets a
    // parent.
    if (!parent) parent = &gameObject();
    engine::GameObject* panel = engine::SceneIO::Instantiate(world(), prefab, parent);
    if (!panel) return nullptr;
    // Beneath the panels made before it.
    panel->SetAsFirstSibling();
    // Stored after the null check above, so a failed instantiation leaves no entry and the next
    // call tries again.
    panels[Identity(object)] = engine::Handle<engine::GameObject>(panel);
    created = true;
    return panel;
}

// Looks up without creating: hiding an object that has had no panel does nothing. The entry stays
// in the map, so the next show reuses the same panel.
void MuseumUIController::HidePanel(const std::map<uint64_t, engine::Handle<engine::GameObject>>& panels,
                                   const engine::GameObject* object) {
    if (!object) return;
    auto it = panels.find(Identity(*object));
    if (it == panels.end()) return;
    if (engine::GameObject* panel = it->second.get()) panel->SetActive(false);
}

void MuseumUIController::UpdatePainting(engine::GameObject* painting, float x, float y,
                                        bool isPlayerCloseToPainting, bool hasBeenRestored, bool isAttached,
                                        bool hasBeenBonusSelected, bool isDirty) {
    if (paintingUIPrefab.empty() || !painting) return;
    bool created = false;
    engine::GameObject* panel =
        PanelFor(paintingControllers, *painting, paintingUIPrefab, PAINTINGS, created);
    if (!panel) return;
    // Has to come before UpdateUI, which is handed the screen position.
    PlaceParents(*panel);
    auto* controller = panel->GetComponent<PaintingUIController>();
    if (controller) {
        // The panel is filed under this painting's identity, so the link is set once and later
        // updates need not repeat it.
        if (created) controller->painting = engine::Handle<engine::GameObject>(painting);
        controller->UpdateUI({x, y}, isPlayerCloseToPainting, hasBeenRestored, isAttached,
                             hasBeenBonusSelected, isDirty);
    }
    // Activated last, so the panel does not appear with its previous position and state.
    panel->SetActive(true);
}

void MuseumUIController::UpdatePainting(engine::GameObject* painting, engine::Vec2 position,
                                        bool isPlayerCloseToPainting, bool hasBeenRestored, bool isAttached,
                                        bool hasBeenBonusSelected, bool isDirty) {
    UpdatePainting(painting, position.x, position.y, isPlayerCloseToPainting, hasBeenRestored, isAttached,
                   hasBeenBonusSelected, isDirty);
}

void MuseumUIController::HidePainting(engine::GameObject* painting) {
    HidePanel(paintingControllers, painting);
}

void MuseumUIController::ShowWarehouseDoor(float x, float y) {
    engine::GameObject* marker = unlockNewRoomTransform.get();
    if (!marker) return;
    PlaceParents(*marker);
    marker->transform().SetPosition({x, y, 0});
    HudLayout::MoveInsideAndClear(*marker);
    marker->SetActive(true);
}

void MuseumUIController::HideWarehouseDoor() {
    if (engine::GameObject* marker = unlockNewRoomTransform.get()) marker->SetActive(false);
}

void MuseumUIController::ShowLockedSpot(const engine::GameObject* spot, float x, float y,
                                        const std::string& text) {
    if (lockedSpotUIPrefab.empty() || !spot) return;
    bool created = false;
    engine::GameObject* panel =
        PanelFor(lockedSpotControllers, *spot, lockedSpotUIPrefab, LOCKED_SPOTS, created);
    if (!panel) return;
    // The spot's panel moves the label's parent.
    if (auto* controller = panel->GetComponent<LockedSpotUIController>()) {
        if (engine::Text* label = controller->descriptionText.get()) PlaceParents(label->gameObject());
        controller->UpdateUI(x, y, text);
        if (engine::Text* label = controller->descriptionText.get())
            if (engine::GameObject* box = label->gameObject().parent()) KeepOnScreen(*box);
    }
    panel->SetActive(true);
}

void MuseumUIController::KeepOnScreen(engine::GameObject& box) const {
    const float margin = 8 * engine::Canvas::ScaleFactor();
    auto* rect = box.GetComponent<engine::RectTransform>();
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (!rect || !own) return;
    const engine::Rect screen = own->ScreenRect();
    // Measured as drawn, so in pixels whatever the interface's scale.
    const engine::Rect drawn = rect->ScreenRect();
    const engine::Vec3 p = box.transform().position();
    const float half = p.x - drawn.xMin(), rest = drawn.xMax() - p.x;
    if (screen.width < half + rest + 2 * margin) return;
    const float x = std::clamp(p.x, screen.xMin() + half + margin, screen.xMax() - rest - margin);
    const float y = std::min(p.y, ScreenTop() - (drawn.yMax() - p.y));
    if (x != p.x || y != p.y) box.transform().SetPosition({x, y, p.z});
    HudLayout::MoveInsideAndClear(box);
}

float MuseumUIController::ScreenTop() const {
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    return own ? own->ScreenRect().yMax() - topMargin * engine::Canvas::ScaleFactor() : 1e9f;
}

void MuseumUIController::HideLockedSpot(const engine::GameObject* spot) {
    HidePanel(lockedSpotControllers, spot);
}

void MuseumUIController::ShowOfficeManager(float x, float y) {
    OfficerManagerUIController* panel = officeManagerUIController.get();
    if (!panel) return;
    PlaceParents(panel->gameObject());
    panel->UpdateUI(x, y);
    HudLayout::MoveInsideAndClear(panel->gameObject());
    panel->gameObject().SetActive(true);
}

void MuseumUIController::HideOfficeManager() {
    OfficerManagerUIController* panel = officeManagerUIController.get();
    if (!panel) return;
    // Hide runs while the panel is still active; the object is switched off afterwards.
    panel->Hide();
    panel->gameObject().SetActive(false);
}

void MuseumUIController::ShowBonusChest(float x, float y) {
    BonusChestUIController* panel = bonusChestUIController.get();
    if (!panel) return;
    PlaceParents(panel->gameObject());
    panel->UpdateUI({x, y});
    HudLayout::MoveInsideAndClear(panel->gameObject());
    panel->gameObject().SetActive(true);
}

void MuseumUIController::ShowBonusChest(engine::Vec2 position) {
    ShowBonusChest(position.x, position.y);
}

void MuseumUIController::HideBonusChest() {
    BonusChestUIController* panel = bonusChestUIController.get();
    if (!panel) return;
    // Same order as HideOfficeManager: the controller's own Hide, then the deactivation.
    panel->Hide();
    panel->gameObject().SetActive(false);
}

} // namespace curator
