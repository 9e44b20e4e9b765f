#pragma once
#include "engine/Component.h"
#include "engine/widgets/Text.h"

#include <vector>

namespace curator {

// The small panel that opens when the popularity bar is tapped: the breakdown's lines, refreshed
// while it is open; a second tap, or its own close area, shuts it.
class PopularityPanelController : public engine::Component {
    ENGINE_COMPONENT(PopularityPanelController)
public:
    engine::Handle<engine::GameObject> panel;
    std::vector<engine::Handle<engine::Text>> lineTexts;
    float refreshInterval = 0.5f;

    PopularityPanelController();
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void Toggle();
    void Close();
    bool IsOpen() const;
    void Refresh();

private:
    float nextRefresh_ = 0;
};

} // namespace curator
