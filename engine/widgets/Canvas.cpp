/*
 * Decides which canvases are layers of their own and in what order they are drawn. A canvas is a
 * root when no object above it carries a canvas, whether or not that one is enabled. The list is
 * gathered and sorted again on each call, so a changed sortingOrder or parent shows at the next
 * call.
 */
#include "engine/widgets/Canvas.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

void Canvas::Describe(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
}

void Canvas::Awake() {}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    // Climbs to the very top instead of stopping at the first canvas found, so the outermost one
    // wins.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) top = c;
    return top;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    World* w = World::Current();
    if (!w) return out;
    for (Canvas* c : w->FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so equal orders keep the order they were found in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace engine
