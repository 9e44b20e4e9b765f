/*
 * Rebuilds the player's progress from the settings table in a single pass, handing each row to
 * Take, which sorts it by the form of its key. Nothing is kept between calls: Read opens its own
 * connection, fills a fresh StoreProgress and closes again. An integer key that no rule recognises
 * is taken for a hire spot.
 */
#include "app/StoreProgress.h"

#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <string_view>

namespace app {

namespace {

// Keys of the player record that are not hire spots; every other integer key is a hire identifier.
bool IsRecordKey(std::string_view key) {
    // A new integer setting that is no hire spot must be added to one of these lists, or it shows
    // up as hired staff whenever its value is 0.
    static constexpr std::array<std::string_view, 8> exact{
        "cash", "xp", "music", "sounds", "vibrations", "tutorial", "entrance-price", "lastTimePlayed"};
    static constexpr std::array<std::string_view, 4> prefixes{"painting-", "paintingAttachedTime-",
                                                              "max-paintingAttachedTime-", "room-"};
    if (std::find(exact.begin(), exact.end(), key) != exact.end()) return true;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return key.starts_with(p); });
}

// "room-A-B" with both numbers; false for anything else.
bool ParseRoomKey(std::string_view key, int& from, int& to) {
    if (!key.starts_with("room-")) return false;
    key.remove_prefix(5);
    size_t dash = key.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 >= key.size()) return false;
    // stoi throws both when there is no number and when it does not fit an int; either way the key
    // is refused. The outputs may be changed even then.
    try {
        from = std::stoi(std::string(key.substr(0, dash)));
        to = std::stoi(std::string(key.substr(dash + 1)));
    } catch (...) {
        return false;
    }
    return true;
}

void AddRoom(std::vector<int>& rooms, int id) {
    // Several passages can lead to one room: "room-1-3" and "room-2-3" both give 3, which must
    // count once.
    if (std::find(rooms.begin(), rooms.end(), id) == rooms.end()) rooms.push_back(id);
}

void Take(StoreProgress& p, std::string_view key, int kind, int value) {
    int from = 0, to = 0;
    // The dash in "painting-" matters, as it keeps the "paintingAttachedTime-" keys out of the
    // count.
    if (kind == 1) {
        if (key.starts_with("painting-")) ++p.paintingsHung;
        return;
    }
    if (key == "cash")
        p.cash = value;
    else if (key == "xp")
        p.xp = value;
    else if (key == "tutorial")
        p.tutorialDone = value == 0;
    else if (ParseRoomKey(key, from, to)) {
        if (value == 0) AddRoom(p.openRooms, to);
    } else if (!IsRecordKey(key) && value == 0) {
        // Decor spots are hire spots whose identifiers the museum generator starts with "decor-".
        (key.starts_with("decor-") ? p.decor : p.staff).emplace_back(key);
    }
}

} // namespace

StoreProgress StoreProgress::Read(const std::string& path) {
    StoreProgress p;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return p;
    }
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value FROM settings ORDER BY key", -1, &st, nullptr) ==
        SQLITE_OK) {
        p.readable = true;
        // Added only once the query is accepted, so an unreadable store reports no rooms at all.
        p.openRooms.push_back(1);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to SQLite and lasts only until the next step; Take copies the keys
            // it keeps.
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            Take(p, key ? key : "", sqlite3_column_int(st, 1), sqlite3_column_int(st, 2));
        }
        // The query sorts keys as text, which puts "room-1-10" before "room-1-2", so the numbers
        // are sorted here.
        std::sort(p.openRooms.begin(), p.openRooms.end());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return p;
}

} // namespace app
