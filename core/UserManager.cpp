#include "core/UserManager.h"

#include "core/LevelManager.h"
#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "museum/MuseumManager.h"
#include "paintings/PaintingLocationController.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "ui/GameUIController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace curator {

ENGINE_REGISTER_COMPONENT(UserManager);

namespace {

// Reads give their defaults and writes are dropped when no store is set up (a bare test world).
int ReadInt(engine::SettingsStore* store, const std::string& key, int defaultValue) {
    return store ? store->GetInt(key, defaultValue) : defaultValue;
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
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    if (resetPrefs || ReadInt(Store(), TUTORIAL, 1) == 1) ResetPrefs();
    if (!HasCash()) AddCash(startCash, false);
    shouldPlayMusic = ReadBool(MUSIC);
    shouldPlaySounds = ReadBool(SOUNDS);
    shouldPlayVibrations = ReadBool(VIBRATIONS);
    entrancePrice = ReadInt(Store(), ENTRANCE_PRICE, 1);
    shouldShowTutorial = ReadBool(TUTORIAL);
}

// Every stored switch defaults to on, and only the integer 1 reads as on.
bool UserManager::ReadBool(const char* key) const {
    return ReadInt(Store(), key, 1) == 1;
}

void UserManager::WriteBool(const char* key, bool value) {
    WriteInt(Store(), key, value ? 1 : 0);
}

int UserManager::GetCash() const {
    return ReadInt(Store(), CASH, 0);
}

bool UserManager::HasCash() const {
    return Store() && Store()->HasKey(CASH);
}

void UserManager::AddCash(int cashs, bool playSound) {
    WriteInt(Store(), CASH, std::max(0, SaturatingAdd(GetCash(), cashs)));
    PlayGainOrLoss(cashs, playSound);
    if (GameUIController::Instance) GameUIController::Instance->UpdateCashText();
}

void UserManager::PlayGainOrLoss(int amount, bool playSound) {
    if (amount >= 1) Utility::HapticVibration();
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
    WriteInt(Store(), XP, SaturatingAdd(GetXp(), xp));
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
    return ReadInt(Store(), Key(ROOM, std::to_string(fromRoomId), std::to_string(toRoomId)), -1);
}

void UserManager::SetRoomCashLeft(int fromRoomId, int toRoomId, int cash) {
    WriteInt(Store(), Key(ROOM, std::to_string(fromRoomId), std::to_string(toRoomId)), cash);
}

void UserManager::DecreaseRoomCashLeft(int fromRoomId, int toRoomId, int cash) {
    SetRoomCashLeft(fromRoomId, toRoomId, PaidDown(GetRoomCashLeft(fromRoomId, toRoomId), cash));
}

int UserManager::GetHireCashleft(const std::string& identifier) const {
    return ReadInt(Store(), identifier, -1);
}

void UserManager::SetHireCashLeft(const std::string& identifier, int cash) {
    WriteInt(Store(), identifier, cash);
}

void UserManager::DecreaseHireCashLeft(const std::string& identifier, int cash) {
    SetHireCashLeft(identifier, PaidDown(GetHireCashleft(identifier), cash));
}

void UserManager::SavePaintingIdentifier(const std::string& paintingIdentifier,
                                         const PaintingLocationController* location) {
    if (!location || !Store()) return;
    Store()->SetString(Key(PAINTING, location->identifier), paintingIdentifier);
}

std::string UserManager::GetPaintingIdentifier(const PaintingLocationController* location) const {
    if (!location || !Store()) return "";
    return Store()->GetString(Key(PAINTING, location->identifier), "");
}

int UserManager::GetPaintingVisitorsCount(const std::string& paintingIdentifier) const {
    return ReadInt(Store(), Key(PAINTING_VISITORS, paintingIdentifier), 0);
}

void UserManager::SetPaintingVisitorsCount(const std::string& paintingIdentifier, int visitors) {
    WriteInt(Store(), Key(PAINTING_VISITORS, paintingIdentifier), visitors);
}

int UserManager::GetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, bool shouldReset) {
    int stored = ReadInt(Store(), Key(PAINTING_MAX_VISITORS, paintingIdentifier), -1);
    if (stored != -1 && !shouldReset) return stored;
    int drawn = engine::Random::Range(100, 500);
    SetPaintingMaxVisitorsCount(paintingIdentifier, drawn);
    return drawn;
}

void UserManager::SetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, int visitors) {
    WriteInt(Store(), Key(PAINTING_MAX_VISITORS, paintingIdentifier), visitors);
}

DateTime::Value UserManager::GetLastPlayedTime() const {
    if (!Store()) return DateTime::MinValue();
    return DateTime::Parse(Store()->GetString(LAST_TIME_PLAYED, "")).value_or(DateTime::MinValue());
}

void UserManager::SetLastPlayedTime(DateTime::Value dateTime) {
    if (Store()) Store()->SetString(LAST_TIME_PLAYED, DateTime::Format(dateTime));
}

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

void UserManager::IncreaseEntrancePrice() {
    entrancePrice = SaturatingAdd(entrancePrice, 1);
    WriteInt(Store(), ENTRANCE_PRICE, entrancePrice);
}

void UserManager::ResetPrefs() {
    if (Store()) Store()->DeleteAll();
}

void UserManager::Save() {
    if (Store()) Store()->Save();
}

} // namespace curator
