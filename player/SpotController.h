#pragma once
#include "core/ITouchListener.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace curator {

// A square on the museum floor on which the player spends cash. While the player stands on it with the
// finger lifted, cash leaves in packets of at most PACKET_SIZE, each flying as a banknote into the spot;
// the price shown counts down as they arrive and the last arrival buys the spot. Subclasses say what
// the remainder is stored under and what a purchase does.
class SpotController : public engine::Component, public ITouchListener {
public:
    static constexpr int PACKET_SIZE = 5;
    static constexpr float PACKET_DURATION = 0.45f;
    static constexpr float FIRST_PACKET_DELAY = 0.15f;
    static constexpr float PURCHASE_DELAY = 0.01f;
    static constexpr const char* SPOT_INNER = "Spot/spot_inner";
    static constexpr const char* SPOT_INNER_ACTIVATED = "Spot/spot_inner_activated";

    int price = 0;
    int level = 1;
    engine::Handle<engine::Image> borderImage;
    engine::Handle<engine::Image> spotInnerImage;
    engine::Handle<engine::Image> spotImage;
    engine::Handle<engine::Image> lockedImage;
    engine::Handle<engine::Text> priceText;       // its parent is the price badge
    engine::Handle<engine::Text> lockedLevelText; // its grandparent is the lock badge
    engine::TemplateRef cashPrefab;
    engine::Handle<engine::GameObject> cashsTransform;
    int cashLeft = 0;   // still to send; falls when a packet leaves the player
    int cashLeftUI = 0; // still shown; falls when a packet arrives
    bool canGiveCash = false;
    bool isLocked = false;
    bool isPlayerIn = false;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnTouchDown() override;
    void OnTouchUp(engine::Vec3 playerPosition) override;

    void UnlockIfNeeded();
    void SetLocked(bool locked);
    void UpdateUI();
    bool CanGiveCash() const { return !isLocked && cashLeft > 0 && canGiveCash; }
    // One packet; each packet starts the next while the player keeps the finger lifted.
    engine::Routine GiveCashToSpot(engine::Vec3 position, float duration, float delay);

    // Lowers the stored remainder by a packet, as the packet leaves the player.
    virtual void DecreaseCashLeft(int nCash) = 0;
    virtual void DidBuySpot() = 0;
    virtual std::string GetLockedSpotDescription() const = 0;

protected:
    // The remainder read at start: -1 never seen, 0 bought, else still owed.
    static constexpr int NEVER_SEEN = -1;

private:
    void FlyBanknote(engine::Vec3 position, float duration, int nCash);
    void DidReceiveCash(int nCash);
    void SetInnerSprite(bool activated);
    void UpdateLockedSpotPanel();
    static void ShowObject(engine::GameObject* object, bool show);
};

} // namespace curator
