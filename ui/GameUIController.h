#pragma once
#include "core/Singleton.h"
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/SettingsUIController.h"

#include <string>

namespace curator {

class Level;

// The heads-up display: level badge and bar, popularity bar, cash and visitor counters, the settings
// panel and a toast line.
class GameUIController : public engine::Component {
    ENGINE_COMPONENT(GameUIController)
public:
    static inline GameUIController* Instance = nullptr;

    engine::Handle<engine::Image> levelProgressImage;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> levelProgressText;
    engine::Handle<engine::Image> popularityProgressImage;
    engine::Handle<engine::Text> popularityProgressText;
    engine::Handle<engine::Text> cashText;
    engine::Handle<engine::Text> visitorText;
    engine::Handle<SettingsUIController> settingsUIController;
    engine::Handle<engine::Text> toastText;
    float minImageFillAmount = 0.25f;
    // Per second, the share of the way to the new popularity the bar covers (about 0.6 s to get there).
    float popularityEaseRate = 6;

    GameUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void UpdateLevel(Level* level);
    void UpdateCashText();
    void UpdateVisitorsText(int visitors);
    // Reads the museum's popularity; the bar and its label ease to it over the next frames.
    void UpdateMuseumPopularity();
    void Update() override;
    float GetShownPopularity() const { return shownPopularity; }
    float GetTargetPopularity() const { return targetPopularity; }
    void OpenSettings(bool open);
    void HideSettings();
    void ShowToast(const std::string& text, float duration);
    void HideToast();
    void GiveCash();
    void ResetPrefs();
    void RebuildNavMesh();

private:
    void ShowPopularity(float popularity);
    float shownPopularity = 0;
    float targetPopularity = 0;
};

} // namespace curator
