#pragma once
// A sprite drawn into the element's rectangle, tinted by colour. A filled image shows only the part
// given by fillAmount, growing from fillOrigin in the way fillMethod says (progress bars, dials).
// The rectangle alone sets the size on screen: a sprite's pixels count only through its aspect, so
// art made at any density (the shipped sprites have two pixels a layout unit) lays out the same.
#include "engine/Fields.h"
#include "engine/Sprite.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled }; // sliced and tiled are drawn like simple
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1;
    // Radial90 corners BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
    // Radial180 edges Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1; // limit: 0..1, clamped when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The sprite, with its aspect kept, covers the whole rectangle and what overflows is cut off
    // evenly at both ends (a backdrop on a screen of another shape); preserveAspect then does nothing.
    bool cropToFill = false;

    void Describe(FieldVisitor& v) override;

    // The sprite, loaded from the resource path on first use; nullptr when none is set or found.
    std::shared_ptr<Sprite> sprite() const;
    void SetSprite(std::shared_ptr<Sprite> s);
    void SetSprite(const std::string& resourcePath);
    const std::string& spritePath() const { return spritePath_; }

    // Where the sprite goes inside the given rectangle: the rectangle itself, or with preserveAspect
    // the largest centred part of it with the sprite's aspect.
    Rect DrawRect(Rect r) const;
    // The part of the sprite drawn into the rectangle r, in the sprite's normalized coordinates (0,0
    // bottom-left, 1,1 top-right): all of it, unless cropToFill cuts the overflow off.
    Rect SpriteRect(Rect r) const;
    // The visible part as triangles (three points each) in normalized coordinates of the drawn
    // rectangle (0,0 bottom-left, 1,1 top-right); the whole quad unless the image is filled.
    std::vector<Vec2> FillTriangles() const;

private:
    std::string spritePath_;
    mutable std::shared_ptr<Sprite> sprite_;
    mutable std::string loadedFor_; // the path sprite_ was loaded from
    mutable bool looked_ = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Image::Type, "Simple", "Sliced", "Tiled", "Filled")
ENGINE_ENUM_NAMES(engine::Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
