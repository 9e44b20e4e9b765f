#pragma once
// A label. Markup is read when richText is set (see RichText); the measured size serves layout.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Rect.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;

    void Describe(FieldVisitor& v) override;

    std::vector<TextRun> Runs() const;
    std::vector<TextLine> Lines() const;
    float preferredWidth() const;
    float preferredHeight() const;
    // Where a line of the given width starts, and the top of the first line, inside the rectangle.
    Vec2 LineOrigin(const Rect& r, float lineWidth, float blockHeight) const;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Text::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
