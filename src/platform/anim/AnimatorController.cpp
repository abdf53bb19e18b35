/*
 * Resolves names to indices and playback times to blends for an animation state machine. Name
 * lookups scan the lists, except poses, which go through a map; a miss gives -1. Locate wraps or
 * clamps the time, finds the two keys around it and returns their pose indices with an eased
 * weight, leaving the blending to the caller. Nothing here changes the controller.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

// With duplicate names the first one wins.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Ease(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

uint32_t AnimParameterHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, a signed char above 127 would sign-extend and change the hash between
        // platforms.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters_, name);
}

int AnimatorController::FindParameter(const AnimParameterKey& key) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        // Different names can share a hash, so the name still decides.
        if (parameters_[i].hash == key.Hash() && parameters_[i].name == key.Name()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    return IndexByName(states_, name);
}

int AnimatorController::FindJoint(std::string_view name) const {
    auto it = std::find(joints_.begin(), joints_.end(), name);
    return it == joints_.end() ? -1 : static_cast<int>(it - joints_.begin());
}

int AnimatorController::FindPose(std::string_view name) const {
    // The map's transparent std::less<> takes the string_view without building a string.
    auto it = poseNames_.find(name);
    return it == poseNames_.end() ? -1 : it->second;
}

PoseSpan AnimatorController::Locate(int state, float normalizedTime) const {
    assert(state >= 0 && static_cast<size_t>(state) < states_.size());
    const AnimState& s = states_[static_cast<size_t>(state)];
    const auto& keys = s.keys;
    float u = s.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    auto held = [](const AnimState::Key& key) { return PoseSpan{key.pose, key.pose, 0}; };
    // Returning here also means a non-looping state reaches the segment code with next at least 1.
    if (keys.size() == 1 || (!s.loop && u <= keys.front().time)) {
        return held(keys.front());
    }
    // The segment holding u; a looping state's last segment runs from the last key round to the first.
    size_t next = 0;
    while (next < keys.size() && keys[next].time <= u) {
        ++next;
    }
    if (!s.loop && next == keys.size()) {
        return held(keys.back());
    }
    const AnimState::Key& b = keys[next % keys.size()];
    const AnimState::Key& a = keys[(next + keys.size() - 1) % keys.size()];
    float start = a.time, end = b.time;
    // Shifting one end by a cycle keeps start <= u. With keys at 0.2 and 0.8, u = 0.9 runs from
    // 0.8 to 1.2, so t = 0.25, eased to about 0.156; u = 0.1 runs from -0.2 to 0.2, so t = 0.75.
    if (next == keys.size()) {
        end += 1.0f;
    } else if (next == 0) {
        start -= 1.0f;
    }
    // Keys at 0 and 1 make the wrapped segment empty (1 to 1); t = 0 then avoids dividing by zero.
    float t = end > start ? (u - start) / (end - start) : 0.0f;
    return {a.pose, b.pose, Ease(Clamp01(t))};
}

}  // namespace kestrova
