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

bool HasUncheckpointedJournal(const std::string& path) {
    std::error_code ec;
    return fs::file_size(path + "-wal", ec) > 0 && !ec;
}

} // namespace

struct SettingsStore::Impl {
    // monostate: a row edited by hand into something that is neither kind; it exists but reads as neither.
    using Value = std::variant<std::monostate, int, std::string>;
    struct Read {
        Lookup lookup = Lookup::Missing;
        Value value;
    };

    sqlite3* db = nullptr;
    bool readOnly = false;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // Changes not (yet) on disk, read before the file: all of them while no database is open, those
    // whose write failed otherwise. nullopt marks a deleted key; wiped hides every row of the file.
    std::map<std::string, std::optional<Value>> pending;
    bool wiped = false;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&select, &upsert, &remove, &removeAll, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        readOnly = false;
    }

    void Forget() {
        pending.clear();
        wiped = false;
    }

    std::string Error(const std::string& what) const {
        // sqlite3_open_v2 leaves the handle null only when it cannot allocate one.
        return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Runs a statement that returns text rows; the rows, joined by "; ", go to out.
    int QueryText(const char* sql, std::string* out) {
        Statement st;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string rows;
        bool any = false;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st.s, 0);
            if (any) rows += "; ";
            rows += t ? reinterpret_cast<const char*>(t) : "";
            any = true;
        }
        if (out) *out = rows;
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenFailure OpenFile(const std::string& name, int flags, std::string* error) {
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            *error = Error("cannot open " + name);
            return IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Other;
        }
        sqlite3_busy_timeout(db, 2000);
        return OpenFailure::None;
    }

    OpenFailure OpenWritable(const std::string& path, std::string* error) {
        if (OpenFailure f = OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
            f != OpenFailure::None)
            return f;
        if (OpenFailure f = Check(path, error); f != OpenFailure::None) return f;
        // The system gave a read-only file although we asked to write: read it the read-only way.
        if (sqlite3_db_readonly(db, "main") == 1) {
            *error = path + " is read-only";
            return OpenFailure::Other;
        }
        if (OpenFailure f = Configure(path, error); f != OpenFailure::None) return f;
        return Prepare(path, error);
    }

    // A file that can be read but not written. Without write access to its folder SQLite cannot make
    // the journal's shared index; a file with no journal left over (the last run closed cleanly) is
    // then read as immutable, which needs none.
    OpenFailure OpenForReading(const std::string& path, std::string* error) {
        OpenFailure f = OpenFile(path, SQLITE_OPEN_READONLY, error);
        if (f == OpenFailure::None) f = Check(path, error);
        if (f == OpenFailure::Other && !HasUncheckpointedJournal(path)) {
            Close();
            std::string immutable = "file:" + path + "?immutable=1";
            f = OpenFile(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
            if (f == OpenFailure::None) f = Check(path, error);
        }
        if (f != OpenFailure::None) return f;
        readOnly = true;
        int rc = sqlite3_prepare_v2(db, "SELECT kind, int_value, text_value FROM settings WHERE key = ?1", -1,
                                    &select, nullptr);
        // A file without our table reads as an empty store; it is not ours to change.
        if (rc != SQLITE_OK) select = nullptr;
        return OpenFailure::None;
    }

    OpenFailure Check(const std::string& path, std::string* error) {
        std::string verdict;
        int rc = QueryText("PRAGMA integrity_check", &verdict);
        if (rc != SQLITE_OK) {
            bool damaged = IsDamageCode(rc);
            *error = Error(damaged ? path + " is not a usable database" : "cannot read " + path);
            return damaged ? OpenFailure::Damaged : OpenFailure::Other;
        }
        if (verdict != "ok") {
            *error = path + " failed its integrity check: " + verdict.substr(0, 300);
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
            "BEGIN IMMEDIATE",
            "COMMIT",
            "ROLLBACK",
        };
        sqlite3_stmt** targets[] = {&select, &upsert, &remove, &removeAll, &begin, &commit, &rollback};
        for (size_t i = 0; i < std::size(sql) && rc == SQLITE_OK; ++i)
            rc = sqlite3_prepare_v2(db, sql[i], -1, targets[i], nullptr);
        if (rc == SQLITE_OK) return OpenFailure::None;
        *error = Error("cannot use the settings table of " + path);
        // A database whose settings table has other columns is not ours to repair; moving it aside keeps
        // it. A disk that refuses the table is no reason to move a file.
        int primary = rc & 0xff;
        return primary == SQLITE_ERROR || IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Other;
    }

    Read Get(const std::string& key) {
        if (auto it = pending.find(key); it != pending.end())
            return it->second ? Read{Lookup::Found, *it->second} : Read{};
        if (wiped || !db || !select) return {};
        sqlite3_reset(select);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        Read result;
        int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW)
            result = {Lookup::Found, RowValue()};
        else if (rc != SQLITE_DONE)
            result.lookup = Lookup::Failed;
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

    bool Step(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    }

    bool StepWrite(const std::string& key, const std::optional<Value>& value) {
        sqlite3_stmt* st = value ? upsert : remove;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!value) return Step(st);
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(st, 2, kIntKind);
            sqlite3_bind_int(st, 3, *i);
            sqlite3_bind_null(st, 4);
        } else {
            const std::string* s = std::get_if<std::string>(&*value);
            sqlite3_bind_int(st, 2, kStringKind);
            sqlite3_bind_null(st, 3);
            if (s)
                sqlite3_bind_text(st, 4, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, 4);
        }
        return Step(st);
    }

    // Writes every pending change in one transaction, committed to disk before it returns; on failure
    // nothing of it is written and the changes stay pending. True when nothing is left pending.
    bool Flush(std::string* error) {
        if (!db || readOnly) return false;
        if (pending.empty() && !wiped) return true;
        bool ok = Step(begin);
        if (ok && wiped) ok = Step(removeAll);
        for (auto it = pending.begin(); ok && it != pending.end(); ++it)
            ok = StepWrite(it->first, it->second);
        if (ok) ok = Step(commit);
        if (!ok) {
            *error = Error("settings write failed");
            if (!sqlite3_get_autocommit(db)) Step(rollback);
            return false;
        }
        Forget();
        return true;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() {
    if (mainStore == this) mainStore = nullptr;
}

bool SettingsStore::Open(const std::string& path) {
    Close();
    impl_->Forget();
    path_ = path;
    lastError_.clear();
    movedAside_.clear();
    salvagedRows_ = 0;
    savingFailed_ = false;
    readFailureReported_ = false;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string error;
    if (ec)
        error = "cannot create the folder " + parent.string() + ": " + ec.message();
    else if (OpenWritable(&error))
        return true;
    impl_->Close();
    std::string readError;
    if (fs::exists(path, ec) && OpenForReading(&readError)) return true;
    impl_->Close();
    if (lastError_.empty()) lastError_ = error;
    savingFailed_ = true;
    std::cerr << "Settings store: " << lastError_ << "; progress is kept in memory only.\n";
    return false;
}

bool SettingsStore::OpenWritable(std::string* error) {
    OpenFailure failure = impl_->OpenWritable(path_, error);
    if (failure == OpenFailure::Damaged) {
        impl_->Close();
        if (MoveAside(*error)) {
            Salvage(movedAside_);
            failure = impl_->OpenWritable(path_, error);
        }
    }
    return failure == OpenFailure::None;
}

bool SettingsStore::OpenForReading(std::string* error) {
    if (impl_->OpenForReading(path_, error) != OpenFailure::None) return false;
    savingFailed_ = true;
    lastError_ = path_ + " can be read but not written";
    std::cerr << "Settings store: " << lastError_
              << ". The game plays from it, but progress will not be saved.\n";
    return true;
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
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    movedAside_ = target;
    std::cerr << "Settings store: " << reason << ". The file was moved to " << target << ".\n";
    return true;
}

// Copies what still reads of the damaged file into a fresh one at the store's path, row by row from the
// table itself (never through its index) into a table with a new index, so damage confined to the index
// costs nothing. A row written twice while the index was lost keeps its later value. Damage in the
// table makes the copy fail, and the store starts empty.
void SettingsStore::Salvage(const std::string& from) {
    std::error_code ec;
    const bool hadJournal = fs::exists(from + "-wal", ec) || fs::exists(from + "-shm", ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                             nullptr);
    Statement attach;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "ATTACH ?1 AS aside", -1, &attach.s, nullptr);
    if (rc == SQLITE_OK) {
        std::string uri = "file:" + from + "?mode=ro";
        sqlite3_bind_text(attach.s, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(attach.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db,
                          "BEGIN; INSERT OR REPLACE INTO main.settings (key, kind, int_value, text_value) "
                          "SELECT key, kind, int_value, text_value FROM aside.settings NOT INDEXED ORDER BY "
                          "rowid; COMMIT",
                          nullptr, nullptr, nullptr);
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    std::string verdict;
    int rows = 0;
    if (rc == SQLITE_OK) {
        sqlite3_exec(db, "DETACH aside", nullptr, nullptr, nullptr);
        Statement check, count;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check.s, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(check.s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count.s, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(count.s) == SQLITE_ROW) rows = sqlite3_column_int(count.s, 0);
        if (verdict != "ok") why = "the copy failed its check: " + verdict;
    }
    // The statements above are finalized only as they go out of scope, after this line: a plain close
    // would refuse (busy) and leave the connection open; this one closes when the last of them goes.
    sqlite3_close_v2(db);
    // Reading the kept file made journal files beside it; they hold nothing of the player's.
    if (!hadJournal && !HasUncheckpointedJournal(from))
        for (const char* suffix : {"-wal", "-shm"})
            fs::remove(from + suffix, ec);
    if (rc != SQLITE_OK || verdict != "ok") {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::error_code ignored;
            fs::remove(path_ + suffix, ignored);
        }
        std::cerr << "Settings store: nothing could be copied from " << from << " (" << why
                  << "); a fresh store was started.\n";
        return;
    }
    salvagedRows_ = rows;
    std::cerr << "Settings store: the " << rows << " entries that still read in " << from
              << " were copied into a fresh store.\n";
}

void SettingsStore::Close() {
    impl_->Close();
}

bool SettingsStore::isOpen() const {
    return impl_->db != nullptr;
}

bool SettingsStore::isReadOnly() const {
    return impl_->readOnly;
}

SettingsStore::Lookup SettingsStore::Find(const std::string& key) const {
    Lookup lookup = impl_->Get(key).lookup;
    if (lookup == Lookup::Failed) NoteReadFailure(key);
    return lookup;
}

std::optional<int> SettingsStore::ReadInt(const std::string& key, int defaultValue) const {
    Impl::Read r = impl_->Get(key);
    if (r.lookup == Lookup::Failed) {
        NoteReadFailure(key);
        return std::nullopt;
    }
    const int* i = std::get_if<int>(&r.value);
    return r.lookup == Lookup::Found && i ? *i : defaultValue;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    return ReadInt(key, defaultValue).value_or(defaultValue);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    Impl::Read r = impl_->Get(key);
    if (r.lookup == Lookup::Failed) NoteReadFailure(key);
    const std::string* s = std::get_if<std::string>(&r.value);
    return r.lookup == Lookup::Found && s ? *s : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    impl_->pending[key] = Impl::Value(value);
    std::string error;
    if (impl_->db && !impl_->readOnly && !impl_->Flush(&error)) NoteWriteFailure(error);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    impl_->pending[key] = Impl::Value(value);
    std::string error;
    if (impl_->db && !impl_->readOnly && !impl_->Flush(&error)) NoteWriteFailure(error);
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Without a file under the changes, forgetting the key is the whole deletion.
    if (!impl_->db && !impl_->wiped)
        impl_->pending.erase(key);
    else
        impl_->pending[key] = std::nullopt;
    std::string error;
    if (impl_->db && !impl_->readOnly && !impl_->Flush(&error)) NoteWriteFailure(error);
}

void SettingsStore::DeleteAll() {
    impl_->pending.clear();
    impl_->wiped = impl_->db != nullptr;
    std::string error;
    if (impl_->db && !impl_->readOnly && !impl_->Flush(&error)) NoteWriteFailure(error);
}

void SettingsStore::Save() {
    if (impl_->db && !impl_->readOnly)
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Told once: a game that writes every second would otherwise fill the terminal.
void SettingsStore::NoteWriteFailure(const std::string& error) {
    lastError_ = error;
    if (savingFailed_) return;
    savingFailed_ = true;
    std::cerr << "Settings store " << path_ << ": " << error
              << ". The game goes on, but progress will not be saved until writes succeed again.\n";
}

void SettingsStore::NoteReadFailure(const std::string& key) const {
    if (readFailureReported_) return;
    readFailureReported_ = true;
    std::cerr << "Settings store " << path_ << ": cannot read \"" << key
              << "\": " << (impl_->db ? sqlite3_errmsg(impl_->db) : "no database")
              << ". The value is taken as unknown, not as missing.\n";
}

SettingsStore* SettingsStore::Main() {
    return mainStore;
}
void SettingsStore::SetMain(SettingsStore* store) {
    mainStore = store;
}

} // namespace engine
