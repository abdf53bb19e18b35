/*
 * Lets a game object start and stop sounds as voices in the audio module's mixer. The voices carry
 * a key made from the component's handle, so stopping and volume changes reach them as a group,
 * while main_ remembers the one voice that Play started. The mixer is looked up again on each use,
 * and a null result turns the sound calls into no-ops.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clip_);
    r.Field("volume", volume_);
    r.Field("loop", loop_);
    r.Field("playOnAwake", playOnAwake_);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
    r.Method("PlayOneShot", &AudioSource::PlayOneShot);
    r.Method("IsPlaying", &AudioSource::IsPlaying);
}

void AudioSource::OnFieldsChanged() {
    // Reflected fields are written without going through the setter, so this clamps the volume and
    // passes it to voices already sounding.
    SetVolume(volume_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (!mixer) {
        return;
    }
    // Stopping by id lets this source's one-shots play on. Clearing main_ keeps IsPlaying false
    // when there is no clip to start.
    mixer->Stop(main_);
    main_ = 0;
    if (!clip_) {
        GetEngine().GetLog().Warning("AudioSource on \"" + Owner().Name() + "\": Play without a clip");
        return;
    }
    main_ = mixer->Play(*clip_, volume_, loop_, OwnerKey());
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = Mixer()) {
        mixer->StopOwner(OwnerKey());
    }
    main_ = 0;
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip) {
    AudioMixer* mixer = Mixer();
    if (!mixer) {
        return;
    }
    if (!clip) {
        GetEngine().GetLog().Warning("AudioSource on \"" + Owner().Name() + "\": PlayOneShot without a clip");
        return;
    }
    // The id is not kept, so a one-shot can be stopped or made quieter just through the owner key.
    mixer->Play(*clip, volume_, false, OwnerKey());
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = Mixer();
    return mixer && mixer->IsPlaying(main_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetOwnerVolume(OwnerKey(), volume_);
    }
}

AudioMixer* AudioSource::Mixer() const {
    AudioModule* module = GetEngine().GetModule<AudioModule>();
    return module ? &module->Mixer() : nullptr;
}

uint64_t AudioSource::OwnerKey() const {
    ObjectHandle h = Handle();
    // The generation fills the upper 32 bits and the index the lower, so a reused index with a new
    // generation gives another key: generation 2, index 5 is 0x200000005.
    return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

}  // namespace kestrova
