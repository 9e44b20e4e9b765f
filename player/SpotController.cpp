/*
 * Takes the player's cash in packets, shows the falling price and completes the purchase. A lifted
 * finger reaches OnTouchUp, which starts GiveCashToSpot; each packet sends a note through
 * FlyBanknote and may start the next, and every landing calls DidReceiveCash. Two counters run
 * side by side: cashLeft falls at payment and decides what may still be taken, cashLeftUI falls at
 * landing and decides when the spot is bought. cashLeft must hold the remainder before Start runs
 * here, since Start copies it to the shown counter.
 */
#include "player/SpotController.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelManager.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "museum/CashController.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/Extensions.h"
#include "services/Utility.h"
#include "ui/MuseumUIController.h"

#include <algorithm>

namespace curator {

namespace {

// Linear easing: progress passes unchanged, so the notes move at an even speed.
float Identity(float t) {
    return t;
}

// The screen spans 0 to 1, with a tenth allowed around it: x = 1.05 passes, 1.2 does not. z must
// be positive because a point behind the camera can also project into that range.
bool InViewport(engine::Vec3 viewport) {
    return viewport.z > 0 && viewport.x > -0.1f && viewport.x < 1.1f && viewport.y > -0.1f &&
           viewport.y < 1.1f;
}

} // namespace

// The remainder cashLeft is not among the described fields; it has to be set separately.
void SpotController::Describe(engine::FieldVisitor& v) {
    v.Field("price", price);
    v.Field("level", level);
    v.Field("borderImage", borderImage);
    v.Field("spotInnerImage", spotInnerImage);
    v.Field("spotImage", spotImage);
    v.Field("lockedImage", lockedImage);
    v.Field("priceText", priceText);
    v.Field("lockedLevelText", lockedLevelText);
    v.Field("cashPrefab", cashPrefab);
    v.Field("cashsTransform", cashsTransform);
}

void SpotController::Start() {
    cashLeftUI = cashLeft;
    UnlockIfNeeded();
    UpdateUI();
    // Done last, so a spot hidden for the tutorial already has its lock state and texts when it is
    // activated later.
    if (UserManager::Instance && UserManager::Instance->ShouldShowTutorial()) gameObject().SetActive(false);
}

void SpotController::UnlockIfNeeded() {
    Level* current = LevelManager::Instance ? LevelManager::Instance->GetCurrentLevel() : nullptr;
    // A spot of level 3 is locked at level 2 and open from level 3 on. Without a current level it
    // stays locked.
    SetLocked(!current || current->id < level);
}

void SpotController::ShowObject(engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

void SpotController::SetLocked(bool locked) {
    isLocked = locked;
    if (borderImage) ShowObject(&borderImage->gameObject(), !locked);
    if (spotImage) ShowObject(&spotImage->gameObject(), !locked);
    if (priceText) ShowObject(priceText->gameObject().parent(), !locked);
    if (lockedImage) ShowObject(&lockedImage->gameObject(), locked);
    // The parent is tested before its own parent is asked for; a missing grandparent is caught by
    // ShowObject.
    if (lockedLevelText && lockedLevelText->gameObject().parent())
        ShowObject(lockedLevelText->gameObject().parent()->parent(), locked);
}

// Shows cashLeftUI, not cashLeft, so the price drops when a note lands and not when it is paid.
void SpotController::UpdateUI() {
    if (priceText) priceText->text = Extensions::FormatNumber(cashLeftUI);
    if (lockedLevelText) lockedLevelText->text = std::to_string(level);
}

void SpotController::SetInnerSprite(bool activated) {
    if (spotInnerImage) spotInnerImage->SetSprite(activated ? SPOT_INNER_ACTIVATED : SPOT_INNER);
}

void SpotController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    isPlayerIn = true;
    // A locked spot registers too, which is why OnTouchUp has to test isLocked itself.
    if (GameManager::Instance) GameManager::Instance->RegisterTouchListener(this);
    if (!isLocked) SetInnerSprite(true);
}

void SpotController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    isPlayerIn = false;
    if (GameManager::Instance) GameManager::Instance->UnRegisterTouchListener(this);
    SetInnerSprite(false);
}

void SpotController::Update() {
    if (MuseumUIController::Instance) UpdateLockedSpotPanel();
}

// Needs a MuseumUIController, which Update has tested. Each frame ends in either a show or a hide,
// so the panel goes as soon as one condition fails. The spot passes its own object because all
// spots share one panel.
void SpotController::UpdateLockedSpotPanel() {
    MuseumUIController* museumUI = MuseumUIController::Instance;
    engine::Camera* camera = engine::Camera::main();
    bool museumOpen = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    if (isPlayerIn && isLocked && museumOpen && camera) {
        engine::Vec3 position = transform().position();
        if (InViewport(camera->WorldToViewportPoint(position))) {
            engine::Vec3 screen = camera->WorldToScreenPoint(position + engine::math::Up() * 2.0f);
            museumUI->ShowLockedSpot(&gameObject(), screen.x, screen.y, GetLockedSpotDescription());
            return;
        }
    }
    museumUI->HideLockedSpot(&gameObject());
}

// Stops the chain at its next check in GiveCashToSpot. A packet already paid still flies and
// counts.
void SpotController::OnTouchDown() {
    canGiveCash = false;
}

void SpotController::OnTouchUp(engine::Vec3 playerPosition) {
    // Set before the routine starts, since CanGiveCash must be true for a second packet to follow.
    canGiveCash = true;
    if (!isLocked && cashLeft > 0)
        StartCoroutine(GiveCashToSpot(playerPosition, PACKET_DURATION, FIRST_PACKET_DELAY));
}

// What is still to send and the stored remainder fall in the same frame as the player's cash, not
// after the pause or when the banknote lands: a game closed while notes fly has neither paid for
// nothing nor kept the cash, and chains started by quick taps never take more than is owed. Only
// what the spot shows waits for the landing.
engine::Routine SpotController::GiveCashToSpot(engine::Vec3 position, float duration, float delay) {
    UserManager* user = UserManager::Instance;
    int cash = user ? user->GetCash() : 0;
    // Ends the chain when the player has run out or another chain has already paid the rest.
    if (cash <= 0 || cashLeft <= 0) co_return;
    // With 12 owed and plenty of cash the packets are 5, 5 and 2; a player with only 3 pays 3.
    int n = std::min({PACKET_SIZE, cashLeft, cash});
    user->AddCash(-n, true);
    cashLeft = std::max(cashLeft - n, 0);
    DecreaseCashLeft(n);
    // The pause delays only the note. The payment above stands even if a finger comes down
    // meanwhile.
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    FlyBanknote(position, duration, n);
    // Started, not awaited, so notes overlap: a new one leaves after 0.02 to 0.04 seconds while
    // each flies for 0.45. With 100 owed, 20 packets are under way in well under two seconds.
    if (CanGiveCash())
        StartCoroutine(GiveCashToSpot(position, duration, engine::Random::Range(0.02f, 0.04f)));
}

// A note that cannot be made (no template or parent in the scene) lands at once, so that what was
// paid still counts and the spot can still be bought.
void SpotController::FlyBanknote(engine::Vec3 position, float duration, int nCash) {
    engine::GameObject* note = cashPrefab.empty() || !cashsTransform
                                   ? nullptr
                                   : engine::SceneIO::Instantiate(world(), cashPrefab, cashsTransform.get());
    if (!note) {
        DidReceiveCash(nCash);
        return;
    }
    note->transform().SetPosition(position + engine::math::Up() * 0.5f);
    if (auto* cash = note->GetComponent<CashController>()) cash->DisableCash();

    engine::Handle<engine::GameObject> target(note);
    engine::Vec3 spin{static_cast<float>(engine::Random::Range(30, 220)),
                      static_cast<float>(engine::Random::Range(30, 220)),
                      static_cast<float>(engine::Random::Range(30, 220))};
    float r1 = engine::Random::Range(-0.4f, 0.4f);
    float r2 = engine::Random::Range(-0.4f, 0.4f);
    float r3 = engine::Random::Range(0.4f, 0.9f);
    engine::Vec3 start = note->transform().position();
    // The turning point lies up to 0.4 to either side on both floor axes and 0.4 to 0.9 higher, so
    // the notes spread out instead of following one line.
    engine::Vec3 top =
        start + engine::math::Forward() * r1 + engine::math::Right() * r2 + engine::math::Up() * r3;
    // The note rises beside the player for 3/7 of the flight, then dives into the spot; it grows
    // during the first 2/7 and shrinks to nothing during the rest.
    float rise = duration * 3 / 7;
    // For a flight of 0.45 seconds: rise 0.19, dive 0.26, grow 0.13, shrink 0.32. Both pairs add
    // up to the whole flight, so the note vanishes just as it reaches the spot.
    float dive = duration * 4 / 7;
    float grow = duration * 2 / 7;
    float shrink = duration * 5 / 7;
    engine::Handle<SpotController> self(this);
    StartCoroutine(AnimationManager::Rotate(target, spin, duration));
    StartCoroutine(AnimationManager::Translate(target, top - start, AnimationWorld::Global, rise, Identity,
                                               AnimationEnd::None, 0, {}));
    // Both moves are relative: start to top, then top to spot. The delay of rise keeps the second
    // from overlapping the first.
    StartCoroutine(AnimationManager::Translate(target, transform().position() - top, AnimationWorld::Global,
                                               dive, Identity, AnimationEnd::None, rise, {}));
    StartCoroutine(AnimationManager::ScaleBy(target, 0.2f, 1.1f, grow, Identity, AnimationEnd::None, 0, {}));
    // Shrunk to nothing, the note is removed rather than left behind: a dear room would otherwise
    // keep hundreds of invisible notes.
    StartCoroutine(AnimationManager::ScaleBy(target, 1, 0, shrink, Identity, AnimationEnd::None, grow,
                                             [self, target, nCash] {
                                                 // The note and the spot are tested separately: a
                                                 // note that is already gone must not keep its
                                                 // payment from being counted.
                                                 if (target) target->world().Destroy(target.get());
                                                 if (SpotController* spot = self.get())
                                                     spot->DidReceiveCash(nCash);
                                             }));
}

// Runs once per landed packet. With 12 owed the shown price goes 7, 2, 0, and only the landing
// that reaches 0 goes on to the purchase.
void SpotController::DidReceiveCash(int nCash) {
    cashLeftUI = std::max(cashLeftUI - nCash, 0);
    UpdateUI();
    if (cashLeftUI > 0) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::UNLOCK);
    Utility::HapticVibration(HapticEvent::Purchase);
    // The spot stops listening for touches before it is destroyed, so the GameManager is not left
    // with a listener that no longer exists.
    if (GameManager::Instance) GameManager::Instance->UnRegisterTouchListener(this);
    engine::Handle<SpotController> self(this);
    StartCoroutine(Utility::DelayedCoroutine(PURCHASE_DELAY, [self] {
        // The handle is asked again after the delay, because the spot may have gone in the
        // meantime.
        SpotController* spot = self.get();
        if (!spot) return;
        // The purchase comes before Destroy, as DidBuySpot still works on this component and its
        // fields.
        spot->DidBuySpot();
        spot->world().Destroy(&spot->gameObject());
    }));
}

} // namespace curator
