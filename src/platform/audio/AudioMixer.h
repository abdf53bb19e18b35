#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace kestrova {

class AudioClip;

// The game's mixer: every playing sound is a voice, summed, scaled by the master gain and
// clamped into [-1, 1]. Its one exposed parameter, "volume", is in decibels: 0 is full volume,
// -80 (or below) is silence, up to +20 boosts.
//
// Used from the main thread only: the audio module mixes each frame's samples there and queues
// them to the device, so voices advance with the frame clock and a headless run stays repeatable.
class AudioMixer final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "AudioMixer";
    static constexpr float kSilenceDb = -80;
    static constexpr float kMaxDb = 20;
    // More voices than this and the oldest one-shot gives way.
    static constexpr size_t kMaxVoices = 64;

    using VoiceId = uint64_t;  // 0 is none

    explicit AudioMixer(std::string name, int sampleRate);

    // Exposed parameters by name. False for an unknown name or a value that is not a number;
    // "volume" is kept within kSilenceDb..kMaxDb.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& out) const;
    // Decibels to a linear factor; kSilenceDb and below give exactly 0.
    static float DbToGain(float db);
    float MasterGain() const { return masterGain_; }

    // Starts `clip` at `volume` (linear, 0..1). `owner` groups the voices of one audio source.
    VoiceId Play(const AudioClip& clip, float volume, bool loop, uint64_t owner);
    void Stop(VoiceId id);
    void StopOwner(uint64_t owner);
    void SetOwnerVolume(uint64_t owner, float volume);
    bool IsPlaying(VoiceId id) const;
    size_t VoiceCount() const { return voices_.size(); }
    int SampleRate() const { return sampleRate_; }

    // Writes the next `frames` frames of the mix into `out` (interleaved, `channels` per frame,
    // every channel the same) and advances every voice; finished voices are dropped.
    void Mix(float* out, size_t frames, int channels);
    // Advances every voice by `frames` as Mix does, without the samples: for a run with no
    // device to hear them, where only which sounds still play matters.
    void Advance(size_t frames);

private:
    struct Voice {
        VoiceId id;
        uint64_t owner;
        const AudioClip* clip;
        size_t position;
        float volume;
        bool loop;
    };
    void MakeRoom();

    int sampleRate_;
    float volumeDb_ = 0;
    float masterGain_ = 1;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    VoiceId nextId_ = 1;
};

}  // namespace kestrova
