/*
 * Turns the counts and scores into popularity: clean paintings set a base, garbage scales it down,
 * and decor fills part of the gap to 1.
 */
#include "museum/PopularityParts.h"

#include <algorithm>
#include <cmath>

namespace curator {

float PopularityParts::Quality() const {
    if (paintings <= 0) return 0;
    float n = static_cast<float>(paintings);
    // Dividing by all paintings lets dirty ones lower the mean. Ten paintings with cleanScore 5
    // give 0.5 * 1.41, about 0.71.
    return std::clamp(cleanScore / n * std::pow(n, 0.15f), 0.0f, 1.0f);
}

float PopularityParts::GarbageFactor() const {
    // 10 items leave a factor of 0.75; 40 or more leave 0.
    float g = static_cast<float>(garbage) / 40;
    return 1 - std::min(g, 1.0f);
}

float PopularityParts::WithoutDecor() const {
    return std::clamp(Quality() * GarbageFactor(), 0.0f, 1.0f);
}

float PopularityParts::Popularity() const {
    if (paintings <= 0) return 0;
    const float base = WithoutDecor();
    // Base 0.6 with decor 0.5 gives 0.8.
    return std::clamp(base + (1 - base) * std::clamp(decor, 0.0f, 1.0f), 0.0f, 1.0f);
}

float PopularityParts::DecorGain() const {
    return Popularity() - (paintings <= 0 ? 0 : WithoutDecor());
}

void PopularityParts::AddDecor(float share) {
    decor = CombineDecor(decor, share);
}

float PopularityParts::CombineDecor(float share, float more) {
    const float a = std::clamp(share, 0.0f, 1.0f);
    const float b = std::clamp(more, 0.0f, 1.0f);
    // Shares 0.2 and 0.5 combine to 1 - 0.8 * 0.5 = 0.6, in either order.
    return 1 - (1 - a) * (1 - b);
}

PopularityParts PopularityParts::WithCleanFloor() const {
    PopularityParts p = *this;
    p.garbage = 0;
    return p;
}

PopularityParts PopularityParts::WithPaintingsCleaned() const {
    PopularityParts p = *this;
    p.cleanScore += p.dirtyScore;
    p.dirtyScore = 0;
    p.dirty = 0;
    return p;
}

} // namespace curator
