/*
 * Keeps one Text in step with the stored language by comparing the stored number with `shown_` in
 * each Update and writing only on a difference.
 */
#include "menus/DilYazisi.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

int StoredDil(Engine& engine) {
    Prefs* prefs = engine.GetModule<Prefs>();
    return prefs ? prefs->GetInt("dil") : 0;
}

}  // namespace

void DilYazisi::Reflect(Reflector& r) {
    r.Field("turkce", turkce);
    r.Field("ingilizce", ingilizce);
}

void DilYazisi::Start() {
    Yaz(StoredDil(GetEngine()));
}

void DilYazisi::Update() {
    int dil = StoredDil(GetEngine());
    if (dil != shown_) {
        Yaz(dil);
    }
}

void DilYazisi::Yaz(int dil) {
    // Recorded before the checks, so a missing Text or a number like 2 is tried once, not again in
    // each frame.
    shown_ = dil;
    Text* text = Owner().GetComponent<Text>();
    if (!text || (dil != 0 && dil != 1)) {
        return;
    }
    text->text = dil == 0 ? turkce : ingilizce;
}

}  // namespace kestrova
