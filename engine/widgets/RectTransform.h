#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle the usual way: the
// anchors are fractions of the parent's rectangle, the anchored position moves the pivot from the
// anchors' reference point, the size delta is added to the anchors' span, the pivot is the fraction
// of the own rectangle that sits on that point. Pixels, origin bottom-left, y up.
//
// The object's Transform follows the rectangle: its local position is the pivot relative to the
// parent's pivot, so world positions of interface objects are screen pixels (a root canvas sits at
// the world origin, its pivot on the screen's bottom-left corner). Moving the Transform (a tween,
// SetPosition(x, y, 0) of a floating panel) is taken over as the new anchored position at the next query. The
// Transform's scale and rotation scale and turn the drawn and touchable rectangle about the pivot.
#include "engine/Component.h"
#include "engine/widgets/Rect.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 pivot() const; // a root canvas pivots on the screen's bottom-left corner
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    // Sets the size along one axis whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The own rectangle relative to the pivot, unscaled: (-pivot * size, size).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The pivot in screen pixels.
    Vec2 position() const;
    // Corners in screen pixels after the Transforms' scale and rotation: bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    // The smallest screen rectangle holding the four corners.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The RectTransform of the parent object, or nullptr (then the parent is the screen).
    RectTransform* parentRect() const;
    // Writes the pivot into the Transform, or takes over a move of the Transform made since.
    void SyncTransform() const;
    // The same for walks down the tree that already know the parent's rectangle (CanvasWalk):
    // `parent` is the parent's rect() (the screen from its corner when it has none). Syncs the
    // Transform and returns the own rect().
    Rect ResolveUnder(const Rect& parent, bool rootCanvas) const;

private:
    Vec2 ParentSize() const;
    bool IsRootCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 written_{0, 0}; // the local position last written into the Transform
};

} // namespace engine
