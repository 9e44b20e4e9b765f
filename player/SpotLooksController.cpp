#include "player/SpotLooksController.h"

#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScreenProjection.h"
#include "ui/EdgePointersUIController.h"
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
    engine::Rect drawn;
    if (show) {
        badges->transform().SetPosition({at->screen.x, at->screen.y, 0});
        drawn = SlideInside(*badges);
    }
    // A price under the heads-up display would be read as one of its counters, and one cut by the
    // screen's top or foot as a smaller price: it waits until the spot comes out from under it, or in.
    // Nor does one show under an edge pointer, which would hide its figure.
    show = show && !HudLayout::Current().Meets(drawn) && !HudLayout::CutOff(drawn) &&
           !EdgePointersUIController::Meets(drawn);
    if (badges->activeSelf() != show) badges->SetActive(show);
}

// A spot at a side of the screen keeps its badges whole: they slide in along the row, still over it.
engine::Rect SpotLooksController::SlideInside(engine::GameObject& badges) {
    engine::Rect drawn = HudLayout::ShownExtent(badges);
    if (drawn.width <= 0) return drawn;
    const float dx = HudLayout::InsideScreen(drawn, 4 * engine::Canvas::ScaleFactor()).x - drawn.x;
    if (dx == 0) return drawn;
    const engine::Vec3 p = badges.transform().position();
    badges.transform().SetPosition({p.x + dx, p.y, p.z});
    drawn.x += dx;
    return drawn;
}

void SpotLooksController::FollowInnerSprite() {
    engine::Image* image = innerImage.get();
    engine::MeshRenderer* mesh = innerMesh.get();
    if (!image || !mesh || image->spritePath().empty()) return;
    if (mesh->material.texture != image->spritePath()) mesh->material.texture = image->spritePath();
}

} // namespace curator
