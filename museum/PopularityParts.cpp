#include "museum/PopularityParts.h"

#include <algorithm>
#include <cmath>

namespace curator {

float PopularityParts::Quality() const {
    if (paintings <= 0) return 0;
    float n = static_cast<float>(paintings);
    return std::clamp(cleanScore / n * std::pow(n, 0.15f), 0.0f, 1.0f);
}

float PopularityParts::GarbageFactor() const {
    float g = static_cast<float>(garbage) / 40;
    return 1 - std::min(g, 1.0f);
}

float PopularityParts::Popularity() const {
    if (paintings <= 0) return 0;
    return std::clamp(Quality() * GarbageFactor() + decor, 0.0f, 1.0f);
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
