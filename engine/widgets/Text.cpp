/*
 * Turns the label's fields into styled runs, and everything else derives from those: Lines breaks
 * them up and the preferred sizes measure them. Nothing is cached, so a changed field counts at
 * the next call, and each call builds the runs again.
 */
#include "engine/widgets/Text.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::Describe(FieldVisitor& v) {
    // Without this call the fields of Graphic would not be visited.
    Graphic::Describe(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
    v.Field("lineSpacing", lineSpacing);
}

std::vector<TextRun> Text::Runs() const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    float size = static_cast<float>(fontSize);
    if (richText) return RichText::Parse(text, size, color, bold, italic);
    if (text.empty()) return {};
    return {TextRun{text, size, color, bold, italic}};
}

std::vector<TextLine> Text::Lines() const {
    return RichText::Lines(Runs(), lineSpacing);
}

float Text::preferredWidth() const {
    return RichText::Measure(Runs(), lineSpacing).x;
}
float Text::preferredHeight() const {
    return RichText::Measure(Runs(), lineSpacing).y;
}

Vec2 Text::LineOrigin(const Rect& r, float lineWidth, float blockHeight) const {
    Vec2 f = AnchorFraction(alignment);
    // A 20 high block centred in a 50 high rectangle starts 15 below yMax. Oversized text gives
    // negative slack and overflows away from the anchored side.
    return {r.x + (r.width - lineWidth) * f.x, r.yMax() - (r.height - blockHeight) * (1 - f.y)};
}

} // namespace engine
