#include "platform/input/TouchInput.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace kestrova {

void TouchInput::QueuePointer(int finger, bool down, float x, float y) {
    queue_.push_back({finger, down, {x, y}});
}

void TouchInput::ProcessFrame() {
    uint64_t frame = engine_.GetTime().FrameCount();
    if (frame == processedFrame_) {
        return;
    }
    processedFrame_ = frame;
    std::erase_if(fingers_, [](const Finger& f) { return !f.held; });
    for (Finger& f : fingers_) {
        f.delta = {};
        f.wentDown = false;
        f.wentUp = false;
    }
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) {
        ++applied;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool TouchInput::Apply(const Event& event) {
    Finger* finger = Find(event.finger);
    if (finger && (finger->wentDown || finger->wentUp) && finger->held != event.down) {
        return false;
    }
    lastPosition_ = event.position;
    if (!finger) {
        if (!event.down) {
            return true;  // a lift of a finger we never saw down
        }
        fingers_.push_back({event.finger, event.position, {}, event.position, true, true, false});
        primary_ = event.finger;
        return true;
    }
    if (!finger->held) {
        if (event.down) {
            *finger = {event.finger, event.position, {}, event.position, true, true, false};
            primary_ = event.finger;
        }
        return true;
    }
    finger->delta += event.position - finger->position;
    finger->position = event.position;
    if (!event.down) {
        finger->held = false;
        finger->wentUp = true;
    }
    return true;
}

Finger* TouchInput::Find(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

const Finger* TouchInput::FindFinger(int id) const {
    return const_cast<TouchInput*>(this)->Find(id);
}

bool TouchInput::AnyWentDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.wentDown; });
}

bool TouchInput::AnyWentUp() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.wentUp; });
}

int TouchInput::HeldCount() const {
    return static_cast<int>(
        std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.held; }));
}

Vec2 TouchInput::PointerPosition() const {
    if (const Finger* f = FindFinger(primary_); f && (f->held || f->wentUp)) {
        return f->position;
    }
    return lastPosition_;
}

}  // namespace kestrova
