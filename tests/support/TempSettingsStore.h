#pragma once
// A real settings store in a fresh temporary folder, installed as the game's main store for the
// lifetime of the fixture. Reopen() closes and opens the same file, as a relaunch does.
#include "engine/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class TempSettingsStore {
public:
    TempSettingsStore() {
        char pattern[] = "/tmp/curator-store-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/settings.db";
        store_.Open(path_);
        engine::SettingsStore::SetMain(&store_);
    }
    ~TempSettingsStore() {
        engine::SettingsStore::SetMain(nullptr);
        store_.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempSettingsStore(const TempSettingsStore&) = delete;
    TempSettingsStore& operator=(const TempSettingsStore&) = delete;

    engine::SettingsStore& store() { return store_; }
    engine::SettingsStore* operator->() { return &store_; }
    const std::string& path() const { return path_; }
    void Reopen() {
        store_.Close();
        store_.Open(path_);
    }

private:
    std::string dir_;
    std::string path_;
    engine::SettingsStore store_;
};

} // namespace testing_support
