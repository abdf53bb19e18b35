#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineModule.h"

namespace kestrova {

class Asset;
class Engine;
class TypeRegistry;

struct AudioSettings {
    // Open an SDL audio device. Headless hosts set SDL_AUDIODRIVER=dummy first; tests may skip
    // the device and pull samples from the mixer themselves.
    bool openDevice = true;
    // Mix ahead of the frame clock when the device's queue runs low (windowed play). Off, voices
    // advance by exactly the frame time, so a headless run gives the same result every time.
    bool keepDeviceFed = true;
    int sampleRate = 44100;
};

// The audio service: owns the output device and the mixer "Master" (an asset of kind
// "AudioMixer", so scene fields can name it), and loads clips (kind "AudioClip") by
// synthesising content/audio/<name>.json on first use. Each frame it mixes the frame's
// unscaled time worth of samples and queues them to the device; a device that cannot open
// leaves a warning in the log and the mix goes nowhere.
class AudioModule final : public EngineModule {
public:
    static constexpr std::string_view kMixerName = "Master";

    explicit AudioModule(Engine& engine, AudioSettings settings = {});
    ~AudioModule() override;

    AudioMixer& Mixer() { return *mixer_; }
    bool HasDevice() const { return device_ != 0; }
    void AfterUpdate() override;

private:
    void OpenDevice();
    std::unique_ptr<Asset> LoadClip(std::string_view name, std::string& error) const;
    size_t FramesDue();

    Engine& engine_;
    AudioSettings settings_;
    AudioMixer* mixer_;
    bool sdlAudio_ = false;
    uint32_t device_ = 0;
    int channels_ = 2;
    double owed_ = 0;
    std::vector<float> buffer_;
};

// Registers AudioSource.
void RegisterAudioComponents(TypeRegistry& types);

}  // namespace kestrova
