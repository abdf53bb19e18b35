/*
 * Moves its object a fraction of the way to camMerkezi in each late update, and leaves it in place
 * while no focus is set.
 */
#include "player/Follow.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void Follow::Reflect(Reflector& r) {
    r.Field("camMerkezi", camMerkezi);
    r.Field("takipHizi", takipHizi);
}

void Follow::LateUpdate() {
    if (!camMerkezi) {
        return;
    }
    Transform& t = GetTransform();
    // At the default rate a frame of 0.02 seconds gives 0.2.
    float fraction = takipHizi * GetEngine().GetTime().DeltaTime();
    t.SetPosition(Vec3::Slerp(t.Position(), camMerkezi->GetTransform().Position(), fraction));
}

}  // namespace kestrova
