/*
 * Steps and wraps plain numbers; DeltaAngle builds on Repeat, whose floor lifts negatives into
 * range, so 10 to 350 wraps to 340 and returns -20.
 */
#include "platform/math/MathUtil.h"

#include <cmath>

namespace kestrova {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    // A tiny negative v can round up to length itself.
    return r >= length ? 0 : r;
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace kestrova
