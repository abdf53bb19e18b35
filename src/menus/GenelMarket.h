#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class ParaKontrol;
class Text;

// The supplies market on the menu's "Sistem": BB and battery packs of three sizes, and front and
// back bags of three levels, paid through the money display. The counts live in the stored keys
// "boncukAdeti" and "pilAdeti", the bag levels in "kOnCanta" and "kArkaCanta" (read at set-up and
// kept up with the purchases). A purchase that cannot be paid shows the not-enough-money message and changes
// nothing.
class GenelMarket final : public Component {
    KESTROVA_COMPONENT(GenelMarket)

public:
    static constexpr int kCantaFiyati = 1500;

    void Reflect(Reflector& r) override;
    void Start() override;

    // `sec` 0, 1, 2: 50, 150 or 350 BBs for 100, 300 or 700.
    void BoncukSatinAl(int sec);
    // `sec` 0, 1, 2: 125, 350 or 500 shots of battery for 100, 300 or 450.
    void PilSatinAl(int sec);
    // `sec` 0: back bag level 1 for free; 1, 2: level 2 or 3 for 1500. An offer below the owned
    // level is ignored without a message.
    void CantaSatinAl(int sec);
    void OnCantaSatinAl(int sec);
    void BoncukDegis(int adet);
    void PilDegis(int adet);
    void EkranYenile();

    Ref<Text> boncukT;
    Ref<Text> pilT;
    int boncuk = 0;
    int pil = 0;
    Ref<ParaKontrol> paraK;
    int _onCanta = 0;
    int _arkaCanta = 0;

private:
    // Takes `price` from the money, or shows the not-enough-money message; false when refused.
    bool Pay(int price);
    void BuyBag(int sec, int& owned, const char* key);
    ParaKontrol* Money();
    int Read(const char* key) const;
    void Write(const char* key, int value);
    void FillLabels();
};

}  // namespace kestrova
