#include "core/UserManager.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "museum/MuseumManager.h"
#include "museum/OfficerManagerUIController.h"
#include "paintings/PaintingLocationController.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "ui/GameUIController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace curator {

ENGINE_REGISTER_COMPONENT(UserManager);

namespace {

// Reads give their defaults and writes are dropped when no store is set up (a bare test world).
int ReadInt(engine::SettingsStore* store, const std::string& key, int defaultValue) {
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

// The value behind a read-modify-write: nullopt when the stored value could not be read, so that the
// write is skipped instead of replacing the player's value with one worked out from a default.
std::optional<int> ReadForUpdate(engine::SettingsStore* store, const std::string& key, int defaultValue) {
    return store ? store->ReadInt(key, defaultValue) : std::optional<int>(defaultValue);
}

void WriteInt(engine::SettingsStore* store, const std::string& key, int value) {
    if (store) store->SetInt(key, value);
}

// What is left of a debt after paying `cash`: never below 0, and no overflow for any 32-bit payment.
int PaidDown(int current, int cash) {
    return static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(current) - cash, 0, std::numeric_limits<int>::max()));
}

int SaturatingAdd(int a, int b) {
    // Adding in 64 bits lets the clamp see the true sum: 2147483647 + 1 stays at 2147483647
    // instead of wrapping to a negative balance.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A debt reads -1 (never seen) or what is still owed; anything below is taken as never seen.
int DebtInRange(int stored) {
    return std::max(stored, -1);
}

bool IsMaxVisitorsCount(int stored) {
    return stored >= UserManager::MIN_MAX_VISITORS && stored < UserManager::MAX_MAX_VISITORS;
}

constexpr float kUnsavedNoticeSeconds = 6;

// The stored tutorial flag: 1 (pending) when absent, the stored integer when there is one, 0 for a
// value of the other kind (it is not the integer 1), nullopt when it cannot be read.
std::optional<int> ReadTutorial(engine::SettingsStore* store) {
    if (!store) return 1;
    switch (store->Find(UserManager::TUTORIAL)) {
    case engine::SettingsStore::Lookup::Missing:
        return 1;
    case engine::SettingsStore::Lookup::Failed:
        return std::nullopt;
    case engine::SettingsStore::Lookup::Found:
        break;
    }
    return store->ReadInt(UserManager::TUTORIAL, 0);
}

// Every level completed since fromId pays its own reward, on one panel; a level lost pays nothing.
int LevelUpReward(LevelManager& levels, int fromId) {
    const Level* now = levels.currentLevel;
    int reward = 0;
    for (int id = fromId; now && id < now->id; ++id)
        if (const Level* completed = levels.GetLevel(id)) reward += completed->GetCashReward();
    return reward;
}

} // namespace

engine::SettingsStore* UserManager::Store() {
    // Looked up at each use and not kept, so a store set up or replaced later is picked up.
    return engine::SettingsStore::Main();
}

std::string UserManager::Key(const char* pattern, const std::string& first, const std::string& second) {
    // One pass over the pattern alone: an identifier set in the scene may itself read "{1}", and must
    // come out as it stands.
    std::string_view rest = pattern;
    std::string key;
    while (!rest.empty()) {
        if (rest.starts_with("{0}") || rest.starts_with("{1}")) {
            key += rest[1] == '0' ? first : second;
            rest.remove_prefix(3);
        } else {
            key += rest.front();
            rest.remove_prefix(1);
        }
    }
    return key;
}

void UserManager::Describe(engine::FieldVisitor& v) {
    v.Field("resetPrefs", resetPrefs);
    v.Field("startCash", startCash);
}

void UserManager::Awake() {
    if (!Singleton::Claim(Instance, this)) return;
    LoadPrefs();
}

void UserManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void UserManager::LoadPrefs() {
    // A player who quits before finishing the tutorial starts from nothing next time, switches included.
    // Only a "tutorial" that is absent or reads 1 means that; one that cannot be read wipes nothing.
    std::optional<int> tutorial = ReadTutorial(Store());
    if (resetPrefs || tutorial == 1) ResetPrefs();
    if (!Store() || Store()->Find(CASH) == engine::SettingsStore::Lookup::Missing) AddCash(startCash, false);
    shouldPlayMusic = ReadBool(MUSIC);
    shouldPlaySounds = ReadBool(SOUNDS);
    shouldPlayVibrations = ReadBool(VIBRATIONS);
    // Never more than the office manager's panel can raise it to: a price is paid out pickup by pickup.
    entrancePrice =
        std::clamp(ReadInt(Store(), ENTRANCE_PRICE, 1), 1, OfficerManagerUIController::MAX_ENTRANCE_PRICE);
    // Unreadable is not pending: the record was not wiped, so it is played, not taught again.
    shouldShowTutorial = tutorial.has_value() && ReadTutorial(Store()) == 1;
}

// The player is told once, over the game screens, when progress cannot be kept on disk.
void UserManager::Update() {
    if (unsavedNoticeShown_ || !Store() || !Store()->savingFailed()) return;
    GameUIController* hud = GameUIController::Instance;
    if (!hud || !hud->gameObject().activeInHierarchy()) return;
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::Loading) return;
    unsavedNoticeShown_ = true;
    hud->ShowToast(UNSAVED_NOTICE, kUnsavedNoticeSeconds);
}

// Every stored switch defaults to on, and only the integer 1 reads as on.
bool UserManager::ReadBool(const char* key) const {
    return ReadInt(Store(), key, 1) == 1;
}

void UserManager::WriteBool(const char* key, bool value) {
    WriteInt(Store(), key, value ? 1 : 0);
}

int UserManager::GetCash() const {
    return std::max(0, ReadInt(Store(), CASH, 0));
}

bool UserManager::HasCash() const {
    return Store() && Store()->HasKey(CASH);
}

void UserManager::AddCash(int cashs, bool playSound) {
    if (std::optional<int> cash = ReadForUpdate(Store(), CASH, 0))
        WriteInt(Store(), CASH, std::max(0, SaturatingAdd(std::max(0, *cash), cashs)));
    PlayGainOrLoss(cashs, playSound);
    if (GameUIController::Instance) GameUIController::Instance->UpdateCashText();
}

void UserManager::PlayGainOrLoss(int amount, bool playSound) {
    if (amount >= 1) Utility::HapticVibration(HapticEvent::CashPickup);
    if (amount != 0 && playSound && shouldPlaySounds && AudioManager::Instance)
        AudioManager::Instance->Play(amount >= 1 ? "CollectCoins" : "Buy");
}

int UserManager::GetXp() const {
    return ReadInt(Store(), XP, 0);
}

void UserManager::AddXp(int xp, bool playSound) {
    // The level is known before the total changes: found only afterwards, it would already be the new
    // one and the levels just completed would go unpaid.
    LevelManager* levels = LevelManager::Instance;
    Level* before = levels ? levels->GetCurrentLevel() : nullptr;
    if (std::optional<int> stored = ReadForUpdate(Store(), XP, 0))
        WriteInt(Store(), XP, SaturatingAdd(*stored, xp));
    PlayGainOrLoss(xp, playSound);
    if (levels) {
        if (levels->UpdateCurrentLevel()) {
            int reward = before ? LevelUpReward(*levels, before->id) : 0;
            if (reward > 0 && MainUIController::Instance)
                StartCoroutine(MainUIController::Instance->ShowLevelCompletedUI(reward, 0.5f, true));
            if (MuseumManager::Instance) MuseumManager::Instance->UnlockSpotControllersIfNeeded();
        }
    }
    if (GameUIController::Instance) GameUIController::Instance->UpdateLevel(nullptr);
}

int UserManager::GetRoomCashLeft(int fromRoomId, int toRoomId) const {
    return DebtInRange(ReadInt(Store(), Key(ROOM, std::to_string(fromRoomId), std::to_string(toRoomId)), -1));
}

void UserManager::SetRoomCashLeft(int fromRoomId, int toRoomId, int cash) {
    WriteInt(Store(), Key(ROOM, std::to_string(fromRoomId), std::to_string(toRoomId)), cash);
}

void UserManager::DecreaseRoomCashLeft(int fromRoomId, int toRoomId, int cash) {
    std::string key = Key(ROOM, std::to_string(fromRoomId), std::to_string(toRoomId));
    if (std::optional<int> current = ReadForUpdate(Store(), key, -1))
        WriteInt(Store(), key, PaidDown(DebtInRange(*current), cash));
}

int UserManager::GetHireCashleft(const std::string& identifier) const {
    return DebtInRange(ReadInt(Store(), identifier, -1));
}

void UserManager::SetHireCashLeft(const std::string& identifier, int cash) {
    WriteInt(Store(), identifier, cash);
}

void UserManager::DecreaseHireCashLeft(const std::string& identifier, int cash) {
    if (std::optional<int> current = ReadForUpdate(Store(), identifier, -1))
        WriteInt(Store(), identifier, PaidDown(DebtInRange(*current), cash));
}

void UserManager::SavePaintingIdentifier(const std::string& paintingIdentifier,
                                         const PaintingLocationController* location) {
    if (!location || !Store()) return;
    // Each location has one entry, so a later painting replaces the earlier one there.
    Store()->SetString(Key(PAINTING, location->identifier), paintingIdentifier);
}

// An empty result means no location, no store or nothing saved for that location.
std::string UserManager::GetPaintingIdentifier(const PaintingLocationController* location) const {
    if (!location || !Store()) return "";
    return Store()->GetString(Key(PAINTING, location->identifier), "");
}

int UserManager::GetPaintingVisitorsCount(const std::string& paintingIdentifier) const {
    return std::max(0, ReadInt(Store(), Key(PAINTING_VISITORS, paintingIdentifier), 0));
}

void UserManager::SetPaintingVisitorsCount(const std::string& paintingIdentifier, int visitors) {
    WriteInt(Store(), Key(PAINTING_VISITORS, paintingIdentifier), visitors);
}

int UserManager::GetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, bool shouldReset) {
    std::optional<int> stored = ReadForUpdate(Store(), Key(PAINTING_MAX_VISITORS, paintingIdentifier), -1);
    // A value outside the drawn range (edited, or from a damaged file) is drawn again like a missing one.
    if (stored && IsMaxVisitorsCount(*stored) && !shouldReset) return *stored;
    int drawn = engine::Random::Range(MIN_MAX_VISITORS, MAX_MAX_VISITORS);
    if (stored) SetPaintingMaxVisitorsCount(paintingIdentifier, drawn);
    return drawn;
}

void UserManager::SetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, int visitors) {
    WriteInt(Store(), Key(PAINTING_MAX_VISITORS, paintingIdentifier), visitors);
}

// A missing store, a missing entry and unreadable text all come back as MinValue, the value
// callers test for.
DateTime::Value UserManager::GetLastPlayedTime() const {
    if (!Store()) return DateTime::MinValue();
    return DateTime::Parse(Store()->GetString(LAST_TIME_PLAYED, "")).value_or(DateTime::MinValue());
}

// A time outside the years 1..9999 has no stored form that reads back; it is not written.
void UserManager::SetLastPlayedTime(DateTime::Value dateTime) {
    if (dateTime < DateTime::MinValue() || dateTime > DateTime::MaxValue()) return;
    if (Store()) Store()->SetString(LAST_TIME_PLAYED, DateTime::Format(dateTime));
}

// Like the other switch setters, changes the field for the running game and the store for the next
// start; without a store the field still changes.
void UserManager::SetShouldPlayMusic(bool value) {
    shouldPlayMusic = value;
    WriteBool(MUSIC, value);
}

void UserManager::SetShouldPlaySounds(bool value) {
    shouldPlaySounds = value;
    WriteBool(SOUNDS, value);
}

void UserManager::SetShouldPlayVibrations(bool value) {
    shouldPlayVibrations = value;
    WriteBool(VIBRATIONS, value);
}

void UserManager::SetShouldShowTutorial(bool value) {
    shouldShowTutorial = value;
    WriteBool(TUTORIAL, value);
}

// Counts up from the field, not the store, so LoadPrefs must have run. At the largest int the
// price stays put.
void UserManager::IncreaseEntrancePrice() {
    entrancePrice = SaturatingAdd(entrancePrice, 1);
    WriteInt(Store(), ENTRANCE_PRICE, entrancePrice);
}

// Empties the whole store, including payments and paintings, but leaves the fields alone; they
// keep their old values until LoadPrefs reads them again.
void UserManager::ResetPrefs() {
    if (Store()) Store()->DeleteAll();
}

void UserManager::Save() {
    if (Store()) Store()->Save();
}

} // namespace curator
