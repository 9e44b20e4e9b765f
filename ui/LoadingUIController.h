#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/Quote.h"

#include <vector>

namespace curator {

// The launch screen's bar. It is not tied to real loading: it fills in about 3.6 s at changing
// speeds and starts the game itself, without its screens at 60 % and with them when full.
class LoadingUIController : public engine::Component {
    ENGINE_COMPONENT(LoadingUIController)
public:
    std::vector<Quote> quotes;
    engine::Handle<engine::Image> loadingImage;
    engine::Handle<engine::Text> quoteText;
    engine::Handle<engine::Text> quoteAuthorText;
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
};

} // namespace curator
