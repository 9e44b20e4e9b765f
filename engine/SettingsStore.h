#pragma once
// The persistent key-value store of integers and strings, on SQLite. Every write is its own durable
// transaction (WAL journal, synchronous FULL), so an acknowledged write survives a crash or power
// loss. One table, readable with the sqlite3 tool:
//   CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)
// where kind is 0 for an integer and 1 for a string.
//
// Damage: a file that is not a database or fails PRAGMA integrity_check (which, unlike quick_check,
// also sees a damaged key index) is moved aside (kept as "<file>.corrupt-<n>") and reported. Its rows
// are then copied into a fresh file when the table itself still reads (index damage loses nothing);
// otherwise a fresh, empty store starts.
//
// Writes that cannot reach the disk (a read-only file or folder, a full disk) never cost what could
// be read: the file is read as it is, the game's changes are kept in memory on top of it, the failure
// is reported once, and a later write that succeeds takes the kept changes with it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    // What a read found. A read that failed is not a missing key: nothing may be decided as if the
    // key were absent (a first launch, say) when it could not be read.
    enum class Lookup { Found, Missing, Failed };

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the file (and its folder). False with a message in lastError() when the file can
    // be neither written nor read; the store then keeps values in memory only. A file that reads but
    // cannot be written opens (true) with isReadOnly().
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;
    bool isReadOnly() const;
    // True once a change could not be written: from then on some progress may exist only in memory.
    bool savingFailed() const { return savingFailed_; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }
    // Where a damaged file was moved by the last Open, or empty.
    const std::string& movedAside() const { return movedAside_; }
    // Rows copied from the damaged file into the fresh one by the last Open (0 when none could be).
    int salvagedRows() const { return salvagedRows_; }

    Lookup Find(const std::string& key) const;
    bool HasKey(const std::string& key) const { return Find(key) == Lookup::Found; }
    // The default when the key is missing or holds the other kind; nullopt when the read failed.
    std::optional<int> ReadInt(const std::string& key, int defaultValue) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll(); // one transaction
    // Writes are already durable; this checkpoints the journal into the main file.
    void Save();

    // The store the game uses (set up by the executable or a test).
    static SettingsStore* Main();
    static void SetMain(SettingsStore* store);

private:
    bool OpenWritable(std::string* error);
    bool OpenForReading(std::string* error);
    bool MoveAside(const std::string& reason);
    void Salvage(const std::string& from);
    void NoteWriteFailure(const std::string& error);
    void NoteReadFailure(const std::string& key) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string lastError_;
    std::string movedAside_;
    int salvagedRows_ = 0;
    bool savingFailed_ = false;
    mutable bool readFailureReported_ = false;
};

} // namespace engine
