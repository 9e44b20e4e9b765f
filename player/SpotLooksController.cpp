#include "player/SpotLooksController.h"

#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScreenProjection.h"
#include "ui/HudLayout.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(SpotLooksController);

void SpotLooksController::Describe(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("content", content);
    v.Field("innerImage", innerImage);
    v.Field("innerMesh", innerMesh);
}

void SpotLooksController::LateUpdate() {
    PlaceBadges(target.get());
    FollowInnerSprite();
}

// A bought spot is destroyed and a hidden one (the tutorial) inactive: its badges go with it. They
// belong to the museum view, not to the workshop's or the examination room's.
void SpotLooksController::PlaceBadges(engine::GameObject* spot) {
    engine::GameObject* badges = content.get();
    if (!badges) return;
    bool show =
        spot && spot->activeInHierarchy() && GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    std::optional<engine::ScreenProjection> at;
    if (show) at = engine::ScreenProjection::OfWorldPoint(spot->transform().position());
    show = show && at && at->Visible();
    if (show) badges->transform().SetPosition({at->screen.x, at->screen.y, 0});
    // A price under the heads-up display would be read as one of its counters: it waits until the
    // spot comes out from under it.
    show = show && !HudLayout::Covers(*badges);
    if (badges->activeSelf() != show) badges->SetActive(show);
}

void SpotLooksController::FollowInnerSprite() {
    engine::Image* image = innerImage.get();
    engine::MeshRenderer* mesh = innerMesh.get();
    if (!image || !mesh || image->spritePath().empty()) return;
    if (mesh->material.texture != image->spritePath()) mesh->material.texture = image->spritePath();
}

} // namespace curator
