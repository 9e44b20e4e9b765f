/*
 * Works out what dirty paintings and garbage cost in popularity and arrival time, then words it as
 * text. Current gathers the live inputs and hands them to Of, which does the arithmetic on its
 * arguments alone. Lines only formats the stored figures.
 */
#include "ui/PopularityBreakdown.h"

#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"

#include <cmath>
#include <cstdio>

namespace curator {

namespace {

// Rounds to a whole percent, by default with halves going to the even number: 0.125 gives 12.5 and
// reads "12%".
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::nearbyint(share * 100))) + "%";
}

std::string Seconds(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(s));
    return buffer;
}

} // namespace

PopularityBreakdown PopularityBreakdown::Current() {
    MuseumManager* museum = MuseumManager::Instance;
    if (!museum) return {};
    VisitorManager* population = VisitorManager::Instance;
    // Without a population the museum's parts still count, with zero visitors.
    return Of(museum->GetPopularityParts(), population ? population->GetVisitorsCount() : 0);
}

PopularityBreakdown PopularityBreakdown::Of(const PopularityParts& parts, int visitors) {
    PopularityBreakdown b;
    b.parts = parts;
    b.visitors = visitors;
    b.popularity = parts.Popularity();
    // Each cost compares the present with a copy of the parts in which one problem is gone and the
    // other remains. With popularity at 0.6 and 0.8 once cleaned, the paintings cost 0.2. The two
    // costs are measured separately, so they need not add up to the gain from fixing both.
    const float cleaned = parts.WithPaintingsCleaned().Popularity();
    const float swept = parts.WithCleanFloor().Popularity();
    b.paintingsCost = cleaned - b.popularity;
    b.garbageCost = swept - b.popularity;
    // All three delays use the same visitor count, so they differ only through popularity.
    b.delay = VisitorManager::GetSpawnDelay(visitors, b.popularity);
    b.delayCleanFloor = VisitorManager::GetSpawnDelay(visitors, swept);
    b.delayPaintingsCleaned = VisitorManager::GetSpawnDelay(visitors, cleaned);
    return b;
}

std::vector<std::string> PopularityBreakdown::Lines() const {
    static const char* const names[] = {"normal", "rare", "epic", "legendary"};
    std::string clean;
    // The index is also the position in names, so cleanByRarity may hold at most four entries, in
    // that order. Counts of 2, 0, 1, 0 give "2 normal, 1 epic".
    for (size_t r = 0; r < parts.cleanByRarity.size(); ++r) {
        if (parts.cleanByRarity[r] <= 0) continue;
        clean += (clean.empty() ? "" : ", ") + std::to_string(parts.cleanByRarity[r]) + " " + names[r];
    }
    std::vector<std::string> lines;
    // The decor fills part of what the rest leaves below full, so it reads beside the whole, as the
    // points it wins back now (none while the paintings and the floor are already at full).
    const float decorGain = parts.DecorGain();
    lines.push_back("Popularity " + Percent(popularity) +
                    (decorGain > 0 ? " (decor +" + Percent(decorGain) + ")" : std::string()));
    lines.push_back("Paintings: " + Percent(parts.Quality()));
    lines.push_back("Clean: " + (clean.empty() ? std::string("none") : clean));
    // Each branch adds exactly one line, so every line keeps its place in the list whatever the
    // figures are.
    lines.push_back(parts.dirty > 0
                        ? std::to_string(parts.dirty) + " dirty, costing " + Percent(paintingsCost)
                        : "No dirty painting");
    lines.push_back(parts.garbage > 0 ? "Garbage: " + std::to_string(parts.garbage) +
                                            " on the floor, costing " + Percent(garbageCost)
                                      : "No garbage on the floor");
    lines.push_back("A visitor every " + Seconds(delay));
    lines.push_back("With a clean floor: " + Seconds(delayCleanFloor));
    lines.push_back("With the paintings cleaned: " + Seconds(delayPaintingsCleaned));
    return lines;
}

} // namespace curator
