/*
 * Keeps integer and string settings in one SQLite table, reached through four statements that are
 * prepared at open and reused by later calls. Opening connects, checks integrity, sets the journal
 * and prepares the statements, in that order. A Damaged result renames the file and tries once
 * more; if that fails too, the handle is closed. A null db switches the store over: reads and
 * writes then go to an in-memory map. Failed writes are reported through lastError_ and stderr,
 * not to the caller.
 */
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>
#include <variant>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Not owned; the destructor of the store it points at sets it back to null.
SettingsStore* mainStore = nullptr;

// These numbers are stored in the kind column, so changing them would misread existing files.
enum Kind { kIntKind = 0, kStringKind = 1 };

// An existing table with other columns passes this statement; the mismatch shows when Prepare
// compiles the queries that name the columns.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT "
    "NULL, int_value INTEGER, text_value TEXT)";

// Finalizes on scope exit, so early returns never leak a statement.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// Why an open attempt failed: a damaged file is moved aside and replaced, anything else (no permission,
// a full disk) is left alone, because the file may be perfectly good.
enum class OpenFailure { None, Damaged, Other };

bool IsDamageCode(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string FreeAsideName(const std::string& path) {
    // Takes the first free number, so earlier damaged files are kept: if ".corrupt-1" exists, the
    // result ends in ".corrupt-2".
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec) return candidate;
    }
}

} // namespace

struct SettingsStore::Impl {
    // monostate: a row edited by hand into something that is neither kind; it exists but reads as neither.
    using Value = std::variant<std::monostate, int, std::string>;

    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // Used only while no database is open, so that the game still runs on an unwritable disk.
    std::map<std::string, Value> memory;

    ~Impl() { Close(); }

    void Close() {
        // Statements go before the connection, because sqlite3_close refuses to close while any
        // are left. Finalizing null does nothing, so this also works after a partly finished Open
        // and when called twice.
        for (sqlite3_stmt** s : {&select, &upsert, &remove, &removeAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string Error(const std::string& what) const {
        // sqlite3_open_v2 leaves the handle null only when it cannot allocate one.
        return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Runs a statement that returns at most one text row; the row's text goes to out.
    int QueryText(const char* sql, std::string* out) {
        Statement st;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string first;
        bool any = false;
        // quick_check can return a row for each problem it finds; they are joined with "; " so
        // that the error message shows them all.
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st.s, 0);
            if (!any)
                first = t ? reinterpret_cast<const char*>(t) : "";
            else
                first += "; " + std::string(t ? reinterpret_cast<const char*>(t) : "");
            any = true;
        }
        if (out) *out = first;
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenFailure Open(const std::string& path, std::string* error) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed open usually still leaves a handle, which supplies the message here and which
        // the caller must release with Close.
        if (rc != SQLITE_OK) {
            *error = Error("cannot open " + path);
            return IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Other;
        }
        // Waits up to 2000 ms for another connection's lock before giving up; set first so that
        // the checks below wait as well.
        sqlite3_busy_timeout(db, 2000);
        // SQLite may not read the file until the first query, so a file that is no database can
        // surface here. Checking comes before Configure and Prepare because those can write to the
        // file.
        if (OpenFailure f = Check(path, error); f != OpenFailure::None) return f;
        if (OpenFailure f = Configure(path, error); f != OpenFailure::None) return f;
        return Prepare(path, error);
    }

    OpenFailure Check(const std::string& path, std::string* error) {
        std::string verdict;
        int rc = QueryText("PRAGMA quick_check", &verdict);
        if (rc != SQLITE_OK) {
            bool damaged = IsDamageCode(rc);
            *error = Error(damaged ? path + " is not a usable database" : "cannot read " + path);
            return damaged ? OpenFailure::Damaged : OpenFailure::Other;
        }
        // A sound database answers with the single row "ok".
        if (verdict != "ok") {
            *error = path + " failed its integrity check: " + verdict;
            return OpenFailure::Damaged;
        }
        return OpenFailure::None;
    }

    // The durability promise rests on these two settings, so they are read back rather than trusted.
    OpenFailure Configure(const std::string& path, std::string* error) {
        std::string mode, sync;
        int rc = QueryText("PRAGMA journal_mode=WAL", &mode);
        if (rc == SQLITE_OK) rc = QueryText("PRAGMA synchronous=FULL", nullptr);
        if (rc == SQLITE_OK) rc = QueryText("PRAGMA synchronous", &sync);
        if (rc != SQLITE_OK) {
            *error = Error("cannot set the journal of " + path);
            return IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Other;
        }
        if (mode != "wal" || sync != "2") {
            *error = path + " runs with journal_mode=" + mode + " synchronous=" + sync +
                     " instead of wal and 2 (FULL); writes would not be durable";
            // The file itself is sound, so it is not reported as Damaged and stays where it is.
            return OpenFailure::Other;
        }
        return OpenFailure::None;
    }

    OpenFailure Prepare(const std::string& path, std::string* error) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, &message);
        sqlite3_free(message);
        const char* sql[] = {
            "SELECT kind, int_value, text_value FROM settings WHERE key = ?1",
            "INSERT INTO settings (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) ON "
            "CONFLICT(key) DO "
            "UPDATE SET kind = excluded.kind, int_value = excluded.int_value, text_value = "
            "excluded.text_value",
            "DELETE FROM settings WHERE key = ?1",
            "DELETE FROM settings",
        };
        // Same order as the sql array: entry i is compiled into target i. The loop stops at the
        // first error, leaving the later pointers null for Close.
        sqlite3_stmt** targets[] = {&select, &upsert, &remove, &removeAll};
        for (size_t i = 0; i < 4 && rc == SQLITE_OK; ++i)
            rc = sqlite3_prepare_v2(db, sql[i], -1, targets[i], nullptr);
        if (rc == SQLITE_OK) return OpenFailure::None;
        *error = Error("cannot use the settings table of " + path);
        // A database whose settings table has other columns is not ours to repair; moving it aside keeps it.
        return OpenFailure::Damaged;
    }

    // An empty optional means no such key; a monostate means that the row exists but holds no
    // usable value, so HasKey is true while both getters return their defaults.
    std::optional<Value> Read(const std::string& key) {
        if (!db) {
            auto it = memory.find(key);
            if (it == memory.end()) return std::nullopt;
            return it->second;
        }
        sqlite3_reset(select);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<Value> result;
        // The row must be copied out before the reset below, which invalidates the column data.
        // The reset also ends the read, which would otherwise hold up the checkpoint in Save.
        if (sqlite3_step(select) == SQLITE_ROW) result = RowValue();
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return result;
    }

    Value RowValue() {
        int kind = sqlite3_column_int(select, 0);
        // The type is checked because SQLite would convert a NULL or text column to a number, such
        // as 0.
        if (kind == kIntKind && sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 1);
            // An integer outside the int range is not cut down: 3000000000 is above INT_MAX, falls
            // through and comes back as monostate.
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        }
        if (kind != kStringKind) return std::monostate();
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        // The byte count is asked for after the text, since fetching the text may convert it and
        // change its length. Using the count keeps embedded zero characters.
        size_t n = static_cast<size_t>(sqlite3_column_bytes(select, 2));
        return std::string(t ? t : "", t ? n : 0);
    }

    // Each call is a transaction of its own (autocommit), committed to disk before it returns.
    bool Run(sqlite3_stmt* st, std::string* error) {
        int rc = sqlite3_step(st);
        // Done after a failure too: SQLite rejects new bindings on a statement that was stepped
        // and not reset.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_DONE) return true;
        *error = Error("settings write failed");
        return false;
    }

    bool Write(const std::string& key, const Value& value, std::string* error) {
        if (!db) {
            memory[key] = value;
            return true;
        }
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // Only int and string values may be written; std::get below throws on a monostate. The
        // column of the other kind is set to null, so SetInt over a string key also clears the old
        // text.
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kIntKind);
            sqlite3_bind_int(upsert, 3, *i);
            sqlite3_bind_null(upsert, 4);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kStringKind);
            sqlite3_bind_null(upsert, 3);
            sqlite3_bind_text(upsert, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return Run(upsert, error);
    }

    bool Delete(const std::string& key, std::string* error) {
        if (!db) {
            memory.erase(key);
            return true;
        }
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return Run(remove, error);
    }

    bool DeleteAll(std::string* error) {
        memory.clear();
        return !db || Run(removeAll, error); // one statement, so one transaction
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() {
    if (mainStore == this) mainStore = nullptr;
}

bool SettingsStore::Open(const std::string& path) {
    Close();
    // Values kept in memory while no database was open are dropped here, not copied into the file.
    impl_->memory.clear();
    path_ = path;
    lastError_.clear();
    movedAside_.clear();
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent path and needs no folder.
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        lastError_ = "cannot create the folder " + parent.string() + ": " + ec.message();
        std::cerr << "Settings store: " << lastError_ << "; progress is kept in memory only.\n";
        return false;
    }
    std::string error;
    OpenFailure failure = impl_->Open(path, &error);
    if (failure == OpenFailure::Damaged) {
        // The handle is released before the rename, and Impl::Open needs a closed Impl to start
        // from. There is one retry only; if the move fails, failure stays Damaged.
        impl_->Close();
        if (MoveAside(error)) failure = impl_->Open(path, &error);
    }
    if (failure == OpenFailure::None) return true;
    // Sets db to null, which sends later calls to the memory map.
    impl_->Close();
    // MoveAside may already have stored a fuller message, which is kept.
    if (lastError_.empty()) lastError_ = error;
    std::cerr << "Settings store: " << lastError_ << "; progress is kept in memory only.\n";
    return false;
}

// Renames the damaged file with its journal files, never deletes it: the player's data may still be
// recoverable by hand.
bool SettingsStore::MoveAside(const std::string& reason) {
    std::string target = FreeAsideName(path_);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        lastError_ = reason + "; moving it to " + target + " failed: " + ec.message();
        return false;
    }
    // SQLite finds journal files by the database's name plus these suffixes. Moving them keeps an
    // old journal away from the fresh store and beside the data it belongs to.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    movedAside_ = target;
    std::cerr << "Settings store: " << reason << ". The file was moved to " << target
              << " and a fresh store was started.\n";
    return true;
}

void SettingsStore::Close() {
    impl_->Close();
}

bool SettingsStore::isOpen() const {
    return impl_->db != nullptr;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return impl_->Read(key).has_value();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    std::optional<Impl::Value> v = impl_->Read(key);
    // Kinds are not converted: a key set to the string "5" gives the default here, not 5.
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::optional<Impl::Value> v = impl_->Read(key);
    const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    // lastError_ changes only on failure, so an old message remains after later successful writes.
    if (!impl_->Write(key, value, &lastError_)) Report();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    if (!impl_->Write(key, value, &lastError_)) Report();
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (!impl_->Delete(key, &lastError_)) Report();
}

void SettingsStore::DeleteAll() {
    if (!impl_->DeleteAll(&lastError_)) Report();
}

void SettingsStore::Save() {
    // TRUNCATE also cuts the journal file to zero length. If the checkpoint cannot finish, the
    // committed writes are still in the journal.
    if (impl_->db)
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SettingsStore::Report() const {
    std::cerr << "Settings store " << path_ << ": " << lastError_ << "\n";
}

SettingsStore* SettingsStore::Main() {
    return mainStore;
}
void SettingsStore::SetMain(SettingsStore* store) {
    mainStore = store;
}

} // namespace engine
