#pragma once

namespace kestrova {

class Transform;

// Placement helpers used when spawning.
class TransformExtensions {
public:
    // Local position (0, 0, 0) and identity local rotation; scale untouched.
    static void ResetLocal(Transform& t);
    // Local scale (1, 1, 1); position and rotation untouched.
    static void ResetScale(Transform& t);
};

}  // namespace kestrova
