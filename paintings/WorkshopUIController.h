#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "paintings/WorkshopTask.h"

#include <string>
#include <vector>

namespace curator {

class CleaningUIController;

// The workshop screen: the step's title, the progress bar, a reward word at the end of each step and
// the two result panels.
class WorkshopUIController : public engine::Component {
    ENGINE_COMPONENT(WorkshopUIController)
public:
    static inline WorkshopUIController* Instance = nullptr;
    static constexpr int CLEANING_XP = 2;
    static constexpr int RESTORATION_XP = 5;

    engine::Handle<engine::GameObject> suctionTitle;
    engine::Handle<engine::GameObject> coloringTitle;
    engine::Handle<engine::GameObject> protectingTitle;
    engine::Handle<engine::Image> progressImage;
    engine::Handle<engine::Text> progressText;
    std::vector<engine::Handle<engine::GameObject>> rewards;
    engine::Handle<engine::GameObject> restorationCompleted;
    engine::Handle<engine::Image> beforeAfterImage;
    std::vector<engine::Handle<engine::GameObject>> paintingRarityTransforms;
    engine::Handle<engine::Text> paintingRewardText;
    engine::Handle<engine::Text> xpRewardText;
    engine::Handle<CleaningUIController> cleaningUIController;
    WorkshopTask workshopTask = WorkshopTask::None;

    WorkshopUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void ShowProgress(bool show);
    void UpdateProgress(float progress);
    void UpdateTitle(int step);
    void ShowReward();
    void ShowResult(WorkshopTask task, engine::GameObject* painting, bool show);
    void ExitWorkshop();

    // "{0}<size=55>%</size>" with the share in whole percent, halves to even.
    static std::string ProgressLabel(float progress);

private:
    void ShowRestorationResult(engine::GameObject* painting, bool show);
};

} // namespace curator
