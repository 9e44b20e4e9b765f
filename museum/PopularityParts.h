#pragma once
#include <array>

namespace curator {

// What the museum's popularity is made of at one moment: the hung paintings of the open rooms and
// the garbage on the floor. The popularity itself is computed from it by one function, so that
// "what if" figures (a clean floor, every painting cleaned) come from the same law as the real one.
struct PopularityParts {
    int paintings = 0;                  // hung in the open rooms, clean or not
    float cleanScore = 0;               // sum of the rarity scores of the clean ones
    float dirtyScore = 0;               // what the dirty ones would add once cleaned
    int garbage = 0;                    // items the population holds
    std::array<int, 4> cleanByRarity{}; // by rarity value, Normal first
    int dirty = 0;
    float decor = 0; // what the standing decor of the open rooms adds, after paintings and floor

    // The paintings' part, 0..1: the mean clean score, raised a little by the number of paintings.
    float Quality() const;
    // The garbage's part, 0..1: the factor the floor's litter leaves of the paintings' part.
    float GarbageFactor() const;
    // The paintings' part times the garbage's, plus the decor's, 0..1; 0 with no painting hung, as
    // a museum with nothing on its walls draws nobody however it is furnished.
    float Popularity() const;
    PopularityParts WithCleanFloor() const;
    PopularityParts WithPaintingsCleaned() const;
};

} // namespace curator
