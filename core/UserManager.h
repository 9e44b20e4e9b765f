#pragma once
#include "core/DateTime.h"
#include "engine/Component.h"

#include <string>

namespace engine {
class SettingsStore;
}

namespace curator {

class PaintingLocationController;

// The player record: the only reader and writer of the settings store. Every setter writes through
// at once; the switches, the tutorial flag and the entrance price are also kept in memory, loaded
// once at creation. Stored numbers are read into the ranges the game uses (cash and visitor counts
// from 0, debts from -1, the entrance price 1..5), and a value that could not be read is never
// replaced by one worked out from its default.
class UserManager : public engine::Component {
    ENGINE_COMPONENT(UserManager)
public:
    static inline UserManager* Instance = nullptr;

    static constexpr const char* CASH = "cash";
    static constexpr const char* XP = "xp";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* SOUNDS = "sounds";
    static constexpr const char* VIBRATIONS = "vibrations";
    static constexpr const char* TUTORIAL = "tutorial";
    static constexpr const char* ENTRANCE_PRICE = "entrance-price";
    static constexpr const char* LAST_TIME_PLAYED = "lastTimePlayed";
    static constexpr const char* PAINTING = "painting-{0}";
    static constexpr const char* PAINTING_VISITORS = "paintingAttachedTime-{0}";
    static constexpr const char* PAINTING_MAX_VISITORS = "max-paintingAttachedTime-{0}";
    static constexpr const char* ROOM = "room-{0}-{1}";
    // The visitor count at which a painting turns dirty is drawn from MIN..MAX-1.
    static constexpr int MIN_MAX_VISITORS = 100;
    static constexpr int MAX_MAX_VISITORS = 500;
    static constexpr const char* UNSAVED_NOTICE = "Progress cannot be saved on this device";

    bool resetPrefs = false;
    int startCash = 500;
    bool shouldPlayMusic = true;
    bool shouldPlaySounds = true;
    bool shouldPlayVibrations = true;
    bool shouldShowTutorial = true;
    int entrancePrice = 1;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int GetCash() const;
    bool HasCash() const;
    // Spending below zero stores 0; gains stop at the largest 32-bit value instead of wrapping.
    void AddCash(int cashs, bool playSound);
    int GetXp() const;
    void AddXp(int xp, bool playSound);

    int GetRoomCashLeft(int fromRoomId, int toRoomId) const;
    void SetRoomCashLeft(int fromRoomId, int toRoomId, int cash);
    void DecreaseRoomCashLeft(int fromRoomId, int toRoomId, int cash);
    int GetHireCashleft(const std::string& identifier) const;
    void SetHireCashLeft(const std::string& identifier, int cash);
    void DecreaseHireCashLeft(const std::string& identifier, int cash);

    void SavePaintingIdentifier(const std::string& paintingIdentifier,
                                const PaintingLocationController* paintingLocationController);
    std::string GetPaintingIdentifier(const PaintingLocationController* paintingLocationController) const;
    int GetPaintingVisitorsCount(const std::string& paintingIdentifier) const;
    void SetPaintingVisitorsCount(const std::string& paintingIdentifier, int visitors);
    // A new value in 100..499 when none is stored yet or when asked to reset (after a cleaning).
    int GetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, bool shouldReset);
    void SetPaintingMaxVisitorsCount(const std::string& paintingIdentifier, int visitors);

    // DateTime::MinValue() when nothing, or nothing in the stored form, is kept.
    DateTime::Value GetLastPlayedTime() const;
    void SetLastPlayedTime(DateTime::Value dateTime);

    bool ShouldPlayMusic() const { return shouldPlayMusic; }
    bool ShouldPlaySounds() const { return shouldPlaySounds; }
    bool ShouldPlayVibrations() const { return shouldPlayVibrations; }
    bool ShouldShowTutorial() const { return shouldShowTutorial; }
    void SetShouldPlayMusic(bool value);
    void SetShouldPlaySounds(bool value);
    void SetShouldPlayVibrations(bool value);
    void SetShouldShowTutorial(bool value);
    int GetEntrancePrice() const { return entrancePrice; }
    void IncreaseEntrancePrice();

    // Empties the store; the running game keeps its in-memory copies until the next launch.
    void ResetPrefs();
    void Save();

    // "room-{0}-{1}" and the like with the placeholders filled in.
    static std::string Key(const char* pattern, const std::string& first, const std::string& second = "");

private:
    void LoadPrefs();
    void PlayGainOrLoss(int amount, bool playSound);
    bool ReadBool(const char* key) const;
    void WriteBool(const char* key, bool value);
    static engine::SettingsStore* Store();

    bool unsavedNoticeShown_ = false;
};

} // namespace curator
