#include "engine/render/ImGuiLayer.h"

#include "engine/render/Window.h"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cmath>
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
    LoadFont(kFontPixels);
    if (!ttf_)
        std::cerr << "curator: " << kFontPath << " not found (Debian package fonts-dejavu-core); using "
                  << "the built-in font\n";
    return true;
}

void ImGuiLayer::LoadFont(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    font_ = nullptr;
    fontPixels_ = pixels;
    // The developer overlay sizes its text from the atlas: it keeps the size it has at scale 1.
    io.FontGlobalScale = kFontPixels / pixels;
    std::error_code ec;
    if (std::filesystem::is_regular_file(kFontPath, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // Latin, Latin-1 and the general punctuation block (dashes, quotes, the ellipsis).
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20AC, 0x20AC, 0};
        font_ = io.Fonts->AddFontFromFileTTF(kFontPath, pixels, &config, ranges);
    }
    ttf_ = font_ != nullptr;
    if (!font_) {
        ImFontConfig config;
        config.SizePixels = pixels;
        font_ = io.Fonts->AddFontDefault(&config);
    }
}

void ImGuiLayer::FitFontTo(float scale) {
    if (!started_) return;
    // Whole steps of an eighth: a window dragged wider makes the atlas again a few times, not every frame.
    // Past three times (a 4K window upright) glyphs grow from the atlas, which would otherwise outgrow
    // the texture sizes every driver takes.
    const float pixels = kFontPixels * std::ceil(std::clamp(scale, 1.0f, 3.0f) * 8) / 8;
    if (pixels == fontPixels_) return;
    LoadFont(pixels);
    // The next frame's start makes the device objects again, the font's texture from the new atlas
    // among them (before the first frame there are none to drop).
    ImGui_ImplOpenGL3_DestroyDeviceObjects();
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
