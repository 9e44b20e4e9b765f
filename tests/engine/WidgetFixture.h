#pragma once
// Small builders for interface trees in tests: a full-screen canvas and elements placed in it.
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"

namespace widget_fixture {

using namespace engine;

inline GameObject* MakeCanvas(World& world, const std::string& name, int sortingOrder = 0) {
    Camera::SetScreenSize({540, 960});
    GameObject* o = world.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

// An element with point anchors at `anchor`, its pivot there too unless given.
inline GameObject* MakeRect(World& world, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                            Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

inline Image* MakeImage(World& world, GameObject* parent, const std::string& name, Rect screen) {
    // Anchored at the parent's bottom-left with the pivot there: position is the rectangle's corner.
    GameObject* o = MakeRect(world, parent, name, {0, 0}, screen.min(), screen.size(), {0, 0});
    return o->AddComponent<Image>();
}

} // namespace widget_fixture
