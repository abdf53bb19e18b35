#pragma once

#include <chrono>
#include <cstdint>

namespace kestrova {

// Time spent in one kind of engine work (ray queries, overlaps, the crowd), gathered only while
// switched on, for benchmarks that split a frame's cost; switched off, a measured call costs one
// branch. Nested measurements of the same timer count once, at the outermost.
class WorkTimer {
public:
    class Scope {
    public:
        explicit Scope(WorkTimer& timer) : timer_(timer.enabled_ ? &timer : nullptr) {
            if (timer_ && timer_->depth_++ == 0) {
                start_ = std::chrono::steady_clock::now();
            }
        }
        ~Scope() {
            if (!timer_ || --timer_->depth_ > 0) {
                return;
            }
            timer_->seconds_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            ++timer_->calls_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WorkTimer* timer_;
        std::chrono::steady_clock::time_point start_;
    };

    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    void Reset() {
        seconds_ = 0;
        calls_ = 0;
    }
    double Seconds() const { return seconds_; }
    uint64_t Calls() const { return calls_; }

private:
    bool enabled_ = false;
    int depth_ = 0;
    double seconds_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace kestrova
