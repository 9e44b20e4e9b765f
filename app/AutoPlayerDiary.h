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
    // Looks at the game when a game second has passed since the last look; `doing` names what the
    // player is about, for the entries.
    void Look(float now, const char* doing);
    nlohmann::json Summary() const;

    struct Entry {
        float time;
        std::string what;
        bool purchase; // cash was spent on it
        bool hanging = false;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    // The longest stretch, from the end of the tutorial to `until`, without a purchase completed;
    // without cash spent (a spot paid off packet by packet counts from the first packet); or without
    // cash spent or experience gained: its start and length in seconds.
    enum class Quiet { NoPurchase, NoSpending, NoSpendingOrXp };
    std::pair<float, float> LongestQuiet(Quiet quiet, float until) const;
    // Per hour of the run up to `until`: the longest part of that hour, after the tutorial, in which
    // nothing was bought and nothing hung (cleanings are bought). A stretch that crosses the turn of
    // the hour counts in each hour for the part that lies in it.
    std::vector<float> LongestIdleByHour(float until) const;
    // What could still earn experience once: spots not yet bought whose purchase pays experience,
    // wall places still free (in closed rooms too) and paintings not yet hung.
    static nlohmann::json ExperienceLeft();

private:
    void Note(float time, std::string what, bool purchase, bool hanging = false);
    void LookAtSpots(float now, const char* doing);
    void LookAtPaintings(float now);

    float nextLook_ = 0;
    float lastLook_ = 0;
    float tutorialEnd_ = -1;
    bool seenGame_ = false;
    int level_ = 0;
    int xp_ = 0;
    int entrancePrice_ = 0;
    std::map<std::string, int> spots_;    // spot -> its price, while it waits to be bought
    std::map<std::string, int> owed_;     // spot -> cash still owed at the last look
    std::map<std::string, float> paidAt_; // spot -> when cash last went into it
    std::set<std::string> owned_, hung_, dirty_;
    std::vector<Entry> entries_;
    std::vector<float> xpTimes_;
    std::vector<float> paymentTimes_;
};

} // namespace app
