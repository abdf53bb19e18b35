/*
 * Enters the concrete user-interface component classes into the type registry, one call for each
 * class. Shared bases such as Selectable are not registered themselves.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/TouchField.h"

namespace kestrova {

// A new component needs both its include above and a line here. The full class headers are
// included, not forward declarations, because Register is a template instantiated for each class.
void RegisterUiComponents(TypeRegistry& types) {
    types.Register<RectTransform>();
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<RectMask>();
    types.Register<LayoutGroup>();
    types.Register<ScrollView>();
    types.Register<Image>();
    types.Register<RawImage>();
    types.Register<Text>();
    types.Register<Button>();
    types.Register<Toggle>();
    types.Register<ToggleGroup>();
    types.Register<Slider>();
    types.Register<Dropdown>();
    types.Register<TouchField>();
    types.Register<PointerEvents>();
}

}  // namespace kestrova
