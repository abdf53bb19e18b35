/*
 * Turns queued pointer events into one picture of the fingers per frame, and moves keys and wheel
 * turns on at the same moment. Apply edits fingers_, the full record, while the game's queries
 * read gameFingers_, a filtered copy. A change to fingers_ or its withheld flags therefore has to
 * be followed by RefreshGameFingers, or the queries answer from old data.
 */
#include "platform/input/TouchInput.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace kestrova {

void TouchInput::QueuePointer(int finger, bool down, float x, float y) {
    queue_.push_back({finger, down, {x, y}});
}

void TouchInput::ProcessFrame() {
    uint64_t frame = engine_.GetTime().FrameCount();
    // A second pass in the same frame would wipe the went-down and went-up flags before every
    // reader had seen them.
    if (frame == processedFrame_) {
        return;
    }
    processedFrame_ = frame;
    // A lifted finger lives through the frame that reports its lift and goes at the start of the
    // next.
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
    RefreshGameFingers();
    wheel_.swap(wheelQueue_);
    wheelQueue_.clear();
    keys_.ProcessFrame();
}

void TouchInput::Withhold(const void* owner, bool withhold) {
    // Erasing first keeps an owner listed once however often it asks. Releasing leaves the flags
    // of fingers already down, so those stay hidden until they lift.
    std::erase(withholders_, owner);
    if (withhold) {
        withholders_.push_back(owner);
        for (Finger& f : fingers_) {
            f.withheld = true;
        }
    }
    RefreshGameFingers();
}

void TouchInput::RefreshGameFingers() {
    gameFingers_.clear();
    for (const Finger& f : fingers_) {
        if (!f.withheld) {
            gameFingers_.push_back(f);
        }
    }
}

bool TouchInput::Apply(const Event& event) {
    Finger* finger = Find(event.finger);
    // For a tap queued as down then up, the down applies and the lift waits a frame; moves pass,
    // since held equals down.
    if (finger && (finger->wentDown || finger->wentUp) && finger->held != event.down) {
        return false;
    }
    bool withheld = Withheld() || (finger && finger->held && finger->withheld);
    if (!withheld) {
        lastPosition_ = event.position;
    }
    if (!finger) {
        if (!event.down) {
            return true;  // a lift of a finger we never saw down
        }
        fingers_.push_back({event.finger, event.position, {}, event.position, true, true, false, withheld});
        primary_ = event.finger;
        return true;
    }
    if (!finger->held) {
        if (event.down) {
            *finger = {event.finger, event.position, {}, event.position, true, true, false, withheld};
            primary_ = event.finger;
        }
        return true;
    }
    // Moves within a frame add up: x going 10, 14, 20 gives a delta of 10.
    finger->delta += event.position - finger->position;
    finger->position = event.position;
    if (!event.down) {
        finger->held = false;
        finger->wentUp = true;
    }
    return true;
}

Finger* TouchInput::Find(int id) {  // every finger, withheld ones included
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

const Finger* TouchInput::FindFinger(int id) const {
    auto it =
        std::find_if(gameFingers_.begin(), gameFingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == gameFingers_.end() ? nullptr : &*it;
}

bool TouchInput::AnyWentDown() const {
    return std::any_of(gameFingers_.begin(), gameFingers_.end(), [](const Finger& f) { return f.wentDown; });
}

bool TouchInput::AnyWentUp() const {
    return std::any_of(gameFingers_.begin(), gameFingers_.end(), [](const Finger& f) { return f.wentUp; });
}

int TouchInput::HeldCount() const {
    return static_cast<int>(
        std::count_if(gameFingers_.begin(), gameFingers_.end(), [](const Finger& f) { return f.held; }));
}

Vec2 TouchInput::PointerPosition() const {
    // A withheld primary finger is not found here, so the answer is lastPosition_, which withheld
    // events leave alone.
    if (const Finger* f = FindFinger(primary_); f && (f->held || f->wentUp)) {
        return f->position;
    }
    return lastPosition_;
}

}  // namespace kestrova
