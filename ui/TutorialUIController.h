#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace curator {

// The tutorial's eight popups, shown one at a time by the parts of the game where the awaited event
// happens. Each popup freezes touches until its confirm button flies the camera to the step's
// viewpoint and back; the last one ends the tutorial for good.
class TutorialUIController : public engine::Component {
    ENGINE_COMPONENT(TutorialUIController)
public:
    static inline TutorialUIController* Instance = nullptr;
    static constexpr int POPUP_COUNT = 8;

    engine::Handle<engine::GameObject> shadowTransform;
    std::vector<engine::Handle<engine::GameObject>> tutorialPopups;
    engine::Handle<engine::GameObject> holdMoveTransform;
    engine::Handle<engine::Animator> tutorialPopupAnimator; // of the popup shown last

    TutorialUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // A popup waits while the museum is not on screen or another popup still waits to be confirmed,
    // and waiting popups come up lowest index first. An index outside the list hides every popup.
    void ShowTutorial(int index);
    // Shown and not yet confirmed: the touches stay off meanwhile.
    bool IsPopupShown() const { return shownPopup_ >= 0; }
    // Shows a popup after a wait run on this canvas, which stays up for the whole tutorial: a panel
    // that closes right after asking would drop a delayed call of its own.
    void ShowTutorialAfter(int index, float delay);
    void StartTutorialStep(int step);
    void EndTutorial();
    // The popup plays its hide animation and stays active.
    void HideCurrentPopup();
    void ShowShadow(bool show);
    void ShowHoldMove(bool show);

private:
    engine::Routine ShowTutorialLater(int index, float delay);
    bool CanShowPopup() const;
    void ShowNextWaitingPopup();
    void ShowPopup(int index);

    int shownPopup_ = -1;
    std::vector<int> waitingPopups_; // kept in ascending order, each index once
};

} // namespace curator
