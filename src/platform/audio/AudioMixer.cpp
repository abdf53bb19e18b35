/*
 * Sums the playing sounds into one mono signal and copies it to each output channel. Play appends
 * voices in start order, which MakeRoom relies on, and Mix or Advance moves their positions on and
 * drops those that have reached their end. Use one of the two for a given stretch of time, since
 * both consume it. SetFloat caches the linear gain that Mix applies to the sum. Voices hold bare
 * clip pointers, so a clip must outlive its voices.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace kestrova {

AudioMixer::AudioMixer(std::string name, int sampleRate) : Asset(std::move(name)), sampleRate_(sampleRate) {
    assert(sampleRate_ > 0);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // std::clamp would let a NaN through into the gain, so non-finite values are refused before
    // anything is stored.
    if (name != "volume" || !std::isfinite(value)) {
        return false;
    }
    volumeDb_ = std::clamp(value, kSilenceDb, kMaxDb);
    masterGain_ = DbToGain(volumeDb_);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
    if (name != "volume") {
        return false;
    }
    out = volumeDb_;
    return true;
}

float AudioMixer::DbToGain(float db) {
    // 20 dB gives 10 and -20 dB gives 0.1; at -80 the formula would still give 0.0001, hence the
    // explicit zero.
    return db <= kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

AudioMixer::VoiceId AudioMixer::Play(const AudioClip& clip, float volume, bool loop, uint64_t owner) {
    if (clip.Samples().empty()) {
        return 0;
    }
    MakeRoom();
    VoiceId id = nextId_++;
    voices_.push_back({id, owner, &clip, 0, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

void AudioMixer::MakeRoom() {
    if (voices_.size() < kMaxVoices) {
        return;
    }
    // Erasing keeps the order of the rest, so the first non-looping voice is the one started
    // longest ago. If all 64 loop, the oldest loop goes.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
}

void AudioMixer::Stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopOwner(uint64_t owner) {
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::SetOwnerVolume(uint64_t owner, float volume) {
    for (Voice& v : voices_) {
        if (v.owner == owner) {
            v.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    return id != 0 &&
           std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::Mix(float* out, size_t frames, int channels) {
    assert(channels > 0);
    scratch_.assign(frames, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.clip->Samples();
        const float volume = v.volume;
        // In runs up to the clip's end, so the inner loop has no branch and vectorises.
        size_t i = 0;
        while (i < frames && v.position < samples.size()) {
            size_t run = std::min(frames - i, samples.size() - v.position);
            const float* from = samples.data() + v.position;
            float* to = scratch_.data() + i;
            for (size_t k = 0; k < run; ++k) {
                to[k] += from[k] * volume;
            }
            i += run;
            v.position += run;
            // Rewinding here lets a short loop repeat several times in one call and keeps looping
            // voices out of the erase below.
            if (v.position == samples.size() && v.loop) {
                v.position = 0;
            }
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->Samples().size(); });
    for (size_t i = 0; i < frames; ++i) {
        // Clamping comes after the gain, so a sum of 1.6 at gain 0.5 passes undistorted as 0.8.
        float s = std::clamp(scratch_[i] * masterGain_, -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c) {
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
        }
    }
}

void AudioMixer::Advance(size_t frames) {
    for (Voice& v : voices_) {
        size_t length = v.clip->Samples().size();
        if (v.loop && length > 0) {
            // Length 100, position 90 and 250 frames give 90 + 50 = 140, which wraps to 40.
            v.position = (v.position + frames % length) % length;
        } else {
            v.position = std::min(length, v.position + frames);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->Samples().size(); });
}

}  // namespace kestrova
