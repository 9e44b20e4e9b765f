// The shipped museum seen through its own camera, drawn by the real renderer in an offscreen GL
// context: every picture on every wall must read as a picture from where the player hangs it, and
// the character must stay in sight wherever it stands on a room's floor.
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/WallFadeController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using engine::Vec3;

constexpr int kWidth = 540, kHeight = 960;

// What changed on screen between two frames: how many pixels, and the box around them.
struct Change {
    int pixels = 0;
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Change Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Change c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
            if (d <= 12) continue;
            ++c.pixels;
            c.x0 = std::min(c.x0, x);
            c.x1 = std::max(c.x1, x);
            c.y0 = std::min(c.y0, y);
            c.y1 = std::max(c.y1, y);
        }
    return c;
}

struct MuseumView : ::testing::Test {
    engine::render::Window window;
    engine::render::Renderer renderer;
    engine::World world;
    engine::SettingsStore store;
    std::string storePath = "/tmp/curator-museum-view-" + std::to_string(getpid()) + ".db";
    engine::GameObject* player = nullptr;
    engine::GameObject* rig = nullptr;
    curator::WallFadeController* fader = nullptr;
    Vec3 offset{0};

    void SetUp() override {
        if (!engine::render::Window::DisplayAvailable())
            GTEST_SKIP() << "no display; set SDL_VIDEODRIVER=offscreen";
        engine::render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        if (!window.Open(o)) GTEST_SKIP() << window.error();
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;

        engine::Random::Seed(1);
        engine::Time::Reset();
        std::remove(storePath.c_str());
        store.Open(storePath);
        engine::SettingsStore::SetMain(&store);
        world.CreateObject("User")->AddComponent<curator::UserManager>()->SetShouldShowTutorial(false);
        auto loaded = engine::SceneIO::LoadSceneJson(
            world, nlohmann::json::parse(R"({"objects": [{"name": "Game", "children": [
                {"template": "museum"}, {"template": "paintings"}, {"template": "player"}]}]})"),
            "museum view");
        ASSERT_TRUE(loaded) << loaded.error;
        world.Frame(0.02f); // scene start: the rig takes its offset, the fader finds the player
        for (auto& room : curator::MuseumManager::Instance->museumRoomControllers)
            room->gameObject().SetActive(true);
        player = &world.FindObjectOfType<curator::PlayerController>()->gameObject();
        player->GetComponent<curator::PlayerController>()->SetEnabled(false);
        rig = &world.FindObjectOfType<curator::CameraController>()->gameObject();
        offset = world.FindObjectOfType<curator::CameraController>()->offset;
        fader = world.FindObjectOfType<curator::WallFadeController>();
        ASSERT_TRUE(fader);
        fader->fadeSeconds = 0; // the fade lands in one step
    }
    void TearDown() override {
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store.Close();
        std::remove(storePath.c_str());
    }

    void StandAt(Vec3 feet) {
        player->transform().SetPosition(feet);
        rig->transform().SetPosition(feet + offset);
        fader->LateUpdate();
    }
    std::vector<uint8_t> Draw() {
        renderer.Render(world, kWidth, kHeight);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The frame with the object drawn against the frame without it.
    Change Shows(engine::GameObject& o) {
        std::vector<uint8_t> with = Draw();
        o.SetActive(false);
        std::vector<uint8_t> without = Draw();
        o.SetActive(true);
        return Compare(with, without);
    }
};

TEST_F(MuseumView, EveryHungPictureReadsFromWhereThePlayerHangsIt) {
    auto* paintings = curator::PaintingManager::Instance;
    ASSERT_TRUE(paintings && !paintings->paintingControllers.empty());
    size_t n = 0;
    for (auto& room : curator::MuseumManager::Instance->museumRoomControllers)
        for (auto& location : room->paintingLocationControllers) {
            SCOPED_TRACE(location->identifier);
            // Portraits and landscapes in turn.
            curator::PaintingController* painting = paintings->paintingControllers[n++ % 2 ? 0 : 6].get();
            ASSERT_TRUE(painting);
            location->AttachPainting(painting, false);
            auto* trigger = location->gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(trigger);
            // The trigger's far side plus the reach of the player's own volume: where a walk towards
            // the wall first hangs the picture; and right at the wall.
            const float reach = trigger->center.x + trigger->size.x / 2 + 0.55f;
            for (float out : {reach, 0.55f}) {
                Vec3 feet = location->transform().TransformPoint(Vec3(out, 0, 0));
                feet.y = 0;
                StandAt(feet);
                Change c = Shows(painting->gameObject());
                EXPECT_GE(c.width(), 40) << out << " m out";
                EXPECT_GE(c.height(), 40) << out << " m out";
                EXPECT_GE(c.pixels, 0.7 * c.width() * c.height())
                    << "the picture is seen whole, not in pieces";
                EXPECT_TRUE(c.x0 > 0 && c.y0 > 0 && c.x1 < kWidth - 1 && c.y1 < kHeight - 1) << "on screen";
            }
            location->painting = {}; // free again, so the next location can take the same picture
        }
}

TEST_F(MuseumView, TheCharacterStaysInSightOverEveryRoomsFloor) {
    // How much of the figure shows with nothing else drawn: the measure for every place below.
    std::vector<engine::MeshRenderer*> others;
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>())
        if (!r->gameObject().IsChildOf(player) && r->enabled()) others.push_back(r);
    auto alone = [&](Vec3 feet) {
        StandAt(feet);
        for (auto* r : others)
            r->SetEnabled(false);
        Change c = Shows(*player);
        for (auto* r : others)
            r->SetEnabled(true);
        return c.pixels;
    };
    for (auto& room : curator::MuseumManager::Instance->museumRoomControllers) {
        // The room's first child is its floor, centred on the room.
        ASSERT_GT(room->gameObject().childCount(), 0);
        const Vec3 centre = room->gameObject().children()[0]->transform().position();
        for (float dx : {-5.0f, 0.0f, 5.5f})
            for (float dz : {-5.5f, 0.0f, 5.5f}) {
                const Vec3 feet(centre.x + dx, 0, centre.z + dz);
                SCOPED_TRACE("room " + std::to_string(room->roomId) + " at " + std::to_string(feet.x) + ", " +
                             std::to_string(feet.z));
                const int whole = alone(feet);
                ASSERT_GT(whole, 400) << "the figure is drawn";
                StandAt(feet);
                EXPECT_GE(Shows(*player).pixels, 0.75 * whole);
            }
    }
}

} // namespace
