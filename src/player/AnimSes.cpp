/*
 * Plays a one-shot step clip for each of two reflected methods, on the audio source that Start
 * finds on the same object; an empty source or clip makes the call silent.
 */
#include "player/AnimSes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void AnimSes::Reflect(Reflector& r) {
    r.Field("ses", ses);
    r.Field("yurume", yurume);
    r.Field("yurume2", yurume2);
    r.Method("AyakSesi", &AnimSes::AyakSesi);
    r.Method("AyakSesi2", &AnimSes::AyakSesi2);
}

void AnimSes::Start() {
    ses = Owner().GetComponent<AudioSource>();
}

void AnimSes::AyakSesi() {
    if (ses && yurume) {
        ses->PlayOneShot(yurume);
    }
}

void AnimSes::AyakSesi2() {
    if (ses && yurume2) {
        ses->PlayOneShot(yurume2);
    }
}

}  // namespace kestrova
