#pragma once

#include <vector>

#include "missions/MissionController.h"
#include "platform/core/Ref.h"

namespace kestrova {

class GameObject;
class Karakter;
class OyunSonu;
class Sprite;
class Text;

// The sniper mission in three stages: reach the firing position (the character starts the sniper
// view there), shoot the target from the sniper view, then escape to the escape point. The mission
// is lost when a soldier is alarmed (engages the player) while the target still lives.
class Sniper final : public MissionController {
    KESTROVA_COMPONENT(Sniper)

public:
    static constexpr int kKazanmaPara = 1550;
    static constexpr float kBitisSuresi = 25;
    static constexpr float kKameraKapatma = 0.2f;  // s the target camera runs
    static constexpr float kAsama2Gecikme = 1;     // s from the target's removal to the normal view
    static constexpr float kKacisMesafe = 1;       // the escape point is reached closer than this
    static constexpr float kSniperGorus = 30;      // degrees
    static constexpr float kNormalGorus = 70;      // degrees

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // Enters the sniper view (stage 1 to 2); called by the character at a sniper position. Only
    // stage 1 takes it.
    void SniperBaslat();
    // The delayed end of stage 2.
    void Asama2Tamam();
    // Leaves the sniper view (stage 2 to 3) and sends the player toward the escape.
    void SniperKapat();
    void dusmanKameraKapat();
    void BaslamaEkrani();
    void AsamaTextBelirle();
    // 2 wins (once); 0 is the alarm, 1 being shot; other values do nothing.
    void OyunuBitir(int a);

    Ref<GameObject> karakter;
    Ref<GameObject> karakterTuslar;
    Ref<GameObject> sniperTuslar;
    Ref<GameObject> colliderler;
    Ref<GameObject> oyunSonuMenu;
    Ref<GameObject> SniperKamera;
    Ref<GameObject> SniperZoom;
    Ref<Sprite> hedefDusmanSprite;
    Ref<GameObject> hedefDusman;
    bool asama1 = true;
    bool asama2 = false;
    bool asama3 = false;
    Ref<Text> altbilgiT;
    Ref<Text> bilgiT;
    Ref<Text> bilgiTT;
    Ref<Text> dusmanSayiT;
    Ref<Text> baslamaBilgiT;
    Ref<Text> baslamaAltBilgiT;
    Ref<Text> sureT;
    Ref<GameObject> baslama;
    std::vector<Ref<GameObject>> dusman;
    Ref<Karakter> krk;
    Ref<GameObject> hedefDusmanKamera;
    Ref<GameObject> Asama2Obje;
    Ref<GameObject> Asama3Obje;
    Ref<GameObject> cam;
    Ref<OyunSonu> oyunSonu;
    float baslamaSure = kStartScreenTime;
    bool oyun = true;
    int dil = 0;
    bool egitim = false;

private:
    // Shows or hides a camera's object and switches its camera with it, since the kit keeps the
    // sniper camera's object shown with its camera off.
    static void ShowCamera(const Ref<GameObject>& object, bool shown);
    static void SetFieldOfView(const Ref<GameObject>& object, float degrees);
    // A soldier engaging the player while the target still lives gives the mission away.
    bool AlarmRaised() const;
    void KeepNormalView();
    void StopSoldiers();

    bool hedefGitti_ = false;  // the target's removal has been seen (stage 2 ends once)
    bool bitti_ = false;       // won or failed
};

}  // namespace kestrova
