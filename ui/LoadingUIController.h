#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/Quote.h"

#include <string>
#include <vector>

namespace curator {

// The launch screen's bar. It is not tied to real loading: it fills in about 3.6 s at changing
// speeds and starts the game itself, without its screens at 60 % and with them when full. The
// screen's backdrop has a picture for a landscape window as well as its own upright one, and takes
// whichever suits the window's shape each frame (the window may turn while loading).
class LoadingUIController : public engine::Component {
    ENGINE_COMPONENT(LoadingUIController)
public:
    std::vector<Quote> quotes;
    engine::Handle<engine::Image> loadingImage;
    engine::Handle<engine::Text> quoteText;
    engine::Handle<engine::Text> quoteAuthorText;
    engine::Handle<engine::Image> background; // its sprite is the upright picture
    std::string landscapeBackground;          // a sprite path; none keeps the upright one
    bool isLoading = false;
    float progress = 0;
    float speed = 0;
    std::vector<float> stepTriggers;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void StartLoading();
    void UpdateSpeed(int step);
    void SetRandomSpeed(float middle);
    // One frame's advance of the bar by dt seconds; Update calls it with the frame time.
    void Advance(float dt);
    // Gives the backdrop the picture for the window's shape now.
    void FitBackground();

private:
    std::string uprightBackground_;
    bool uprightKnown_ = false;
};

} // namespace curator
