/*
 * Plays one random clip after another by counting down the length of the current one; `check`
 * stays false, and Update idle, until a clip has been started.
 */
#include "menus/ArkaPlanMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void ArkaPlanMusic::Reflect(Reflector& r) {
    r.Field("ses", ses);
    r.Field("sesler", sesler);
    r.Field("wait", wait);
    r.Field("check", check);
}

void ArkaPlanMusic::Start() {
    ses = Owner().GetComponent<AudioSource>();
    if (!ses || sesler.empty()) {
        GetEngine().GetLog().Warning("ArkaPlanMusic on \"" + Owner().Name() +
                                     "\": needs an audio source and at least one clip; no music plays");
        return;
    }
    CalmayaBasla();
}

void ArkaPlanMusic::Update() {
    if (!check) {
        return;
    }
    wait -= GetEngine().GetTime().DeltaTime();
    if (wait < 0) {
        CalmayaBasla();
    }
}

void ArkaPlanMusic::CalmayaBasla() {
    AudioSource* source = ses.Get();
    if (!source || sesler.empty()) {
        check = false;
        return;
    }
    // Stopping first keeps a clip that is still sounding from overlapping the next.
    source->Stop();
    int index = GetEngine().GetRandom().Range(0, static_cast<int>(sesler.size()));
    const Ref<AudioClip>& clip = sesler[static_cast<size_t>(index)];
    source->PlayOneShot(clip);
    // An empty entry gives a wait of 0, so the next Update with time passed draws again. The same
    // clip may come twice in a row.
    wait = clip ? clip->Length() : 0;
    check = true;
}

}  // namespace kestrova
