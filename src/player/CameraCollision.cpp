/*
 * Turns the free distance along a line into a camera offset. FixedUpdate casts from the parent to
 * this object, limits the result to the configured range and writes an offset into the camera
 * control, whose orbit step reads it.
 */
#include "player/CameraCollision.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CameraControl.h"

namespace kestrova {

void CameraCollision::Reflect(Reflector& r) {
    r.Field("minDistance", minDistance);
    r.Field("maxDistance", maxDistance);
    r.Field("distance", distance);
    r.Field("cam", cam);
}

void CameraCollision::Start() {
    distance = GetTransform().LocalPosition().Length();
    std::string who = "camera collision on \"" + Owner().Name() + "\": ";
    if (!GetTransform().Parent()) {
        GetEngine().GetLog().Error(who + "has no parent to test the line from");
    }
    if (!cam) {
        GetEngine().GetLog().Error(who + "cam is not set; the orbit offset is not updated");
    }
}

void CameraCollision::FixedUpdate() {
    PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    Transform* parent = GetTransform().Parent();
    if (!physics || !parent) {
        return;
    }
    // Trigger volumes (the positions the character stands in) are not walls.
    RaycastHit hit;
    float d = maxDistance;
    if (physics->Linecast(parent->Position(), GetTransform().Position(), &hit,
                          LayerTable::kDefaultRaycastMask, TriggerQuery::kIgnore)) {
        // A hit keeps 80 percent of its distance, within the limits: with the defaults a hit at 5
        // gives 4, and one at 2 gives 1.6, raised to 2.
        d = std::max(minDistance, std::min(0.8f * hit.distance, maxDistance));
    }
    distance = d;
    if (cam) {
        // Height and setback have their own limits: d = 6 gives {0, 4, -5}, d = 2 gives {0, 2,
        // -2}.
        cam->standartUzaklik = {0, std::clamp(d, 2.0f, 4.0f), -std::clamp(d, 1.0f, 5.0f)};
    }
}

}  // namespace kestrova
