#pragma once
#include "engine/Math.h"
#include "engine/Texture.h"
#include "paintings/MuseumIdentifierController.h"
#include "paintings/PaintingFormat.h"
#include "paintings/PaintingRarity.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SphereCollider;
}

namespace curator {

// One painting: its fixed properties (format, rarity, price, the canvas stages and dust layers) and
// what changes while it is played with: where it is, whether the player stands near it, and how many
// visitors have looked at it since its last cleaning. The counts live in the settings store.
class PaintingController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingController)
public:
    PaintingFormat format = PaintingFormat::Portrait;
    PaintingRarity rarity = PaintingRarity::Normal;
    int price = 100;
    float offset = 3; // height of the floating panel's anchor above the painting
    engine::Handle<engine::GameObject> frame;
    // Stage 0 the damaged canvas, stage i the one step i of the workshop reveals, the last one the
    // exhibition canvas.
    std::vector<engine::Handle<engine::GameObject>> canvas;
    engine::Handle<engine::GameObject> staticDust;
    engine::Handle<engine::GameObject> dynamicDust;
    std::string beforeAfter; // sprite path

    bool hasTouchDown = false;
    bool isPlayerClose = false;
    bool hasBeenRestored = false;
    bool hasBeenBonusSelected = false;
    bool isAttached = false;
    engine::Vec2 lastTouchPosition{0, 0};
    engine::Handle<engine::SphereCollider> sphereCollider;
    engine::Handle<engine::GameObject> paintingParent;
    engine::Vec3 paintingPosition{0, 0, 0};
    engine::Quat paintingRotation{1, 0, 0, 0};
    int maxVisitorsCount = 0;
    int currentVisitorsCount = 0;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    virtual void HandleTouchDown(engine::Vec2 position);
    virtual void HandleDrag(engine::Vec2 position);
    virtual void HandleTouchUp();

    PaintingRarity GetRarity() const { return rarity; }
    float GetRarityScore() const;
    int GetRarityCashReward() const;
    int GetRarityXpReward() const;
    float GetRarityWaitingDuration() const;

    bool IsClean() const { return currentVisitorsCount < maxVisitorsCount; }
    bool IsDirty() const { return isAttached && !IsClean(); }
    void SetVisitorsCount(int visitorsCount);
    void IncrementVisitorsCount() { SetVisitorsCount(currentVisitorsCount + 1); }
    void UpdateVisitorsCount();
    void UpdateMaxVisitorsCount(bool shouldReset);
    void SetClean();
    void SetDirty() { SetVisitorsCount(maxVisitorsCount); }

    void SetIsAttached();
    bool IsAttached() const { return isAttached; }

    void ShowCanvasDust(bool showStatic, bool showDynamic);
    void ShowCanvasDustIfNeeded();
    int GetCanvasDustAmount() const;

    std::shared_ptr<engine::Texture> GetTexture(int index) const;
    void UpdateCanvas(int index);
    void ActivateChangeCounter(int index, bool enable);
    void ShowExhibitionCanvas();

    engine::Vec3 GetPaintingSize() const;
    void SaveTransform();
    void RestoreTransform(bool restored);
    void EnableSphereCollider(bool enable);
    void SetHasBeenBonusSelected();
    bool HasBeenBonusSelected() const { return hasBeenBonusSelected; }
    void HideUI();

private:
    engine::GameObject* Stage(int index) const;
    void UpdateFloatingPanel();
};

} // namespace curator
