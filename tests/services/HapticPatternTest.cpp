// Each kind of game event rumbles with its own pattern, once per event, through the game's own
// operations; the recording backend stands in for a controller.
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PointerEventData.h"
#include "museum/OfficerManagerUIController.h"
#include "paintings/BonusChestController.h"
#include "paintings/WorkshopManager.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/LevelCompletedUIController.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace curator;

namespace {

// The pattern test walks this array and not the enum, so a new HapticEvent kind is checked only
// once it is listed here.
constexpr HapticEvent kAllEvents[] = {
    HapticEvent::SoftImpact,     HapticEvent::CashPickup,   HapticEvent::Purchase,    HapticEvent::LevelUp,
    HapticEvent::GarbageIntoBin, HapticEvent::ToolFinished, HapticEvent::ChestChoice, HapticEvent::ErrorTap};

TEST(HapticPatternTest, EveryKindFeelsDifferentAndFitsAController) {
    for (HapticEvent a : kAllEvents) {
        engine::Rumble r = Utility::GetHapticPattern(a);
        // The sum is tested so that a pattern may leave one of the two strengths at zero, but not
        // both.
        EXPECT_GT(r.low + r.high, 0);
        EXPECT_LE(r.low, 1);
        EXPECT_LE(r.high, 1);
        EXPECT_GT(r.milliseconds, 0u);
        EXPECT_LE(r.milliseconds, 500u) << "a pulse, never a long buzz";
        // With eight kinds this makes 8 x 7 = 56 comparisons, each pair in both directions; a kind
        // is not compared with itself, as it would be equal.
        for (HapticEvent b : kAllEvents)
            if (a != b) {
                EXPECT_NE(r, Utility::GetHapticPattern(b));
            }
    }
}

class HapticEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The audio and haptics backends are static, so they outlive a fixture; each test sets its
        // own here and in the loop below.
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        store->SetInt("tutorial", 0);
        world.BeginBatch();
        engine::GameObject* managers = world.CreateObject("Managers");
        user = managers->AddComponent<UserManager>();
        managers->AddComponent<AudioManager>();
        flow = managers->AddComponent<MainUIController>();
        workshop = managers->AddComponent<WorkshopManager>();
        engine::GameObject* panel = world.CreateObject("LevelCompleted");
        // The panel is handed over inside the batch, so flow already has it when the first frame
        // runs.
        flow->levelCompletedUIController = panel->AddComponent<LevelCompletedUIController>();
        chest = world.CreateObject("Chest")->AddComponent<BonusChestController>();
        officer = world.CreateObject("Officer")->AddComponent<OfficerManagerUIController>();
        player = world.CreateObject("Player")->AddComponent<PlayerController>();
        button = world.CreateObject("Button")->AddComponent<engine::Button>();
        world.EndBatch();
        world.Frame(0.02f);
        // Gives the cases that spend something to spend. No recorder is in place yet, so nothing
        // here counts towards a case.
        user->AddCash(5000, false);
    }
    void TearDown() override { engine::Haptics::SetBackend(nullptr); }

    // Declared before the world, so it is built first and destroyed last, after the objects that
    // may still use it.
    testing_support::TempSettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    MainUIController* flow = nullptr;
    WorkshopManager* workshop = nullptr;
    BonusChestController* chest = nullptr;
    OfficerManagerUIController* officer = nullptr;
    PlayerController* player = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(HapticEventsTest, EachEventRumblesItsOwnPatternOnce) {
    struct Case {
        const char* name;
        std::function<void()> event;
        // The comparison is exact: an empty list means the event must not rumble at all.
        std::vector<HapticEvent> felt; // in order
    };
    engine::GameObject* litter = world.CreateObject("Litter");
    // No frame runs between an event and its check, so the level-up pulse has to come during the
    // StartCoroutine call itself. The cases share one world, and each button case sets
    // interactable itself so as not to depend on its neighbours.
    const std::vector<Case> cases = {
        {"a cash pickup", [&] { user->AddCash(1, true); }, {HapticEvent::CashPickup}},
        {"spending alone", [&] { user->AddCash(-1, true); }, {}},
        {"a higher entrance price bought", [&] { officer->IncreasePrice(); }, {HapticEvent::Purchase}},
        {"the level-up panel",
         [&] { flow->StartCoroutine(flow->ShowLevelCompletedUI(100, 0, true)); },
         {HapticEvent::LevelUp}},
        {"the panel closing", [&] { flow->StartCoroutine(flow->ShowLevelCompletedUI(0, 0, false)); }, {}},
        {"litter picked up, then into the bin",
         [&] {
             player->GrabItem(litter);
             player->ReleaseItem();
         },
         {HapticEvent::SoftImpact, HapticEvent::GarbageIntoBin}},
        {"a workshop step done", [&] { workshop->DidEndStep(0); }, {HapticEvent::ToolFinished}},
        {"the chest's choice", [&] { chest->ShowSelectedPainting(); }, {HapticEvent::ChestChoice}},
        {"a tap on a disabled button",
         [&] {
             button->interactable = false;
             engine::PointerEventData e;
             button->OnPointerClick(e);
         },
         {HapticEvent::ErrorTap}},
        {"a tap on an enabled one",
         [&] {
             button->interactable = true;
             engine::PointerEventData e;
             button->OnPointerClick(e);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every event is run twice, first with vibrations on and then off, where nothing may be
        // recorded.
        for (bool vibrations : {true, false}) {
            user->SetShouldPlayVibrations(vibrations);
            // A fresh recorder for each run starts empty, so pulses from an earlier run cannot be
            // counted again.
            engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
            c.event();
            // Expected pulses come from the same lookup the game uses, so this checks which
            // pattern is felt and how often, while the first test checks the values. Litter, for
            // example, expects two entries with vibrations on and none with them off.
            std::vector<engine::Rumble> expected;
            if (vibrations)
                for (HapticEvent e : c.felt)
                    expected.push_back(Utility::GetHapticPattern(e));
            EXPECT_EQ(*engine::Haptics::Backend().Recorded(), expected) << "vibrations " << vibrations;
        }
    }
}

} // namespace
