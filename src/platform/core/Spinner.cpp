/*
 * Scales the turn rate by the game-time step, so speed is independent of frame rate: 90 degrees
 * per second over 0.02 s turns 1.8 degrees.
 */
#include "platform/core/Spinner.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void Spinner::Reflect(Reflector& r) {
    r.Field("degreesPerSecond", degreesPerSecond);
}

void Spinner::Update() {
    GetTransform().Rotate(degreesPerSecond * GetEngine().GetTime().DeltaTime());
}

}  // namespace kestrova
