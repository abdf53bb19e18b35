/*
 * Start hands Apply to the delayed-call scheduler, and Apply switches the target. Apply is also
 * registered as a reflected method, and it may run more than once with the same result.
 */
#include "platform/core/TimedActivation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void TimedActivation::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("delay", delay);
    r.Field("activate", activate);
    r.Field("applied", applied);
    r.Method("Apply", &TimedActivation::Apply);
}

void TimedActivation::Start() {
    CallMethodWithDelay([this] { Apply(); }, delay);
}

void TimedActivation::Apply() {
    if (GameObject* object = target.Get()) {
        object->SetActive(activate);
    }
    // Set even when the target no longer exists: it records that the switch ran, not that an
    // object changed.
    applied = true;
}

}  // namespace kestrova
