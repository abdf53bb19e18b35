#include "platform/input/KeyInput.h"

namespace kestrova {

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

void KeyInput::Queue(Key key, bool down) {
    queue_.push_back({key, down});
}

void KeyInput::ProcessFrame() {
    for (State& state : keys_) {
        state.wentDown = false;
        state.wentUp = false;
    }
    // Events keep their order: once one key has to wait, so do the events after it.
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) {
        ++applied;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool KeyInput::Apply(const Event& event) {
    State& state = keys_[static_cast<size_t>(event.key)];
    if (state.held == event.down) {
        return true;  // a repeat, or a release of a key pressed before the game saw it
    }
    if (state.wentDown || state.wentUp) {
        return false;
    }
    state.held = event.down;
    state.wentDown = event.down;
    state.wentUp = !event.down;
    return true;
}

}  // namespace kestrova
