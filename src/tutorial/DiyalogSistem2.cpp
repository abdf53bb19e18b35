/*
 * Plays a queue of sentences into a text label. `StartDiyalog` replaces whatever is queued and at
 * once asks `NextKonusma` for the first sentence; each further call takes one off the front and
 * types it in a routine. `yazan_` carries the running routine from one call to the next, so at
 * most one sentence is being typed.
 */
#include "tutorial/DiyalogSistem2.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

// Bytes of the UTF-8 character starting at `lead`: a Turkish letter is typed whole, never as half a
// character the font cannot draw.
size_t CharLength(unsigned char lead) {
    // The lead byte alone gives the length: "ş" is 0xC5 0x9F, and 0xC5 falls in the 0xC0 range, so
    // 2.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

void DiyalogSistem2::Reflect(Reflector& r) {
    r.Field("nameT", nameT);
    r.Field("diyalogT", diyalogT);
    r.Field("cumleler", cumleler);
    r.Field("harfSesi", harfSesi);
    r.Field("sesci", sesci);
    r.Method("StartDiyalog", &DiyalogSistem2::StartDiyalog);
    r.Method("NextKonusma", &DiyalogSistem2::NextKonusma);
    r.Method("KonusmaBitir", &DiyalogSistem2::KonusmaBitir);
}

void DiyalogSistem2::StartDiyalog(Diyalog diyalog) {
    if (Text* label = nameT.Get()) {
        label->text = diyalog.name;
    }
    cumleler.assign(diyalog.cumleler.begin(), diyalog.cumleler.end());
    NextKonusma();
}

void DiyalogSistem2::NextKonusma() {
    if (cumleler.empty()) {
        KonusmaBitir();
        return;
    }
    if (AudioSource* source = sesci.Get()) {
        source->Stop();
    }
    std::string cumle = std::move(cumleler.front());
    cumleler.pop_front();
    // Without the stop, two routines would append to the same label and mix their sentences.
    StopRoutine(yazan_);
    yazan_ = StartRoutine(CumleYaz(std::move(cumle)));
}

void DiyalogSistem2::KonusmaBitir() {
    GetEngine().GetLog().Info("Konusma bitti");
}

// Takes the sentence by value, because the routine goes on reading it long after the caller has
// returned.
Routine DiyalogSistem2::CumleYaz(std::string cumle) {
    Text* label = diyalogT.Get();
    if (label) {
        label->text.clear();
    }
    for (size_t i = 0; i < cumle.size();) {
        // A character cut off by the end of the string is clamped: 0xC5 as the last byte gives
        // min(2, 1) = 1.
        size_t length = std::min(CharLength(static_cast<unsigned char>(cumle[i])), cumle.size() - i);
        if ((label = diyalogT.Get())) {
            label->text.append(cumle, i, length);
        }
        i += length;
        co_await WaitSeconds{kHarfSuresi};
        Tikla();
    }
}

void DiyalogSistem2::Tikla() {
    AudioSource* source = sesci.Get();
    if (source && harfSesi) {
        source->PlayOneShot(harfSesi);
    }
}

}  // namespace kestrova
