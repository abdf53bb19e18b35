/*
 * Turns touch input into navigation targets, and the motion that results into pose, camera focus
 * and capsule size. Update reads drags and taps and may give the agent a destination; LateUpdate
 * then compares the position with last frame's and runs either the standing or the walking branch.
 * Arrival is not polled: OnTriggerEnter stores the position object, its descriptor and the cover
 * side, and later frames read them. The gun sets `ates`, which blocks taps and keeps the character
 * upright.
 */
#include "player/Karakter.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/input/TouchInput.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/TouchField.h"
#include "player/CameraControl.h"
#include "player/Follow.h"
#include "player/KarakterSilah.h"
#include "player/TouchFieldExtensions.h"
#include "player/YerBilgi.h"

namespace kestrova {

namespace {

constexpr float kSwipe = 2;       // pixels of sideways drag in one frame
constexpr float kTapHold = 0.3f;  // seconds of stillness before taps count again
// Being squared, this is a distance of 0.00001 units. LateUpdate uses it to tell walking from
// standing, YanKontrol to tell whether two positions are the same place.
constexpr float kMoved = 1e-10f;  // squared distance that counts as a move
constexpr float kRunSpeed = 7, kRunAcceleration = 50;
constexpr float kWalkSpeed = 5, kWalkAcceleration = 35;
constexpr float kFireFov = 55, kNormalFov = 70;
// The heights come from scene fields, so the centres have to fit them: with the defaults 4 and 3,
// an upright capsule spans -0.1 to 3.9 standing and 0.2 to 3.2 crouched.
constexpr Vec3 kStandingCentre{0, 1.9f, 0};
constexpr Vec3 kCrouchedCentre{0, 1.7f, 0};

// Gives null when the child is missing; OdakYap and Goster accept that, so callers pass the result
// straight on.
GameObject* Child(const GameObject& parent, std::string_view name) {
    Transform* t = parent.GetTransform().Find(name);
    return t ? &t->Owner() : nullptr;
}

}  // namespace

// Run-time state is registered beside the scene-set fields. Start overwrites the looked-up
// references and the posture flags, so values loaded for those do not survive set-up.
void Karakter::Reflect(Reflector& r) {
    r.Field("egitimci", egitimci);
    r.Field("baslangicSiper", baslangicSiper);
    r.Field("karakterSilahMerkezi", karakterSilahMerkezi);
    r.Field("atesTusu", atesTusu);
    r.Field("KarakterMerkezi", KarakterMerkezi);
    r.Field("joystik", joystik);
    r.Field("fixedJoystick", fixedJoystick);
    r.Field("SilahObjesi", SilahObjesi);
    r.Field("silahDurmaPoz", silahDurmaPoz);
    r.Field("silahYurumePoz", silahYurumePoz);
    r.Field("egilmeBoy", egilmeBoy);
    r.Field("ayaktaBoy", ayaktaBoy);
    r.Field("KameraYeri", KameraYeri);
    r.Field("kameraYeriT", kameraYeriT);
    r.Field("cam", cam);
    r.Field("kAnimator", kAnimator);
    r.Field("karakterIzle", karakterIzle);
    r.Field("karakterModel", karakterModel);
    r.Field("agent", agent);
    r.Field("rb", rb);
    r.Field("boy", boy);
    r.Field("ses", ses);
    r.Field("ks", ks);
    r.Field("sniperMod", sniperMod);
    r.Field("egitim", egitim);
    r.Field("camKontrol", camKontrol);
    r.Field("durmaYeri", durmaYeri);
    r.Field("bakis", bakis);
    r.Field("kosma", kosma);
    r.Field("egilme", egilme);
    r.Field("ates", ates);
    r.Field("duzAtes", duzAtes);
    r.Field("yerim", yerim);
    r.Field("yerBilgi", yerBilgi);
    r.Field("yandaki", yandaki);
    r.Field("yanObje", yanObje);
    r.Field("yanindakiMi", yanindakiMi);
    r.Field("hareketEdebilme", hareketEdebilme);
    r.Field("tiklayabilme", tiklayabilme);
    r.Field("tiklamaZamani", tiklamaZamani);
    r.Field("birKez", birKez);
    r.Field("yurumePoz", yurumePoz);
    r.Field("lastPos", lastPos);
    r.Field("joystikHareket", joystikHareket);
    r.Field("joystikHareket2", joystikHareket2);
    r.Method("Git", &Karakter::Git);
    r.Method("ObjeyeGit", &Karakter::ObjeyeGit);
    r.Method("EgilmeKontrol", &Karakter::EgilmeKontrol);
    r.Method("Tiklayabilme", &Karakter::Tiklayabilme);
}

void Karakter::Start() {
    Engine& engine = GetEngine();
    KameraYeri = engine.Find("Kamera");
    kameraYeriT = KameraYeri ? KameraYeri->GetComponent<Follow>() : nullptr;
    boy = Owner().GetComponent<CapsuleCollider>();
    cam = Camera::Main(engine);
    karakterModel = Child(Owner(), "karakterModel");
    kAnimator = karakterModel ? karakterModel->GetComponent<Animator>() : nullptr;
    karakterIzle = Child(Owner(), "KarkakterIzle");
    agent = Owner().GetComponent<NavMeshAgent>();
    rb = Owner().GetComponent<RigidBody>();
    // Without this the first LateUpdate would measure from the zero vector and take the spawn
    // point for a walk.
    lastPos = GetTransform().Position();

    kosma = true;
    egilme = false;
    ates = false;
    ks = karakterSilahMerkezi ? karakterSilahMerkezi->GetComponent<KarakterSilah>() : nullptr;
    // Comes after the lookups because it writes through the animator, camera, model and capsule
    // found above.
    Dur();
    // The first cover is reached on foot; entering its trigger volume is what fills `yerim` and
    // `yerBilgi`.
    if (agent && baslangicSiper) {
        agent->SetDestination(baslangicSiper->GetTransform().Position());
    }

    GameObject* sistem = engine.Find("SistemKontrol");
    // Fetched by type name as a plain component, so neither class has to be included here; Cagir
    // later calls it by method name.
    sniperMod = sistem ? sistem->GetComponent("Sniper") : nullptr;
    egitim = sistem ? sistem->GetComponent("Egitim") : nullptr;
    ses = Owner().GetComponent<AudioSource>();
    camKontrol = Owner().GetComponent<CameraControl>();
    ReportContentFaults();
}

// Content faults are reported once here; the behaviour that needs the missing piece is skipped.
void Karakter::ReportContentFaults() {
    Log& log = GetEngine().GetLog();
    std::string who = "player \"" + Owner().Name() + "\": ";
    if (!kameraYeriT) {
        log.Error(who + "the level has no object \"Kamera\" with a Follow; the camera focus is not moved");
    }
    if (!cam) {
        log.Error(who + "the level has no main camera; taps on positions are ignored");
    }
    for (const char* name : {"karakterModel", "KarkakterIzle", "KarakterOn", "KarakterArka"}) {
        if (!Child(Owner(), name)) {
            log.Error(who + "has no child \"" + name + "\"");
        }
    }
    // Tested only when the model exists, so a missing model gives one message instead of two.
    if (karakterModel && !kAnimator) {
        log.Error(who + "its child \"karakterModel\" has no Animator");
    }
    if (!agent) {
        log.Error(who + "has no NavMeshAgent; it cannot walk");
    }
    for (GameObject* yer : GetEngine().FindAllWithTag("git")) {
        if (!yer->GetComponent<YerBilgi>()) {
            log.Error("position \"" + yer->Name() +
                      "\" is tagged \"git\" but has no YerBilgi; it is ignored");
        }
    }
}

void Karakter::Update() {
    Hareket();
}

// The order matters: the tap is judged before TiklamaHazirligi runs, so lifting the finger after a
// camera drag still meets the flag that the drag cleared and does not send the character off.
void Karakter::Hareket() {
    joystikHareket = fixedJoystick ? fixedJoystick->Drag().x : 0;
    // This is the camera's own touch area. Its drag moves nothing here; it just holds taps back in
    // TiklamaHazirligi.
    TouchField* kameraAlani = camKontrol ? camKontrol->fixedJoystick.Get() : nullptr;
    joystikHareket2 = kameraAlani ? kameraAlani->Drag().x : 0;

    // Both comparisons are strict: a drag of 3 pixels goes right, -3 goes left, and exactly 2
    // either way does nothing.
    if (joystikHareket > kSwipe) {
        Kaydir(true);
    } else if (joystikHareket < -kSwipe) {
        Kaydir(false);
    }
    // Refilled on every firing frame, so taps stay blocked for about 0.3 s after the last one.
    if (ates) {
        tiklamaZamani = kTapHold;
        tiklayabilme = false;
    }
    TouchInput* input = GetEngine().GetModule<TouchInput>();
    // A tap counts on release. `hareketEdebilme` is off during a tapped or scripted sideways walk,
    // so such a walk cannot be redirected by another tap.
    if (input && input->AnyWentUp() && !ates && hareketEdebilme && tiklayabilme) {
        DokunarakGit(input->PointerPosition());
    }
    TiklamaHazirligi();
}

// A swipe looks to the other side at a middle position, or walks to the neighbour on that side.
void Karakter::Kaydir(bool sag) {
    // Counted before the position check, so a swipe raises the number even when it leads nowhere.
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("bakisDegisti", prefs->GetInt("bakisDegisti") + 1);
    }
    if (!yerim || !yerBilgi) {
        return;
    }
    if (yerBilgi->yerTipin == 2) {
        // Dur picks the same focus child from `bakis` on each standing frame, so the value has to
        // be stored for the turn to last.
        bakis = sag ? 0 : 1;
        OdakYap(Child(*yerim, sag ? "KameraOdagiSag" : "KameraOdagiSol"));
    } else if (GameObject* komsu = (sag ? yerBilgi->sagindaKi : yerBilgi->solundaKi).Get()) {
        // The neighbour is matched to the adjacent cover by object name, where YanKontrol compares
        // places. A swipe sets just the sideways flag and leaves `hareketEdebilme` as it was.
        if (yanObje) {
            yanindakiMi = yerBilgi->yanindaki && yerBilgi->yanindaki->Name() == komsu->Name();
        }
        OdakYap(karakterIzle.Get());
        Git(komsu->GetTransform());
    }
    if (fixedJoystick) {
        TouchFieldExtensions::PresedSifirla(*fixedJoystick);
    }
}

void Karakter::DokunarakGit(Vec2 ekranNoktasi) {
    PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    if (!physics || !cam) {
        return;
    }
    RaycastHit hit;
    // One hit is examined: if its object is not tagged "git", the tap is dropped without looking
    // further along the ray.
    if (!physics->Raycast(cam->View(GetEngine().GetScreen()), ekranNoktasi, hit) ||
        !hit.collider->Owner().CompareTag("git")) {
        return;
    }
    GameObject& yer = hit.collider->Owner();
    // Runs before the destination is set, so the first moving frame already knows whether the walk
    // is sideways.
    YanKontrol(yer);
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("collidereGidili", 1);
    }
    // Lets OnTriggerEnter start the sniper mode again at the next sniper position. Swipes and
    // ObjeyeGit leave the flag alone.
    birKez = false;
    OdakYap(karakterIzle.Get());
    Git(yer.GetTransform());
}

// A walk to the adjacent cover position is a sideways walk in cover, and blocks taps until arrival.
void Karakter::YanKontrol(GameObject& hedef) {
    if (!yanObje) {
        return;
    }
    if ((hedef.GetTransform().Position() - yanObje->Position()).LengthSquared() < kMoved) {
        yanindakiMi = true;
        // Within this class OnTriggerEnter alone turns this back on, when a "git" volume with a
        // YerBilgi is entered.
        hareketEdebilme = false;
    } else {
        yanindakiMi = false;
    }
}

void Karakter::TiklamaHazirligi() {
    // Any drag in the camera area counts here, even one below the swipe threshold.
    if (joystikHareket2 != 0) {
        tiklayabilme = false;
        tiklamaZamani = kTapHold;
        return;
    }
    // Falls on each frame without a camera drag: from 0.3 at 0.04 s a frame, the eighth brings it
    // to -0.02 and taps count again. It may keep falling; a drag or firing refills it.
    tiklamaZamani -= GetEngine().GetTime().DeltaTime();
    if (tiklamaZamani < 0) {
        tiklayabilme = true;
    }
}

// Walking is judged by the distance really covered, not by asking the agent. At speed 5 and 60
// frames a second a step is about 0.083 units, far above the threshold, while a blocked walk shows
// as standing.
void Karakter::LateUpdate() {
    Vec3 p = GetTransform().Position();
    if ((p - lastPos).LengthSquared() >= kMoved) {
        Yuru();
    } else {
        Dur();
    }
    lastPos = p;
}

// Runs on every standing frame and sets the whole standing state anew, so nothing has to be undone
// at the moment a walk or a burst ends.
void Karakter::Dur() {
    if (yerim && yerBilgi) {
        if (yerBilgi->yerTipin == 2) {
            OdakYap(Child(*yerim, bakis == 1 ? "KameraOdagiSol" : "KameraOdagiSag"));
        } else {
            // Side positions name their focus in the descriptor; middle ones have a child for each
            // side instead.
            OdakYap(yerBilgi->kameraOdak.Get());
        }
        Goster(joystik.Get(), true);
        Goster(Child(*yerim, "ok1"), false);
    }
    // Lowers the flags that Yuru and SiperdeYuru raise, whichever of the two ran last.
    Anim("yuru", false);
    Anim("kos", false);
    Anim("durma", true);
    Anim("siperdeYuruSol", false);
    Anim("siperdeYuruSag", false);
    if (ates) {
        AtesDurusu();
    } else {
        // Also undoes AtesDurusu: model facing, weapon pose, view angle and capsule return to
        // their resting values on the first standing frame without `ates`.
        if (karakterModel) {
            karakterModel->GetTransform().SetEulerAngles(yurumePoz);
        }
        SilahPoz(silahDurmaPoz);
        GorusAcisi(kNormalFov);
        Boyut(egilme);
    }
    SiperYonu();
}

// Standing and firing: the body faces the target, the model faces the front or back point.
void Karakter::AtesDurusu() {
    // Firing is done upright; `egilme` keeps its value, so Dur restores the crouch afterwards.
    Boyut(false);
    GameObject* hedef = ks ? ks->dusmanObj.Get() : nullptr;
    // With no target the body is not turned, and the weapon pose and view angle stay as they were.
    if (hedef) {
        GetTransform().LookAt(hedef->GetTransform().Position());
        SilahPoz(silahYurumePoz);
        GorusAcisi(kFireFov);
    }
    // Looked up after the body has turned: the point is a child and moves with it, so aiming the
    // model earlier would use the old direction.
    GameObject* bakilan = Child(Owner(), duzAtes ? "KarakterOn" : "KarakterArka");
    if (karakterModel && bakilan) {
        karakterModel->GetTransform().LookAt(bakilan->GetTransform().Position());
    }
}

// A middle position writes both flags from `bakis`, so turning swaps them. A side position raises
// just its own flag, and an ordinary walk lowers both in Yuru.
void Karakter::SiperYonu() {
    if (durmaYeri == 2) {
        Anim("siperGecSol", bakis == 1);
        Anim("siperGecSag", bakis == 0);
    } else if (durmaYeri == 1) {
        Anim("siperGecSol", true);
    } else if (durmaYeri == 0) {
        Anim("siperGecSag", true);
    }
}

void Karakter::Yuru() {
    if (yerim) {
        Goster(Child(*yerim, "ok1"), true);
    }
    SilahPoz(silahYurumePoz);
    OdakYap(karakterIzle.Get());
    // The capsule is standing size while moving even if `egilme` is set; Dur shrinks it again on
    // stopping.
    Boyut(false);
    Goster(joystik.Get(), false);
    // Returns before Hiz, so a sideways walk keeps the speed the agent already has.
    if (yanindakiMi) {
        SiperdeYuru();
        return;
    }
    Anim("siperGecSol", false);
    Anim("siperGecSag", false);
    // Read on every walking frame, so switching `kosma` during a walk changes animation and speed
    // at once.
    if (kosma) {
        Anim("kos", true);
        Anim("yuru", false);
        Hiz(kRunSpeed, kRunAcceleration);
    } else {
        Anim("yuru", true);
        Anim("kos", false);
        Hiz(kWalkSpeed, kWalkAcceleration);
    }
    Anim("durma", false);
    if (karakterModel && karakterIzle) {
        karakterModel->GetTransform().SetEulerAngles(karakterIzle->GetTransform().EulerAngles());
    }
}

// Sideways along the cover: the model keeps facing as the adjacent position faces.
void Karakter::SiperdeYuru() {
    // Stored in `yurumePoz` too, so that Dur keeps this facing if the character stops before
    // another position is entered.
    if (yandaki) {
        yurumePoz = yandaki->GetTransform().EulerAngles();
    }
    if (karakterModel) {
        karakterModel->GetTransform().SetEulerAngles(yurumePoz);
    }
    // The walk leads away from the covered side: left cover (1) plays the walk to the right, right
    // cover (0) the walk to the left. The middle (2) changes no flag.
    if (durmaYeri == 1) {
        Anim("yuru", false);
        Anim("siperGecSol", false);
        Anim("siperdeYuruSag", true);
    } else if (durmaYeri == 0) {
        Anim("yuru", false);
        Anim("siperGecSag", false);
        Anim("siperdeYuruSol", true);
    }
}

void Karakter::OnTriggerEnter(Collider& other) {
    GameObject& yer = other.Owner();
    if (!yer.CompareTag("git")) {
        return;
    }
    YerBilgi* bilgi = yer.GetComponent<YerBilgi>();
    if (!bilgi) {
        return;
    }
    if (camKontrol) {
        camKontrol->kameraBaslat = true;
    }
    yerim = yer;
    yerBilgi = bilgi;
    yandaki = bilgi->yanindaki;
    // Ends the tap lock that YanKontrol set for the sideways walk.
    hareketEdebilme = true;
    yurumePoz = yer.GetTransform().EulerAngles();
    if (bilgi->yerTipin != 2 && bilgi->yanindaki) {
        yanObje = bilgi->yanindaki->GetTransform();
    }
    // Any type other than 0 or 1 becomes the middle, so 5 gives 2 and SiperYonu gets a value it
    // handles.
    durmaYeri = bilgi->yerTipin == 0 || bilgi->yerTipin == 1 ? bilgi->yerTipin : 2;
    // `birKez` stops a second entry from restarting the sniper mode; a tap that starts a new walk
    // clears it.
    if (bilgi->sniper && !birKez) {
        SniperBaslat(*bilgi);
    }
}

void Karakter::SniperBaslat(const YerBilgi& bilgi) {
    // The training level opens its scope through `egitim`, other levels through `sniperMod`.
    if (egitimci) {
        Cagir(egitim, "SniperAc");
    } else {
        Cagir(sniperMod, "SniperBaslat");
    }
    // Turns the camera rig to the focus object's direction at once; its position is not touched
    // here.
    if (KameraYeri && bilgi.kameraOdak) {
        KameraYeri->GetTransform().SetRotation(bilgi.kameraOdak->GetTransform().Rotation());
    }
    if (camKontrol) {
        camKontrol->sniper = true;
    }
    birKez = true;
}

void Karakter::Cagir(const Ref<Component>& hedef, std::string_view islem) {
    Component* c = hedef.Get();
    // A level without the component is normal, so this is silent. A call that fails is logged and
    // play goes on.
    if (!c) {
        return;
    }
    std::string error;
    if (!CallByName(*c, islem, Json::array(), error)) {
        GetEngine().GetLog().Error("player: calling " + std::string(c->TypeName()) + "." +
                                   std::string(islem) + " failed: " + error);
    }
}

void Karakter::Git(Ref<Transform> yer) {
    // Checks nothing about taps or cover; callers settle that first. A missing agent or target
    // leaves the current walk as it is.
    if (agent && yer) {
        agent->SetDestination(yer->Position());
    }
}

void Karakter::ObjeyeGit(Ref<GameObject> obje) {
    if (!obje) {
        return;
    }
    // A scripted walk to the adjacent cover is therefore sideways too, and locks taps until
    // arrival.
    YanKontrol(*obje);
    OdakYap(karakterIzle.Get());
    Git(obje->GetTransform());
}

// "comelme" is written nowhere else in this class, while Dur and Yuru keep resizing the capsule.
// After a change of `egilme` or `ates` this has to run for the animation to follow.
void Karakter::EgilmeKontrol() {
    bool egik = egilme && !ates;
    Anim("comelme", egik);
    Boyut(egik);
}

void Karakter::Tiklayabilme() {
    tiklayabilme = true;
}

void Karakter::Boyut(bool egik) {
    if (!boy) {
        return;
    }
    float height = egik ? egilmeBoy : ayaktaBoy;
    Vec3 centre = egik ? kCrouchedCentre : kStandingCentre;
    // Called on every frame, so the collider is touched only when a value really differs.
    if (boy->Height() != height) {
        boy->SetHeight(height);
    }
    if (boy->Center() != centre) {
        boy->SetCenter(centre);
    }
}

void Karakter::OdakYap(GameObject* odak) {
    // A null focus keeps the previous one, so a missing child never leaves the camera without a
    // target.
    if (kameraYeriT && odak) {
        kameraYeriT->camMerkezi = odak;
    }
}

void Karakter::Anim(const char* name, bool value) {
    if (kAnimator) {
        kAnimator->SetBool(name, value);
    }
}

void Karakter::Hiz(float speed, float acceleration) {
    if (agent) {
        agent->SetSpeed(speed);
        agent->SetAcceleration(acceleration);
    }
}

void Karakter::SilahPoz(Vec3 euler) {
    if (SilahObjesi) {
        SilahObjesi->GetTransform().SetLocalEulerAngles(euler);
    }
}

void Karakter::GorusAcisi(float fov) {
    if (cam) {
        cam->fieldOfView = fov;
    }
}

void Karakter::Goster(GameObject* obje, bool goster) {
    // Callers repeat their wish each frame; the comparison limits SetActive to real changes.
    if (obje && obje->ActiveSelf() != goster) {
        obje->SetActive(goster);
    }
}

}  // namespace kestrova
