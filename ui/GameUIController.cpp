/*
 * Writes the game's state into the heads-up display's labels and bars and carries out its buttons.
 * Level, cash and visitor values are written when their update methods are called, whereas
 * popularity is sampled into a target that Update eases towards frame by frame. Operations
 * registered by name in the constructor serve the buttons as well as the delayed and repeated
 * calls.
 */
#include "ui/GameUIController.h"

#include "core/Level.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "museum/MuseumManager.h"
#include "services/Extensions.h"
#include "services/Utility.h"
#include "ui/LevelDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace curator {

// The first three names are also the strings passed to Invoke and InvokeRepeating below, so a name
// has to change in both places.
GameUIController::GameUIController() {
    RegisterOperation("UpdateMuseumPopularity", [this] { UpdateMuseumPopularity(); });
    RegisterOperation("HideSettings", [this] { HideSettings(); });
    RegisterOperation("HideToast", [this] { HideToast(); });
    // The display's buttons.
    RegisterOperation("OpenSettings", [this] { OpenSettings(true); });
    RegisterOperation("CloseSettings", [this] { OpenSettings(false); });
    RegisterOperation("GiveCash", [this] { GiveCash(); });
    RegisterOperation("ResetPrefs", [this] { ResetPrefs(); });
    RegisterOperation("RebuildNavMesh", [this] { RebuildNavMesh(); });
}

void GameUIController::Describe(engine::FieldVisitor& v) {
    v.Field("levelProgressImage", levelProgressImage);
    v.Field("levelText", levelText);
    v.Field("levelProgressText", levelProgressText);
    v.Field("popularityProgressImage", popularityProgressImage);
    v.Field("popularityProgressText", popularityProgressText);
    v.Field("cashText", cashText);
    v.Field("visitorText", visitorText);
    v.Field("settingsUIController", settingsUIController);
    v.Field("toastText", toastText);
    v.Field("minImageFillAmount", minImageFillAmount);
}

void GameUIController::Awake() {
    Singleton::Claim(Instance, this);
}
void GameUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

void GameUIController::Start() {
    UpdateLevel(nullptr);
    UpdateCashText();
    // Sets the bar and label to a known start, from which the first sample eases up.
    ShowPopularity(0);
    // The target is sampled at once and then every 15 seconds; the easing in between is left to
    // Update.
    InvokeRepeating("UpdateMuseumPopularity", 0, 15);
}

void GameUIController::UpdateLevel(Level* level) {
    // A null level asks for the current one. If there is none either, the display keeps what it
    // shows.
    if (!level) level = LevelDisplay::CurrentLevel();
    if (!level) return;
    int xp = UserManager::Instance ? UserManager::Instance->GetXp() : 0;
    LevelDisplay::Show(*level, xp, minImageFillAmount, true, levelText.get(), levelProgressImage.get(),
                       levelProgressText.get());
}

void GameUIController::UpdateCashText() {
    if (auto* t = cashText.get())
        t->text = Extensions::FormatNumber(UserManager::Instance ? UserManager::Instance->GetCash() : 0);
}

void GameUIController::UpdateVisitorsText(int visitors) {
    if (auto* t = visitorText.get()) t->text = Extensions::FormatNumber(visitors);
}

void GameUIController::UpdateMuseumPopularity() {
    targetPopularity = MuseumManager::Instance ? MuseumManager::Instance->GetPopularity() : 0;
}

void GameUIController::Update() {
    // Exact comparison works because the snap below assigns the target itself, so the easing does
    // come to an end.
    if (shownPopularity == targetPopularity) return;
    // At 60 frames a second and a rate of 6 the step is 0.1: from 0 towards 0.5 the bar shows
    // 0.05, then 0.095. The cap at 1 makes a very long frame land on the target instead of
    // overshooting it.
    float step = std::min(1.0f, engine::Time::deltaTime() * popularityEaseRate);
    float next = shownPopularity + (targetPopularity - shownPopularity) * step;
    // The last bit at once: the label is in whole percent and the bar would never quite arrive.
    if (std::abs(targetPopularity - next) < 0.002f) next = targetPopularity;
    ShowPopularity(next);
}

void GameUIController::ShowPopularity(float popularity) {
    shownPopularity = popularity;
    // The bar's range starts at the minimum fill, so a low value is still visible. With a minimum
    // of 0.25, a popularity of 0.5 fills 0.625 of the bar while the label reads 50%.
    if (auto* bar = popularityProgressImage.get())
        bar->fillAmount = std::clamp(minImageFillAmount + (1 - minImageFillAmount) * popularity, 0.0f, 1.0f);
    if (auto* label = popularityProgressText.get())
        label->text = std::to_string(static_cast<int>(std::lround(popularity * 100))) + "%";
}

void GameUIController::OpenSettings(bool open) {
    SettingsUIController* settings = settingsUIController.get();
    if (!settings) return;
    Utility::HapticVibration();
    if (open) {
        settings->gameObject().SetActive(true);
        return;
    }
    // Closing takes two steps: the panel is told to hide while its object is still active, and the
    // object is switched off 0.3 seconds later.
    settings->Hide();
    Invoke("HideSettings", 0.3f);
}

void GameUIController::HideSettings() {
    // The handle is resolved again because this runs after a delay, when the panel may be gone.
    if (auto* settings = settingsUIController.get()) settings->gameObject().SetActive(false);
}

void GameUIController::ShowToast(const std::string& text, float duration) {
    engine::Text* label = toastText.get();
    if (!label) return;
    label->text = text;
    // The toast's box is the label's parent, so showing and hiding act on that object and take the
    // text along.
    if (auto* box = label->gameObject().parent()) box->SetActive(true);
    Invoke("HideToast", duration);
}

void GameUIController::HideToast() {
    engine::Text* label = toastText.get();
    if (auto* box = label ? label->gameObject().parent() : nullptr) box->SetActive(false);
}

void GameUIController::GiveCash() {
    if (UserManager::Instance) UserManager::Instance->AddCash(200, true);
    ShowToast("200 cashs have been added", 2);
}

void GameUIController::ResetPrefs() {
    if (UserManager::Instance) UserManager::Instance->ResetPrefs();
    ShowToast("Prefs has been reset!", 2);
}

void GameUIController::RebuildNavMesh() {
    // The coroutine is started on the museum manager, so it runs as that component's and not as
    // this one's.
    if (MuseumManager* museum = MuseumManager::Instance)
        museum->StartCoroutine(museum->BuildNavMeshSurface(true, 0));
}

ENGINE_REGISTER_COMPONENT(GameUIController);

} // namespace curator
