#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Animator;
class AudioSource;
class Camera;
class CameraControl;
class CapsuleCollider;
class Follow;
class KarakterSilah;
class NavMeshAgent;
class RigidBody;
class TouchField;
class YerBilgi;

// The player character on the object "Karakter". It walks between the level's prepared positions
// (objects tagged "git") on the navigation mesh, after a tap on a position or a sideways swipe on
// the posture touch area, takes cover to the side the position prescribes, crouches or stands, and
// picks the camera focus every frame. Arrival at a position is the trigger report of its volume.
class Karakter final : public Component {
    KESTROVA_COMPONENT(Karakter)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Sends the navigation agent to the position of `yer`.
    void Git(Ref<Transform> yer);
    // Sends the character to `obje` (scripted walks: no tap counter, no sniper reset).
    void ObjeyeGit(Ref<GameObject> obje);
    // Applies `egilme` to the animator and the capsule.
    void EgilmeKontrol();
    // Accepts taps again (bound in the scene).
    void Tiklayabilme();

    // Scene-set.
    bool egitimci = false;
    Ref<GameObject> baslangicSiper;
    Ref<GameObject> karakterSilahMerkezi;
    Ref<GameObject> atesTusu;
    Ref<GameObject> KarakterMerkezi;
    Ref<GameObject> joystik;
    Ref<TouchField> fixedJoystick;
    Ref<GameObject> SilahObjesi;
    Vec3 silahDurmaPoz;   // local Euler angles of the weapon model standing
    Vec3 silahYurumePoz;  // ... walking or firing at a target
    float egilmeBoy = 3;
    float ayaktaBoy = 4;

    // Found at set-up.
    Ref<GameObject> KameraYeri;
    Ref<Follow> kameraYeriT;
    Ref<Camera> cam;
    Ref<Animator> kAnimator;
    Ref<GameObject> karakterIzle;
    Ref<GameObject> karakterModel;
    Ref<NavMeshAgent> agent;
    Ref<RigidBody> rb;
    Ref<CapsuleCollider> boy;
    Ref<AudioSource> ses;
    Ref<KarakterSilah> ks;
    Ref<Component> sniperMod;  // `Sniper` on "SistemKontrol", when the level has one
    Ref<Component> egitim;     // `Egitim` on "SistemKontrol", in the training level
    Ref<CameraControl> camKontrol;

    // State.
    int durmaYeri = 0;  // 0 right, 1 left, 2 middle
    int bakis = 0;      // at a middle position: 0 looks right, 1 left
    bool kosma = true;
    bool egilme = false;
    bool ates = false;
    bool duzAtes = false;
    Ref<GameObject> yerim;
    Ref<YerBilgi> yerBilgi;
    Ref<GameObject> yandaki;
    Ref<Transform> yanObje;
    bool yanindakiMi = false;
    bool hareketEdebilme = false;
    bool tiklayabilme = false;
    float tiklamaZamani = 0.3f;  // seconds
    bool birKez = false;
    Vec3 yurumePoz;  // world Euler angles of the model at the position
    Vec3 lastPos;
    float joystikHareket = 0;   // sideways drag this frame, pixels, posture area
    float joystikHareket2 = 0;  // ... camera area

private:
    void ReportContentFaults();
    void Hareket();
    void Kaydir(bool sag);
    void DokunarakGit(Vec2 ekranNoktasi);
    void YanKontrol(GameObject& hedef);
    void TiklamaHazirligi();
    void Dur();
    void AtesDurusu();
    void SiperYonu();
    void Yuru();
    void SiperdeYuru();
    void SniperBaslat(const YerBilgi& bilgi);
    void Cagir(const Ref<Component>& hedef, std::string_view islem);
    void Boyut(bool egik);
    void OdakYap(GameObject* odak);
    void Anim(const char* name, bool value);
    void Hiz(float speed, float acceleration);
    void SilahPoz(Vec3 euler);
    void GorusAcisi(float fov);
    static void Goster(GameObject* obje, bool goster);
};

}  // namespace kestrova
