/*
 * Holds the scene's tag spellings as compile-time constants.
 */
#pragma once

namespace curator {

// Scene tags, compared by exact, case-sensitive equality.
class TagManager {
public:
    // These are plain character pointers, and == between two of them compares addresses, so
    // compare the text.
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* PLAYER = "Player";
    // Also the beginning of PAINTING_LOCATION's text, so a prefix test would confuse the two.
    static constexpr const char* PAINTING = "Painting";
    static constexpr const char* PAINTING_LOCATION = "PaintingLocation";
    static constexpr const char* ARTIST_TABLE = "ArtistTable";
    static constexpr const char* VACUUM = "Vacuum";
    static constexpr const char* VACUUM_BAG = "VacuumBag";
    static constexpr const char* DUST = "Dust";
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* GARBAGE = "Garbage";
    static constexpr const char* INSIDE_MUSEUM = "InsideMuseum";
    static constexpr const char* INSIDE_MUSEUM_TUTO = "InsideMuseumTuto";
};

} // namespace curator
