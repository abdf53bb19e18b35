#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace kestrova {

// A mono sound held in memory as float samples in [-1, 1]. Clips are made once (synthesised from
// content/audio/<name>.json on first use) and live in the AssetStore for the whole run, so the
// mixer may keep plain pointers to them while they play.
class AudioClip final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "AudioClip";

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    // Seconds.
    float Length() const;
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }

private:
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace kestrova
