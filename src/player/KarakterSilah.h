#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace kestrova {

class Animator;
class AudioSource;
class Camera;
class Karakter;
class Text;

// The player's gun, on the weapon centre object: keeps the selected enemy, decides whether the
// character may fire at it from the current position, runs the trigger (rate of fire, wind-up),
// spends BBs and battery and spawns the BBs. The in-level weapon model fills in the weapon's
// type, rate, range and muzzle points at its set-up, which is why this one sets up in Awake.
class KarakterSilah final : public Component {
    KESTROVA_COMPONENT(KarakterSilah)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Selects the enemy under the pointer (a finger went down this frame).
    void DusmanBelirle();
    // The firing-angle test: sets aciliAtes and shows or hides the refusal.
    void AtesAciKontrol();
    // Shows the fire button while a target is selected; otherwise hides it and releases the trigger.
    void AtesTusuKontrol();
    // One shot: wind-up, or spends BBs and battery and spawns the BBs; opens an "out of" panel
    // when there is nothing to fire.
    void Shoot();
    // Hides the fire button and releases the trigger (after each shot of a single-shot weapon).
    void AtesiBitir();

    Ref<Camera> cam;
    float nextTimeToFire = 0;  // game time, seconds
    Ref<Karakter> k;
    Ref<GameObject> kursun;  // the BB template
    Ref<Transform> kursunYeri;
    Ref<Transform> kursunYeri2;
    Ref<Transform> kursunYeri3;
    float sure = 0;       // wind-up left; runs down at 0.1 per second while firing
    float fireRate = 15;  // shots per second
    float AtesBaslamaSure = 0;
    float atesBaslamaSureDuz = 0;
    float silahTuru = 0;    // 0, 1 single shot, 2 three BBs, 3
    float silahMesafe = 1;  // homing time of the main BB, seconds
    float kursunSapma = 0.3f;
    Ref<GameObject> dusmanIci;  // aim point: the target's child "Dusman"
    Ref<GameObject> dusmanObj;  // the selected enemy
    bool AtesEtmeTus = false;   // the fire button is held
    int atesTuru = 0;           // 0 around cover, 1 direct (clear line)
    float aci = 0;              // degrees, -180 to 180
    Ref<Animator> boncukAnim;
    Ref<Animator> pilAnim;
    Ref<GameObject> boncukMenu;
    Ref<GameObject> pilMenu;
    Ref<Text> boncukMenuPara;
    Ref<Text> pilMenuPara;
    Ref<Text> boncukBaslik;
    Ref<Text> pilBaslik;
    Ref<Text> bbReklamT;
    Ref<Text> pilReklamT;
    Ref<Text> pil500T;
    int boncukAdeti = 0;
    int pilAdeti = 0;
    Ref<Text> boncukText;
    Ref<Text> pilText;
    Ref<AudioSource> ses;
    Ref<GameObject> karakterIci;  // reference point and facing of the angle test
    bool sagAtes = false;
    bool aciliAtes = false;
    int dil = 0;
    std::string atesMetni;
    Ref<Text> atesBilgisi;
    Ref<GameObject> AtesEdememObje;

private:
    void ReportMissingContent();
    // Signed angle about up from the direction to the target to the facing of karakterIci.
    float AngleToTarget() const;
    // The trigger while the angle test allows fire: released resets the wind-up, held shoots at
    // the rate of fire.
    void Trigger(Karakter& player);
    // Turns toward the aim point and tests the line of sight (direct fire or around cover).
    void TrackTarget(Karakter& player);
    void FireBbs();
    // One BB at `muzzle`, aimed at the target; false (reported once) when the muzzle is missing.
    // A speed of 0 keeps the template's; a null homing time keeps the template's.
    bool SpawnBb(const Ref<Transform>& muzzle, const char* field, float speed, const float* homingTime);
    void ShowCounters();
    int PrefInt(const char* key) const;
    void SetPrefInt(const char* key, int value);

    bool reportedNoMuzzle_ = false;
};

}  // namespace kestrova
