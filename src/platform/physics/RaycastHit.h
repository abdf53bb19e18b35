#pragma once

#include "platform/math/Vec3.h"

namespace kestrova {

class Collider;
class GameObject;

// One hit of a ray or line query. The pointers are valid for the frame of the query; keep a
// Ref if you need the collider later.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point;
    Vec3 normal;  // unit, facing the ray's origin
    float distance = 0;
};

// Whether a query sees trigger volumes. Taps must hit position volumes, so the default is yes.
enum class TriggerQuery { kHit, kIgnore };

}  // namespace kestrova
