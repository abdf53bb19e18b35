#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

// Plays clips through the audio module's mixer: one main clip (Play, Stop, IsPlaying, optional
// loop) and any number of overlapping one-shots. Hiding or removing the object stops all of its
// sounds. Without an audio module in the engine nothing sounds and IsPlaying stays false.
class AudioSource final : public Component {
    KESTROVA_COMPONENT(AudioSource)

public:
    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;
    // Starts the clip when `playOnAwake` is set, each time the source becomes active.
    void OnEnable() override;
    void OnDisable() override;

    // Restarts the main clip from its beginning.
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once on top of whatever this source is playing.
    void PlayOneShot(Ref<AudioClip> clip);
    // Whether the main clip is still sounding (one-shots do not count).
    bool IsPlaying() const;

    Ref<AudioClip> Clip() const { return clip_; }
    void SetClip(Ref<AudioClip> clip) { clip_ = clip; }
    // Linear 0..1; applies at once to the sounds already playing.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

private:
    AudioMixer* Mixer() const;
    uint64_t OwnerKey() const;

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioMixer::VoiceId main_ = 0;
};

}  // namespace kestrova
