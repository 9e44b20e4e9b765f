#pragma once
// The persistent key-value store of integers and strings, on SQLite. Every write is its own durable
// transaction (WAL journal, synchronous FULL), so an acknowledged write survives a crash or power
// loss. One table, readable with the sqlite3 tool:
//   CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)
// where kind is 0 for an integer and 1 for a string. A file that is not a database or fails
// PRAGMA quick_check is moved aside (kept as "<file>.corrupt-<n>") and reported; a fresh store starts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the file (and its folder). False with a message in lastError() when even a fresh
    // store cannot be made; the store then keeps values in memory only.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }
    // Where a damaged file was moved by the last Open, or empty.
    const std::string& movedAside() const { return movedAside_; }

    bool HasKey(const std::string& key) const;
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
    bool MoveAside(const std::string& reason);
    void Report() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string lastError_;
    std::string movedAside_;
};

} // namespace engine
