/*
 * Joins figures from the live game's managers with the progress last read from the settings store,
 * and turns them into a progress line, a closing summary and a JSON report. Sample has to be
 * called through the run: it alone refreshes the stored progress and notes the milestones that the
 * output methods later read. Those methods are const and do not read the store again, so their
 * store figures are as old as the last successful read. A manager may be absent, so each is
 * checked before use and its figures become null, zero, empty or the stored value.
 */
#include "app/Report.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelManager.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "museum/ActivableController.h"
#include "museum/DecorController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingLocationController.h"
#include "ui/TutorialUIController.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <sstream>

namespace app {

namespace {

// An unset time becomes a JSON null, so the key stays in the report and a reader can tell "not
// reached" from 0.
nlohmann::json OrNull(const std::optional<double>& t) {
    return t ? nlohmann::json(*t) : nlohmann::json();
}

nlohmann::json FrameTimes(const FrameTimeHistogram& times) {
    // Without a recorded frame there is no mean or percentile to give, so the whole entry is null.
    if (times.count() == 0) return nullptr;
    return {{"mean", times.mean()}, {"p99", times.Percentile(99)}, {"max", times.max()}};
}

// The resident memory of the process in KiB, as the kernel counts it; null where it cannot be read.
nlohmann::json ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The prefix is six characters long; stoll then skips the blanks and stops at the unit, so
    // "VmRSS:   5120 kB" gives 5120. Where the file cannot be opened the loop does not run at all.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return nullptr;
}

// What the allocator holds for live allocations, in KiB: beside the resident size it tells growth of
// the game's own data from memory the allocator keeps after frees. Null without glibc.
nlohmann::json HeapInUseKb() {
#if defined(__GLIBC__)
    const auto info = mallinfo2(); // small blocks in use, and the large ones mapped on their own
    return static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
#else
    return nullptr;
#endif
}

// Figures of the living museum; null when the scene has no museum.
nlohmann::json Visitors() {
    auto* visitors = curator::VisitorManager::Instance;
    return visitors ? nlohmann::json(visitors->GetVisitorsCount()) : nlohmann::json();
}
nlohmann::json VisitorsSpawned() {
    auto* visitors = curator::VisitorManager::Instance;
    return visitors ? nlohmann::json(visitors->GetTotalVisitorsCount()) : nlohmann::json();
}
nlohmann::json Garbage() {
    auto* visitors = curator::VisitorManager::Instance;
    return visitors ? nlohmann::json(visitors->GetGarbageItems()) : nlohmann::json();
}
nlohmann::json Popularity() {
    auto* museum = curator::MuseumManager::Instance;
    return museum ? nlohmann::json(museum->GetPopularity()) : nlohmann::json();
}

// What the running scene shows, next to what the store says: rooms open, staff switched on, paintings on
// the walls, whether the tutorial overlay is up, and which screen the game is on.
nlohmann::json Live() {
    nlohmann::json live;
    auto* museum = curator::MuseumManager::Instance;
    std::vector<int> rooms;
    if (museum)
        for (auto& room : museum->museumRoomControllers)
            if (room && room->IsOpen()) rooms.push_back(room->roomId);
    // Set even without a museum, so "rooms" is then an empty list and not a missing key.
    live["rooms"] = rooms;
    live["paintingsOnWalls"] = 0;
    if (museum) {
        int hung = 0;
        for (auto* location : museum->GetOpenLocations())
            if (!location->IsFree()) ++hung;
        live["paintingsOnWalls"] = hung;
    }
    std::vector<std::string> staff, decor;
    // Staff and decor share one base class, so the cast sorts them: whatever is activated and is
    // not a DecorController counts as staff.
    if (auto* world = engine::World::Current())
        for (auto* activable : world->FindObjectsOfType<curator::ActivableController>(true))
            if (activable->IsActivated())
                (dynamic_cast<curator::DecorController*>(activable) ? decor : staff)
                    .push_back(activable->gameObject().name());
    live["staff"] = staff;
    live["decor"] = decor;
    auto* tutorial = curator::TutorialUIController::Instance;
    live["tutorialShown"] = tutorial && tutorial->gameObject().activeInHierarchy();
    if (auto* game = curator::GameManager::Instance) {
        static const char* const kStates[] = {"Loading", "Tutorial", "Museum", "Workshop", "ExaminationRoom"};
        // The names are picked by the enum's number, so their order must follow GameState's, and a
        // new state needs both a name here and a higher bound than 5. Without a game manager the
        // key is left out.
        const int state = static_cast<int>(game->gameState);
        live["gameState"] = state >= 0 && state < 5 ? kStates[state] : "?";
    }
    return live;
}

} // namespace

Report::Report(std::string storePath) : storePath_(std::move(storePath)) {}

void Report::ReadStore() {
    StoreProgress read = StoreProgress::Read(storePath_);
    // A failed read keeps the last good progress, so a store that is locked for a moment does not
    // drop the figures to zero.
    if (read.readable) progress_ = std::move(read);
}

void Report::Sample(double seconds) {
    auto* user = curator::UserManager::Instance;
    // Each milestone is written only while it is unset, so the first time stands even if the
    // condition later turns false. The check on user keeps a missing manager from passing as a
    // finished tutorial.
    if (user && !user->ShouldShowTutorial() && !milestones_.tutorialFinished)
        milestones_.tutorialFinished = seconds;
    if (curator::LevelManager::CurrentLevelId() >= 5 && !milestones_.level5Reached)
        milestones_.level5Reached = seconds;
    // What follows runs only after a new read of the store, so the two milestones below can be
    // noted up to about half a second of game time late. The first call always reads, as the mark
    // starts at 0.
    if (seconds + 1e-9 < nextStoreRead_) return;
    nextStoreRead_ = seconds + 0.5;
    ReadStore();
    // A readable store always lists room 1, so two entries mean that one more room was bought.
    if (progress_.openRooms.size() >= 2 && !milestones_.secondRoomOpened)
        milestones_.secondRoomOpened = seconds;
    if (!progress_.staff.empty() && !milestones_.firstStaffHired) milestones_.firstStaffHired = seconds;
}

std::string Report::ProgressLine(double seconds) const {
    auto* user = curator::UserManager::Instance;
    std::ostringstream line;
    // The small addition keeps 29.9999999 from printing as 29. Level, cash and visitors are live,
    // the rest comes from the store, so the two halves of a line can differ by a moment.
    line << "[" << static_cast<long long>(seconds + 1e-6) << " s] level "
         << curator::LevelManager::CurrentLevelId() << " cash " << (user ? user->GetCash() : 0)
         << " visitors " << Visitors() << " rooms " << progress_.openRooms.size() << " staff "
         << progress_.staff.size() << " decor " << progress_.decor.size();
    return line.str();
}

nlohmann::json Report::ToJson(double seconds, int64_t frames) const {
    auto* user = curator::UserManager::Instance;
    nlohmann::json r;
    r["seconds"] = seconds;
    r["frames"] = frames;
    // Tutorial, xp and cash fall back on the stored values when there is no user manager.
    r["tutorialFinished"] = user ? !user->ShouldShowTutorial() : progress_.tutorialDone;
    r["level"] = curator::LevelManager::CurrentLevelId();
    r["xp"] = user ? user->GetXp() : progress_.xp;
    r["cash"] = user ? user->GetCash() : progress_.cash;
    r["rooms"] = progress_.openRooms;
    r["staff"] = progress_.staff;
    r["decor"] = progress_.decor;
    r["paintingsHung"] = progress_.paintingsHung;
    r["visitors"] = Visitors();
    r["visitorsSpawned"] = VisitorsSpawned();
    r["garbage"] = Garbage();
    r["popularity"] = Popularity();
    r["frameTimeMs"] = FrameTimes(frameTimes_);
    r["residentKb"] = ResidentKb();
    r["heapInUseKb"] = HeapInUseKb();
    // The split figures are given only if every recorded frame came with its parts. With 100
    // player times against 101 frames the means would cover different frames, so all three entries
    // are left out.
    if (playerTimes_.count() > 0 && playerTimes_.count() == frameTimes_.count()) {
        r["gameFrameTimeMs"] = FrameTimes(gameTimes_); // the frame without the built-in player
        r["playerTimeMs"] = FrameTimes(playerTimes_);
        r["gameCpuTimeMs"] = FrameTimes(gameCpuTimes_);
    }
    r["live"] = Live();
    r["milestones"] = {{"tutorialFinished", OrNull(milestones_.tutorialFinished)},
                       {"secondRoomOpened", OrNull(milestones_.secondRoomOpened)},
                       {"firstStaffHired", OrNull(milestones_.firstStaffHired)},
                       {"level5Reached", OrNull(milestones_.level5Reached)}};
    return r;
}

std::string Report::Summary(double seconds) const {
    auto when = [](const std::optional<double>& t) {
        if (!t) return std::string("not reached");
        std::ostringstream s;
        // Rounds to the nearest second, unlike ProgressLine, which cuts: 12.6 shows as 13 here and
        // as 12 there.
        s << static_cast<long long>(*t + 0.5) << " s";
        return s.str();
    };
    std::ostringstream out;
    out << "summary " << ProgressLine(seconds) << "\n"
        << "  tutorial finished: " << when(milestones_.tutorialFinished) << "\n"
        << "  second room open:  " << when(milestones_.secondRoomOpened) << "\n"
        << "  first staff hired: " << when(milestones_.firstStaffHired) << "\n"
        << "  level 5 reached:   " << when(milestones_.level5Reached);
    return out.str();
}

bool Report::Write(const std::string& path, double seconds, int64_t frames,
                   const nlohmann::json& extra) const {
    nlohmann::json r = ToJson(seconds, frames);
    // Keys in extra replace those of the same name in the report; anything but an object is
    // ignored.
    if (extra.is_object()) r.update(extra);
    // Cleared first, so that the message below cannot name an error left by some earlier call.
    errno = 0;
    std::ofstream f(path);
    if (f) f << r.dump(2) << "\n";
    if (f.is_open()) f.close();
    // A failed open has already set the fail bit, so this one test covers opening, writing and
    // closing.
    if (!f.fail()) return true;
    std::cerr << "curator: cannot write the report to " << path << (errno ? ": " : "")
              << (errno ? std::strerror(errno) : "") << "\n";
    return false;
}

} // namespace app
