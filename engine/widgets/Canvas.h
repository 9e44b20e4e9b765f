#pragma once
// A screen-space layer of interface elements. A canvas that has no canvas above it covers the whole
// screen; canvases are drawn and hit in order of sortingOrder (higher on top, equal ones in scene
// order), and inside one canvas later siblings lie above earlier ones and children above parents.
// A canvas nested in another is part of its parent's layer.
#include "engine/Component.h"
#include "engine/Fields.h"

#include <vector>

namespace engine {

class RectTransform;

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay; // every mode is drawn as an overlay
    int sortingOrder = 0;

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    bool isRootCanvas() const;
    // The canvas whose layer this element belongs to.
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // The active root canvases of the current world, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
