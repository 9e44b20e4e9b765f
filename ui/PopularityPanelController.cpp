/*
 * Opens and closes a panel of popularity figures and rewrites its texts at intervals while it is
 * open. The panel object's own active flag is the open state, so no second flag has to be kept in
 * step with it.
 */
#include "ui/PopularityPanelController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "services/Utility.h"
#include "ui/PopularityBreakdown.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(PopularityPanelController);

PopularityPanelController::PopularityPanelController() {
    RegisterOperation("TogglePopularity", [this] { Toggle(); });
    RegisterOperation("ClosePopularity", [this] { Close(); });
}

void PopularityPanelController::Describe(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("lineTexts", lineTexts);
    v.Field("refreshInterval", refreshInterval);
}

void PopularityPanelController::Start() {
    // The panel starts shut, even if the scene has it active.
    Close();
}

void PopularityPanelController::Update() {
    if (!IsOpen() || engine::Time::time() < nextRefresh_) return;
    Refresh();
}

bool PopularityPanelController::IsOpen() const {
    return panel && panel->activeSelf();
}

void PopularityPanelController::Toggle() {
    if (!panel) return;
    Utility::HapticVibration();
    if (IsOpen()) {
        Close();
        return;
    }
    panel->SetActive(true);
    // Filling the texts at once avoids showing old figures until the next Update.
    Refresh();
}

void PopularityPanelController::Close() {
    if (panel) panel->SetActive(false);
}

void PopularityPanelController::Refresh() {
    nextRefresh_ = engine::Time::time() + refreshInterval;
    std::vector<std::string> lines = PopularityBreakdown::Current().Lines();
    // Lines go to texts by position: spare texts are blanked, and lines beyond the last text are
    // dropped.
    for (size_t i = 0; i < lineTexts.size(); ++i)
        if (engine::Text* t = lineTexts[i].get()) t->text = i < lines.size() ? lines[i] : "";
}

} // namespace curator
