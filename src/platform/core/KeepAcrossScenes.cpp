/*
 * Hands its owner to the engine when the component wakes.
 */
#include "platform/core/KeepAcrossScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova {

void KeepAcrossScenes::Awake() {
    GetEngine().KeepObjectAcrossScenes(Owner());
}

}  // namespace kestrova
