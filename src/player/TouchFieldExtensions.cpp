/*
 * Clears a touch field through its own Reset and keeps no state.
 */
#include "player/TouchFieldExtensions.h"

#include "platform/ui/TouchField.h"

namespace kestrova {

void TouchFieldExtensions::PresedSifirla(TouchField& field) {
    field.Reset();
}

}  // namespace kestrova
