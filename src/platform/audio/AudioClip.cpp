/*
 * Holds a clip's samples and derives its length from their count: 22050 samples at 44100 Hz last
 * 0.5 seconds.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

namespace kestrova {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : Asset(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    assert(sampleRate_ > 0);
}

float AudioClip::Length() const {
    return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
}

}  // namespace kestrova
