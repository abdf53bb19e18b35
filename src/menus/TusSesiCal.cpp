/*
 * Plays four short menu sounds on demand. Each public method picks a clip and a source and hands
 * both to `Cal`; three share `ses`, the weapon attachment sound has `silahSesci` to itself. A
 * missing source or clip means silence, not an error.
 */
#include "menus/TusSesiCal.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void TusSesiCal::Reflect(Reflector& r) {
    r.Field("tusSesi", tusSesi);
    r.Field("fermuarSes", fermuarSes);
    r.Field("silahSes", silahSes);
    r.Field("silahOzellik", silahOzellik);
    r.Field("ses", ses);
    r.Field("silahSesci", silahSesci);
    r.Method("TusCal", &TusSesiCal::TusCal);
    r.Method("FermuarSesi", &TusSesiCal::FermuarSesi);
    // Bound with a lower-case first letter, unlike the C++ name, so lookups by name need this
    // spelling.
    r.Method("silahSesi", &TusSesiCal::SilahSesi);
    r.Method("silahOzellikSesi", &TusSesiCal::SilahOzellikSesi);
}

void TusSesiCal::TusCal() {
    Cal(ses, tusSesi);
}

void TusSesiCal::FermuarSesi() {
    Cal(ses, fermuarSes);
}

void TusSesiCal::SilahSesi() {
    Cal(ses, silahSes);
}

void TusSesiCal::SilahOzellikSesi() {
    Cal(silahSesci, silahOzellik);
}

void TusSesiCal::Cal(const Ref<AudioSource>& source, const Ref<AudioClip>& clip) {
    AudioSource* s = source.Get();
    if (!s || !clip || !s->Owner().ActiveSelf()) {
        return;
    }
    s->PlayOneShot(clip);
}

}  // namespace kestrova
