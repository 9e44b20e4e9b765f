/*
 * Runs a painting's state in the museum: its floating panel, its dust, its canvas stages and its
 * visitor count. Counts are stored in UserManager under the painting's identifier and copied here;
 * the dust shown depends on those copies, so they are refreshed before the dust is chosen. The
 * canvas list runs from the first stage to the exhibited one at its end. SaveTransform has to come
 * before RestoreTransform, which puts the painting back under the saved parent.
 */
#include "paintings/PaintingController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/painting/ChangeCounter.h"
#include "engine/painting/PaintableTexture.h"
#include "engine/physics/SphereCollider.h"
#include "paintings/DustController.h"
#include "player/PlayerController.h"
#include "ui/MuseumUIController.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(PaintingController);

namespace {

bool TutorialRunning() {
    return UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
}

// The rows of the rarity table; anything but Rare, Epic and Legendary reads as Normal.
struct RarityRow {
    float score;
    int cash;
    int xp;
    float waiting;
};

// The four values are score, cash, experience and waiting time: Epic gives 0.95, 3, 5 and 4.5.
// Experience is 5 in every row.
RarityRow Row(PaintingRarity r) {
    switch (r) {
    case PaintingRarity::Rare:
        return {0.75f, 2, 5, 3.5f};
    case PaintingRarity::Epic:
        return {0.95f, 3, 5, 4.5f};
    case PaintingRarity::Legendary:
        return {1.25f, 4, 5, 5.0f};
    default:
        return {0.6f, 1, 5, 2.0f};
    }
}

// Size of the renderer's mesh bounds once placed in the world (an axis-aligned box around them).
engine::Vec3 WorldBoundsSize(engine::MeshRenderer& renderer) {
    std::shared_ptr<engine::Mesh> mesh = renderer.ResolvedMesh();
    // Without a mesh the size is zero on all axes rather than an error.
    if (!mesh || mesh->vertices.empty()) return {0, 0, 0};
    engine::Vec3 mn, mx;
    mesh->Bounds(mn, mx);
    engine::Mat4 m = renderer.transform().localToWorld();
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // Each corner is transformed separately, since transforming just the minimum and maximum
        // would give a wrong box for a rotated object.
        engine::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        engine::Vec3 w = engine::Vec3(m * engine::Vec4(c, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return hi - lo;
}

// The view spans 0 to 1 on each axis; the extra 0.1 keeps the panel alive slightly past the edges,
// so x = 1.05 still counts. The z test rejects points behind the camera, which could otherwise
// project into the range.
bool InView(const engine::Vec3& viewport) {
    return viewport.x > -0.1f && viewport.x < 1.1f && viewport.y > -0.1f && viewport.y < 1.1f &&
           viewport.z > 0;
}

} // namespace

void PaintingController::Describe(engine::FieldVisitor& v) {
    MuseumIdentifierController::Describe(v);
    v.Field("format", format);
    v.Field("rarity", rarity);
    v.Field("price", price);
    v.Field("offset", offset);
    v.Field("frame", frame);
    v.Field("canvas", canvas);
    v.Field("staticDust", staticDust);
    v.Field("dynamicDust", dynamicDust);
    v.Field("beforeAfter", beforeAfter);
}

void PaintingController::Awake() {
    sphereCollider = gameObject().GetComponent<engine::SphereCollider>();
}

void PaintingController::Start() {
    // The first stage's counter starts switched off and counts only once it is enabled through the
    // same method.
    ActivateChangeCounter(0, false);
}

void PaintingController::Update() {
    UpdateFloatingPanel();
}

void PaintingController::UpdateFloatingPanel() {
    MuseumUIController* panel = MuseumUIController::Instance;
    if (!panel) return;
    engine::Camera* camera = engine::Camera::main();
    bool museum = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    engine::Vec3 position = transform().position();
    // A closed museum, a missing camera or a painting out of view all lead to hiding the panel, on
    // every frame.
    if (museum && camera && InView(camera->WorldToViewportPoint(position))) {
        // The offset is added in the world before projecting, so the panel's distance on screen
        // shrinks as the camera moves away.
        engine::Vec3 screen = camera->WorldToScreenPoint(position + engine::math::Up() * offset);
        panel->UpdatePainting(&gameObject(), engine::Vec2(screen.x, screen.y), isPlayerClose, hasBeenRestored,
                              isAttached, hasBeenBonusSelected, IsDirty());
    } else {
        panel->HidePainting(&gameObject());
    }
}

void PaintingController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    auto* player = other.gameObject().GetComponent<PlayerController>();
    // A player who arrives carrying a painting does not count as close.
    if (!player || player->IsCarryingPainting()) return;
    isPlayerClose = true;
    // Reaching the painting ends the need for the tutorial's arrow, so it is switched off.
    if (TutorialRunning() && GameManager::Instance) GameManager::Instance->ShowArrowSign({0, 0, 0}, false);
}

void PaintingController::OnTriggerExit(engine::Collider& other) {
    // The flag is cleared whether or not the player is carrying something by now, so it cannot
    // stay set after a pickup inside the zone.
    if (other.gameObject().CompareTag(TagManager::PLAYER)) isPlayerClose = false;
}

void PaintingController::HandleTouchDown(engine::Vec2 position) {
    hasTouchDown = true;
    lastTouchPosition = position;
}

void PaintingController::HandleDrag(engine::Vec2 position) {
    if (!hasTouchDown) return;
    // A drag to the right turns the picture's face to the left, as if pushed by the finger.
    float degrees = (position.x - lastTouchPosition.x) / -3.5f;
    // The axis is the painting's own up direction, so a tilted picture turns about its own
    // upright. Moving 35 units to the right gives -10 degrees.
    engine::Quat turn = engine::math::AngleAxis(degrees, transform().up());
    transform().SetRotation(turn * transform().rotation());
    // Each drag applies only the movement since the previous one; without this update earlier
    // movement would be added again.
    lastTouchPosition = position;
}

void PaintingController::HandleTouchUp() {
    hasTouchDown = false;
}

float PaintingController::GetRarityScore() const {
    return Row(rarity).score;
}
int PaintingController::GetRarityCashReward() const {
    return Row(rarity).cash;
}
int PaintingController::GetRarityXpReward() const {
    return Row(rarity).xp;
}
float PaintingController::GetRarityWaitingDuration() const {
    return Row(rarity).waiting;
}

void PaintingController::SetVisitorsCount(int visitorsCount) {
    currentVisitorsCount = visitorsCount;
    // The count is stored before the dust is chosen, and the dust follows from the new value.
    if (UserManager::Instance) UserManager::Instance->SetPaintingVisitorsCount(identifier, visitorsCount);
    ShowCanvasDustIfNeeded();
}

void PaintingController::UpdateVisitorsCount() {
    currentVisitorsCount =
        UserManager::Instance ? UserManager::Instance->GetPaintingVisitorsCount(identifier) : 0;
}

// Without a UserManager the previous maximum is kept.
void PaintingController::UpdateMaxVisitorsCount(bool shouldReset) {
    // The record draws and stores a new maximum itself when it has none or is asked to reset.
    if (UserManager::Instance)
        maxVisitorsCount = UserManager::Instance->GetPaintingMaxVisitorsCount(identifier, shouldReset);
}

void PaintingController::SetClean() {
    // The new maximum has to be in place before the count is reset, because SetVisitorsCount
    // compares the two at once to choose the dust.
    UpdateMaxVisitorsCount(true);
    SetVisitorsCount(0);
}

void PaintingController::SetIsAttached() {
    isAttached = true;
    // Both numbers are loaded before the dust is chosen: a painting stored with 12 visitors and a
    // maximum of 12 shows dynamic dust as soon as it hangs.
    UpdateVisitorsCount();
    UpdateMaxVisitorsCount(false);
    ShowCanvasDustIfNeeded();
    EnableSphereCollider(true);
}

void PaintingController::ShowCanvasDust(bool showStatic, bool showDynamic) {
    // The two kinds exclude each other: asking for both shows neither.
    if (engine::GameObject* s = staticDust.get()) s->SetActive(showStatic && !showDynamic);
    engine::GameObject* d = dynamicDust.get();
    if (!d) return;
    bool dynamic = showDynamic && !showStatic;
    d->SetActive(dynamic);
    // Specks are switched one by one because a captured speck is inactive itself, and activating
    // the parent alone would not bring it back.
    for (engine::GameObject* child : d->children())
        if (auto* dust = child->GetComponent<DustController>()) dust->EnableDust(dynamic);
}

void PaintingController::ShowCanvasDustIfNeeded() {
    // Off the wall the static dust shows. On the wall there is none until the visitors reach the
    // maximum, then the dynamic dust appears: with a maximum of 10, 9 visitors show nothing and 10
    // show it.
    ShowCanvasDust(!isAttached, isAttached && currentVisitorsCount >= maxVisitorsCount);
}

int PaintingController::GetCanvasDustAmount() const {
    // This counts child objects, not visible specks: hiding a speck through EnableDust does not
    // remove it.
    engine::GameObject* d = dynamicDust.get();
    return d ? d->childCount() : 0;
}

engine::GameObject* PaintingController::Stage(int index) const {
    // An index outside the list gives null, which the callers treat as nothing to do.
    if (index < 0 || index >= static_cast<int>(canvas.size())) return nullptr;
    return canvas[index].get();
}

std::shared_ptr<engine::Texture> PaintingController::GetTexture(int index) const {
    engine::GameObject* stage = Stage(index);
    auto* renderer = stage ? stage->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? engine::PaintableTexture::MainTexture(*renderer) : nullptr;
}

void PaintingController::UpdateCanvas(int index) {
    // Index 0 is refused because there is no stage before it to hide. Only the direct predecessor
    // is hidden, so stages have to be advanced one at a time.
    if (index < 1 || index >= static_cast<int>(canvas.size())) return;
    if (engine::GameObject* before = Stage(index - 1)) before->SetActive(false);
    if (engine::GameObject* stage = Stage(index)) stage->SetActive(true);
}

void PaintingController::ActivateChangeCounter(int index, bool enable) {
    engine::GameObject* stage = Stage(index);
    if (!stage) return;
    auto* counter = stage->GetComponent<engine::ChangeCounter>();
    // The stage's own counter wins; otherwise the children are searched in order, and the loop
    // stops at the first one found.
    for (size_t i = 0; !counter && i < stage->children().size(); ++i)
        counter = stage->children()[i]->GetComponentInChildren<engine::ChangeCounter>();
    if (counter) counter->SetEnabled(enable);
}

void PaintingController::ShowExhibitionCanvas() {
    if (canvas.empty()) return;
    // The earlier stages are destroyed for good, but their entries stay in the list, so the last
    // stage keeps its index.
    for (size_t i = 0; i + 1 < canvas.size(); ++i)
        if (engine::GameObject* stage = canvas[i].get()) world().Destroy(stage);
    if (engine::GameObject* last = canvas.back().get()) last->SetActive(true);
}

engine::Vec3 PaintingController::GetPaintingSize() const {
    engine::GameObject* f = frame.get();
    auto* renderer = f ? f->GetComponent<engine::MeshRenderer>() : nullptr;
    // The box follows the world axes, so the result depends on the painting's rotation: a thin
    // frame 2 wide, turned 45 degrees about the vertical, measures about 1.4 in both x and z.
    return renderer ? WorldBoundsSize(*renderer) : engine::Vec3(0, 0, 0);
}

void PaintingController::SaveTransform() {
    paintingParent = gameObject().parent();
    paintingPosition = transform().localPosition();
    paintingRotation = transform().localRotation();
}

void PaintingController::RestoreTransform(bool restored) {
    hasBeenRestored = restored;
    // The parent comes first, since the saved position and rotation are local to it.
    gameObject().SetParent(paintingParent.get(), false);
    transform().SetLocalPosition(paintingPosition);
    transform().SetLocalRotation(paintingRotation);
    // A restored painting gets its collider back later, through SetIsAttached or
    // SetHasBeenBonusSelected.
    EnableSphereCollider(!restored);
}

void PaintingController::EnableSphereCollider(bool enable) {
    if (engine::SphereCollider* s = sphereCollider.get()) s->SetEnabled(enable);
}

void PaintingController::SetHasBeenBonusSelected() {
    hasBeenBonusSelected = true;
    // The sphere is switched on along with the flag so that the painting can notice the player
    // coming close.
    EnableSphereCollider(true);
}

void PaintingController::HideUI() {
    // Only one screen is told: the museum's if it exists, otherwise the main one.
    if (MuseumUIController::Instance)
        MuseumUIController::Instance->HidePainting(&gameObject());
    else if (MainUIController::Instance)
        MainUIController::Instance->HidePainting(&gameObject());
}

} // namespace curator
