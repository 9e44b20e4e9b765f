#pragma once
#include "engine/Component.h"
#include "engine/widgets/RectTransform.h"

namespace curator {

// Keeps its panel above the system's soft keyboard. On this desktop there is no soft keyboard unless
// SDL reports one on screen, so the measured height is normally 0 and the panel rests at y = 0.
class KeyboardPanelController : public engine::Component {
    ENGINE_COMPONENT(KeyboardPanelController)
public:
    engine::Handle<engine::RectTransform> panel;

    void Awake() override;
    void Update() override;
    int GetRelativeKeyboardHeight(const engine::RectTransform* rect, bool includeInput) const;
    int GetKeyboardHeight(bool includeInput) const;

    // What the platform measures; replaceable so the arithmetic can be checked without a soft keyboard.
    static inline int (*measureKeyboardHeight)(bool includeInput) = nullptr;
};

} // namespace curator
