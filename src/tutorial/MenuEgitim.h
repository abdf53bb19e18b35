#pragma once

#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

class DiyalogSistem2;
class DiyalogTrigger;
class LevelLoader;

// The first-run tutorial of the main menu, a two-visit state machine over the stored "ilkBaslama":
// 0, the commander greets the player and sends them to the training level; 1 (written by the
// training), the commander points at the menu's sections and hands over the starter kit, then
// stores 2; 2, it never shows again. Sits on "Sistem" beside `Menu`, `LevelLoader` and the shops.
class MenuEgitim final : public ScriptBase {
    KESTROVA_COMPONENT(MenuEgitim)

public:
    static constexpr float kAcilisGecikmesi = 0.4f;
    static constexpr int kEgitimSahnesi = 11;
    static constexpr int kBaslangicSilahi = 23;

    void Reflect(Reflector& r) override;
    void Start() override;

    void diyalog1Baslat();
    void diyalog2Baslat();
    void NextTusu();

    int baslama = 0;
    int asama = 0;
    Ref<GameObject> komutan;
    Ref<GameObject> komutanAcilmaSesi;
    Ref<GameObject> airsoftBlmTusu;
    Ref<GameObject> sonsuzBlm;
    Ref<GameObject> klasikBlm;
    Ref<GameObject> levelLoaderMenu;
    Ref<GameObject> komutanCamera;
    Ref<GameObject> komutanObj;
    Ref<GameObject> diyalogcu1;
    Ref<GameObject> diyalogcu2;
    Ref<DiyalogSistem2> dds1;
    Ref<DiyalogSistem2> dds2;
    Ref<DiyalogTrigger> ddt1;
    Ref<DiyalogTrigger> ddt2;
    Ref<LevelLoader> levelLoader;
    Ref<GameObject> karakterGorunum;

private:
    void IlkZiyaret();
    void IkinciZiyaret();
    void KomutanGoster(bool goster);
    void KomutanKonussun();
    void BaslangicPaketi();
    void Menucu(int menuSecenek);
    int Dil() const;
};

}  // namespace kestrova
