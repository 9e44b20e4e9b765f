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
    // The share of the headroom the standing decor of the open rooms fills, 0..1: whatever the
    // paintings and the floor leave below full, the decor wins back this much of it. A share of what
    // is left, never a sum of points, so that it never pins the museum at full: every piece still
    // moves the bar, and litter still pulls it down, if less in a finely furnished museum.
    float decor = 0;

    // The paintings' part, 0..1: the mean clean score, raised a little by the number of paintings.
    float Quality() const;
    // The garbage's part, 0..1: the factor the floor's litter leaves of the paintings' part.
    float GarbageFactor() const;
    // The paintings' part times the garbage's, 0..1: the museum before its decor.
    float WithoutDecor() const;
    // WithoutDecor() with the decor's share of the rest added, 0..1; 0 with no painting hung, as a
    // museum with nothing on its walls draws nobody however it is furnished.
    float Popularity() const;
    // What the decor adds to WithoutDecor(), in popularity (0..1).
    float DecorGain() const;
    // One more piece: it fills `share` (0..1) of the headroom the pieces before it leave.
    void AddDecor(float share);
    // Shares of the headroom combined the same way, for a room's pieces on their own.
    static float CombineDecor(float share, float more);
    PopularityParts WithCleanFloor() const;
    PopularityParts WithPaintingsCleaned() const;
};

} // namespace curator
