#include "app/AutoPlayerWorkshop.h"

#include "core/ClickManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/painting/PaintFromNozzle.h"
#include "engine/painting/PaintSphere.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/widgets/EventSystem.h"
#include "paintings/DustController.h"
#include "paintings/SanderController.h"
#include "paintings/ToolController.h"
#include "paintings/VacuumController.h"
#include "paintings/WorkshopManager.h"

#include "engine/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace app {

namespace {

engine::Vec3 Flat(engine::Vec3 v, engine::Vec3 up) {
    return v - up * glm::dot(v, up);
}

// The world box round the painting's visible canvas and frame meshes.
bool CanvasBox(engine::GameObject& painting, engine::Vec3& lo, engine::Vec3& hi) {
    lo = engine::Vec3(std::numeric_limits<float>::max());
    hi = -lo;
    bool any = false;
    for (auto* renderer : painting.GetComponentsInChildren<engine::MeshRenderer>()) {
        std::shared_ptr<engine::Mesh> mesh = renderer->ResolvedMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        engine::Vec3 mn, mx;
        mesh->Bounds(mn, mx);
        engine::Mat4 m = renderer->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
            engine::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
            engine::Vec3 w = engine::Vec3(m * engine::Vec4(c, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        any = true;
    }
    return any;
}

bool OnReceiver(engine::World& world, engine::Vec2 p) {
    auto* events = world.FindSystem<engine::EventSystem>();
    for (auto* o = events ? events->RaycastTop(p) : nullptr; o; o = o->parent())
        if (o->GetComponent<curator::ClickManager>()) return true;
    return false;
}

constexpr float kDustPatienceSeconds = 0.8f;
constexpr float kRetreatSeconds = 0.6f;

bool OnScreen(engine::Vec2 p) {
    engine::Vec2 size = engine::Camera::ScreenSize();
    return p.x > 1 && p.y > 1 && p.x < size.x - 1 && p.y < size.y - 1;
}

} // namespace

void AutoPlayerWorkshop::Stop() {
    pointer_.Release();
}

bool AutoPlayerWorkshop::TableHit(engine::Camera& camera, engine::Vec2 screen, engine::Vec3& point,
                                  engine::Vec3& up) const {
    engine::RaycastHit hit;
    engine::Ray ray = camera.ScreenPointToRay(screen);
    if (!engine::Physics::Raycast(ray, hit, curator::ToolController::RAY_LENGTH,
                                  engine::Layers::Mask(engine::Layers::ArtistTable)))
        return false;
    // The tools measure the finger one unit above the table; only differences matter to them, and the
    // point on the table itself is the one that projects back under the finger.
    up = hit.gameObject ? hit.gameObject->transform().up() : engine::math::Up();
    point = hit.point;
    return true;
}

engine::Vec3 AutoPlayerWorkshop::WorkingPoint(const curator::ToolController& tool, engine::Vec3 canvasCentre,
                                              engine::Vec3 tableUp) {
    const engine::GameObject& object = tool.gameObject();
    if (auto* sander = dynamic_cast<const curator::SanderController*>(&tool))
        if (auto* pad = sander->paintLocation.get()) return pad->transform().position();
    if (auto* nozzle = object.GetComponentInChildren<engine::PaintFromNozzle>()) {
        engine::Vec3 o = nozzle->gameObject().transform().position();
        engine::Vec3 f = nozzle->gameObject().transform().forward();
        float denom = glm::dot(f, tableUp);
        if (std::abs(denom) > 1e-3f) {
            float t = glm::dot(canvasCentre - o, tableUp) / denom;
            if (t > 0) return o + f * t;
        }
    }
    if (dynamic_cast<const curator::VacuumController*>(&tool))
        for (auto* collider : object.GetComponentsInChildren<engine::Collider>())
            if (collider->isTrigger) return collider->bounds().center;
    return object.transform().position();
}

engine::Vec3 AutoPlayerWorkshop::SweepPoint(engine::Vec3 working, engine::Vec3 lo, engine::Vec3 hi,
                                            engine::Vec3 tableUp, float spacing) {
    // Rows along the longer of the two world axes that lie flattest on the table.
    std::array<int, 3> axes{0, 1, 2};
    std::sort(axes.begin(), axes.end(),
              [&](int a, int b) { return std::abs(tableUp[a]) < std::abs(tableUp[b]); });
    int along = axes[0], across = axes[1];
    if (hi[across] - lo[across] > hi[along] - lo[along]) std::swap(along, across);
    const float width = hi[across] - lo[across];
    const int rows = std::clamp(static_cast<int>(std::ceil(width / spacing)), 1, 24);
    const float offset = (sweepPass_ % 2) ? 0.25f : 0.75f; // later passes fill between earlier rows
    for (int guard = 0; guard < 2; ++guard) {
        int row = sweepIndex_ / 2;
        if (row >= rows) {
            sweepIndex_ = 0;
            ++sweepPass_;
            row = 0;
        }
        bool forward = row % 2 == 0;
        bool end = sweepIndex_ % 2 == 1;
        engine::Vec3 p = (lo + hi) * 0.5f;
        p[across] = lo[across] + width * (static_cast<float>(row) + offset) / static_cast<float>(rows);
        p[along] = (forward != end) ? lo[along] : hi[along];
        if (glm::length(Flat(p - working, tableUp)) > spacing * 0.5f) return p;
        ++sweepIndex_;
    }
    return (lo + hi) * 0.5f;
}

bool AutoPlayerWorkshop::PressOnTable(engine::World& world, engine::Camera& camera, engine::Vec3 aim) {
    engine::Vec3 s = camera.WorldToScreenPoint(aim);
    engine::Vec2 centre{s.x, s.y};
    // Rings round the canvas's middle, nearest first.
    for (float r : {0.0f, 40.0f, 80.0f, 120.0f, 160.0f}) {
        for (int k = 0; k < (r == 0 ? 1 : 8); ++k) {
            float a = static_cast<float>(k) * engine::math::kPi / 4;
            engine::Vec2 p = centre + engine::Vec2{std::cos(a), std::sin(a)} * r;
            engine::Vec3 point, up;
            if (!OnScreen(p) || !OnReceiver(world, p) || !TableHit(camera, p, point, up)) continue;
            pointer_.PressOrDrag(p);
            finger_ = p;
            fingerPoint_ = point;
            fingerUp_ = up;
            return true;
        }
    }
    return false;
}

void AutoPlayerWorkshop::Work(engine::World& world) {
    auto* workshop = curator::WorkshopManager::Instance;
    curator::ToolController* tool = workshop ? workshop->GetCurrentTool() : nullptr;
    engine::Camera* camera = workshop ? workshop->GetCurrentCamera() : nullptr;
    engine::GameObject* painting = workshop ? workshop->GetPainting() : nullptr;
    if (!tool || !camera || !painting || !tool->gameObject().activeInHierarchy() || tool->isForced) {
        Stop();
        return;
    }
    if (tool != tool_ || painting != painting_) {
        tool_ = tool;
        painting_ = painting;
        sweepIndex_ = 0;
        sweepPass_ = 0;
        upKnown_ = false;
        Stop();
    }
    if (pointer_.isBusy()) return;
    engine::Vec3 lo, hi;
    if (!CanvasBox(*painting, lo, hi)) {
        lo = hi = painting->transform().position();
    }
    const engine::Vec3 centre = (lo + hi) * 0.5f;
    engine::Vec3 s = camera->WorldToScreenPoint(centre);
    // The table stands still under a still camera: its slope is looked up once per tool and painting,
    // and the point under the finger is the one found when the finger got there.
    if (!upKnown_) {
        engine::Vec3 tablePoint;
        if (!TableHit(*camera, {s.x, s.y}, tablePoint, tableUp_)) tableUp_ = engine::math::Up();
        upKnown_ = true;
    }
    const engine::Vec3 up = tableUp_;

    const engine::Vec3 working = WorkingPoint(*tool, centre, up);
    engine::Vec3 target = centre;
    bool haveTarget = false;
    if (auto* vacuum = dynamic_cast<curator::VacuumController*>(tool)) {
        const float now = engine::Time::time();
        // A speck in flight to the nozzle is the tool's already. One caught in an earlier session of
        // the same painting (a restoration, a cleaning) keeps its caught mark when the dust comes back,
        // yet lies on the canvas like any other: what counts is whether it is flying now.
        auto flying = [&](const curator::DustController* dust) {
            for (auto& listed : vacuum->dustControllers)
                if (listed.get() == dust) return true;
            return false;
        };
        float best = std::numeric_limits<float>::max();
        const curator::DustController* chosen = nullptr;
        for (auto* dust : painting->GetComponentsInChildren<curator::DustController>()) {
            if (!dust->isActive || flying(dust)) continue;
            auto skip = skipUntil_.find(dust->handleIndex());
            if (skip != skipUntil_.end() && skip->second > now) continue;
            engine::Vec3 p = dust->gameObject().transform().position();
            float d = glm::length(Flat(p - working, up));
            if (d < best) {
                best = d;
                target = p;
                chosen = dust;
                haveTarget = true;
            }
        }
        // A speck that was inside the nozzle's reach before the tool ran is never caught where it
        // lies: after a moment over it the hand goes for others, and coming back catches it. Specks
        // closer together than the nozzle's reach would keep each other inside it, so the hand first
        // crosses to the far side of the canvas for a moment.
        if (chosen != dustTarget_) {
            dustTarget_ = chosen;
            dustSince_ = now;
        } else if (chosen && now - dustSince_ > kDustPatienceSeconds) {
            skipUntil_[chosen->handleIndex()] = now + 2.0f;
            dustTarget_ = nullptr;
            retreatUntil_ = now + kRetreatSeconds;
            retreatTo_ = glm::clamp(centre + (centre - working), lo, hi);
        }
        if (now < retreatUntil_) {
            target = retreatTo_;
            haveTarget = true;
        }
    }
    if (!haveTarget) {
        float radius = tool->paintSphere ? tool->paintSphere->radius : 0.1f;
        target = SweepPoint(working, lo, hi, up, std::max(radius * 1.5f, 0.02f));
    }

    if (!pointer_.isDown()) {
        PressOnTable(world, *camera, centre);
        return;
    }
    engine::Vec3 wanted =
        fingerPoint_ + Flat(target - working, fingerUp_) * curator::ToolController::MOTION_DIVIDER;
    engine::Vec3 ws = camera->WorldToScreenPoint(wanted);
    engine::Vec2 step = engine::Vec2{ws.x, ws.y} - finger_;
    float length = glm::length(step);
    if (length > MAX_STEP_PIXELS) step *= MAX_STEP_PIXELS / length;
    // Keep the finger moving a little even on target, so that the sander's strokes keep coming.
    if (length < 2.0f) {
        const float a = static_cast<float>(engine::Time::frameCount() % 16) * engine::math::kPi / 8;
        step = engine::Vec2{std::cos(a), std::sin(a)} * 3.0f;
    }
    engine::Vec2 next = finger_ + step;
    engine::Vec3 nextPoint, nextUp;
    if (!OnScreen(next) || !TableHit(*camera, next, nextPoint, nextUp)) {
        Stop(); // off the mat: lift, and set the finger down again next frame
        return;
    }
    pointer_.PressOrDrag(next);
    finger_ = next;
    fingerPoint_ = nextPoint;
    fingerUp_ = nextUp;
}

} // namespace app
