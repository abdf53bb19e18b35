/*
 * Exposes the subtree's opacity and pointer switches to reflection under their field names.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace kestrova
