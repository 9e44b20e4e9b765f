/*
 * Draws the figures in a translucent window at the top left that takes no input.
 */
#include "engine/render/DevOverlay.h"

#include <imgui.h>

namespace engine::render {

void DevOverlay::Draw(const OverlayFigures& f) const {
    if (!visible_) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("##dev", nullptr, flags)) {
        // Halves the text size: the layer's 32-pixel font shows at 16.
        ImGui::SetWindowFontScale(0.5f);
        ImGui::Text("%.1f fps  %.2f ms", f.fps, f.frameMs);
        ImGui::Text("draw calls %d", f.drawCalls);
        ImGui::Text("objects %d  lights %d", f.objects, f.lights);
    }
    // ImGui requires End even when Begin returns false, so it stays outside the condition.
    ImGui::End();
}

} // namespace engine::render
