/*
 * Finds the nearest target of each kind and turns its world position into a place for that kind's
 * pointer near the screen's edge. Refresh drives this at intervals: for each kind Find picks the
 * target, Show places, turns and labels the pointer, and MoveApart slides it off the pointers
 * already placed. Kinds are handled in enum order, so an earlier kind keeps its spot and a later
 * one gives way. The final rectangles are stored with the screen size they were worked out for,
 * and Meets answers from that store between looks.
 */
#include "ui/EdgePointersUIController.h"

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "museum/CashController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "player/PlayerController.h"
#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(EdgePointersUIController);

namespace {

// Gathers a nearest position and a total in one pass over the candidates. With offers at distances
// 5, 3 and 9, each with amount 1, Result gives the second position and a count of 3. With no
// offers it gives nothing, which Show takes as a reason to hide the pointer.
struct Nearest {
    explicit Nearest(engine::Vec3 at) : from(at) {}
    engine::Vec3 from;
    float best = std::numeric_limits<float>::max();
    std::optional<EdgePointersUIController::Target> found;
    int count = 0;
    void Offer(engine::Vec3 p, int amount) {
        count += amount;
        float d = glm::length(p - from);
        // The strict comparison keeps the first of two equally near candidates. The count stays 0
        // here because the total is not known until the last offer; Result fills it in.
        if (d < best) best = d, found = EdgePointersUIController::Target{p, 0};
    }
    std::optional<EdgePointersUIController::Target> Result() {
        if (found) found->count = count;
        return found;
    }
};

} // namespace

void EdgePointersUIController::Awake() {
    Singleton::Claim(Instance, this);
}

void EdgePointersUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

bool EdgePointersUIController::Meets(const engine::Rect& r) {
    // The stored rectangles are pixels of one screen size. After a resize they no longer say where
    // anything stands, so nothing meets them until the next Refresh stores new ones.
    if (!Instance || !Instance->isActiveAndEnabled() || Instance->placedOn_ != engine::Camera::ScreenSize())
        return false;
    return std::any_of(Instance->placed_.begin(), Instance->placed_.end(), [&r](const engine::Rect& p) {
        // Strict on all four sides: rectangles that merely touch do not meet.
        return r.xMin() < p.xMax() && p.xMin() < r.xMax() && r.yMin() < p.yMax() && p.yMin() < r.yMax();
    });
}

void EdgePointersUIController::Describe(engine::FieldVisitor& v) {
    v.Field("pointers", pointers);
    v.Field("arrows", arrows);
    v.Field("countTexts", countTexts);
    v.Field("margin", margin);
    v.Field("bottomMargin", bottomMargin);
    v.Field("topMargin", topMargin);
    v.Field("lookInterval", lookInterval);
}

std::optional<EdgePointersUIController::Target> EdgePointersUIController::Find(Kind kind, engine::Vec3 from) {
    Nearest nearest(from);
    engine::World* world = engine::World::Current();
    // Live() is filtered by world and by active state, so a pickup elsewhere or switched off is
    // neither counted nor pointed at. Without a world, Cash falls through the other branches,
    // whose kinds do not match, and ends with no target.
    if (kind == Cash && world) {
        // Every pickup is one note of cash; the count is what waits in the whole museum.
        for (CashController* cash : CashController::Live())
            if (cash->isActive && &cash->gameObject().world() == world &&
                cash->gameObject().activeInHierarchy())
                nearest.Offer(cash->transform().position(), 1);
    } else if (kind == Garbage && VisitorManager::Instance) {
        // Handles that no longer resolve are skipped, and so is an item already grabbed, which
        // needs no pointer.
        for (auto& handle : VisitorManager::Instance->garbageItemControllers)
            if (GarbageItemController* item = handle.get(); item && !item->HasBeenGrabbed())
                nearest.Offer(item->transform().position(), 1);
    } else if (kind == Dirty && MuseumManager::Instance) {
        for (PaintingLocationController* location : MuseumManager::Instance->GetOpenLocations())
            if (PaintingController* painting = location->GetPaintingController();
                painting && painting->IsDirty())
                nearest.Offer(painting->transform().position(), 1);
    } else if (kind == Wall && MuseumManager::Instance) {
        // The places whose arrow shows: free, and the player has a painting to hang.
        for (PaintingLocationController* location : MuseumManager::Instance->GetOpenLocations()) {
            engine::GameObject* arrow = location->arrowSign.get();
            engine::GameObject* target = location->locationTarget.get();
            if (location->IsFree() && arrow && arrow->activeSelf() && target)
                nearest.Offer(target->transform().position(), 1);
        }
    }
    return nearest.Result();
}

// Casts a ray from the screen's centre towards the point and stops it at the inset box. On a 1000
// by 2000 screen with insets of 100, viewport (1.5, 0.5) in front gives the direction (1, 0); the
// right side is 1000 - 100 - 500 = 400 away, so the pointer stands at (900, 1000).
std::optional<EdgePointersUIController::Placement>
EdgePointersUIController::Place(engine::Vec3 viewport, engine::Vec2 screen, engine::Vec4 inset) {
    const bool inFront = viewport.z > 0;
    // Points exactly on the screen's border count as out of sight and still get a pointer.
    if (inFront && viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1) return std::nullopt;
    engine::Vec2 centre = screen * 0.5f;
    engine::Vec2 d(viewport.x * screen.x - centre.x, viewport.y * screen.y - centre.y);
    // Behind the camera the projection comes out mirrored through the centre.
    if (!inFront) d = -d;
    // A point straight behind the camera lands on the centre and has no direction. Normalizing a
    // zero vector would give NaN, so the ray is sent down the screen instead.
    if (glm::length(d) < 1e-4f) d = {0, -1};
    d = glm::normalize(d);
    // How far the centre lies from each side of the box, at least a pixel.
    const float left = std::max(centre.x - inset.x, 1.0f),
                right = std::max(screen.x - inset.y - centre.x, 1.0f);
    const float below = std::max(centre.y - inset.z, 1.0f),
                above = std::max(screen.y - inset.w - centre.y, 1.0f);
    // Stands for a side the ray never reaches because it runs almost parallel to it. A unit vector
    // cannot be tiny on both axes, so at least one of the two distances is real.
    const float big = std::numeric_limits<float>::max();
    float tx = d.x > 1e-6f ? right / d.x : d.x < -1e-6f ? left / -d.x : big;
    float ty = d.y > 1e-6f ? above / d.y : d.y < -1e-6f ? below / -d.y : big;
    // The shorter distance belongs to the side met first; the longer one would put the pointer
    // outside the box.
    return Placement{centre + d * std::min(tx, ty), d};
}

std::optional<EdgePointersUIController::Placement>
EdgePointersUIController::PlaceUnderDisplay(engine::Vec2 point) {
    const HudLayout::Areas& display = HudLayout::Current();
    auto under = [point](const engine::Rect& a) { return a.Contains(point); };
    // Top areas are tested first, so a point covered by both kinds is pointed at upwards.
    if (std::any_of(display.top.begin(), display.top.end(), under)) return Placement{point, {0, 1}};
    if (std::any_of(display.bottom.begin(), display.bottom.end(), under)) return Placement{point, {0, -1}};
    return std::nullopt;
}

void EdgePointersUIController::Update() {
    if (pace_.Due(lookInterval)) Refresh();
}

void EdgePointersUIController::Refresh() {
    UserManager* user = UserManager::Instance;
    GameManager* game = GameManager::Instance;
    PlayerController* player = game ? game->GetPlayerController() : nullptr;
    // Decided once for the whole pass. When it fails, each pointer is hidden and the stored list
    // ends up empty, so Meets finds nothing. The player is dereferenced below only when this
    // holds.
    const bool on = user && user->ShouldShowEdgePointers() && !user->ShouldShowTutorial() && game &&
                    game->IsMuseumOpen() && player && engine::Camera::main();
    std::vector<engine::Rect> placed;
    for (int k = 0; k < KindCount; ++k) {
        Kind kind = static_cast<Kind>(k);
        if (!on) {
            Hide(kind);
            continue;
        }
        Show(kind, Find(kind, player->transform().position()));
        engine::GameObject* pointer = static_cast<size_t>(k) < pointers.size() ? pointers[k].get() : nullptr;
        // Show leaves the pointer active exactly when it found a place, so the active flag decides
        // whether it takes up room. MoveApart gets just the rectangles of earlier kinds.
        if (pointer && pointer->activeSelf()) placed.push_back(MoveApart(*pointer, placed));
    }
    // The rectangles and the screen size belong together: Meets compares the size before it uses
    // the list.
    placed_ = std::move(placed);
    placedOn_ = engine::Camera::ScreenSize();
}

// Two kinds off the same way would stand on one spot: the later one slides along its edge, towards
// the screen's middle, until it meets none placed before it. n is three at most.
engine::Rect EdgePointersUIController::MoveApart(engine::GameObject& pointer,
                                                 const std::vector<engine::Rect>& placed) {
    const float kGap = 6 * engine::Canvas::ScaleFactor();
    const engine::Vec2 middle = engine::Camera::ScreenSize() * 0.5f;
    engine::Rect drawn = HudLayout::ShownExtent(pointer);
    // A step away from one rectangle, or the shift off the display after it, can land on another,
    // so the test is repeated. The limit ends the loop when there is no room to settle.
    for (int tries = 0; tries < 4; ++tries) {
        auto other = std::find_if(placed.begin(), placed.end(), [&drawn](const engine::Rect& r) {
            return drawn.xMin() < r.xMax() && r.xMin() < drawn.xMax() && drawn.yMin() < r.yMax() &&
                   r.yMin() < drawn.yMax();
        });
        if (other == placed.end()) break;
        const engine::Vec3 p = pointer.transform().position();
        // At a side the edge runs up and down; at the top or the foot, across.
        const bool side = std::min(p.x, 2 * middle.x - p.x) <= std::min(p.y, 2 * middle.y - p.y);
        engine::Vec3 step(0, 0, 0);
        // The step is measured between drawn edges, not positions, since the count plate makes the
        // extent uneven about the pointer. In the lower half, with the other at y 100 to 160, this
        // one at 120 to 180 and a gap of 6, the step is 160 - 120 + 6 = 46, which leaves it at 166
        // to 226.
        if (side)
            step.y =
                p.y < middle.y ? other->yMax() - drawn.yMin() + kGap : other->yMin() - drawn.yMax() - kGap;
        else
            step.x =
                p.x < middle.x ? other->xMax() - drawn.xMin() + kGap : other->xMin() - drawn.xMax() - kGap;
        pointer.transform().SetPosition(p + step);
        // Sliding can bring the pointer under the display, so it is cleared again and measured
        // afresh before the next test.
        HudLayout::MoveClear(pointer);
        drawn = HudLayout::ShownExtent(pointer);
    }
    return drawn;
}

void EdgePointersUIController::Show(Kind kind, const std::optional<Target>& target) {
    engine::Camera* camera = engine::Camera::main();
    const float scale = engine::Canvas::ScaleFactor();
    std::optional<Placement> place;
    if (target && camera) {
        const engine::Vec3 viewport = camera->WorldToViewportPoint(target->position);
        const engine::Vec2 screen = engine::Camera::ScreenSize();
        // The order is left, right, bottom, top, as Place reads it. The margins are interface
        // units and Place works in pixels, hence the scale.
        place = Place(viewport, screen, engine::Vec4(margin, margin, bottomMargin, topMargin) * scale);
        // No place from Place means the target is within the screen, yet the display may still
        // cover it.
        if (!place) {
            place = PlaceUnderDisplay({viewport.x * screen.x, viewport.y * screen.y});
            // Kept as far from the sides as at the edge, so the arrow shows whole.
            if (place)
                place->position.x = std::clamp(place->position.x, margin * scale,
                                               std::max(margin * scale, screen.x - margin * scale));
        }
    }
    size_t k = static_cast<size_t>(kind);
    engine::GameObject* pointer = k < pointers.size() ? pointers[k].get() : nullptr;
    if (!pointer) return;
    if (!place) {
        pointer->SetActive(false);
        return;
    }
    pointer->transform().SetPosition({place->position.x, place->position.y, 0});
    // The arrow's picture points down the screen; a positive turn about z is anticlockwise on it.
    if (engine::GameObject* arrow = k < arrows.size() ? arrows[k].get() : nullptr) {
        // The direction (0, -1) gives 0 degrees, (1, 0) gives 90 and (0, 1) gives 180.
        float degrees = std::atan2(place->direction.x, -place->direction.y) * engine::math::kRad2Deg;
        arrow->transform().SetLocalEulerAngles({0, 0, degrees});
    }
    // A place exists only if there was a target, so its count can be read here. Dirty and Wall
    // pointers show no number.
    if (engine::Text* label = k < countTexts.size() ? countTexts[k].get() : nullptr)
        label->text = kind == Dirty || kind == Wall ? "" : std::to_string(target->count);
    // Its count plate hangs below the arrow: the whole of it, turned, keeps clear of the display's rows
    // and of the next-goal line.
    HudLayout::MoveClear(*pointer);
    // Switched on after it has been placed, turned and labelled. MoveClear can measure it while it
    // is still off, because the extent ignores the root's own active flag.
    pointer->SetActive(true);
}

void EdgePointersUIController::Hide(Kind kind) {
    size_t k = static_cast<size_t>(kind);
    if (engine::GameObject* pointer = k < pointers.size() ? pointers[k].get() : nullptr)
        pointer->SetActive(false);
}

} // namespace curator
