// Stored values as a hand-edited or damaged (but readable) store may hold them: any kind, any integer,
// any text under the player record's keys. The record loads and answers without failing, and what it
// reads stays inside what the game can use.
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "tests/fuzz/FuzzCheck.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The first input byte of a row indexes this table: 0 gives "cash", 12 gives "receptionist", and
// 13 or more means the key is spelled out in the input. Reordering or inserting entries changes
// what saved inputs mean. The names with "mona", "1-2" and "receptionist" match the arguments the
// harness passes to the record below.
const char* const kKeys[] = {"cash",
                             "xp",
                             "music",
                             "sounds",
                             "vibrations",
                             "tutorial",
                             "entrance-price",
                             "lastTimePlayed",
                             "painting-wall",
                             "paintingAttachedTime-mona",
                             "max-paintingAttachedTime-mona",
                             "room-1-2",
                             "receptionist"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Reads the input from the front; past its end every read gives zeros.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool empty() const { return at >= size; }
    // At the end it returns 0 without moving, so `at` never passes `size`.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int64_t Int64() {
        uint64_t v = 0;
        // The first byte ends up highest: a lone 01 at the end of the input reads as
        // 0x0100000000000000. Shifting an unsigned value keeps this defined when the top bit gets
        // set.
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | Byte();
        return static_cast<int64_t>(v);
    }
    std::string Text() {
        // One length byte caps a text at 255 bytes, and the text is cut short where the input
        // ends.
        size_t n = Byte();
        std::string s;
        while (n-- > 0 && !empty())
            s.push_back(static_cast<char>(Byte()));
        return s;
    }
};

const fs::path& Folder() {
    // The process id keeps fuzzing processes that run side by side out of each other's store.
    static const fs::path folder =
        fs::temp_directory_path() / ("curator-fuzz-store-" + std::to_string(getpid()));
    return folder;
}

// Rows go in through SQLite itself, as a hand edit would: the store's own writes never make odd kinds.
void WriteRows(const std::string& path, Bytes in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be released.
        sqlite3_close(db);
        return;
    }
    // The table must exist before the insert is prepared. Its primary key makes a repeated key
    // replace the earlier row, so the last one wins.
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, int_value INTEGER, "
                 "text_value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    // Each pass takes at least one byte, so the loop ends for any input.
    while (!in.empty()) {
        uint8_t pick = in.Byte();
        std::string key = pick < kKeyCount ? kKeys[pick] : in.Text();
        uint8_t shape = in.Byte();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The bits of `shape` choose the columns, and bit 1 wins over 2 as 4 wins over 8. For
        // example, 21 (1 + 4 + 16) gives kind 1, an integer and a text, while 10 (2 + 8) gives a
        // kind from -128 to 127 and a fraction.
        sqlite3_bind_int(insert, 2, shape & 1 ? 1 : (shape & 2 ? static_cast<int8_t>(in.Byte()) : 0));
        if (shape & 4)
            sqlite3_bind_int64(insert, 3, in.Int64());
        else if (shape & 8)
            sqlite3_bind_double(insert, 3, static_cast<double>(in.Int64()) / 7.0);
        if (shape & 16) {
            std::string text = in.Text();
            sqlite3_bind_text(insert, 4, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // A reset keeps the bound values, so without this a row that skips a column would inherit
        // the previous row's value instead of NULL.
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
    const std::string path = (Folder() / "settings.db").string();
    // The writing connection is closed again before the store opens the same file.
    WriteRows(path, Bytes{data, size});

    engine::SettingsStore store;
    store.Open(path);
    engine::SettingsStore::SetMain(&store);
    {
        // The inner scope destroys the world, and the record with it, while the store is still
        // open and set as main.
        engine::World world;
        auto* user = world.CreateObject("Player record")->AddComponent<curator::UserManager>();
        FUZZ_CHECK(user->GetCash() >= 0);
        FUZZ_CHECK(user->GetEntrancePrice() >= 1);
        // These results have no range to check; the calls only have to return.
        user->GetXp();
        user->GetLastPlayedTime();
        user->GetRoomCashLeft(1, 2);
        user->GetHireCashleft("receptionist");
        user->GetPaintingVisitorsCount("mona");
        int limit = user->GetPaintingMaxVisitorsCount("mona", false);
        FUZZ_CHECK(limit >= 0);
        // Spending and earning from whatever was read must stay in range too.
        user->AddCash(-1000, false);
        // A balance under 1000 is the case that matters here: the spending must not take it below
        // zero.
        FUZZ_CHECK(user->GetCash() >= 0);
        user->AddCash(1000, false);
        FUZZ_CHECK(user->GetCash() >= 0);
        user->IncreaseEntrancePrice();
        FUZZ_CHECK(user->GetEntrancePrice() >= 1);
        user->DecreaseRoomCashLeft(1, 2, 50);
        FUZZ_CHECK(user->GetRoomCashLeft(1, 2) >= 0);
    }
    engine::SettingsStore::SetMain(nullptr);
    store.Close();
    fs::remove_all(Folder(), ec);
    return 0;
}
