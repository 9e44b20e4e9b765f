#pragma once
// What the built-in player bought and gained, and when: rooms and staff, paintings bought, won or
// hung, cleanings, raises of the entrance price, levels. It looks at the game once a game second,
// so it needs no hooks in the game; its figures are the longest stretches of play in which nothing
// was bought, and in which nothing was bought and no experience came in, which is how long a player
// sat with nothing to do.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace app {

class AutoPlayerDiary {
public:
    // Looks at the game when a game second has passed since the last look.
    void Look(float now);
    nlohmann::json Summary() const;

    struct Entry {
        float time;
        std::string what;
        bool purchase; // cash was spent on it
    };
    const std::vector<Entry>& entries() const { return entries_; }
    // The longest stretch without a purchase (with `orGain`, without a purchase or experience),
    // from the end of the tutorial to `until`: its start and length in seconds.
    std::pair<float, float> LongestQuiet(bool orGain, float until) const;

private:
    void Note(float time, std::string what, bool purchase);
    void LookAtSpots(float now);
    void LookAtPaintings(float now);

    float nextLook_ = 0;
    float lastLook_ = 0;
    float tutorialEnd_ = -1;
    bool seenGame_ = false;
    int level_ = 0;
    int xp_ = 0;
    int entrancePrice_ = 0;
    std::map<std::string, int> spots_; // spot -> its price, while it waits to be bought
    std::set<std::string> owned_, hung_, dirty_;
    std::vector<Entry> entries_;
    std::vector<float> xpTimes_;
};

} // namespace app
