#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrova {

// The keys the game may read. A phone's back button arrives as `escape`.
enum class Key { escape, enter, space, left, right, up, down };
// Their names in the control interface, as the desktop's keyboards label them.
constexpr std::string_view kKeyNames[] = {"Escape", "Enter", "Space", "Left", "Right", "Up", "Down"};
constexpr size_t kKeyCount = std::size(kKeyNames);

std::optional<Key> KeyFromName(std::string_view name);

// The keys of the frame, in the same way as the fingers: hosts queue presses and releases between
// frames and `ProcessFrame` turns them into what components read during Update. A key pressed and
// released between two frames is seen down in one frame and up in the next, never lost.
class KeyInput {
public:
    void Queue(Key key, bool down);
    void ProcessFrame();

    bool Held(Key key) const { return At(key).held; }
    bool WentDown(Key key) const { return At(key).wentDown; }  // this frame
    bool WentUp(Key key) const { return At(key).wentUp; }      // this frame

private:
    struct State {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
    };
    struct Event {
        Key key;
        bool down;
    };
    const State& At(Key key) const { return keys_[static_cast<size_t>(key)]; }
    // False when the event must wait for the next frame (the key already changed this frame).
    bool Apply(const Event& event);

    std::array<State, kKeyCount> keys_{};
    std::vector<Event> queue_;
};

}  // namespace kestrova
