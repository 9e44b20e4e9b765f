#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Texture.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <vector>

namespace engine {
class PaintSphere;
}

namespace curator {

// What every workshop tool shares: a finger dragged on the work table moves the tool by two thirds of
// the motion, within the camera's view less a margin; a power lamp shows whether it runs; the end of
// its step stops it by force; a reset puts it back before its step.
class ToolController : public engine::Component {
    ENGINE_COMPONENT(ToolController)
public:
    static constexpr float RAY_LENGTH = 10;
    static constexpr float MOTION_DIVIDER = 1.5f;

    bool isForced = false;
    bool isEnabled = false;
    bool hasTouchDown = false;
    engine::Vec3 lastTouchPosition{0, 0, 0};
    engine::Handle<engine::MeshRenderer> powerButtonRenderer;
    engine::Vec3 startPosition{0, 0, 0};
    engine::Handle<engine::GameObject> powerButton;
    engine::Handle<engine::PaintSphere> paintSphere;
    std::vector<engine::Material> powerButtonMaterials; // 0 off, 1 on
    engine::RaycastHit lastHit;
    float screenMargin = -0.1f; // negative: the tool may leave the view by that share

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;

    virtual void HandleTouchDown(engine::Vec2 position);
    virtual void HandleDrag(engine::Vec2 position);
    virtual void HandleTouchUp();
    virtual void EnableTool(bool enable, bool forced);
    virtual void ResetTool();
    void UpdateTexture(std::shared_ptr<engine::Texture> texture);

protected:
    // Sander and spray: the step ends when the enabled change counters reach this ratio.
    static constexpr float PAINT_COMPLETION = 0.95f;
    static constexpr float VIBRATION_RATE = 0.15f;

    // Starts or stops the repeating "Vibrate" call (only started while vibrations are on).
    void SwitchVibration(bool enable);
    // One frame of a painting step: reads the change ratio, ends the step at the threshold, shows it.
    void UpdatePaintProgress(int stepIndex);
    // The table point under a screen point, one unit above the table along the hit object's up axis.
    bool CastOnTable(engine::Vec2 screen, engine::RaycastHit& hit, engine::Vec3& point) const;
};

} // namespace curator
