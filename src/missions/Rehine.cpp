/*
 * Runs a two-stage mission by measuring, in Update, how far the player is from the current stage's
 * goal. Start looks up the player and sets the stage flags; `asama1` and `asama2` then decide
 * which goal is tested and which objective text is written. EnterStage2 moves from the first to
 * the second, and reaching the second goal clears both and ends in OyunuBitir. The start screen
 * runs beside this and holds nothing back.
 */
#include "missions/Rehine.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"
#include "platform/ui/Text.h"
#include "player/Karakter.h"
#include "player/OyunSonu.h"
#include "state/ParaKontrol.h"

namespace kestrova {

void Rehine::Reflect(Reflector& r) {
    r.Field("karakter", karakter);
    r.Field("asama1Obje", asama1Obje);
    r.Field("asama2Obje", asama2Obje);
    r.Field("dusmanSavunCollider", dusmanSavunCollider);
    r.Field("asama2Colliderler", asama2Colliderler);
    r.Field("asama1Colliderler", asama1Colliderler);
    r.Field("asama2Dusmanlar", asama2Dusmanlar);
    r.Field("bilgiT", bilgiT);
    r.Field("dusmanSayiT", dusmanSayiT);
    r.Field("grvBilgiTxt", grvBilgiTxt);
    r.Field("altbilgiT", altbilgiT);
    r.Field("baslamaBilgiT", baslamaBilgiT);
    r.Field("baslamaAltBilgiT", baslamaAltBilgiT);
    r.Field("sureT", sureT);
    r.Field("dusmanObj", dusmanObj);
    r.Field("bilgiTTx", bilgiTTx);
    r.Field("baslama", baslama);
    r.Field("oyunSonuMenu", oyunSonuMenu);
    r.Field("k", k);
    r.Field("dusman", dusman);
    r.Field("baslamaSure", baslamaSure);
    r.Field("oyun", oyun);
    r.Field("asama1", asama1);
    r.Field("asama2", asama2);
    r.Field("pKontrol", pKontrol);
    r.Field("oyunSonu", oyunSonu);
    r.Field("dil", dil);
    r.Method("OyunuBitir", &Rehine::OyunuBitir);
    r.Method("BaslamaEkrani", &Rehine::BaslamaEkrani);
    r.Method("AsamaTextBelirle", &Rehine::AsamaTextBelirle);
}

void Rehine::Start() {
    dil = ReadLanguage();
    oyunSonu = OwnEndScreen();
    oyun = true;
    SetActive(oyunSonuMenu, false);
    asama1 = true;
    asama2 = false;
    // FindEnemies misses hidden objects, so these soldiers cannot appear in `dusman` until
    // EnterStage2 shows them.
    for (const Ref<GameObject>& soldier : asama2Dusmanlar) {
        SetActive(soldier, false);
    }
    GameObject* player = GetEngine().Find("Karakter");
    karakter = player;
    k = player ? player->GetComponent<Karakter>() : nullptr;
    if (!player) {
        GetEngine().GetLog().Error(Owner().Name() +
                                   ": the level has no \"Karakter\"; its goals cannot be reached");
    }
    SetActive(baslama, true);
    baslamaSure = kStartScreenTime;
    // Must follow the language and the stage flags above, since it reads both to choose the line.
    AsamaTextBelirle();
    SetActive(bilgiTTx, true);
    pKontrol = OwnMoneyDisplay();
}

void Rehine::Update() {
    dusman.clear();
    for (GameObject* enemy : FindEnemies()) {
        dusman.emplace_back(enemy);
    }
    BaslamaEkrani();
    // The label is blanked although the list was just rebuilt: this mission is decided by
    // distance, not by how many enemies are left.
    SetText(dusmanSayiT, std::string());
    if (asama1) {
        // The `else if` below leaves the second goal untested in the frame stage 2 begins, so a
        // player standing near both goals wins one Update later.
        if (Reached(asama1Obje)) {
            EnterStage2();
        }
    } else if (asama2 && Reached(asama2Obje)) {
        GetEngine().GetLog().Info("Bitti Kankaaaa");
        // With both flags down no later frame tests a goal, which keeps OyunuBitir from raising
        // the campaign again on every frame the player stays there.
        asama1 = false;
        asama2 = false;
        OyunuBitir(kBasarili);
    }
}

void Rehine::EnterStage2() {
    asama1 = false;
    asama2 = true;
    AsamaTextBelirle();
    for (const Ref<GameObject>& ref : asama2Dusmanlar) {
        // An empty entry in the list is skipped, so one missing soldier does not keep the others
        // asleep.
        if (GameObject* soldier = ref.Get()) {
            soldier->SetActive(true);
            WakeViewCone(*soldier);
        }
    }
}

bool Rehine::Reached(const Ref<GameObject>& goal) const {
    const GameObject* player = karakter.Get();
    const GameObject* target = goal.Get();
    // A missing player or goal counts as not reached, so the stage holds. The test below is
    // strict: 1.9 units is an arrival, exactly 2 is not.
    if (!player || !target) {
        return false;
    }
    return Vec3::Distance(player->GetTransform().Position(), target->GetTransform().Position()) <
           kVarisMesafesi;
}

void Rehine::BaslamaEkrani() {
    if (!oyun) {
        return;
    }
    SetActive(baslama, true);
    SetText(baslamaBilgiT, dil, "Rehineyi Kurtar!", "Rescue the Hostage!");
    SetText(baslamaAltBilgiT, dil, "Rehine öldürülmeden kurtar.", "Save the hostage from being killed.");
    // Changes `baslamaSure` and `oyun` by reference. Starting from 6, the screen closes once the
    // time is below 1, a little over 5 s of game time; the result is ignored because nothing waits
    // for it.
    StartScreenFrame(baslama, baslamaSure, oyun, sureT, false);
}

void Rehine::AsamaTextBelirle() {
    if (asama1) {
        SetText(grvBilgiTxt, dil, "Girişi bul.\nAlarma geçirme.", "Find the entry.\nDo not alarming.");
    } else if (asama2) {
        SetText(grvBilgiTxt, dil, "Rehineyi güvene al.", "Secure the hostage.");
    }
}

void Rehine::OyunuBitir(int a) {
    if (a == kBasarili) {
        ShowVictory(oyunSonu, kKazanmaPara, kBitisSuresi);
        RaiseCampaign();
        return;
    }
    // Values other than 0 and 1 are passed on too; ShowFailure ignores them.
    ShowFailure(a, oyunSonuMenu, bilgiT, altbilgiT);
}

}  // namespace kestrova
