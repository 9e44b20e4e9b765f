/*
 * Runs a timed loading bar and picks the quote and backdrop shown with it. StartLoading resets the
 * run, then Update feeds frame time to Advance, which moves the bar, changes speed at the step
 * triggers and asks GameManager to start the game. Until StartLoading is called, only the backdrop
 * is kept up to date.
 */
#include "ui/LoadingUIController.h"

#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "ui/LandscapeLayout.h"

#include <algorithm>

namespace curator {

namespace {
constexpr float kStartAt = 0.6f;
}

void LoadingUIController::Describe(engine::FieldVisitor& v) {
    v.Field("quotes", quotes);
    v.Field("loadingImage", loadingImage);
    v.Field("quoteText", quoteText);
    v.Field("quoteAuthorText", quoteAuthorText);
    v.Field("background", background);
    v.Field("landscapeBackground", landscapeBackground);
}

void LoadingUIController::Start() {
    FitBackground();
    // The draw below needs at least one entry to index.
    if (quotes.empty()) return;
    const Quote& q = quotes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(quotes.size())))];
    if (auto* t = quoteText.get()) t->text = q.quote;
    if (auto* t = quoteAuthorText.get()) t->text = q.author;
}

void LoadingUIController::StartLoading() {
    isLoading = true;
    progress = 0;
    SetRandomSpeed(0.35f);
    stepTriggers = {0.2f, 0.3f, 0.75f};
}

void LoadingUIController::SetRandomSpeed(float middle) {
    // Stays within 5 % of the middle: 0.35 gives 0.3325 to 0.3675 of the bar per second.
    speed = engine::Random::Range(middle * 0.95f, middle * 1.05f);
}

// Steps count from 1, in the order of stepTriggers. At the middle speeds the stretches take 0.2 /
// 0.35, 0.1 / 0.1, 0.45 / 0.45 and 0.25 / 0.25 seconds, about 3.6 in all.
void LoadingUIController::UpdateSpeed(int step) {
    switch (step) {
    case 1:
        SetRandomSpeed(0.1f);
        break;
    case 2:
        SetRandomSpeed(0.45f);
        break;
    case 3:
        SetRandomSpeed(0.25f);
        break;
    default:
        SetRandomSpeed(0.35f);
        break;
    }
}

void LoadingUIController::Update() {
    FitBackground();
    Advance(engine::Time::deltaTime());
}

void LoadingUIController::FitBackground() {
    engine::Image* image = background.get();
    if (!image) return;
    // The upright path must be read before the first swap, after which the image may hold the
    // landscape picture.
    if (!uprightKnown_) {
        uprightBackground_ = image->spritePath();
        uprightKnown_ = true;
    }
    const bool wide = LandscapeLayout::IsLandscape() && !landscapeBackground.empty();
    const std::string& want = wide ? landscapeBackground : uprightBackground_;
    if (image->spritePath() != want) image->SetSprite(want);
}

void LoadingUIController::Advance(float dt) {
    engine::Image* bar = loadingImage.get();
    if (!isLoading || !bar) return;
    float previous = progress;
    progress += speed * dt;
    // The walk stops at the first trigger crossed; before that, each trigger walked past while the bar
    // crosses 60 % asks for the start again (the game state acts on the first request only).
    for (size_t i = 0; i < stepTriggers.size(); ++i) {
        float trigger = stepTriggers[i];
        // Below before and at or past now: a trigger can match in one frame of a run at most.
        if (previous < trigger && trigger <= progress) {
            UpdateSpeed(static_cast<int>(i) + 1);
            break;
        }
        if (previous < kStartAt && kStartAt <= progress && GameManager::Instance)
            GameManager::Instance->StartGame(false);
    }
    bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
    if (progress >= 1) {
        // Stops further advances, so the full start is requested once per run.
        isLoading = false;
        if (GameManager::Instance) GameManager::Instance->StartGame(true);
    }
}

ENGINE_REGISTER_COMPONENT(LoadingUIController);

} // namespace curator
