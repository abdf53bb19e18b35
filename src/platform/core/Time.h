#pragma once

#include <cstdint>

namespace kestrova {

// Frame and game time, in seconds. Game time advances by the frame time times the game-speed
// factor; every countdown, delay and routine of the game runs in it.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    // Game-time step of the current frame (the fixed step inside FixedUpdate).
    float DeltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since the run began.
    double GameTime() const { return gameTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    // The game-speed factor; 0 pauses game time. Negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return frameCount_; }
    // Whether this frame is the turn of `id` for work done every `interval` frames: ids take the
    // frames in turn, so many such jobs spread evenly over them. Every frame for an interval of 1.
    bool IsTurnOf(int id, int interval) const {
        return interval <= 1 ||
               (frameCount_ + static_cast<uint64_t>(id)) % static_cast<uint64_t>(interval) == 0;
    }

    // Frame loop only.
    void BeginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        gameTime_ += deltaTime_;
        unscaledTime_ += unscaledDt;
        fixedAccumulator_ += deltaTime_;
        ++frameCount_;
    }
    // True while another physics step of game time is due; consumes it.
    bool TakeFixedStep() {
        if (fixedAccumulator_ < kFixedStep - 1e-7) {
            return false;
        }
        fixedAccumulator_ -= kFixedStep;
        return true;
    }
    void SetInFixedStep(bool in) { inFixedStep_ = in; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace kestrova
