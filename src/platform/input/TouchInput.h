#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/input/KeyInput.h"
#include "platform/math/Vec2.h"

namespace kestrova {

class Engine;

// Mouse-wheel notches of one frame at a screen point (y > 0 away from the user, x > 0 right).
struct WheelEvent {
    Vec2 position;
    Vec2 notches;
};

// One finger on the screen (the mouse counts as one finger). Positions are screen pixels from
// the bottom-left corner, y up.
struct Finger {
    int id = 0;
    Vec2 position;
    // Movement since the previous frame; zero in the frame the finger went down.
    Vec2 delta;
    Vec2 downPosition;
    bool held = false;
    bool wentDown = false;  // this frame
    bool wentUp = false;    // this frame
    // Taken by a full-screen overlay of an engine service; the game does not see it (see Withhold).
    bool withheld = false;
};

// The fingers and keys of the frame. Hosts queue raw pointer and key events between frames; the
// input phase of the frame turns them into the state that components read during Update.
class TouchInput final : public EngineModule {
public:
    explicit TouchInput(Engine& engine) : engine_(engine) {}

    // A finger is down (or still down, moved) at (x, y), or lifted there. `finger` is the host's
    // number for it: any integer, stable while the finger is down.
    void QueuePointer(int finger, bool down, float x, float y);
    // The wheel turned while the mouse was at (x, y); it counts in the next frame.
    void QueueWheel(float x, float y, Vec2 notches) { wheelQueue_.push_back({{x, y}, notches}); }
    // A key is pressed or released (repeats of a held key are ignored).
    void QueueKey(Key key, bool down) { keys_.Queue(key, down); }

    void Input() override { ProcessFrame(); }
    // Applies the queued events once per frame; later calls in the same frame do nothing, so
    // modules that need the frame's fingers may call it whatever their order.
    void ProcessFrame();

    // Fingers that are held, or went up this frame, in the order they went down. Withheld fingers
    // are left out here and in every query below.
    const std::vector<Finger>& Fingers() const { return gameFingers_; }
    // Every finger, withheld ones included: what the user interface routes to its controls.
    const std::vector<Finger>& AllFingers() const { return fingers_; }
    // While any owner withholds (an interstitial advert or the consent form is on screen), the game
    // does not see the fingers: those already down and those that touch, for their whole life, so
    // the lift that closes the overlay does not reach the game either. The user interface still gets
    // them. `owner` names who asks, so that two overlays do not release each other's hold.
    void Withhold(const void* owner, bool withhold);
    bool Withheld() const { return !withholders_.empty(); }
    const Finger* FindFinger(int id) const;
    bool AnyWentDown() const;
    bool AnyWentUp() const;
    int HeldCount() const;
    // The wheel turns of this frame, in the order they came (the user interface scrolls the view
    // under each).
    const std::vector<WheelEvent>& WheelEvents() const { return wheel_; }
    // Where the pointer is: the finger that went down last while it is held (or lifted this
    // frame), otherwise the last position any finger had.
    Vec2 PointerPosition() const;

    // The keys as the game sees them: while an overlay withholds the fingers, it has the keys too,
    // so a key does not act on the game hidden beneath it.
    bool KeyHeld(Key key) const { return !Withheld() && keys_.Held(key); }
    bool KeyWentDown(Key key) const { return !Withheld() && keys_.WentDown(key); }
    bool KeyWentUp(Key key) const { return !Withheld() && keys_.WentUp(key); }

private:
    struct Event {
        int finger;
        bool down;
        Vec2 position;
    };
    Finger* Find(int id);
    // False when the event must wait for the next frame (the finger already went down or up
    // this frame, so both changes stay visible).
    bool Apply(const Event& event);

    void RefreshGameFingers();

    Engine& engine_;
    std::vector<Event> queue_;
    std::vector<WheelEvent> wheelQueue_;
    std::vector<WheelEvent> wheel_;
    KeyInput keys_;
    std::vector<Finger> fingers_;
    std::vector<Finger> gameFingers_;  // fingers_ without the withheld ones
    std::vector<const void*> withholders_;
    uint64_t processedFrame_ = UINT64_MAX;
    int primary_ = -1;
    Vec2 lastPosition_;
};

}  // namespace kestrova
