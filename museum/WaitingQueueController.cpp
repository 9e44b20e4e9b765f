/*
 * Keeps a line of visitors ordered by how near they are, sends each to a slot, serves the front
 * one for a set time and pays in cash pickups. Enqueue places a newcomer; Dequeue with a visitor
 * starts the service through Serve, and the delayed Dequeue without arguments pays and calls
 * Release, which closes the gap. Place i of sent_ describes place i of waitingVisitors, so both
 * are inserted into and erased from together, under lineLock_. isDequeuing holds from Serve until
 * Release.
 */
#include "museum/WaitingQueueController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Image.h"
#include "museum/CashController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "services/AnimationManager.h"
#include "ui/TutorialUIController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace curator {

ENGINE_REGISTER_COMPONENT(WaitingQueueController);

using engine::Vec3;

namespace {
// Returns progress unchanged, for the turn and cash animations that take a curve function.
float Identity(float t) {
    return t;
}
// Service seconds indexed by painting rarity 0 to 3; the range check in GetWaitingDuration must
// follow the length of this table.
constexpr float kRarityDurations[] = {2.0f, 3.5f, 4.5f, 5.0f};
} // namespace

WaitingQueueController::WaitingQueueController() {
    // Serve schedules the end of a service by this name, so the two strings must match. The lambda
    // picks the overload without arguments.
    RegisterOperation("Dequeue", [this] { Dequeue(); });
}

void WaitingQueueController::Describe(engine::FieldVisitor& v) {
    v.Field("isActivated", isActivated);
    v.Field("spacing", spacing);
    v.Field("cashPrefab", cashPrefab);
    v.Field("cashTransform", cashTransform);
    v.Field("waitingQueueType", waitingQueueType);
    v.Field("maxWaitingVisitors", maxWaitingVisitors);
    v.Field("spotInnerImage", spotInnerImage);
}

void WaitingQueueController::Awake() {
    cashIndexes.clear();
    waitingVisitors.clear();
    sent_.clear();
    completedVisitors_.clear();
    // Without a "Queue" child the line starts at this object itself.
    engine::GameObject* queue = gameObject().Find("Queue");
    queueTransform = queue ? queue : &gameObject();
}

uint64_t WaitingQueueController::IdentityOf(const VisitorController* visitor) {
    // The index is widened before the shift so that its bits are not lost. Index 3 with generation
    // 2 gives 3 * 2^32 + 2 = 12884901890, so a later visitor in the same handle slot gets another
    // key.
    return (static_cast<uint64_t>(visitor->handleIndex()) << 32) | visitor->handleGeneration();
}

// Gives -1 for a visitor that is not in the line. The lock is recursive, which lets Dequeue call
// this while it holds it.
int WaitingQueueController::IndexOf(const VisitorController* visitor) const {
    std::lock_guard lock(lineLock_);
    for (size_t i = 0; i < waitingVisitors.size(); ++i)
        if (waitingVisitors[i].identity() == visitor) return static_cast<int>(i);
    return -1;
}

// Walks from the front and puts the newcomer before the first visitor who has a longer way to that
// place's slot. If the newcomer is 3 away from slot 1 and its occupant 4, the newcomer takes place
// 1 and the occupant moves to 2. The comparison is strict, so on a tie the one already in line
// stays ahead.
void WaitingQueueController::Enqueue(VisitorController* visitor) {
    if (!visitor) return;
    std::lock_guard lock(lineLock_);
    bool inserted = false;
    const Slots slots = LineSlots();
    const Vec3 from = visitor->transform().position();
    std::optional<float> mine; // the newcomer's way to mineTo
    Vec3 mineTo{0, 0, 0};
    // The visitor being served keeps the front, however short a newcomer's way: the delayed end of the
    // service pays and releases whoever stands first.
    for (size_t i = isDequeuing ? 1 : 0; i < waitingVisitors.size(); ++i) {
        PrefetchAhead(i);
        VisitorController* other = waitingVisitors[i].get();
        // An entry whose visitor is gone keeps its place but is not compared with.
        if (!other) continue;
        Vec3 slot = SlotAt(slots, static_cast<int>(i));
        // With maxWaitingVisitors at 5, places 5 and up count as overflow. The clamp to 0 matters
        // because a negative limit cast to size_t would become huge and no place would count.
        const bool overflow = i >= static_cast<size_t>(std::max(0, maxWaitingVisitors));
        const float theirs = overflow ? other->GetDistanceAlongOwnPath(slot) : other->GetDistance(slot);
        // Every overflow place shares one slot: the newcomer's way there is asked once, not once a place.
        if (!mine || std::memcmp(&mineTo, &slot, sizeof slot) != 0) {
            mine = visitor->GetDistance(from, slot);
            mineTo = slot;
        }
        if (*mine < theirs) {
            waitingVisitors.insert(waitingVisitors.begin() + static_cast<long>(i), visitor);
            // The blank record is not taken, so the update below sends the newcomer. If sent_ is
            // too short for an insert at i, that update resizes it instead.
            if (sent_.size() >= i) sent_.insert(sent_.begin() + static_cast<long>(i), Sent{});
            inserted = true;
            break;
        }
    }
    if (!inserted) {
        waitingVisitors.emplace_back(visitor);
        sent_.emplace_back();
    }
    UpdateWaitingVisitorDestinations();
}

// Three stages run ahead of the walk: at place 10 it asks for the object of visitor 18, the first
// part of visitor 14 and the second part of visitor 12. These are hints alone; dropping them
// changes speed, not the order of the line.
void WaitingQueueController::PrefetchAhead(size_t i) const {
    // A packed museum's line overflows by hundreds, each one compared through its own agent, and
    // they lie all over the heap: asked for a few places ahead, one hop at a time, their memory comes
    // while the ones before are compared.
    constexpr size_t kFar = 8, kNear = 4, kClose = 2;
    const size_t n = waitingVisitors.size();
    if (i + kFar < n) {
        waitingVisitors[i + kFar].Prefetch();
        __builtin_prefetch(waitingVisitors[i + kFar].identity());
    }
    if (i + kNear < n)
        if (const VisitorController* v = waitingVisitors[i + kNear].get()) {
            v->PrefetchPhase(0);
            v->gameObject().PrefetchActive(); // its agent's isActiveAndEnabled reads the object's flag
        }
    if (i + kClose < n)
        if (const VisitorController* v = waitingVisitors[i + kClose].get()) v->PrefetchPhase(1);
}

// Slots are compared byte by byte, so 0 and -0 differ; the cost of such a mismatch is one repeated
// send.
bool WaitingQueueController::IsCurrent(const Sent& sent, const engine::Handle<VisitorController>& visitor,
                                       Vec3 slot) const {
    return sent.taken && sent.visitor == visitor.identity() &&
           std::memcmp(&sent.slot, &slot, sizeof slot) == 0;
}

// Sends the visitors whose record no longer matches their slot. When a newcomer enters place 2 of
// a long line with a limit of 5, places 2 to 5 are due, while those from 6 on keep the shared slot
// and are left alone if their last send took.
void WaitingQueueController::UpdateWaitingVisitorDestinations() {
    std::lock_guard lock(lineLock_);
    // A line changed from outside loses what was sent: everyone is sent again.
    sent_.resize(waitingVisitors.size());
    const Slots slots = LineSlots();
    // Gathered first: a destination could change the line under the loop.
    struct Due {
        size_t place;
        engine::Handle<VisitorController> visitor;
        Vec3 slot;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < waitingVisitors.size(); ++i) {
        Vec3 slot = SlotAt(slots, static_cast<int>(i));
        if (!IsCurrent(sent_[i], waitingVisitors[i], slot)) due.push_back({i, waitingVisitors[i], slot});
    }
    for (const Due& d : due) {
        // The handle is resolved again here, since an earlier SetDestination in this loop may have
        // removed the visitor.
        VisitorController* v = d.visitor.get();
        if (!v) continue;
        v->SetDestination(d.slot);
        // A destination that did not take is recorded as such, which makes the next update try
        // again.
        bool taken = v->IsHeadingTo(d.slot);
        // The line may have shifted during SetDestination, so the record is written just where the
        // same visitor still stands.
        if (d.place < sent_.size() && waitingVisitors[d.place].identity() == d.visitor.identity())
            sent_[d.place] = {d.visitor.identity(), d.slot, taken};
    }
}

Vec3 WaitingQueueController::GetDestination(int index) const {
    return SlotAt(LineSlots(), index);
}

WaitingQueueController::Slots WaitingQueueController::LineSlots() const {
    const engine::GameObject* origin = queueTransform ? queueTransform.get() : &gameObject();
    return {origin->transform().position(), origin->transform().right()};
}

Vec3 WaitingQueueController::SlotAt(const Slots& slots, int index) const {
    // With spacing 1 and a limit of 5, index 3 lies 3 units along the line, while 5 and 40 both
    // lie 5 units along it. That makes one slot more than the limit: 0 to 5.
    int slot = std::min(index, maxWaitingVisitors);
    return slots.start + slots.right * (spacing * static_cast<float>(slot));
}

// The touch and receptionist rules hold back the entrance alone; paintings and exits may serve at
// any time.
bool WaitingQueueController::CanDequeue() const {
    return waitingQueueType != WaitingQueueType::Entrance || isAutomatic || canDequeue;
}

// No painting counts as not full, so CanServe tests for a missing one itself.
bool WaitingQueueController::IsPaintingFull(const PaintingController* painting) const {
    return painting && painting->currentVisitorsCount >= painting->maxVisitorsCount;
}

bool WaitingQueueController::CanServe(const VisitorController* visitor,
                                      const PaintingController* painting) const {
    if (waitingVisitors.empty() || waitingVisitors.front().get() != visitor) return false;
    if (!IsPainting()) return true;
    return painting && !IsPaintingFull(painting);
}

// Serves the visitor if it stands first and the painting has room. Otherwise it is turned away
// unpaid when it stands in the overflow or the painting is full, and in the remaining cases it
// simply stays in line.
void WaitingQueueController::Dequeue(VisitorController* visitor) {
    std::lock_guard lock(lineLock_);
    if (!CanDequeue()) return;
    if (waitingVisitors.empty() || !visitor) return;
    PaintingController* painting = GetPaintingController();
    if (CanServe(visitor, painting)) {
        Serve(visitor);
        return;
    }
    int i = IndexOf(visitor);
    // With a limit of 5, place 5 leaves and place 2 stays unless the painting is full. The -1 of
    // an unknown visitor does not pass as overflow.
    if (i >= maxWaitingVisitors || (IsPainting() && IsPaintingFull(painting))) {
        visitor->StartReaction(true);
        Release(visitor);
    }
}

// Starts a service and returns at once; the visitor remains at the front until the scheduled
// Dequeue releases it.
void WaitingQueueController::Serve(VisitorController* visitor) {
    isDequeuing = true;
    float duration = GetWaitingDuration();
    if (IsEntrance() || IsPainting()) {
        visitor->SetState(VisitorController::State::Processing);
        visitor->StartCoroutine(visitor->AnimateWaitingTimeProgress(duration));
        // The argument is 1 for a service of 2 seconds and 4 for one of 5; the check keeps it from
        // falling below 1.
        if (IsPainting() && duration >= 2) visitor->StartTakingPhoto(duration - 1);
        // The facing comes from this object's own right axis, not from that of queueTransform.
        engine::Quat facing = engine::math::LookRotation(-transform().right(), engine::math::Up());
        visitor->StartCoroutine(
            AnimationManager::RotateTo(&visitor->gameObject(), facing, 0.3f, Identity, nullptr));
    }
    // The extra 0.1 lets the progress animation finish first: an entrance service ends after 2.1
    // seconds, an exit after 0.1.
    Invoke("Dequeue", duration + 0.1f);
}

// Ends the service of whoever stands first. Payment and the painting's visitor count come before
// Release, which takes the visitor out and starts its next action.
void WaitingQueueController::Dequeue() {
    std::lock_guard lock(lineLock_);
    if (waitingVisitors.empty()) return;
    VisitorController* front = waitingVisitors.front().get();
    if (!front) return;
    GiveCashReward(front->transform().position());
    if (IsPainting()) front->StartReaction(false);
    if (PaintingController* painting = GetPaintingController())
        painting->SetVisitorsCount(painting->currentVisitorsCount + 1);
    Release(front);
}

// Removal comes first, so a second release of the same visitor stops here and does not restart its
// action. Visitors turned away pass through here too, and so also count as having completed the
// queue.
void WaitingQueueController::Release(VisitorController* visitor) {
    std::lock_guard lock(lineLock_);
    if (!RemoveFromLine(visitor)) return;
    isDequeuing = false;
    UpdateWaitingVisitorDestinations();
    if (!visitor) return;
    completedVisitors_.insert(IdentityOf(visitor));
    visitor->StartAction();
    if (IsPainting() && VisitorManager::Instance && VisitorManager::Instance->totalVisitorsCount == 1 &&
        UserManager::Instance && UserManager::Instance->ShouldShowTutorial() &&
        TutorialUIController::Instance)
        TutorialUIController::Instance->ShowTutorial(3);
}

// Erases the same place from both lists. Those behind move up a place but keep their old
// destinations until the next update, which Release runs right after.
bool WaitingQueueController::RemoveFromLine(VisitorController* visitor) {
    std::lock_guard lock(lineLock_);
    auto it = std::find_if(waitingVisitors.begin(), waitingVisitors.end(),
                           [visitor](const auto& h) { return h.identity() == visitor; });
    if (it == waitingVisitors.end()) return false;
    size_t place = static_cast<size_t>(it - waitingVisitors.begin());
    waitingVisitors.erase(it);
    if (place < sent_.size()) sent_.erase(sent_.begin() + static_cast<long>(place));
    return true;
}

// Starts no second service while one is running, and skips a front visitor that is not yet in the
// Waiting state.
void WaitingQueueController::DequeueFirstVisitor() {
    std::lock_guard lock(lineLock_);
    if (isDequeuing || waitingVisitors.empty()) return;
    VisitorController* front = waitingVisitors.front().get();
    if (front && front->state == VisitorController::State::Waiting) Dequeue(front);
}

void WaitingQueueController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    // Touches are listened for while the player is inside the trigger; OnTriggerExit ends that.
    if (GameManager::Instance) GameManager::Instance->RegisterTouchListener(this);
    SetSpotSprite(true);
}

void WaitingQueueController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    if (GameManager::Instance) GameManager::Instance->UnRegisterTouchListener(this);
    SetSpotSprite(false);
}

void WaitingQueueController::SetSpotSprite(bool activated) {
    if (spotInnerImage)
        spotInnerImage->SetSprite(activated ? "Spot/spot_inner_activated" : "Spot/spot_inner");
}

// Touching down holds back new services at the entrance; one already running goes on, as its
// scheduled end is not cancelled.
void WaitingQueueController::OnTouchDown() {
    canDequeue = false;
}

void WaitingQueueController::OnTouchUp(Vec3) {
    if (canDequeue || isAutomatic) return;
    canDequeue = true;
    DequeueFirstVisitor();
}

void WaitingQueueController::Activate(bool activate) {
    ActivableController::Activate(activate);
    if (!activate) return;
    isAutomatic = true;
    // A visitor already waiting at the front is served at once, without a touch.
    DequeueFirstVisitor();
}

// Seconds of service: a painting of rarity 2 takes 4.5, and a missing painting or a rarity outside
// 0 to 3 takes 2.
float WaitingQueueController::GetWaitingDuration() const {
    switch (waitingQueueType) {
    case WaitingQueueType::Entrance:
        return 2;
    case WaitingQueueType::Exit:
        return 0;
    case WaitingQueueType::Painting:
        break;
    }
    const PaintingController* painting = GetPaintingController();
    if (!painting) return 2;
    int rarity = static_cast<int>(painting->GetRarity());
    return rarity >= 0 && rarity <= 3 ? kRarityDurations[rarity] : 2.0f;
}

// Number of pickups, not their worth: a painting of rarity 2 gives 3, and an unknown rarity gives
// 1.
int WaitingQueueController::CashRewardCount() const {
    switch (waitingQueueType) {
    case WaitingQueueType::Entrance:
        return UserManager::Instance ? UserManager::Instance->GetEntrancePrice() : 0;
    case WaitingQueueType::Exit:
        return 0;
    case WaitingQueueType::Painting:
        break;
    }
    const PaintingController* painting = GetPaintingController();
    if (!painting) return 0;
    int rarity = static_cast<int>(painting->GetRarity());
    return rarity >= 0 && rarity <= 3 ? rarity + 1 : 1;
}

// Pickups beyond the free places would be dropped one by one; counting them first keeps a payment of
// any size to at most CASH_PLACES steps.
void WaitingQueueController::GiveCashReward(Vec3 position) {
    // With 34 places taken and a reward of 10, this gives 2. At 0 or below the loop does not run.
    int n = std::min(CashRewardCount(), CASH_PLACES - static_cast<int>(cashIndexes.size()));
    for (int i = 0; i < n; ++i)
        GiveCash(position);
}

// Fills rows of 3, then layers of 9, then 4 layers, which makes the 36 of CASH_PLACES. Place 14
// lies 0.76 forward, 0.25 right and 0.11 up; place 36 would fall on place 0 again. cashTransform
// must be set, which GiveCash checks.
Vec3 WaitingQueueController::GetCashPlace(int k) const {
    const engine::Transform& t = cashTransform->transform();
    return t.position() + t.forward() * (0.38f * static_cast<float>(k % 3)) +
           t.right() * (0.25f * static_cast<float>((k / 3) % 3)) +
           t.up() * (0.11f * static_cast<float>((k / 9) % 4));
}

void WaitingQueueController::GiveCash(Vec3 position) {
    if (cashPrefab.empty() || !cashTransform || static_cast<int>(cashIndexes.size()) >= CASH_PLACES) return;
    engine::GameObject* cash = engine::SceneIO::Instantiate(world(), cashPrefab, cashTransform.get());
    if (!cash) return;
    int k = GetNextCashIndex();
    cash->transform().SetPosition(position + Vec3(0, 0.5f, 0));
    if (auto* controller = cash->GetComponent<CashController>()) {
        // A handle rather than a plain pointer, because the cash may be collected after this queue
        // is gone.
        engine::Handle<WaitingQueueController> self(this);
        controller->OnCashCollected = [self, k] {
            if (WaitingQueueController* q = self.get()) std::erase(q->cashIndexes, k);
        };
    }
    // Translate is given an offset, so it is worked out after the cash has been put at its
    // starting point.
    Vec3 move = GetCashPlace(k) - cash->transform().position();
    StartCoroutine(AnimationManager::Translate(cash, move, AnimationWorld::Global, 0.5f, Identity,
                                               AnimationEnd::None, 0, nullptr));
    StartCoroutine(AnimationManager::ScaleBy(cash, 0, 1, 0.5f, Identity, AnimationEnd::None, 0, nullptr));
    // The place is taken while the cash is still flying, so the next pickup of the same payment
    // gets another one.
    cashIndexes.push_back(k);
}

// Finds the lowest free place: with 0, 1 and 3 taken it gives 2. GiveCash calls it with fewer than
// 36 taken, so the result there is at most 35.
int WaitingQueueController::GetNextCashIndex() const {
    for (int i = 0;; ++i)
        if (std::find(cashIndexes.begin(), cashIndexes.end(), i) == cashIndexes.end()) return i;
}

// Leaves out visitors in other states, such as the one being served, so this can be less than the
// length of the line.
int WaitingQueueController::GetWaitingVisitors() const {
    std::lock_guard lock(lineLock_);
    return static_cast<int>(std::count_if(waitingVisitors.begin(), waitingVisitors.end(), [](const auto& h) {
        return h && h->state == VisitorController::State::Waiting;
    }));
}

bool WaitingQueueController::HasCompletedQueue(const VisitorController* visitor) const {
    return visitor && completedVisitors_.count(IdentityOf(visitor)) > 0;
}

// Looked up anew on each call; null means this object has no painting location or the location
// gives no painting.
PaintingController* WaitingQueueController::GetPaintingController() const {
    auto* location = gameObject().GetComponent<PaintingLocationController>();
    return location ? location->GetPaintingController() : nullptr;
}

} // namespace curator
