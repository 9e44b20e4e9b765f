#pragma once
// The developer's corner readout, toggled with F3: frames per second, frame time, draw calls and the
// number of objects in the world.
namespace engine::render {

struct OverlayFigures {
    double fps = 0;
    double frameMs = 0;
    int drawCalls = 0;
    int objects = 0;
    int lights = 0;
};

class DevOverlay {
public:
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Inside an ImGui frame.
    void Draw(const OverlayFigures& f) const;

private:
    bool visible_ = false;
};

} // namespace engine::render
