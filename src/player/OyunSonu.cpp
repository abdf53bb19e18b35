/*
 * Keeps the mission clock and turns it, with the stored kill count, into the end screen. Start has
 * to run first: it loads the language, zeroes the kill count and finds the money component.
 * OyunuBitir then switches "NavMesh" off and branches: Kaybet shows the loss and stops the
 * enemies' AI, while Kazan reads the kills back, pays through Pay and picks the star from the
 * clock. Unset labels, panels and money component are skipped, so a partly wired scene still ends
 * its mission.
 */
#include "player/OyunSonu.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/ParaKontrol.h"

namespace kestrova {

namespace {

struct Texts {
    const char* turkish;
    const char* english;
};

constexpr Texts kYildiz1{"Acemi", "Beginner"};
constexpr Texts kYildiz2{"Uzman", "Professional"};
constexpr Texts kYildiz3{"Efsane Komutan", "Legendary Commander"};
constexpr Texts kKayipBaslik{"Görev Başarısız!", "Mission Failed!"};
constexpr Texts kKayipAciklama{"• Vuruldun.", "• You were shot."};
constexpr Texts kKazanmaBaslik{"Görev Başarılı.", "Mission Complated."};
// The two prefixes end in a space because Kazan appends the number directly; kSaniye follows the
// number without one, as in "• End time: 90sec".
constexpr Texts kEtkisiz{"• Saf dışı: ", "• Out of the way: "};
constexpr Texts kBitisSure{"• Bitiş süresi: ", "• End time: "};
constexpr Texts kSaniye{"sn", "sec"};

bool KnownLanguage(int dil) {
    return dil == 0 || dil == 1;
}

// Gives English for every value but 0, so callers check KnownLanguage first.
const char* In(const Texts& texts, int dil) {
    return dil == 0 ? texts.turkish : texts.english;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) {
        t->text = text;
    }
}

// Any language but the two leaves the scene's own text.
void SetText(const Ref<Text>& label, const Texts& texts, int dil) {
    if (KnownLanguage(dil)) {
        SetText(label, In(texts, dil));
    }
}

void Show(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) {
        o->SetActive(true);
    }
}

}  // namespace

void OyunSonu::Reflect(Reflector& r) {
    r.Field("oyunSonuKazanmaMenu", oyunSonuKazanmaMenu);
    r.Field("oyunSonuKaybetmeMenu", oyunSonuKaybetmeMenu);
    r.Field("paraK", paraK);
    r.Field("yildiz1", yildiz1);
    r.Field("yildiz2", yildiz2);
    r.Field("yildiz3", yildiz3);
    r.Field("kazanlianParaT", kazanlianParaT);
    r.Field("bitirmeSureT", bitirmeSureT);
    r.Field("bitirmeSureArtiT", bitirmeSureArtiT);
    r.Field("etkisizT", etkisizT);
    r.Field("etkisizArtiT", etkisizArtiT);
    r.Field("bilgiT", bilgiT);
    r.Field("kazanilanPara", kazanilanPara);
    r.Field("killSayi", killSayi);
    r.Field("sure", sure);
    r.Field("surePara", surePara);
    r.Field("dil", dil);
    r.Field("yildiz3Text", yildiz3Text);
    r.Field("yildiz2Text", yildiz2Text);
    r.Field("yildiz1Text", yildiz1Text);
    r.Field("oyunSonuBaslik", oyunSonuBaslik);
    r.Field("oyunSonuAciklama", oyunSonuAciklama);
    r.Field("sesci", sesci);
    r.Method("OyunuBitir", &OyunSonu::OyunuBitir);
}

void OyunSonu::Start() {
    dil = PrefInt("dil");
    // Zeroed at set-up so that the count Kazan reads later holds nothing from an earlier mission.
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("killSayi", 0);
    }
    paraK = Owner().GetComponent<ParaKontrol>();
    SetText(yildiz1Text, kYildiz1, dil);
    SetText(yildiz2Text, kYildiz2, dil);
    SetText(yildiz3Text, kYildiz3, dil);
    sesci = GetEngine().Find("NavMesh");
    // Has to come after `paraK` is looked up, because a null one is reported as missing.
    ReportMissingContent();
}

void OyunSonu::ReportMissingContent() {
    std::string who = "OyunSonu on \"" + Owner().Name() + "\": ";
    Log& log = GetEngine().GetLog();
    if (!oyunSonuKazanmaMenu) {
        log.Error(who + "oyunSonuKazanmaMenu (the win panel) is not set; a win shows no panel");
    }
    if (!oyunSonuKaybetmeMenu) {
        log.Error(who + "oyunSonuKaybetmeMenu (the loss panel) is not set; a loss shows no panel");
    }
    if (!paraK) {
        log.Error(who + "no ParaKontrol on the same object; the kill and time money cannot be paid");
    }
}

void OyunSonu::Update() {
    sure += GetEngine().GetTime().DeltaTime();
}

// Each winning call pays the kill and time money, so a mission should end through here once.
void OyunSonu::OyunuBitir(int a, int kazanmaPara, float bitisSuresi) {
    if (GameObject* navMesh = sesci.Get()) {
        navMesh->SetActive(false);
    }
    std::vector<GameObject*> dusmanlar = GetEngine().FindAllWithTag("dusman");
    if (a == kKaybetti) {
        Kaybet(dusmanlar);
    } else if (a == kKazandi) {
        Kazan(kazanmaPara, bitisSuresi);
    }
}

// The enemy AI belongs to a later layer, so it is found by its type name.
void OyunSonu::Kaybet(const std::vector<GameObject*>& dusmanlar) {
    Show(oyunSonuKaybetmeMenu);
    for (GameObject* dusman : dusmanlar) {
        // Tagged objects without this component are left as they are.
        if (Component* ai = dusman->GetComponent("DusmanAI")) {
            ai->SetEnabled(false);
        }
    }
    SetText(oyunSonuBaslik, kKayipBaslik, dil);
    SetText(oyunSonuAciklama, kKayipAciklama, dil);
}

void OyunSonu::Kazan(int kazanmaPara, float bitisSuresi) {
    killSayi = PrefInt("killSayi");
    Show(oyunSonuKazanmaMenu);
    if (KnownLanguage(dil)) {
        SetText(bilgiT, kKazanmaBaslik, dil);
        // The label needs the plain count, so it is written before `killSayi` is turned into
        // money. With 4 kills it shows 4, then `killSayi` becomes 20, the next label reads "+20"
        // and 20 is paid.
        SetText(etkisizT, In(kEtkisiz, dil) + std::to_string(killSayi));
        killSayi *= kOldurmeParasi;
        SetText(etkisizArtiT, "+" + std::to_string(killSayi));
        Pay(killSayi);
        SetText(bitirmeSureT,
                In(kBitisSure, dil) + std::to_string(static_cast<int>(sure)) + In(kSaniye, dil));
    }
    surePara = sure * kSaniyeParasi;
    // The cast drops the fraction: 90.6 seconds give 45.3, so 45 is shown and paid.
    int zamanParasi = static_cast<int>(surePara);
    SetText(bitirmeSureArtiT, "+" + std::to_string(zamanParasi));
    Pay(zamanParasi);
    // With 20 for kills, a reward of 100 and 45 for time, the total shown is 165.
    kazanilanPara = killSayi + kazanmaPara + zamanParasi;
    SetText(kazanlianParaT, std::to_string(kazanilanPara));
    // Both limits are strict. For a par time of 60, 59.9 seconds earn `yildiz3`, 60 to just under
    // 120 earn `yildiz2`, and 120 or more earn `yildiz1`.
    if (sure < bitisSuresi) {
        Show(yildiz3);
    } else if (sure < 2 * bitisSuresi) {
        Show(yildiz2);
    } else {
        Show(yildiz1);
    }
}

void OyunSonu::Pay(int amount) {
    if (ParaKontrol* para = paraK.Get()) {
        para->ParaDegis(amount);
    }
}

// Without a Prefs module the result is 0, which as a language means Turkish and as a kill count
// means none.
int OyunSonu::PrefInt(const char* key) const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt(key) : 0;
}

}  // namespace kestrova
