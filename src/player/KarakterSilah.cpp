/*
 * Aims the player's gun at an enemy picked by tapping and fires BBs at it. While a target is set
 * and the player is not firing, Update checks the angle and casts a ray that chooses between the
 * straight shot and the one from cover. A shot goes from Trigger to Shoot, which checks stock and
 * wind-up, then through FireBbs to SpawnBb, which creates the BBs; Trigger stores the lowered
 * counters. The gun reads the cover side from Karakter and writes its `ates` and `duzAtes`, and
 * without a Karakter Update does nothing.
 */
#include "player/KarakterSilah.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/AtesTusu.h"
#include "player/Karakter.h"
#include "player/Kursun.h"

namespace kestrova {

namespace {

// `sure` falls by 0.1 for each second of firing, so a starting value of 0.05 means half a second
// of wind-up.
constexpr float kWindUpPerSecond = 0.1f;
constexpr float kBbLifetime = 4;
constexpr float kExtraBbSpeed = 35;
// Strictly below: 9 sets the warning animation, 10 does not.
constexpr int kLowStock = 10;
constexpr double kDueAllowance = 1e-4;  // seconds

// The wording of one text in both languages; any other language keeps the scene's text.
struct Texts {
    const char* turkish;
    const char* english;
};

constexpr Texts kAtesMetni{"Bu pozisyondan ateş edemem.", "I can't shoot from this position."};
constexpr Texts kBoncukBaslik{"BONCUK BİTTİ", "BB DONE"};
constexpr Texts kBbReklam{"Reklam İzle\n500 BB", "Watch Ad\n500 BB"};
constexpr Texts kPilBaslik{"PİL BİTTİ", "CHARGE IS OVER"};
constexpr Texts kPilReklam{"Reklam İzle\n500 Atımlık Pil", "Watch Ad\n500-Shot Battery"};
constexpr Texts kPil500{"250 Atımlık Pil\n1500kk", "250-Shot Battery\n1500kk"};

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) {
        t->text = text;
    }
}

void SetText(const Ref<Text>& label, const Texts& texts, int dil) {
    if (dil == 0) {
        SetText(label, texts.turkish);
    } else if (dil == 1) {
        SetText(label, texts.english);
    }
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetBool(const Ref<Animator>& animator, const std::string& name, bool value) {
    if (Animator* a = animator.Get()) {
        a->SetBool(name, value);
    }
}

void SetFloat(const Ref<Animator>& animator, const std::string& name, float value) {
    if (Animator* a = animator.Get()) {
        a->SetFloat(name, value);
    }
}

void ShowChild(GameObject& object, const char* child, bool shown) {
    if (Transform* t = object.GetTransform().Find(child)) {
        t->Owner().SetActive(shown);
    }
}

// Opens an out-of-stock panel with the money on it and its captions in the language.
void OpenOutOfPanel(const Ref<GameObject>& panel, const Ref<Text>& money, int para, int dil,
                    std::initializer_list<std::pair<Ref<Text>, Texts>> captions) {
    Show(panel, true);
    SetText(money, std::to_string(para));
    for (const auto& [label, texts] : captions) {
        SetText(label, texts, dil);
    }
}

// Speed of the main BB by weapon type; 0 keeps the template's.
float MainBbSpeed(float silahTuru) {
    // The cast drops the fraction, so 1.5 would get the speed of type 1, while Shoot and FireBbs
    // compare the float itself.
    switch (static_cast<int>(silahTuru)) {
        case 0:
            return 55;
        case 1:
            return 68;
        case 2:
            return 35;
        case 3:
            return 60;
        default:
            return 0;
    }
}

}  // namespace

void KarakterSilah::Reflect(Reflector& r) {
    r.Field("cam", cam);
    r.Field("nextTimeToFire", nextTimeToFire);
    r.Field("k", k);
    r.Field("kursun", kursun);
    r.Field("kursunYeri", kursunYeri);
    r.Field("kursunYeri2", kursunYeri2);
    r.Field("kursunYeri3", kursunYeri3);
    r.Field("sure", sure);
    r.Field("fireRate", fireRate);
    r.Field("AtesBaslamaSure", AtesBaslamaSure);
    r.Field("atesBaslamaSureDuz", atesBaslamaSureDuz);
    r.Field("silahTuru", silahTuru);
    r.Field("silahMesafe", silahMesafe);
    r.Field("kursunSapma", kursunSapma);
    r.Field("dusmanIci", dusmanIci);
    r.Field("dusmanObj", dusmanObj);
    r.Field("AtesEtmeTus", AtesEtmeTus);
    r.Field("atesTuru", atesTuru);
    r.Field("aci", aci);
    r.Field("boncukAnim", boncukAnim);
    r.Field("pilAnim", pilAnim);
    r.Field("boncukMenu", boncukMenu);
    r.Field("pilMenu", pilMenu);
    r.Field("boncukMenuPara", boncukMenuPara);
    r.Field("pilMenuPara", pilMenuPara);
    r.Field("boncukBaslik", boncukBaslik);
    r.Field("pilBaslik", pilBaslik);
    r.Field("bbReklamT", bbReklamT);
    r.Field("pilReklamT", pilReklamT);
    r.Field("pil500T", pil500T);
    r.Field("boncukAdeti", boncukAdeti);
    r.Field("pilAdeti", pilAdeti);
    r.Field("boncukText", boncukText);
    r.Field("pilText", pilText);
    r.Field("ses", ses);
    r.Field("karakterIci", karakterIci);
    r.Field("sagAtes", sagAtes);
    r.Field("aciliAtes", aciliAtes);
    r.Field("dil", dil);
    r.Field("atesMetni", atesMetni);
    r.Field("atesBilgisi", atesBilgisi);
    r.Field("AtesEdememObje", AtesEdememObje);
    r.Method("DusmanBelirle", &KarakterSilah::DusmanBelirle);
    r.Method("AtesAciKontrol", &KarakterSilah::AtesAciKontrol);
    r.Method("AtesTusuKontrol", &KarakterSilah::AtesTusuKontrol);
    r.Method("Shoot", &KarakterSilah::Shoot);
    r.Method("AtesiBitir", &KarakterSilah::AtesiBitir);
}

// Early, so that the weapon model's ordinary set-up finds the gun ready to take its stats.
void KarakterSilah::Awake() {
    if (GameObject* player = GetEngine().Find("Karakter")) {
        k = player->GetComponent<Karakter>();
    }
    dil = PrefInt("dil");
    cam = Camera::Main(GetEngine());
    // The first wind-up is the one for a shot from cover; Trigger picks by `atesTuru` after that.
    sure = AtesBaslamaSure;
    Show(AtesEdememObje, false);
    // Both counts are read before ShowCounters, which prints these fields and not the stored
    // values.
    boncukAdeti = PrefInt("boncukAdeti");
    pilAdeti = PrefInt("pilAdeti");
    ShowCounters();
    ses = Owner().GetComponent<AudioSource>();
    SetText(atesBilgisi, "");
    if (dil == 0) {
        atesMetni = kAtesMetni.turkish;
    } else if (dil == 1) {
        atesMetni = kAtesMetni.english;
    }
    ReportMissingContent();
}

void KarakterSilah::ReportMissingContent() {
    // Reports the first problem found. The order matters, since the later tests use what the
    // earlier ones proved to be set: first the player, then its fire button.
    std::string problem;
    if (!k) {
        problem = "no active object \"Karakter\" with a Karakter (k); the gun stays idle";
    } else if (!k->atesTusu) {
        problem = "Karakter.atesTusu is not set, so there is no fire button";
    } else if (!k->atesTusu->GetComponent<AtesTusu>()) {
        problem = "the fire button \"" + k->atesTusu->Name() + "\" (Karakter.atesTusu) has no AtesTusu";
    } else if (!kursun) {
        problem = "kursun (the BB template) is not set; the gun fires nothing";
    } else if (!kursun->GetComponent<Kursun>()) {
        problem = "kursun \"" + kursun->Name() + "\" has no Kursun; the gun fires nothing";
    }
    if (!problem.empty()) {
        GetEngine().GetLog().Error("KarakterSilah on \"" + Owner().Name() + "\": " + problem);
    }
    // Only a warning, because AngleToTarget falls back to the gun's own transform and firing goes
    // on.
    if (!karakterIci) {
        GetEngine().GetLog().Warning("KarakterSilah on \"" + Owner().Name() +
                                     "\": karakterIci is not set; the firing angle is measured from the gun");
    }
}

void KarakterSilah::Update() {
    Karakter* player = k.Get();
    if (!player) {
        return;
    }
    // Not repeated while firing, so a burst keeps the angle verdict it started with.
    if (dusmanObj && !player->ates) {
        aci = AngleToTarget();
        AtesAciKontrol();
    }
    // At a middle position the side follows where the player looks, otherwise the cover itself:
    // `durmaYeri` 2 with `bakis` 1 gives false, `durmaYeri` 0 gives true.
    sagAtes = player->durmaYeri == 2 ? player->bakis == 0 : player->durmaYeri == 0;
    if (player->ates) {
        sure -= kWindUpPerSecond * GetEngine().GetTime().DeltaTime();
    }
    // Runs before Trigger, so losing the target releases the button in time for Trigger to see it
    // in the same frame.
    AtesTusuKontrol();
    if (aciliAtes) {
        Trigger(*player);
    }
    // Sets `atesTuru` for the next shot. Skipping it while firing keeps one burst from switching
    // between the two stances.
    if (dusmanObj && !player->ates) {
        TrackTarget(*player);
    }
    if (const TouchInput* touch = GetEngine().GetModule<TouchInput>(); touch && touch->AnyWentDown()) {
        DusmanBelirle();
    }
    // Both animators use the same parameter name, so the battery display answers to "boncukBitti"
    // as well.
    SetBool(boncukAnim, "boncukBitti", boncukAdeti < kLowStock);
    SetBool(pilAnim, "boncukBitti", pilAdeti < kLowStock);
}

float KarakterSilah::AngleToTarget() const {
    // The caller must make sure that `dusmanObj` is set. The angle runs from the target direction
    // to the facing; swapping the two would flip its sign and with it the sides in AtesAciKontrol.
    const Transform& reference = karakterIci ? karakterIci->GetTransform() : GetTransform();
    Vec3 toTarget = dusmanObj->GetTransform().Position() - reference.Position();
    return Vec3::SignedAngle(toTarget, reference.Forward(), Vec3::Up());
}

void KarakterSilah::Trigger(Karakter& player) {
    // With the button up the burst ends and the wind-up is refilled in full, so the next press
    // waits again before its first BB.
    if (!AtesEtmeTus) {
        SetBool(player.kAnimator, "atesEtme", false);
        SetBool(player.kAnimator, "atesDuz", false);
        player.ates = false;
        sure = atesTuru == 1 ? atesBaslamaSureDuz : AtesBaslamaSure;
        return;
    }
    double now = GetEngine().GetTime().GameTime();
    // The due time is kept as a float: without the allowance its rounding can push a shot due at
    // a frame boundary into the next frame, firing a whole frame late every time.
    if (!dusmanObj || now + kDueAllowance < nextTimeToFire) {
        return;
    }
    // `fireRate` is in shots per second: at 10, a shot at 2.0 s makes the next due at 2.1 s. The
    // slot is used up even if Shoot fires nothing, as during the wind-up or with empty stock.
    nextTimeToFire = static_cast<float>(now + 1.0 / fireRate);
    Shoot();
    // Shoot reads both counts from the preferences again, so a shot that was not stored here would
    // be forgotten by the next one.
    SetPrefInt("boncukAdeti", boncukAdeti);
    SetPrefInt("pilAdeti", pilAdeti);
}

void KarakterSilah::TrackTarget(Karakter& player) {
    GameObject* aim = dusmanIci.Get();
    if (!aim) {
        return;
    }
    Transform& t = GetTransform();
    // Has to come before the ray, which leaves along the gun's forward direction.
    t.LookAt(aim->GetTransform().Position());
    RaycastHit hit;
    const PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    // The line is clear when the object hit is tagged "dusman", whichever enemy that is. Without
    // physics it counts as blocked and the shot is the one from cover.
    bool clear = physics && physics->Raycast(t.Position(), t.Forward(), hit) && hit.collider &&
                 hit.collider->Owner().CompareTag("dusman");
    atesTuru = clear ? 1 : 0;
    // Karakter uses this while firing to turn the model to its front or back point.
    player.duzAtes = clear;
}

void KarakterSilah::AtesAciKontrol() {
    // Each side has one blocked sector: with `sagAtes` an angle of -120 is refused and 120
    // allowed, without it the reverse. The limits 90 and 150 themselves are not blocked.
    bool allow = !(sagAtes ? -150 < aci && aci < -90 : 90 < aci && aci < 150);
    // Overrides the sector test: at 30 degrees the shot is allowed with `atesTuru` 1 and refused
    // with 0.
    if (-90 < aci && aci < 90) {
        allow = atesTuru == 1;  // in front of the facing only with a clear line
    }
    // Update calls Trigger only while this is set.
    aciliAtes = allow;
    if (allow) {
        SetText(atesBilgisi, "");
        Show(AtesEdememObje, false);
        return;
    }
    GetEngine().GetLog().Info("ateş edemem");
    SetText(atesBilgisi, atesMetni);
    Show(AtesEdememObje, true);
}

void KarakterSilah::AtesTusuKontrol() {
    Karakter* player = k.Get();
    if (player && dusmanObj) {
        Show(player->atesTusu, true);
        return;
    }
    if (player) {
        Show(player->atesTusu, false);
    }
    // Without a target the button counts as released, so a new target does not draw fire by
    // itself.
    AtesEtmeTus = false;
}

// Ends a single shot: `AtesEtmeTus` must be set again before the next one. While the target
// remains, AtesTusuKontrol shows the button again on the next frame.
void KarakterSilah::AtesiBitir() {
    if (Karakter* player = k.Get()) {
        Show(player->atesTusu, false);
    }
    AtesEtmeTus = false;
}

void KarakterSilah::Shoot() {
    Karakter* player = k.Get();
    if (!player) {
        return;
    }
    // Read anew so that a stored count changed elsewhere, such as by a purchase, is taken into
    // account.
    boncukAdeti = PrefInt("boncukAdeti");
    pilAdeti = PrefInt("pilAdeti");
    // BBs are checked first, so when both have run out the BB panel opens alone.
    if (boncukAdeti < 1) {
        OpenOutOfPanel(boncukMenu, boncukMenuPara, PrefInt("para"), dil,
                       {{boncukBaslik, kBoncukBaslik}, {bbReklamT, kBbReklam}});
        return;
    }
    if (pilAdeti < 1) {
        OpenOutOfPanel(pilMenu, pilMenuPara, PrefInt("para"), dil,
                       {{pilBaslik, kPilBaslik}, {pilReklamT, kPilReklam}, {pil500T, kPil500}});
        return;
    }
    SetFloat(player->kAnimator, "atisHizi", fireRate);
    if (atesTuru == 0) {
        SetBool(player->kAnimator, "atesEtme", true);
    } else if (atesTuru == 1) {
        SetBool(player->kAnimator, "atesDuz", true);
    }
    // Set before the wind-up test because Update lowers `sure` only while this is true; set later,
    // the wind-up would never end.
    player->ates = true;
    if (sure >= 0) {
        return;  // still winding up: nothing leaves the barrel yet
    }
    FireBbs();
    // Type 1 needs a new press for each BB; the other types repeat while the button is held.
    if (silahTuru == 1) {
        AtesiBitir();
    }
    ShowCounters();
}

void KarakterSilah::FireBbs() {
    if (!kursun || !kursun->GetComponent<Kursun>()) {
        return;  // reported at set-up
    }
    // Three BBs leave in one shot but use a single battery unit: with all muzzles set, 250 and 250
    // become 247 and 249. The extra two pass no homing time and keep the template's `uzaklik`.
    if (silahTuru == 2) {
        kursunSapma = 1;
        SpawnBb(kursunYeri2, "kursunYeri2", kExtraBbSpeed, nullptr);
        SpawnBb(kursunYeri3, "kursunYeri3", kExtraBbSpeed, nullptr);
    }
    // Battery and sound depend on the main BB, so a missing main muzzle costs no charge and stays
    // silent.
    if (SpawnBb(kursunYeri, "kursunYeri", MainBbSpeed(silahTuru), &silahMesafe)) {
        --pilAdeti;
        if (AudioSource* sound = ses.Get()) {
            sound->Play();
        }
    }
}

bool KarakterSilah::SpawnBb(const Ref<Transform>& muzzle, const char* field, float speed,
                            const float* homingTime) {
    const Transform* at = muzzle.Get();
    if (!at) {
        // One flag serves the three muzzles, so only the first missing one is logged, and not
        // again for each shot.
        if (!reportedNoMuzzle_) {
            GetEngine().GetLog().Error("KarakterSilah on \"" + Owner().Name() + "\": " + field +
                                       " (muzzle point) is not set; no BB leaves it");
            reportedNoMuzzle_ = true;
        }
        return false;
    }
    GameObject& copy = GetEngine().Instantiate(*kursun, at->Position(), Quat::Identity());
    // Used without a test because FireBbs has already checked that the template carries a Kursun.
    Kursun& bb = *copy.GetComponent<Kursun>();
    bb.dusmana = dusmanIci;
    bb.sapma = kursunSapma;
    // A speed of 0, which MainBbSpeed gives for unknown types, leaves the template's own value.
    if (speed > 0) {
        bb.hiz = speed;
    }
    if (homingTime) {
        bb.uzaklik = *homingTime;
    }
    GetEngine().Destroy(copy, kBbLifetime);
    // Counted for each BB created, so a muzzle that is not set costs nothing.
    --boncukAdeti;
    return true;
}

void KarakterSilah::ShowCounters() {
    SetText(boncukText, std::to_string(boncukAdeti) + ": ");
    SetText(pilText, std::to_string(pilAdeti) + ": ");
}

void KarakterSilah::DusmanBelirle() {
    const Camera* camera = cam.Get();
    const PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    const TouchInput* touch = GetEngine().GetModule<TouchInput>();
    if (!camera || !physics || !touch) {
        return;
    }
    RaycastHit hit;
    // A tap that hits no enemy returns here, so the current target and its marker stay.
    if (!physics->Raycast(camera->View(GetEngine().GetScreen()), touch->PointerPosition(), hit) ||
        !hit.collider || !hit.collider->Owner().CompareTag("dusman")) {
        return;
    }
    // The old marker goes off before the new one comes on; in the other order, tapping the same
    // enemy twice would leave it unmarked.
    if (GameObject* previous = dusmanObj.Get()) {
        ShowChild(*previous, "SecilmeObj", false);
    }
    GameObject& enemy = hit.collider->Owner();
    dusmanObj = &enemy;
    Transform* aim = enemy.GetTransform().Find("Dusman");
    dusmanIci = aim ? &aim->Owner() : &enemy;
    if (!aim) {
        GetEngine().GetLog().Error("KarakterSilah: the enemy \"" + enemy.Name() +
                                   "\" has no child \"Dusman\" to aim at; aiming at the enemy itself");
    }
    ShowChild(enemy, "SecilmeObj", true);
}

int KarakterSilah::PrefInt(const char* key) const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Without a preference store every count reads 0, so Shoot opens the out-of-BBs panel instead
    // of firing.
    return prefs ? prefs->GetInt(key) : 0;
}

void KarakterSilah::SetPrefInt(const char* key, int value) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt(key, value);
    }
}

}  // namespace kestrova
