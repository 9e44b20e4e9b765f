#pragma once
// What a run achieved: the figures of the JSON report written at exit, the progress lines printed
// while it runs, and the times at which the player reached the milestones of the economy.
//
// Rooms, staff and hung paintings are read from the settings store itself (through a read-only
// connection of our own), so the report says what a relaunch would find, not what the scene happens
// to show. Everything else is read from the live game.
#include "app/FrameTimeHistogram.h"
#include "app/StoreProgress.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Milestones {
    std::optional<double> tutorialFinished; // game seconds
    std::optional<double> secondRoomOpened;
    std::optional<double> firstStaffHired;
    std::optional<double> level5Reached;
};

class Report {
public:
    explicit Report(std::string storePath);

    void RecordFrameTime(double ms) {
        frameTimes_.Add(ms);
        if (partsPending_) gameTimes_.Add(ms - pendingPlayerMs_);
        partsPending_ = false;
    }
    // The parts of the frame about to be recorded: the built-in player's own (wall clock), and the
    // game's without it in the thread's processor time, which other programs on a shared machine do
    // not inflate.
    void RecordFrameParts(double playerMs, double gameCpuMs) {
        playerTimes_.Add(playerMs);
        gameCpuTimes_.Add(gameCpuMs);
        pendingPlayerMs_ = playerMs;
        partsPending_ = true;
    }
    // Once a frame, after it ran: notes the milestones reached by `seconds` of game time. The store is
    // read at most every half second of game time, so the cost stays small and the times repeat.
    void Sample(double seconds);

    std::string ProgressLine(double seconds) const;
    // The lines printed at the end of a run: where it ended and when the milestones fell.
    std::string Summary(double seconds) const;
    nlohmann::json ToJson(double seconds, int64_t frames) const;
    // `extra` is merged in (figures only the caller knows). False, with a message on stderr, when the
    // file cannot be written in full (a full disk shows only when the data is flushed and closed).
    bool Write(const std::string& path, double seconds, int64_t frames,
               const nlohmann::json& extra = {}) const;

    const Milestones& milestones() const { return milestones_; }
    // The store as last read (every half second of game time).
    const StoreProgress& progress() const { return progress_; }

private:
    void ReadStore();

    std::string storePath_;
    FrameTimeHistogram frameTimes_;
    FrameTimeHistogram playerTimes_;
    FrameTimeHistogram gameCpuTimes_;
    FrameTimeHistogram gameTimes_; // each frame without the built-in player's part
    double pendingPlayerMs_ = 0;
    bool partsPending_ = false;
    StoreProgress progress_;
    double nextStoreRead_ = 0;
    Milestones milestones_;
};

} // namespace app
