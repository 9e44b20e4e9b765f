/*
 * Covers the desk panel that sells entrance price increases, the cash pickup and the photo
 * camera's flash. The panel and the cash are instantiated from their templates, so the template
 * wiring is tested along with the code, while the flash uses objects built by hand. The panel
 * shows the user's state as of the last UpdateUI, so the test calls it after changing cash or
 * price and before reading texts or the button.
 */
#include "MuseumFixture.h"

#include "engine/RenderSettings.h"
#include "engine/SceneIO.h"
#include "engine/physics/BoxCollider.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "museum/CashController.h"
#include "museum/OfficerManagerUIController.h"
#include "museum/PhotoCameraController.h"

#include <gtest/gtest.h>

namespace curator::test {
namespace {

TEST(Staff, RaisingTheEntrancePriceCostsMoreEachStepUpToFive) {
    // Indexed by the current entrance price. The steps from 1 to 4 cost 100, 250, 600 and 1800;
    // outside that range, at 0, 5 and 6, the result is 100.
    const int prices[] = {100, 100, 250, 600, 1800, 100, 100};
    for (int p = 0; p <= 6; ++p)
        EXPECT_EQ(OfficerManagerUIController::GetIncreasePrice(p), prices[p]) << p;

    // The panel as shipped, under a canvas of its own.
    MuseumFixture f;
    engine::GameObject* canvas = f.world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root =
        engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"ui_officer_manager"}, canvas);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "OfficeManager");
    EXPECT_FALSE(root->activeSelf()) << "hidden until the player stands at the desk";
    root->SetActive(true);
    auto* panel = root->GetComponent<OfficerManagerUIController>();
    ASSERT_TRUE(panel && panel->entrancePriceText && panel->increasePriceText && panel->increaseTitleText &&
                panel->increasePriceButton && panel->animator);
    // Three increases take the price from 1 to 4, the last level that can still be raised.
    for (int i = 1; i < 4; ++i)
        f.user->IncreaseEntrancePrice();
    // Adding the difference sets cash to exactly 1799, whatever the fixture started with or the
    // increases did to it.
    f.user->AddCash(1799 - f.user->GetCash(), false);
    panel->UpdateUI(200, 300);
    EXPECT_EQ(panel->entrancePriceText->text, "4");
    EXPECT_EQ(panel->increasePriceText->text, "1800");
    EXPECT_EQ(panel->increaseTitleText->text, "INCREASE");
    auto* art = panel->increasePriceButton->gameObject().GetComponent<engine::Image>();
    EXPECT_FALSE(panel->increasePriceButton->enabled()) << "1799 cash is one short";
    EXPECT_EQ(art->spritePath(), "Buttons/button_gray");
    EXPECT_NEAR(root->transform().position().x, 200, 1e-3f) << "the panel follows the desk on screen";

    // Now cash equals the cost of 1800, which must be enough: the comparison includes equality,
    // and the purchase leaves 0.
    f.user->AddCash(1, false);
    panel->UpdateUI(200, 300);
    ASSERT_TRUE(panel->increasePriceButton->enabled());
    EXPECT_EQ(art->spritePath(), "Buttons/button_green");
    // The click is raised on the event itself and not through pointer input, hence the separate
    // check that the button is enabled.
    panel->increasePriceButton->onClick.Invoke();
    EXPECT_EQ(f.user->GetCash(), 0);
    EXPECT_EQ(f.user->GetEntrancePrice(), 5);
    panel->UpdateUI(200, 300);
    EXPECT_EQ(panel->increaseTitleText->text, "MAX");
    EXPECT_EQ(panel->increasePriceText->text, "-");
    EXPECT_FALSE(panel->increasePriceButton->enabled());
}

TEST(Staff, CashPickupPaysOnceToThePlayerOnly) {
    MuseumFixture f;
    engine::GameObject* cash = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_cash"});
    int collected = 0;
    cash->GetComponent<CashController>()->OnCashCollected = [&] { ++collected; };
    engine::GameObject* player = f.world.CreateObject("Player");
    player->SetTag("Player");
    auto* body = player->AddComponent<engine::BoxCollider>();
    engine::GameObject* other = f.world.CreateObject("Other");
    auto* otherBody = other->AddComponent<engine::BoxCollider>();
    int before = f.user->GetCash();
    auto* pickup = cash->GetComponent<CashController>();
    pickup->OnTriggerEnter(*otherBody);
    pickup->OnTriggerEnter(*body);
    // The object still exists after the first pickup, so a second contact can arrive before it is
    // gone and must neither pay nor call OnCashCollected again.
    pickup->OnTriggerEnter(*body);
    EXPECT_EQ(f.user->GetCash(), before + 1);
    EXPECT_EQ(collected, 1);
    // A raw pointer could not tell that the object is gone; the handle tests false once it has
    // been destroyed.
    engine::Handle<engine::GameObject> handle(cash);
    f.Run(0.3f);
    EXPECT_FALSE(handle) << "popped and destroyed";
}

TEST(Staff, PhotoFlashPeaksAtTheEndOfItsDurationAfterTheDelay) {
    MuseumFixture f;
    engine::GameObject* prop = f.world.CreateObject("Camera");
    engine::GameObject* light = f.world.CreateObject("Flash", prop);
    light->SetActive(false);
    auto* camera = prop->AddComponent<PhotoCameraController>();
    camera->spotLight = light->AddComponent<engine::Light>();
    // The coroutine runs on the prop's camera component, because the light's own object starts
    // inactive. The peak is expected at the sum of both arguments, 0.5 + 1 = 1.5 s.
    camera->StartCoroutine(camera->DoFlash(0.5f, 1));
    float peakAt = 0, peak = 0, t = 0;
    f.RunUntil(
        [&] {
            // The predicate keeps its own clock, which is right only while it is called once per
            // 0.01 s step, the step passed to RunUntil below.
            t += 0.01f;
            // The strict comparison keeps the first moment of the highest range, and an inactive
            // light is ignored whatever its range.
            if (light->activeSelf() && camera->spotLight->range > peak)
                peak = camera->spotLight->range, peakAt = t;
            return t > 2;
        },
        3, 0.01f);
    // The tolerance allows three 0.01 s steps either way.
    EXPECT_NEAR(peakAt, 1.5f, 0.03f);
    EXPECT_GT(peak, 9);
    EXPECT_FALSE(light->activeSelf());
}

} // namespace
} // namespace curator::test
