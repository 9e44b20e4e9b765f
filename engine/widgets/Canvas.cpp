/*
 * Keeps a shared list of enabled canvases and picks the root ones from it, bottom first, for
 * painting and hit testing. OnEnable adds a canvas and OnDisable takes it out. Whether a canvas is
 * a root is found on each request by climbing its parents, so moving it in the hierarchy needs no
 * bookkeeping here.
 */
#include "engine/widgets/Canvas.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {

// Kept here rather than searched for: a touch would otherwise walk every object of the museum.
std::vector<Handle<Canvas>>& EnabledCanvases() {
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}

} // namespace

void Canvas::Describe(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
}

// Placed at once, so that children moved through their Transforms before any rectangle is asked
// for land at the right screen pixels.
void Canvas::Awake() {
    if (auto* rt = rectTransform()) rt->SyncTransform();
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(Handle<Canvas>(this));
}

void Canvas::OnDisable() {
    // Handles whose canvas no longer exists are swept out in the same pass.
    std::erase_if(EnabledCanvases(), [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    // The climb goes on past the first canvas found, because the outermost one owns the layer.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) top = c;
    return top;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

float Canvas::ScaleFactorFor(Vec2 screen) {
    // Short side is compared with short and long with long: 1080 x 2400 against 540 x 960 gives
    // min(2, 2.5) = 2, and so does 2400 x 1080.
    const float shortSide = std::min(screen.x, screen.y), longSide = std::max(screen.x, screen.y);
    const float refShort = std::min(referenceScreen.x, referenceScreen.y);
    const float refLong = std::max(referenceScreen.x, referenceScreen.y);
    // A screen without area gets factor 1, and a zero reference never becomes a divisor.
    if (shortSide <= 0 || refShort <= 0) return 1;
    return std::min(shortSide / refShort, longSide / refLong);
}

float Canvas::ScaleFactor() {
    return ScaleFactorFor(Camera::ScreenSize());
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : EnabledCanvases())
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // A stable sort leaves canvases of equal sortingOrder in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace engine
