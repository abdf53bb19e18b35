#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace kestrova {

class ParaKontrol;
class Text;

// The outfit shop on the menu's "Sistem": tries heads, bodies, legs and patterns on the menu
// character, prices what is tried on and not owned, and buys and wears it in one step. The shown
// item numbers start as the stored outfit and are stored only by a successful purchase.
class KarakterMenu final : public Component {
    KESTROVA_COMPONENT(KarakterMenu)

public:
    // Head numbers that raise the warning icon: heads without eye protection.
    static constexpr int kYasakliBaslar[] = {0,  3,  6,  7,  8,  10, 13, 14, 16, 17, 20, 22,
                                             23, 31, 33, 35, 37, 39, 41, 43, 45, 49, 51};

    void Reflect(Reflector& r) override;
    // Needs the money display's set-up (the first-run grant) done, so it sits after ParaKontrol.
    void Start() override;

    void BasTusu(int a);
    void BedenTusu(int a);
    void BacakTusu(int a);
    void MaterialTusu(int a);
    void Kaydet();
    void EskiHalineGetir();
    void Giydir();
    void BasBelirle(int a);
    void BedenBelirle(int a);
    void BacakBelirle(int a);
    void OnCantaBelirle(int a);
    void ArkaCantaBelirle(int a);
    void MaterialBelirle(int say);
    void Fiyatlar();
    void BasSatinAlmaKontrol(int a);
    void BedenSatinAlmaKontrol(int a);
    void BacakSatinAlmaKontrol(int a);
    void KamufSatinAlmaKontrol(int a);
    void ToplamFiyatHesapla();

    std::vector<Ref<GameObject>> bas;
    std::vector<Ref<GameObject>> beden;
    std::vector<Ref<GameObject>> bacak;
    std::vector<Ref<GameObject>> onCanta;
    std::vector<Ref<GameObject>> arkaCanta;
    int _bas = 0;
    int _beden = 0;
    int _bacak = 0;
    int _onCanta = 0;
    int _arkaCanta = 0;
    int _materiaL = 0;
    std::vector<Ref<Material>> materiaL;
    Ref<ParaKontrol> paraK;
    Ref<Text> satinAlmaText;
    int basFiyat = 0;
    int bacakFiyat = 0;
    int bedenFiyat = 0;
    int kamFiyat = 0;
    int ToplamFiyat = 0;
    Ref<GameObject> basListe;
    Ref<GameObject> govdeListe;
    Ref<GameObject> bacakListe;
    Ref<GameObject> matListe;
    Ref<GameObject> satinAlmaTus;
    Ref<GameObject> satinalmaImg;
    Ref<GameObject> uyariSimge;
    std::vector<int> yasakliBaslar;

private:
    void ReadWorn();
    void Fermuar();
    // The amount due for item `a` of a family: 0 when owned, else its stored price.
    int Due(std::string_view family, std::string_view priceFamily, int a) const;
    // `a` wrapped into a list of `count`: below 0 the last, past the last 0.
    static int Wrapped(int a, size_t count);
    void Sorgulat(const Ref<GameObject>& list);
};

}  // namespace kestrova
