/*
 * Puts together a chest from plain objects and plays it through opening, drawing a painting,
 * closing, and the panel that charges for an opening. A trigger starts a clip on the body or lid
 * animator, the end of the turn or of the lid's closing is reported by name, and the chest goes on
 * from there. Tests therefore open the chest and step frames until `paintingIndex` leaves -1,
 * which marks the start of the draw. Zone entry and exit are called directly with the player's
 * collider, so no physics contact is needed. Four paintings in a store are the stock that every
 * test narrows or draws from.
 */
#include "PaintingsFixture.h"

#include "engine/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/widgets/Button.h"
#include "paintings/BonusChestAnimatorController.h"
#include "paintings/BonusChestController.h"
#include "paintings/BonusChestUIController.h"
#include "paintings/BonusChestUpAnimatorController.h"
#include "paintings/PaintingManager.h"

namespace paintings_test {
namespace {

engine::AnimatorControllerParameter Trigger(const char* name) {
    engine::AnimatorControllerParameter p;
    p.name = name;
    p.type = engine::AnimatorControllerParameterType::Trigger;
    return p;
}

// Idle, and one state per trigger that returns to idle when its clip ends; `endOperation` is sent
// at the end of the clip named `endState`.
engine::Animator* MakeAnimator(engine::GameObject* o, std::vector<const char*> triggers, const char* endState,
                               const char* endOperation) {
    // Trigger and state share one name, so firing `t` leads to state `t`. For {"open", "close"}
    // this gives three states, two parameters and four transitions.
    auto* a = o->AddComponent<engine::Animator>();
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    a->states.push_back(idle);
    for (const char* t : triggers) {
        a->parameters.push_back(Trigger(t));
        engine::AnimatorState s;
        s.name = t;
        s.length = 0.5f;
        // Both sides are C strings, so one is wrapped in std::string to compare the text and not
        // the pointers.
        if (std::string(t) == endState) s.endOperation = endOperation;
        a->states.push_back(s);
        engine::AnimatorStateTransition in;
        in.to = t;
        in.conditions.push_back({engine::AnimatorConditionMode::If, t, 0});
        a->transitions.push_back(in);
        engine::AnimatorStateTransition out;
        out.from = t;
        out.to = "Idle";
        // The way back has no condition: the end of the clip alone leads to idle, and no test has
        // to fire a trigger for it.
        out.hasExitTime = true;
        a->transitions.push_back(out);
    }
    return a;
}

class BonusChest : public PaintingsFixture {
protected:
    PaintingManager* manager = nullptr;
    BonusChestController* chest = nullptr;
    engine::Animator* body = nullptr;
    engine::Animator* lid = nullptr;
    engine::GameObject* display = nullptr;
    engine::GameObject* storage = nullptr;
    // The index here is the number in the painting's name and fixes its place in the store, so
    // tests identify paintings by it.
    std::vector<PaintingController*> paintings;
    engine::Collider* playerCollider = nullptr;
    // States seen by Watch, with repeats in a row folded into one.
    std::vector<std::string> bodyStates, lidStates;

    void SetUp() override {
        playerCollider = player->gameObject().AddComponent<engine::CapsuleCollider>();
        manager = world.CreateObject("PaintingManager")->AddComponent<PaintingManager>();
        storage = world.CreateObject("Storage");
        for (int i = 0; i < 4; ++i) {
            PaintingController* p = MakePainting("p" + std::to_string(i), PaintingFormat::Portrait,
                                                 PaintingRarity::Normal, 0, storage);
            // Each painting gets its own x (0, 2, 4, 6), so a test can tell that a rejected one
            // returned to its own place and not just to the store.
            p->transform().SetLocalPosition({2.0f * i, 1, 0});
            paintings.push_back(p);
            manager->paintingControllers.emplace_back(p);
        }
        engine::GameObject* o = world.CreateObject("BonusChest");
        o->transform().SetPosition({0, 0, 20}); // away from the player: the zone is entered by hand
        o->AddComponent<engine::BoxCollider>()->isTrigger = true;
        chest = o->AddComponent<BonusChestController>();
        engine::GameObject* b = world.CreateObject("Body", o);
        // The end of the turn sends DidRotate, while "shake" ends without reporting anything.
        body = MakeAnimator(b, {"rotate", "shake"}, "rotate", "DidRotate");
        b->AddComponent<BonusChestAnimatorController>()->bonusChestController = chest;
        engine::GameObject* l = world.CreateObject("Lid", o);
        lid = MakeAnimator(l, {"open", "close"}, "close", "DidCloseChest");
        l->AddComponent<BonusChestUpAnimatorController>()->bonusChestController = chest;
        display = world.CreateObject("Paintings", o);
        // Starts switched off, so that finding it enabled later proves the opening did it.
        display->AddComponent<engine::Animator>()->SetEnabled(false);
        chest->chestAnimator = body;
        chest->chestTopAnimator = lid;
        chest->paintingsTransform = display;
        chest->effect = world.CreateObject("Effect", o)->AddComponent<engine::ParticleSystem>();
        manager->bonusChestController = chest;
        world.Frame(0.02f);
    }

    // A step is a tenth of a clip's 0.5 s, short enough for Watch to catch each state a clip
    // passes through.
    void Step() {
        world.Frame(0.05f);
        Watch();
    }
    void Watch() {
        std::string b = body->GetCurrentAnimatorStateInfo().name, l = lid->GetCurrentAnimatorStateInfo().name;
        if (bodyStates.empty() || bodyStates.back() != b) bodyStates.push_back(b);
        if (lidStates.empty() || lidStates.back() != l) lidStates.push_back(l);
    }
    // Both conditions are needed: paintings in the store are active but have another parent, and
    // candidates inside the chest wait there switched off. The result holds indices into
    // `paintings`, not into the chest's own list.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(paintings.size()); ++i)
            if (paintings[i]->gameObject().activeSelf() && paintings[i]->gameObject().parent() == display)
                out.push_back(i);
        return out;
    }
};

TEST_F(BonusChest, OpeningCyclesTheFreePaintingsAndKeepsTheChosenOne) {
    paintings[2]->SetIsAttached(); // hung: not a candidate
    chest->OnTriggerEnter(*playerCollider);
    ASSERT_TRUE(chest->isPlayerInside);
    manager->OpenBonusChest(true);
    EXPECT_TRUE(chest->isChestOpened);
    // The draw starts when the turn reports its end, so the loop waits for that instead of
    // counting frames.
    while (chest->paintingIndex == -1)
        Step();
    // The first step already finds the body turning, and the loop stops before a return to idle is
    // recorded.
    EXPECT_EQ(bodyStates, std::vector<std::string>{"rotate"});
    ASSERT_EQ(chest->paintingControllers.size(), 3u);
    int r = chest->paintingIndex;
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(display->GetComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(chest->effect->isPlaying());

    // Maps the chest's indices to painting numbers. Painting 2 is hung, so chest index 2 means
    // painting 3.
    const int candidates[3] = {0, 1, 3};
    Run(0.5f);
    // One change has happened after half a second. If the draw began at r = 2, (2 + 1) % 3 = 0 and
    // painting 0 is on show.
    EXPECT_EQ(Shown(), std::vector<int>{candidates[(r + 1) % 3]});
    Run(2.0f);
    EXPECT_FALSE(chest->IsInvoking("ShowNextPainting"));
    // The index is read again because the cycling has moved it on since `r` was taken.
    int chosen = candidates[chest->paintingIndex];
    EXPECT_EQ(Shown(), std::vector<int>{chosen});
    EXPECT_TRUE(paintings[chosen]->HasBeenBonusSelected());
    EXPECT_TRUE(paintings[chosen]->sphereCollider->enabled());
    for (int i : candidates) {
        if (i == chosen) continue;
        EXPECT_EQ(paintings[i]->gameObject().parent(), storage);
        EXPECT_TRUE(paintings[i]->gameObject().activeSelf());
        EXPECT_NEAR(paintings[i]->transform().localPosition().x, 2.0f * i, 1e-5);
    }

    // Leaving before the chosen painting is taken keeps the chest open.
    chest->OnTriggerExit(*playerCollider);
    EXPECT_TRUE(chest->isChestOpened);
    chest->OnTriggerEnter(*playerCollider);
    // Once the chosen painting counts as restored, the same exit that left the chest open above
    // closes it.
    manager->SetSelectedBonusPaintingRestored();
    chest->OnTriggerExit(*playerCollider);
    EXPECT_FALSE(chest->isChestOpened);
    EXPECT_FALSE(display->GetComponent<engine::Animator>()->enabled());
    // Emptied so that a "shake" found below must come from the closing.
    bodyStates.clear();
    Watch();
    // Thirty steps make 1.5 s, enough for the lid's 0.5 s clip to end and the body's shake to
    // follow.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_NE(std::find(lidStates.begin(), lidStates.end(), "close"), lidStates.end());
    EXPECT_NE(std::find(bodyStates.begin(), bodyStates.end(), "shake"), bodyStates.end());
}

// A painting in the player's hands hangs nowhere but is not the chest's to give: drawn, it came back
// switched off in the player's hands and its restoration in the workshop never started. One waiting
// switched off in the store is drawn as before.
TEST_F(BonusChest, PaintingsInThePlayersHandsAreNotDrawn) {
    engine::GameObject* hands = world.CreateObject("Hands", &player->gameObject());
    paintings[0]->gameObject().SetParent(hands, false);
    // Switched off but still in the store, so it stays a candidate: paintings 1, 2 and 3 make up
    // the three expected below.
    paintings[1]->gameObject().SetActive(false);
    chest->OnTriggerEnter(*playerCollider);
    manager->OpenBonusChest(true);
    while (chest->paintingIndex == -1)
        Step();
    ASSERT_EQ(chest->paintingControllers.size(), 3u);
    for (auto& h : chest->paintingControllers)
        EXPECT_NE(h.get(), paintings[0]);
    // Long enough for the whole draw to finish, so the checks see its outcome and not a moment in
    // the middle.
    Run(3.0f);
    EXPECT_EQ(paintings[0]->gameObject().parent(), hands);
    EXPECT_TRUE(paintings[0]->gameObject().activeSelf());
    EXPECT_FALSE(paintings[0]->HasBeenBonusSelected());
}

// With one candidate the step to the next index wraps onto itself, (0 + 1) % 1 = 0, so the
// painting must stay visible across each change.
TEST_F(BonusChest, SingleCandidateIsShownThroughoutAndChosen) {
    for (int i = 1; i < 4; ++i)
        paintings[i]->SetIsAttached();
    chest->OnTriggerEnter(*playerCollider);
    chest->OpenChest();
    chest->OpenChest(); // already open: no second turn
    while (chest->paintingIndex == -1)
        Step();
    Run(0.6f);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    Run(2.0f);
    EXPECT_TRUE(paintings[0]->HasBeenBonusSelected());
    EXPECT_EQ(Shown(), std::vector<int>{0});
}

// The tutorial flag has to be set before the entry, since it is the entry itself that is ignored:
// neither the inside flag nor the player reference is set.
TEST_F(BonusChest, TutorialIgnoresTheZone) {
    user->shouldShowTutorial = true;
    chest->OnTriggerEnter(*playerCollider);
    EXPECT_FALSE(chest->isPlayerInside);
    EXPECT_FALSE(chest->playerController);
}

// Checks both sides of the price, 799 and 800, refreshing the panel after each change of cash. The
// player never enters the zone here, so paying through the panel is enough to open the chest.
TEST_F(BonusChest, OpenButtonNeedsEightHundredAndPaysThem) {
    engine::GameObject* panel = world.CreateObject("ChestPanel");
    auto* ui = panel->AddComponent<BonusChestUIController>();
    engine::GameObject* b = world.CreateObject("Open", panel);
    b->AddComponent<engine::Image>();
    ui->chestButton = b->AddComponent<engine::Button>();
    SetCash(799);
    ui->UpdateUI({100, 200});
    EXPECT_FALSE(ui->chestButton->enabled());
    // The screen point becomes the panel's position, with z at 0.
    EXPECT_EQ(panel->transform().position(), engine::Vec3(100, 200, 0));
    SetCash(800);
    ui->UpdateUI({100, 200});
    EXPECT_TRUE(ui->chestButton->enabled());
    ui->OpenChest();
    EXPECT_EQ(user->GetCash(), 0);
    EXPECT_TRUE(chest->isChestOpened);
}

// An opening with every painting on a wall would take the price and leave the chest open for good.
TEST_F(BonusChest, NothingToGiveKeepsTheButtonOffAndTheCash) {
    engine::GameObject* panel = world.CreateObject("ChestPanel");
    auto* ui = panel->AddComponent<BonusChestUIController>();
    engine::GameObject* b = world.CreateObject("Open", panel);
    b->AddComponent<engine::Image>();
    ui->chestButton = b->AddComponent<engine::Button>();
    for (PaintingController* p : paintings)
        p->SetIsAttached();
    // More than the price of 800, so lack of cash cannot be what keeps the button off.
    SetCash(1000);
    ui->UpdateUI({100, 200});
    EXPECT_FALSE(ui->chestButton->enabled());
    // Called directly although the button is off: the operation must refuse by itself, before it
    // takes the cash.
    ui->OpenChest();
    EXPECT_EQ(user->GetCash(), 1000);
    EXPECT_FALSE(chest->isChestOpened);
}

} // namespace
} // namespace paintings_test
