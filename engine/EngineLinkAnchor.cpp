// Compiled into the game library and the test support, both linked whole. The engine library is
// linked as a plain archive, so a component that only scene files name would lose its registration;
// naming its type information here keeps its object file, and with it the registration, linked.
#include "engine/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"

#include <typeinfo>

namespace engine {
int linkAnchor = 0;
extern const std::type_info* const kLinkedEngineComponents[];
const std::type_info* const kLinkedEngineComponents[] = {
    &typeid(Camera), &typeid(Button),     &typeid(Canvas),     &typeid(HorizontalLayoutGroup), &typeid(Image),
    &typeid(Text),   &typeid(RectMask2D), &typeid(ScrollRect), &typeid(RectTransform),
};
} // namespace engine
