#pragma once
// The player's lasting progress as the settings store holds it: which rooms are open, which staff is
// hired, which decor is bought, how many paintings hang. Read with a read-only connection of its own, so it
// can look at the store of a running game (WAL readers never block the writer) or at one a killed run left
// behind.
#include <string>
#include <vector>

namespace app {

struct StoreProgress {
    bool readable = false;
    std::vector<int> openRooms;     // room 1 always; others once a passage to them is bought
    std::vector<std::string> staff; // hire identifiers whose remainder is 0, less the decor's
    std::vector<std::string> decor; // decor pieces bought: bought on hire spots too, but not staff
    int paintingsHung = 0;          // locations with a stored painting
    int cash = 0;
    int xp = 0;
    bool tutorialDone = false;

    static StoreProgress Read(const std::string& path);
};

} // namespace app
