#include "engine/render/WidgetPainter.h"

#include "engine/GameObject.h"
#include "engine/render/ImGuiColor.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"

#include <cfloat>

namespace engine::render {

ImVec2 WidgetPainter::ToImGui(Vec2 screen) const {
    return ImVec2(screen.x * scale_, (screen_.y - screen.y) * scale_);
}

void WidgetPainter::Paint(ImDrawList& list, Vec2 screenSize, float pointsPerPixel) {
    list_ = &list;
    screen_ = screenSize;
    scale_ = pointsPerPixel;
    drawn_ = 0;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
        PaintObject(canvas->gameObject());
    list_ = nullptr;
}

// A mask clips what lies under it; a scroll view clips its content to its viewport even without one.
bool WidgetPainter::PushClip(GameObject& o) {
    RectTransform* clip = nullptr;
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
        clip = o.GetComponent<RectTransform>();
    if (auto* scroll = o.GetComponent<ScrollRect>(); !clip && scroll && scroll->isActiveAndEnabled())
        clip = scroll->viewport ? scroll->viewport.get() : o.GetComponent<RectTransform>();
    if (!clip) return false;
    const Rect r = clip->ScreenRect();
    list_->PushClipRect(ToImGui({r.xMin(), r.yMax()}), ToImGui({r.xMax(), r.yMin()}), true);
    return true;
}

void WidgetPainter::PaintObject(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            PaintImage(*image);
        else if (auto* text = dynamic_cast<const Text*>(c.get()))
            PaintText(*text);
    }
    const bool clipped = PushClip(o);
    for (GameObject* child : o.children())
        PaintObject(*child);
    if (clipped) list_->PopClipRect();
}

void WidgetPainter::PaintImage(const Image& image) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Color color = image.DrawColor();
    if (color.a <= 0) return;
    auto sprite = image.sprite();
    GLuint tex = sprite ? textures_.Get(sprite) : textures_.white();
    ImU32 col = ToImGuiColor(color);
    // A sprite asked for and not found shows as flat magenta (the resource loader reports it).
    if (!sprite && !image.spritePath().empty()) {
        tex = textures_.missing();
        col = ToImGuiColor({1, 1, 1, color.a});
    }
    // The corners carry every parent's move, scale and turn (and bring the transforms up to date).
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    const Rect whole = rt->rect();
    if (whole.width <= 0 || whole.height <= 0) return;
    const Rect local = image.DrawRect(whole);
    const Vec2 origin(corners[0]);
    const Vec2 across = Vec2(corners[3]) - origin;
    const Vec2 up = Vec2(corners[1]) - origin;
    const Rect shown = image.SpriteRect(whole);
    const std::vector<Vec2> tris = image.FillTriangles();
    if (tris.empty()) return;
    list_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
    list_->PrimReserve(static_cast<int>(tris.size()), static_cast<int>(tris.size()));
    for (Vec2 n : tris) {
        const Vec2 f = (local.PointAt(n) - whole.min()) / whole.size();
        // Sprite rows run from the top, so v counts downwards.
        const Vec2 uv = shown.PointAt(n);
        list_->PrimVtx(ToImGui(origin + across * f.x + up * f.y), ImVec2(uv.x, 1 - uv.y), col);
    }
    list_->PopTextureID();
    ++drawn_;
}

void WidgetPainter::PaintText(const Text& text) {
    RectTransform* rt = text.rectTransform();
    if (!rt || !font_ || text.text.empty()) return;
    const Rect r = rt->ScreenRect();
    // A label scaled with its panel (a popup popping in or shrinking away) is drawn at that scale; one
    // scaled to nothing is not drawn. Turned labels are still drawn upright.
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    const Rect own = rt->rect();
    const float k = own.height > 0 ? glm::length(Vec2(corners[1]) - Vec2(corners[0])) / own.height : 1;
    if (k < 0.01f) return;
    const std::vector<TextLine> lines = text.Lines();
    // Lines are placed with the font's real widths, so centred labels look centred.
    std::vector<float> widths;
    float blockHeight = 0;
    for (const TextLine& line : lines) {
        float w = 0;
        for (const TextRun& run : line.runs)
            w += font_->CalcTextSizeA(run.size * k * scale_, FLT_MAX, 0, run.text.c_str()).x / scale_;
        widths.push_back(w);
        blockHeight += line.height * k;
    }
    const float alphaTint = text.color.a > 0 ? text.DrawColor().a / text.color.a : 0;
    float top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Vec2 origin = text.LineOrigin(r, widths[i], blockHeight);
        float x = origin.x;
        const float lineTop = origin.y - top;
        for (const TextRun& run : lines[i].runs) {
            Color c = run.color;
            c.a *= alphaTint;
            const ImU32 col = ToImGuiColor(c);
            const float size = run.size * k;
            // Runs of one line share its bottom, so a big number and small words sit on one base.
            const float runTop =
                lineTop - (lines[i].height - RichText::LineHeight(run.size, text.lineSpacing)) * k;
            const float pad = size * 0.1f; // the line height's spare fifth, half above the glyphs
            const ImVec2 at = ToImGui({x, runTop - pad});
            list_->AddText(font_, size * scale_, at, col, run.text.c_str());
            // One face only: bold is the same glyphs again, a pixel over.
            if (run.bold) list_->AddText(font_, size * scale_, ImVec2(at.x + 1, at.y), col, run.text.c_str());
            x += font_->CalcTextSizeA(size * scale_, FLT_MAX, 0, run.text.c_str()).x / scale_;
        }
        top += lines[i].height * k;
    }
    ++drawn_;
}

} // namespace engine::render
