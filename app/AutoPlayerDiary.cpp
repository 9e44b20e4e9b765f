/*
 * Turns repeated looks at the running game into a timed diary by comparing what it finds with what
 * it remembered. Look is the way in: it checks level, experience and entrance price itself, then
 * calls LookAtSpots and LookAtPaintings, which remember objects by name. The findings land as
 * times in entries_, xpTimes_ and paymentTimes_. LongestQuiet and LongestIdleByHour sort those
 * times and measure the gaps between them from tutorialEnd_ on. Summary reports up to lastLook_,
 * so its stretches stay empty until Look has seen the tutorial over.
 */
#include "app/AutoPlayerDiary.h"

#include "core/Level.h"
#include "core/LevelManager.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "player/HireSpotController.h"
#include "player/SpotController.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Keeps one decimal: 12.34 is scaled to 123.4, rounded to 123 and scaled back to 12.3.
float Rounded(float t) {
    return std::round(t * 10.0f) / 10.0f;
}

} // namespace

// `purchase` makes the entry end a quiet stretch in both measures; `hanging` counts in
// LongestIdleByHour alone.
void AutoPlayerDiary::Note(float time, std::string what, bool purchase, bool hanging) {
    entries_.push_back({time, std::move(what), purchase, hanging});
}

void AutoPlayerDiary::Look(float now, const char* doing) {
    if (now < nextLook_) return;
    // Counted from this look, not from the planned time, so a late frame brings no burst of
    // catch-up looks: one at 5.4 puts the next at 6.4.
    nextLook_ = now + 1.0f;
    auto* user = curator::UserManager::Instance;
    if (!user) return;
    // The first look only stores level, experience and price as a baseline; otherwise the progress
    // of a loaded game would count as gained at that moment.
    const bool first = !seenGame_;
    seenGame_ = true;
    // Set once, with -1 meaning not yet. A game whose tutorial was already over gets the time of
    // its first look.
    if (tutorialEnd_ < 0 && !user->ShouldShowTutorial()) tutorialEnd_ = now;
    const int level = curator::LevelManager::CurrentLevelId(), xp = user->GetXp(),
              price = user->GetEntrancePrice();
    if (!first && level > level_ && level_ > 0) Note(now, "level " + std::to_string(level), false);
    if (!first && xp > xp_) xpTimes_.push_back(now);
    if (!first && price > entrancePrice_) Note(now, "entrance price " + std::to_string(price), true);
    level_ = level;
    xp_ = xp;
    entrancePrice_ = price;
    LookAtSpots(now, doing);
    LookAtPaintings(now);
    lastLook_ = now;
}

void AutoPlayerDiary::LookAtSpots(float now, const char* doing) {
    auto* world = engine::World::Current();
    if (!world) return;
    std::set<std::string> waiting;
    for (auto* spot : world->FindObjectsOfType<curator::SpotController>(true)) {
        const std::string name = spot->gameObject().name();
        waiting.insert(name);
        // The price is kept from the first sighting because the spot can no longer be asked once
        // its object is gone.
        if (!spots_.count(name)) spots_[name] = spot->price;
        // Cash goes into a spot packet by packet while the player stands on it: spending, not idling.
        auto owed = owed_.find(name);
        // Less owed than at the last look means cash went in: 100 then 80 records a payment. A
        // spot seen for the first time has nothing to compare with.
        if (owed != owed_.end() && spot->cashLeftUI < owed->second) {
            paymentTimes_.push_back(now);
            // Each new run of payments, and what the player was about when it began.
            auto last = paidAt_.find(name);
            // The pause is measured from the last payment, not from the start of the run: payments
            // at 5, 6 and 7 make one entry, and the next at 20 makes another.
            if (last == paidAt_.end() || now - last->second > 10.0f)
                Note(now, "paying into " + name + " (" + doing + ")", false);
            paidAt_[name] = now;
        }
        owed_[name] = spot->cashLeftUI;
    }
    // A spot's object goes once it is paid off.
    for (auto it = spots_.begin(); it != spots_.end();) {
        if (waiting.count(it->first)) {
            ++it;
            continue;
        }
        // Noted before the erase, which destroys the name and price that `it` points to.
        Note(now, it->first + " (" + std::to_string(it->second) + ")", true);
        it = spots_.erase(it);
    }
}

void AutoPlayerDiary::LookAtPaintings(float now) {
    auto* manager = curator::PaintingManager::Instance;
    auto* user = curator::UserManager::Instance;
    if (!manager || !user) return;
    for (auto& handle : manager->paintingControllers) {
        auto* p = handle.get();
        if (!p) continue;
        const std::string name = p->gameObject().name();
        const bool owned = p->isAttached || p->hasBeenRestored || p->hasBeenBonusSelected;
        // The insert runs before the isAttached test, so a painting first seen on a wall is
        // remembered without an entry here. One gained during the tutorial is remembered silently
        // too, and gets no late purchase entry afterwards.
        if (owned && owned_.insert(name).second && !p->isAttached) {
            if (p->hasBeenBonusSelected)
                Note(now, "chest: " + name, true);
            else if (!user->ShouldShowTutorial())
                Note(now, "bought " + name + " (" + std::to_string(p->price) + ")", true);
        }
        if (p->isAttached && hung_.insert(name).second) Note(now, "hung " + name, false, true);
        // A painting that is neither dirty nor clean stays in dirty_, so the cleaning is still
        // noted when it ends. One that was not seen dirty gives no entry, as erase then returns 0.
        if (p->IsDirty())
            dirty_.insert(name);
        else if (p->IsClean() && dirty_.erase(name))
            Note(now, "cleaned " + name, true);
    }
}

// The stretch's two ends join the event times, so the gaps before the first event and after the
// last count as well. With the tutorial over at 100, purchases at 160 and 400 and `until` 450, the
// gaps are 60, 240 and 50, and the result is {160, 240}.
std::pair<float, float> AutoPlayerDiary::LongestQuiet(Quiet quiet, float until) const {
    if (tutorialEnd_ < 0) return {0, 0};
    std::vector<float> times{tutorialEnd_, until};
    for (const auto& e : entries_)
        if (e.purchase && e.time >= tutorialEnd_) times.push_back(e.time);
    auto add = [&](const std::vector<float>& more) {
        for (float t : more)
            if (t >= tutorialEnd_) times.push_back(t);
    };
    // The kinds nest: each adds times to the one before, so a stricter kind can't report a longer
    // stretch.
    if (quiet != Quiet::NoPurchase) add(paymentTimes_);
    if (quiet == Quiet::NoSpendingOrXp) add(xpTimes_);
    std::sort(times.begin(), times.end());
    std::pair<float, float> longest{tutorialEnd_, 0};
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i] - times[i - 1] > longest.second) longest = {times[i - 1], times[i] - times[i - 1]};
    return longest;
}

std::vector<float> AutoPlayerDiary::LongestIdleByHour(float until) const {
    std::vector<float> longest;
    if (tutorialEnd_ < 0) return longest;
    std::vector<float> times{tutorialEnd_, until};
    for (const auto& e : entries_)
        if ((e.purchase || e.hanging) && e.time >= tutorialEnd_) times.push_back(e.time);
    std::sort(times.begin(), times.end());
    const float hour = 3600;
    // One slot for each hour begun: `until` 5000 gives two. Hours run from time zero, so those
    // before the tutorial's end stay at 0.
    longest.assign(static_cast<size_t>(std::ceil(until / hour)), 0.0f);
    for (size_t i = 1; i < times.size(); ++i)
        for (size_t h = 0; h < longest.size(); ++h) {
            // Clips the gap to hour h. A gap from 3000 to 4500 gives 600 seconds to hour 0 and 900
            // to hour 1; an hour it doesn't touch ends up with `to` at or before `from`.
            float from = std::max(times[i - 1], hour * static_cast<float>(h));
            float to = std::min(times[i], hour * static_cast<float>(h + 1));
            if (to > from) longest[h] = std::max(longest[h], to - from);
        }
    return longest;
}

nlohmann::json AutoPlayerDiary::ExperienceLeft() {
    int spots = 0, walls = 0, paintings = 0;
    if (auto* world = engine::World::Current())
        for (auto* spot : world->FindObjectsOfType<curator::SpotController>(true)) {
            auto* hire = dynamic_cast<curator::HireSpotController*>(spot);
            // A spot that is not a hire spot counts as paying experience; a hire spot counts
            // unless its reward is None.
            if (!hire || hire->xpRewardType != curator::XpRewardType::None) ++spots;
        }
    if (auto* museum = curator::MuseumManager::Instance)
        for (const auto& room : museum->museumRoomControllers) {
            if (!room) continue;
            for (const auto& location : room->paintingLocationControllers)
                if (location && location->IsFree()) ++walls;
        }
    if (auto* manager = curator::PaintingManager::Instance)
        for (const auto& p : manager->paintingControllers)
            if (p && !p->isAttached) ++paintings;
    // Hanging takes both a wall and a painting, so the smaller number decides: three free walls
    // and no painting leave nothing to earn there.
    return {{"spots", spots},
            {"freeWalls", walls},
            {"paintingsNotHung", paintings},
            {"any", spots > 0 || std::min(walls, paintings) > 0}};
}

nlohmann::json AutoPlayerDiary::Summary() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& e : entries_)
        entries.push_back({Rounded(e.time), e.what});
    auto stretch = [&](Quiet quiet) {
        auto [from, length] = LongestQuiet(quiet, lastLook_);
        return nlohmann::json{{"from", Rounded(from)}, {"seconds", Rounded(length)}};
    };
    // The place in this array is the hour's number, starting at 0.
    nlohmann::json hourly = nlohmann::json::array();
    for (float seconds : LongestIdleByHour(lastLook_))
        hourly.push_back(Rounded(seconds));
    return {{"entries", entries},
            {"longestWithoutPurchase", stretch(Quiet::NoPurchase)},
            {"longestWithoutSpending", stretch(Quiet::NoSpending)},
            {"longestWithoutSpendingOrXp", stretch(Quiet::NoSpendingOrXp)},
            {"longestWithoutPurchaseOrHangingByHour", hourly},
            {"experienceLeft", ExperienceLeft()}};
}

} // namespace app
