#pragma once
// A screen-space layer of interface elements. A canvas that has no canvas above it covers the whole
// screen; canvases are drawn and hit in order of sortingOrder (higher on top, equal ones in scene
// order), and inside one canvas later siblings lie above earlier ones and children above parents.
// A canvas nested in another is part of its parent's layer.
//
// Every root canvas is scaled with the window, as a phone's interface is: its children are laid out
// in units of the reference screen, and the canvas's Transform scales them to pixels by one factor,
// the smaller of the short sides' and the long sides' ratios to the reference (so a landscape window
// is measured against the reference turned on its side). On the reference screen a unit is a pixel.
// World positions of interface objects stay screen pixels whatever the factor.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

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
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    // The canvas whose layer this element belongs to.
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // The factor of every root canvas on a screen of `screen` pixels (1 on the reference screen).
    static float ScaleFactorFor(Vec2 screen);
    // The factor on the current screen.
    static float ScaleFactor();
    // The screen the interface is laid out for, upright; its orientation does not matter.
    static inline Vec2 referenceScreen{540, 960};

    // The active root canvases of the current world, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
