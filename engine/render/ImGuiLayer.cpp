/*
 * Owns the ImGui context and its SDL and OpenGL backends, from start-up through each frame to
 * shutdown. Init must succeed before BeginFrame or EndFrame is called, as neither checks; events
 * that arrive earlier are ignored. Each frame runs BeginFrame, the widget calls, then EndFrame.
 */
#include "engine/render/ImGuiLayer.h"

#include "engine/render/Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <filesystem>
#include <iostream>

namespace engine::render {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

ImGuiLayer::~ImGuiLayer() {
    // Without a successful Init there is nothing to shut down. The backends go before the context
    // because they keep their state in it.
    if (!started_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::Init(Window& window, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start Dear ImGui on this context";
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    std::error_code ec;
    // Checked first because ImGui asserts on a font file it cannot open; the error code keeps the
    // check from throwing.
    if (std::filesystem::is_regular_file(kFontPath, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // Latin, Latin-1 and the general punctuation block (dashes, quotes, the ellipsis).
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20AC, 0x20AC, 0};
        font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels, &config, ranges);
    }
    ttf_ = font_ != nullptr;
    if (!font_) {
        std::cerr << "curator: " << kFontPath << " not found (Debian package fonts-dejavu-core); using "
                  << "the built-in font\n";
        // The built-in font is also made at kFontPixels, so label scaling works the same with
        // either font.
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        font_ = io.Fonts->AddFontDefault(&config);
    }
    return true;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (started_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Sums the commands over all draw lists: lists of 3 and 5 commands count as 8.
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

} // namespace engine::render
