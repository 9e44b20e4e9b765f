#pragma once
// Draws the interface model with ImGui draw lists, over the 3D view: every root canvas in sorting
// order, inside one canvas parents before children and earlier siblings before later ones. Images
// (sprite, tint, fill, turned and scaled with their transforms), rich-text labels, buttons through
// their graphics' draw colour, and clipping by RectMask2D and scroll views. Interface pixels have
// their origin at the bottom-left; ImGui's is top-left, so every point is flipped on the way.
#include "engine/Math.h"
#include "engine/widgets/Rect.h"

#include <imgui.h>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace engine::render {

class TextureCache;

class WidgetPainter {
public:
    WidgetPainter(TextureCache& textures, ImFont* font) : textures_(textures), font_(font) {}
    // screenSize: the game's screen in pixels; pointsPerPixel: ImGui units per screen pixel (below 1 on
    // high-density displays).
    void Paint(ImDrawList& list, Vec2 screenSize, float pointsPerPixel);
    int elementsDrawn() const { return drawn_; }
    // The atlas was made again (the interface's scale changed).
    void SetFont(ImFont* font) { font_ = font; }

private:
    void PaintObject(GameObject& o);
    void PaintImage(const Image& image);
    void PaintText(const Text& text);
    bool PushClip(GameObject& o);
    ImVec2 ToImGui(Vec2 screen) const;

    TextureCache& textures_;
    ImFont* font_;
    ImDrawList* list_ = nullptr;
    Vec2 screen_{540, 960};
    float scale_ = 1;
    int drawn_ = 0;
};

} // namespace engine::render
