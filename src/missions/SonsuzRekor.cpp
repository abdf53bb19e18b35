/*
 * Polls the stored language and record every frame and rewrites the label when either differs from
 * what was last shown.
 */
#include "missions/SonsuzRekor.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace kestrova {

void SonsuzRekor::Reflect(Reflector& r) {
    r.Field("anahtar", anahtar);
}

void SonsuzRekor::Start() {
    Update();
}

void SonsuzRekor::Update() {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (!prefs || anahtar.empty()) {
        return;
    }
    int dil = prefs->GetInt("dil");
    int rekor = prefs->GetInt(anahtar);
    // Both shown values start at -1, so language 0 with record 0 still counts as a change and
    // writes "En iyi dalga: -".
    if (dil != shownDil_ || rekor != shownRekor_) {
        Yaz(dil, rekor);
    }
}

void SonsuzRekor::Yaz(int dil, int rekor) {
    // Noted before the checks, so a language other than 0 or 1 leaves the text alone and is not
    // tried again every frame.
    shownDil_ = dil;
    shownRekor_ = rekor;
    Text* text = Owner().GetComponent<Text>();
    if (!text || (dil != 0 && dil != 1)) {
        return;
    }
    std::string wave = rekor > 0 ? std::to_string(rekor) : "-";
    text->text = (dil == 0 ? "En iyi dalga: " : "Best wave: ") + wave;
}

}  // namespace kestrova
