/*
 * Turns elapsed time into mixed samples for an SDL device. The constructor puts the mixer into the
 * engine's asset store, registers the asset loaders and, if asked, opens the device. From then on
 * each AfterUpdate asks FramesDue how many frames to produce, then mixes them or, with no device,
 * only advances the voices. Clips are rendered at the mixer's sample rate, because mixing does no
 * resampling.
 */
#include "platform/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"

namespace kestrova {

namespace {

// Queue depth kept when feeding the device ahead of the frame clock, and the depth past which
// nothing more is queued (a headless run outpaces the device).
constexpr double kLowWaterSeconds = 0.06;
constexpr double kHighWaterSeconds = 0.25;

}  // namespace

AudioModule::AudioModule(Engine& engine, AudioSettings settings) : engine_(engine), settings_(settings) {
    auto mixer = std::make_unique<AudioMixer>(std::string(kMixerName), settings_.sampleRate);
    // Taken before the move: the asset store receives ownership and `mixer_` only borrows the
    // object.
    mixer_ = mixer.get();
    engine_.Assets().Add(AudioMixer::kAssetKind, std::move(mixer));
    engine_.Assets().RegisterLoader(AudioMixer::kAssetKind, [](std::string_view name, std::string& error) {
        error = "there is no audio mixer \"" + std::string(name) + "\"; the game's mixer is \"" +
                std::string(kMixerName) + "\"";
        return std::unique_ptr<Asset>();
    });
    // The loader captures `this`, so the module must be alive whenever a clip is loaded.
    engine_.Assets().RegisterLoader(AudioClip::kAssetKind, [this](std::string_view name, std::string& error) {
        return LoadClip(name, error);
    });
    if (settings_.openDevice) {
        OpenDevice();
    }
}

AudioModule::~AudioModule() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioModule::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.GetLog().Warning(std::string("audio: no audio system (") + SDL_GetError() +
                                 "); playing silently");
        return;
    }
    // Set before a device is tried, so the destructor shuts the subsystem down even when none
    // opens.
    sdlAudio_ = true;
    SDL_AudioSpec want{};
    want.freq = settings_.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert from the requested format itself, so the mixer's rate
    // and float samples fit whatever the hardware uses. With no callback set, samples go in
    // through SDL_QueueAudio.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine_.GetLog().Warning(std::string("audio: no output device (") + SDL_GetError() +
                                 "); playing silently");
        return;
    }
    channels_ = have.channels;
    // SDL opens devices paused, so queued samples would not play without this.
    SDL_PauseAudioDevice(device_, 0);
}

std::unique_ptr<Asset> AudioModule::LoadClip(std::string_view name, std::string& error) const {
    std::string file = "audio/" + std::string(name) + ".json";
    std::filesystem::path path;
    Json doc;
    if (!ContentFile(engine_.Config().contentDir / "audio", std::string(name) + ".json", path, error) ||
        !ReadJsonFile(path, doc, error)) {
        return nullptr;
    }
    std::vector<float> samples;
    if (!ClipSynth(settings_.sampleRate).Render(doc, samples, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    return std::make_unique<AudioClip>(std::string(name), std::move(samples), settings_.sampleRate);
}

size_t AudioModule::FramesDue() {
    const double rate = settings_.sampleRate;
    owed_ += engine_.GetTime().UnscaledDeltaTime() * rate;
    double due = std::max(0.0, std::floor(owed_));
    if (device_ != 0 && settings_.keepDeviceFed) {
        double queued = SDL_GetQueuedAudioSize(device_) / (sizeof(float) * static_cast<double>(channels_));
        due = std::max(due, kLowWaterSeconds * rate - queued);
    }
    // The fraction of a frame carries over, and frames mixed ahead leave a debt that later calls
    // work off. At 44100 Hz a 1/60 s frame owes 735; with 1000 queued, the low water of 2646 makes
    // 1646 due and leaves -911, so the next such frame owes nothing by the clock.
    owed_ -= due;
    return static_cast<size_t>(due);
}

void AudioModule::AfterUpdate() {
    size_t frames = FramesDue();
    if (frames == 0) {
        return;
    }
    if (device_ == 0) {
        mixer_->Advance(frames);
        return;
    }
    buffer_.resize(frames * static_cast<size_t>(channels_));
    mixer_->Mix(buffer_.data(), frames, channels_);
    double queued = SDL_GetQueuedAudioSize(device_) / (sizeof(float) * static_cast<double>(channels_));
    // The depth is measured before this buffer is added. From 11025 frames at 44100 Hz the buffer
    // is dropped, although its voices have already advanced, so the backlog stops growing.
    if (queued < kHighWaterSeconds * settings_.sampleRate) {
        SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(buffer_.size() * sizeof(float)));
    }
}

void RegisterAudioComponents(TypeRegistry& types) {
    types.Register<AudioSource>();
}

}  // namespace kestrova
