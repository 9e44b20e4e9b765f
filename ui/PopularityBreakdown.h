#pragma once
#include "museum/PopularityParts.h"

#include <string>
#include <vector>

namespace curator {

// The popularity taken apart for the player: what the paintings and the garbage make of it and what
// that means for the pace of arrivals. Every figure comes from the museum's own parts and the
// population's own delay law, for the visitors in the museum now.
struct PopularityBreakdown {
    PopularityParts parts;
    int visitors = 0;
    float popularity = 0;
    float paintingsCost = 0; // popularity the dirty paintings take away
    float garbageCost = 0;   // popularity the litter takes away
    float delay = 0;         // seconds between arrivals now
    float delayCleanFloor = 0;
    float delayPaintingsCleaned = 0;

    // From the museum and the population in the scene; all zero without a museum.
    static PopularityBreakdown Current();
    static PopularityBreakdown Of(const PopularityParts& parts, int visitors);
    // The panel's lines, top to bottom.
    std::vector<std::string> Lines() const;
};

} // namespace curator
