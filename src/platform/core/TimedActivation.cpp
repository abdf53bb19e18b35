#include "platform/core/TimedActivation.h"

#include "platform/core/Engine.h"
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
    Ref<TimedActivation> self(this);
    GetEngine().GetScheduler().Schedule(
        [self] {
            if (self) {
                self->Apply();
            }
        },
        delay);
}

void TimedActivation::Apply() {
    if (GameObject* object = target.Get()) {
        object->SetActive(activate);
    }
    applied = true;
}

}  // namespace kestrova
