#pragma once

#include <vector>

#include "menus/WeaponAttachments.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

class ParaKontrol;
class SilahOzellik;
class Text;
class Toggle;

// The weapon shop on the menu's "Sistem": pages through the weapon models, compares the shown
// weapon's figures with the weapon in use, fits a silencer and one of five sights, and buys and
// selects the combination in one step (`Kaydet`), the only operation that writes stored keys.
// Left empty, `silahlar` is the rack under the menu's shop models (`Menu.silahlar`).
class SilahMenu final : public ScriptBase {
    KESTROVA_COMPONENT(SilahMenu)

public:
    static constexpr float kDegistirmeSuresi = 0.2f;  // seconds between paging and showing

    void Reflect(Reflector& r) override;
    void Start() override;
    // Eases the animated bars towards the shown weapon's figures.
    void Update() override;

    void SilahTusu(int a);
    void SusturucuOzellikSec();
    void HoloSec();
    void RedDotSec();
    void x2Sec();
    void x4Sec();
    void x8Sec();
    void Kaydet();
    void BoSifirla();
    void SilahBelirle(int a);
    void DegistirmeSure();
    void OzellikBelirle();
    void ToggleResetle();
    void SilahSatinAlmaKontrol(int a);
    void SusturucuSatinAlmaKontrol(int a);
    void HoloSatinAlmaKontrol(int a);
    void RedSatinAlmaKontrol(int a);
    void x2SatinAlmaKontrol(int a);
    void x4SatinAlmaKontrol(int a);
    void x8SatinAlmaKontrol(int a);
    void ToplamFiyatHesapla();
    void BarHesapla(int a);

    // The range label's metres for a range value: 0.1 to 1.5 mapped onto 20 to 150, cut toward zero.
    static int MenzilMetre(float deger);

    Ref<ParaKontrol> paraK;
    std::vector<Ref<GameObject>> silahlar;
    Ref<GameObject> susBtn;
    Ref<GameObject> holoBtn;
    Ref<GameObject> redBtn;
    Ref<GameObject> x2Btn;
    Ref<GameObject> x4Btn;
    Ref<GameObject> x8Btn;
    int _silah = 0;
    Ref<Text> silahIsim;
    Ref<Text> satinAlmaText;
    Ref<Text> silahTurIsim;
    Ref<GameObject> satinAlmaTus;
    Ref<GameObject> satinalmaImg;
    Ref<SilahOzellik> silahOzellik;
    Ref<GameObject> seciliSilah;
    int silahFiyati = 0;
    int susturucuFiyat = 0;
    int holoFiyat = 0;
    int redFiyat = 0;
    int x2Fiyat = 0;
    int x4Fiyat = 0;
    int x8Fiyat = 0;
    int ToplamFiyat = 0;
    bool sustucuB = false;
    bool holoB = false;
    bool redB = false;
    bool x2B = false;
    bool x4B = false;
    bool x8B = false;
    int sustucuBo = 0;
    int holoBo = 0;
    int redBo = 0;
    int x2Bo = 0;
    int x4Bo = 0;
    int x8Bo = 0;
    Ref<Text> FPSText;
    Ref<Text> menzilText;
    Ref<GameObject> fpsBar;
    Ref<GameObject> menzilBar;
    Ref<GameObject> hizBar;
    Ref<GameObject> fpsBarEski;
    Ref<GameObject> menzilBarEski;
    Ref<GameObject> hizBarEski;
    Ref<GameObject> fpsBarYeni;
    Ref<GameObject> menzilBarYeni;
    Ref<GameObject> hizBarYeni;
    float fpsBarMax = 1;
    float menzilBarMaks = 1;
    float hizBarMax = 1;
    float scopeGuc = 0;
    float susturucuGuc = 0;
    float fpssi = 0;
    float mesafesi = 0;
    float hizi = 0;
    float fpsBarUzunluk = 0;
    float menzilBarUzunluk = 0;
    float hizBarUzunluk = 0;
    Ref<GameObject> silahKilidi;

private:
    // The fields of one attachment on this component.
    struct Slot {
        Ref<GameObject> SilahMenu::*toggle;
        bool SilahMenu::*fitted;
        int SilahMenu::*stored;
        int SilahMenu::*due;
    };
    static const Slot& SlotOf(Attachment a);

    // The attachment operation: sound, then fit or take off as its toggle (or stored flag) says.
    void Choose(Attachment a);
    void Fit(Attachment a);
    void TakeOff(Attachment a);
    void CheckAttachment(Attachment a, int weapon);
    Toggle* ToggleOf(Attachment a) const;
    bool ToggleOn(Attachment a) const;
    SilahOzellik* Record(int weapon) const;
    bool ValidWeapon(int weapon) const;
    // Whether the model on show is weapon `_silah` (not while paging waits to show the next one).
    bool ShowingCurrent() const;
    void ReadSelection();
    void Sound(bool attachment);
    int Language() const;
};

}  // namespace kestrova
