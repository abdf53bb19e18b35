/*
 * Runs one soldier's senses, movement, cover and shooting once a frame. Update poses the animation
 * from what the last frame left, runs down the sight timers, lets Perceive turn distances, near
 * colliders and alerts into playerInSightRange and gorme, and has Decide patrol, chase or fire on
 * them. Cover is shared between soldiers through a slot's tag and its DusmanSiper record, so a
 * taken slot must be given back through SiperBosalt. Shots, bursts and waypoint waits end through
 * delayed calls that clear flags the per-frame code tests. The weapon table waits for the first
 * Update when a DusmanSilahBelirle has yet to start.
 */
#include "enemies/DusmanAI.h"

#include <optional>
#include <string>
#include <utility>

#include "enemies/DusmanKursun.h"
#include "enemies/DusmanSilahBelirle.h"
#include "enemies/DusmanSiper.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraVisibility.h"

namespace kestrova {

namespace {

// The tag is one half of a slot's shared state: SiperBul searches only objects tagged kSlotFree,
// ClaimCover swaps in kSlotTaken and SiperBosalt swaps it back.
constexpr std::string_view kSlotFree = "dusmanGit";
constexpr std::string_view kSlotTaken = "dolu";
constexpr float kWalkRayLength = 2;
// Arrival distance for cover slots, random walk points and waypoints alike, so a change here moves
// all three.
constexpr float kReachedDistance = 1;
// The pose bools, set every frame.
const AnimParameterKey kYuruParam{"yuru"};
const AnimParameterKey kKosParam{"kos"};
const AnimParameterKey kAtesParam{"ates"};
const AnimParameterKey kComelParam{"comel"};

}  // namespace

// Working caches such as nearAllies_, lastPose_ and askedDestination_ are left out, since they are
// rebuilt while the soldier runs.
void DusmanAI::Reflect(Reflector& r) {
    r.Field("myId", myId);
    r.Field("agent", agent);
    r.Field("karakter", karakter);
    r.Field("yerdeMi", yerdeMi);
    r.Field("juggernoat", juggernoat);
    r.Field("anim", anim);
    r.Field("lastPos", lastPos);

    r.Field("zekiMi", zekiMi);
    r.Field("posYeri", posYeri);
    r.Field("zekiModGorme", zekiModGorme);
    r.Field("yFarketmeSuresi", yFarketmeSuresi);
    r.Field("yFarketmeSuresiDepo", yFarketmeSuresiDepo);
    r.Field("yakinGorme", yakinGorme);
    r.Field("yakinMaske", yakinMaske);
    r.Field("targetsInViewRadius", targetsInViewRadius);
    r.Field("oluFarketme", oluFarketme);

    r.Field("walkPoint", walkPoint);
    r.Field("walkPoinSet", walkPoinSet);
    r.Field("walkPointRange", walkPointRange);
    r.Field("yurumeHizi", yurumeHizi);
    r.Field("kosmaHizi", kosmaHizi);

    r.Field("saldiriBekleme", saldiriBekleme);
    r.Field("alreadySaldiri", alreadySaldiri);
    r.Field("mermi", mermi);

    r.Field("wayPointer", wayPointer);
    r.Field("waypoint", waypoint);
    r.Field("windex", windex);
    r.Field("playerKonumu", playerKonumu);

    r.Field("distance", distance);
    r.Field("sightRange", sightRange);
    r.Field("attackRange", attackRange);
    r.Field("playerInSightRange", playerInSightRange);
    r.Field("playerInAttackRange", playerInAttackRange);
    r.Field("gorme", gorme);
    r.Field("gormeSuresi", gormeSuresi);
    r.Field("gormeSuresiDepo", gormeSuresiDepo);
    r.Field("farketmeSuresi", farketmeSuresi);
    r.Field("farketmeSuresiDepo", farketmeSuresiDepo);
    r.Field("siperim", siperim);
    r.Field("siperBilgi", siperBilgi);

    r.Field("sesFarketme", sesFarketme);
    r.Field("sesGorme", sesGorme);
    r.Field("ates", ates);
    r.Field("comel", comel);
    r.Field("atesEtmeSes", atesEtmeSes);
    r.Field("ses", ses);
    r.Field("farketmeSes", farketmeSes);
    r.Field("gormeSes", gormeSes);
    r.Field("saldiriSesler", saldiriSesler);

    r.Field("silahTuru", silahTuru);
    r.Field("kursunSapma", kursunSapma);
    r.Field("kursunYeri", kursunYeri);
    r.Field("kursunYeri2", kursunYeri2);
    r.Field("kursunYeri3", kursunYeri3);
    r.Field("uzaklik", uzaklik);
    r.Field("beklemeSuresi", beklemeSuresi);
    r.Field("atisSayisi", atisSayisi);
    r.Field("arAtisSayi", arAtisSayi);
    r.Field("srAtisSayi", srAtisSayi);
    r.Field("sniperAtisSayi", sniperAtisSayi);
    r.Field("pompaliAtisSayi", pompaliAtisSayi);
    r.Field("geriSayma", geriSayma);
    r.Field("closest", closest);
    r.Field("arama", arama);
    r.Field("wDistance", wDistance);
    r.Field("bekleme", bekleme);

    r.Field("karakterMi", karakterMi);
    r.Field("maxGormeUzakligi", maxGormeUzakligi);
    r.Field("rb", rb);
    r.Field("sipersizRange", sipersizRange);
    r.Field("farketme", farketme);
    r.Field("siperBelirli", siperBelirli);
    r.Field("fireRate", fireRate);
    r.Field("dusman", dusman);

    r.Method("SiperBul", &DusmanAI::SiperBul);
    r.Method("SiperBosalt", &DusmanAI::SiperBosalt);
    r.Method("ChasePlayer", &DusmanAI::ChasePlayer);
    r.Method("SiperliAttackPlayer", &DusmanAI::SiperliAttackPlayer);
    r.Method("SipersizAttackPlayer", &DusmanAI::SipersizAttackPlayer);
    r.Method("Saldir", &DusmanAI::Saldir);
    r.Method("ResetAttack", &DusmanAI::ResetAttack);
    r.Method("ResetAtisSayi", &DusmanAI::ResetAtisSayi);
    r.Method("Patroling", &DusmanAI::Patroling);
    r.Method("SearchWalkPoint", &DusmanAI::SearchWalkPoint);
    r.Method("WayPointBeklet", &DusmanAI::WayPointBeklet);
    r.Method("HareketAnim", &DusmanAI::HareketAnim);
    r.Method("Kos", &DusmanAI::Kos);
    r.Method("Yuru", &DusmanAI::Yuru);
    r.Method("AtesEt", &DusmanAI::AtesEt);
    r.Method("Comel", &DusmanAI::Comel);
    r.Method("Dur", &DusmanAI::Dur);
    r.Method("DusmaniGor", &DusmanAI::DusmaniGor);
}

void DusmanAI::Awake() {
    Log& log = GetEngine().GetLog();
    const std::string who = "\"" + Owner().Name() + "\" DusmanAI: ";
    GameObject* player = GetEngine().Find("Karakter");
    karakter = player ? &player->GetTransform() : nullptr;
    if (!player) {
        log.Error(who + "no scene object \"Karakter\" (the player) to fight");
    }
    agent = Owner().GetComponent<NavMeshAgent>();
    anim = Owner().GetComponent<Animator>();
    ses = Owner().GetComponent<AudioSource>();
    rb = Owner().GetComponent<RigidBody>();

    siperim = nullptr;
    comel = false;
    // Only a label written into the slot's record. Nothing here compares it, so two soldiers
    // drawing the same number still keep separate slots.
    myId = GetEngine().GetRandom().Range(0, 100000);
    posYeri = GetTransform().Find("Dusman");
    if (!posYeri) {
        log.Error(who + "no child \"Dusman\" (the eye point); the near-sight scan is off");
    }
    // The countdown must start full: from zero, the second frame of seeing the player would
    // already confirm the sighting.
    yFarketmeSuresi = yFarketmeSuresiDepo;
    geriSayma = static_cast<float>(GetEngine().GetRandom().Range(5, 40));
}

void DusmanAI::Start() {
    if (wayPointer) {
        for (const Ref<GameObject>& point : waypoint) {
            // One missing entry makes the whole list unusable, as the result can never turn true
            // again within the loop.
            waypointsUsable_ = waypointsUsable_ && point;
        }
        waypointsUsable_ = waypointsUsable_ && !waypoint.empty();
        if (!waypointsUsable_) {
            GetEngine().GetLog().Error("\"" + Owner().Name() +
                                       "\" DusmanAI: patrols by waypoints but its waypoint list is empty "
                                       "or names a missing object; it stands instead");
        }
    }
    ReportEmptySounds();
    ReportMissingParts();
    // The table depends on silahTuru, so while the weapon choice has not started it is put off,
    // and the first Update applies it instead.
    if (!WeaponChoicePending()) {
        ApplyWeaponTable();
    }
}

void DusmanAI::ReportEmptySounds() const {
    std::string empty;
    const std::pair<const char*, const std::vector<Ref<AudioClip>>*> lists[] = {
        {"farketmeSes", &farketmeSes}, {"gormeSes", &gormeSes}, {"saldiriSesler", &saldiriSesler}};
    for (const auto& [name, clips] : lists) {
        if (clips->empty()) {
            empty += (empty.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (!empty.empty()) {
        GetEngine().GetLog().Warning("\"" + Owner().Name() + "\" DusmanAI: no clips in " + empty +
                                     "; those sounds are skipped");
    }
}

void DusmanAI::ReportMissingParts() const {
    const std::string who = "\"" + Owner().Name() + "\" DusmanAI: ";
    if (!agent) {
        GetEngine().GetLog().Error(who + "no NavMeshAgent on the soldier; it never moves");
    }
    if (!mermi) {
        GetEngine().GetLog().Error(who + "no bullet template (mermi); it never fires");
    }
}

bool DusmanAI::WeaponChoicePending() const {
    const auto* choice = Owner().GetComponentInChildren<DusmanSilahBelirle>();
    return choice && !choice->HasStarted();
}

// Returns a pointer so that callers can tell an unknown type (null) from a burst of zero rounds,
// and so that a refill reads the field's present value.
const int* DusmanAI::BurstOfType() const {
    if (silahTuru == kTuruAR) {
        return &arAtisSayi;
    }
    if (silahTuru == kTuruSR) {
        return &srAtisSayi;
    }
    if (silahTuru == kTuruPompali) {
        return &pompaliAtisSayi;
    }
    if (silahTuru == kTuruSniper) {
        return &sniperAtisSayi;
    }
    return nullptr;
}

void DusmanAI::ApplyWeaponTable() {
    // Set before the early return below, so a soldier of unknown type does not come back here
    // every frame.
    weaponTableApplied_ = true;
    const int* burst = BurstOfType();
    if (!burst) {
        return;  // no weapon of a known type: this soldier never fires
    }
    atisSayisi = *burst;
    // Seconds between two rounds: 0.3 for kTuruAR, 0.5 for kTuruSR, and 6 for the two types left,
    // kTuruPompali and kTuruSniper.
    saldiriBekleme = silahTuru == kTuruAR ? 0.3f : silahTuru == kTuruSR ? 0.5f : 6.0f;
    if (anim) {
        anim->SetFloat("atisHizi", silahTuru == kTuruAR ? 3.0f : silahTuru == kTuruSR ? 2.2f : 2.0f);
    }
}

void DusmanAI::Update() {
    if (!weaponTableApplied_) {
        ApplyWeaponTable();
    }
    // Must come before Decide: Yuru sets an agent speed of its own, which Patroling or ChasePlayer
    // then replaces in the same frame.
    HareketAnim();
    SetAnimationDetail();
    float dt = Dt();
    gormeSuresi -= dt;
    farketmeSuresi -= dt;
    Perceive();
    Decide();
    // Comes last because SiperBul only picks a slot and ChasePlayer may drop it again; what is
    // still held now gets marked as taken.
    ClaimCover();
}

// A far soldier's rig is posed every second or third frame only: a crowd's bones are the
// costliest part of its animation, and out there a frame-old pose is not seen.
void DusmanAI::SetAnimationDetail() {
    Animator* animator = anim.Get();
    CameraVisibility* cameras = GetEngine().GetModule<CameraVisibility>();
    if (animator && cameras) {
        animator->SetPoseInterval(cameras->DetailInterval(GetTransform().Position()));
    }
}

void DusmanAI::OnDestroy() {
    SiperBosalt();
}

float DusmanAI::Dt() const {
    return GetEngine().GetTime().DeltaTime();
}

void DusmanAI::Perceive() {
    Transform* player = karakter.Get();
    if (zekiMi) {
        // Fills the ally and corpse lists that ConfirmSighting and CorpseAlert read below, so it
        // has to run first.
        NearSightScan();
        if (zekiModGorme && player) {
            PerceiveSmart(*player);
        }
        CorpseAlert();
        // Awareness has run out, so the soldier starts over: the notice sound may play again and
        // both countdowns are full. The test follows the sight and corpse steps so that a timer
        // they have just renewed is not treated as expired.
        if (farketmeSuresi < 0) {
            playerInSightRange = false;
            sesFarketme = false;
            yFarketmeSuresi = yFarketmeSuresiDepo;
            oluFarketme = 5;
        }
        // gorme has its own timer and can outlast playerInSightRange. Decide then neither chases
        // nor patrols, and the agent keeps its last goal.
        if (gormeSuresi < 0) {
            gorme = false;
            playerInAttackRange = false;
            sesGorme = false;
        }
        return;
    }
    if (player) {
        PerceiveSimple(*player);
    }
    if (gormeSuresi < 0) {
        gorme = false;
    }
}

// The first sight only starts the notice phase; later frames of sight run yFarketmeSuresi down. It
// does not refill when the player slips out of view, so with yFarketmeSuresiDepo at 1 and
// farketmeSuresiDepo at 3, glimpses adding up to one second within three confirm the player. Once
// below zero it stays there, and each further sight confirms at once, until farketmeSuresi runs
// out.
void DusmanAI::PerceiveSmart(Transform& player) {
    if (sesFarketme) {
        yFarketmeSuresi -= Dt();
        if (!gorme) {
            Face(player.Position());
        }
    } else {
        PlayRandom(farketmeSes);
        sesFarketme = true;
        farketmeSuresi = farketmeSuresiDepo;
    }
    if (yFarketmeSuresi < 0) {
        ConfirmSighting(player);
    }
}

void DusmanAI::ConfirmSighting(Transform& player) {
    playerInAttackRange = true;
    if (!sesGorme) {
        PlayRandom(gormeSes);
        sesGorme = true;
    }
    playerInSightRange = true;
    playerKonumu = player.Position();
    gorme = true;
    gormeSuresi = gormeSuresiDepo;
    farketmeSuresi = farketmeSuresiDepo;
    // Passes the alarm on in every confirmed frame, which is what runs an ally's oluFarketme down
    // in DusmaniGor.
    AllyAlert();
}

// Works by distance alone, with no line of sight. Coming within attackRange sets gorme for
// gormeSuresiDepo seconds, and while it lasts the soldier keeps track of the player even beyond
// sightRange.
void DusmanAI::PerceiveSimple(Transform& player) {
    distance = Vec3::Distance(GetTransform().Position(), player.Position());
    playerInSightRange = distance <= sightRange || gorme;
    if (playerInSightRange) {
        playerKonumu = player.Position();
    }
    if (distance <= attackRange) {
        playerInAttackRange = true;
        gorme = true;
        gormeSuresi = gormeSuresiDepo;
    }
}

void DusmanAI::Decide() {
    if (playerInSightRange) {
        SiperBul();
        ChasePlayer();
        // ChasePlayer gives the slot up while the player is not in view. The block below then
        // clears siperim, without which SiperBul would return early, and picks the nearest slot
        // from where the soldier stands now.
        if (!closest) {
            SiperBosalt();
            SiperBul();
        }
    } else if (!gorme) {
        Patroling();
    }
}

// Marks both the tag and the record, since SiperBul tests both. Repeating this each frame for a
// slot already held changes nothing.
void DusmanAI::ClaimCover() {
    GameObject* slot = siperim.Get();
    if (!slot) {
        return;
    }
    if (DusmanSiper* record = siperBilgi.Get()) {
        record->doluMu = true;
        record->isim = std::to_string(myId);
    }
    slot->SetTag(std::string(kSlotTaken));
}

void DusmanAI::NearSightScan() {
    // Cleared before the early return, so that the raw collider pointers of an earlier frame are
    // never followed when no scan can be made.
    targetsInViewRadius.clear();
    nearAllies_.clear();
    nearCorpses_.clear();
    auto* physics = GetEngine().GetModule<PhysicsWorld>();
    if (!posYeri || !physics) {
        return;
    }
    physics->OverlapSphere(posYeri->Position(), yakinGorme, nearSightScratch_, yakinMaske);
    for (Collider* collider : nearSightScratch_) {
        targetsInViewRadius.emplace_back(collider);
        const GameObject& owner = collider->Owner();
        if (owner.CompareTag("dusman")) {
            nearAllies_.push_back(collider);
        } else if (owner.CompareTag("oluDusman")) {
            nearCorpses_.push_back(collider);
        }
    }
}

void DusmanAI::AllyAlert() {
    // Facing is absolute, so of all the allies in turn only the last one that can be faced
    // (not this soldier itself, standing where it stands) decides where it ends up looking.
    const Vec3 here = GetTransform().Position();
    std::optional<Vec3> faced;
    for (Collider* collider : nearAllies_) {
        DusmanAI* ally = collider->Owner().GetComponent<DusmanAI>();
        if (!ally) {
            continue;
        }
        // The ally's countdown drops by one frame's time per call, so two soldiers alerting the
        // same ally bring it to its alarm twice as fast.
        ally->DusmaniGor();
        // DusmaniGor stops short of the alarm while arama is set. Clearing it after the call lets
        // the next call go through.
        ally->arama = false;
        Vec3 there = collider->GetTransform().Position();
        if ((there - here).LengthSquared() >= Transform::kLookAtNearSquared) {
            faced = there;
        }
    }
    if (faced) {
        Face(*faced);
    }
}

// Each corpse in reach counts separately, so two of them use up the 5 seconds of oluFarketme in
// about 2.5. With farketmeSuresiDepo at 3, two corpses therefore raise the alarm, while a single
// one does not: awareness runs out first and Perceive puts the count back to 5.
void DusmanAI::CorpseAlert() {
    for (Collider* collider : nearCorpses_) {
        DusmaniGor();
        Face(collider->GetTransform().Position());
        arama = false;
    }
}

// Alarms the soldier without its having seen the player, on behalf of an ally or a corpse. The
// first call plays the notice sound and starts the awareness timer; the alarm itself needs
// oluFarketme below zero and arama cleared. From then on, further calls keep renewing the timers.
void DusmanAI::DusmaniGor() {
    if (!sesFarketme) {
        PlayRandom(farketmeSes);
        sesFarketme = true;
        farketmeSuresi = farketmeSuresiDepo;
    }
    oluFarketme -= Dt();
    if (oluFarketme >= 0 || arama) {
        return;
    }
    playerInAttackRange = true;
    farketmeSuresi = farketmeSuresiDepo;
    if (!sesGorme) {
        PlayRandom(gormeSes);
        sesGorme = true;
    }
    // Below zero, so that seeing the player now confirms at once instead of starting a new
    // countdown.
    yFarketmeSuresi = -5;
    playerInSightRange = true;
    if (karakter) {
        // Takes the player's real position at this moment, which becomes the goal ChasePlayer runs
        // to.
        playerKonumu = karakter->Position();
    }
    gorme = true;
    gormeSuresi = gormeSuresiDepo;
}

// Picks the nearest free slot and keeps it: while siperim is set no new search is made. With
// siperBelirli set it never searches and returns closest as it stands.
Ref<GameObject> DusmanAI::SiperBul() {
    if (siperim || siperBelirli) {
        return closest;
    }
    const Vec3 here = GetTransform().Position();
    GameObject* best = nullptr;
    DusmanSiper* bestRecord = nullptr;
    // Distances are compared squared, so this limit is squared too: slots 3 and 4 units away score
    // 9 and 16. A slot exactly at the limit is refused, and of two equally near the first found
    // wins.
    float bestDistance = kSiperMenzilKare;
    for (GameObject* slot : GetEngine().FindAllWithTag(kSlotFree)) {
        DusmanSiper* record = slot->GetComponent<DusmanSiper>();
        if (!record || record->doluMu) {
            continue;
        }
        float d = (slot->GetTransform().Position() - here).LengthSquared();
        if (d < bestDistance) {
            best = slot;
            bestRecord = record;
            bestDistance = d;
        }
    }
    // With nothing in range all three become null, which ChasePlayer reads as fighting without
    // cover.
    closest = best;
    siperim = best;
    siperBilgi = bestRecord;
    return closest;
}

// Undoes both halves of ClaimCover, and does no harm when no slot is held. Patroling relies on
// that by calling it every frame, and OnDestroy calls it so that a dead soldier's slot can be used
// again.
void DusmanAI::SiperBosalt() {
    if (GameObject* slot = siperim.Get()) {
        if (DusmanSiper* record = siperBilgi.Get()) {
            record->doluMu = false;
            record->isim.clear();
        }
        slot->SetTag(std::string(kSlotFree));
    }
    siperim = nullptr;
    closest = nullptr;
}

void DusmanAI::ChasePlayer() {
    SetSpeed(kosmaHizi);
    if (gorme) {
        if (closest) {
            SiperliAttackPlayer();
        } else {
            SipersizAttackPlayer();
        }
        return;
    }
    // The player is known of but not in view: run to the last known position and leave the slot to
    // others. Only a juggernoat fires on the way.
    SetDestination(playerKonumu);
    SiperBosalt();
    if (juggernoat) {
        Saldir();
    }
}

// Holds fire until the slot is within kReachedDistance, facing the way it runs; only then does
// Saldir turn it to the player.
void DusmanAI::SiperliAttackPlayer() {
    GameObject* slot = siperim.Get();
    if (!slot) {
        return;
    }
    Vec3 slotPosition = slot->GetTransform().Position();
    uzaklik = Vec3::Distance(GetTransform().Position(), slotPosition);
    if (uzaklik > kReachedDistance) {
        Face(slotPosition);
        SetDestination(slotPosition);
        return;
    }
    Saldir();
}

void DusmanAI::SipersizAttackPlayer() {
    Saldir();
    // Making its own position the goal stops the agent, so the soldier stands while it shoots.
    SetDestination(GetTransform().Position());
}

void DusmanAI::Saldir() {
    geriSayma -= Dt();
    if (geriSayma < 0) {
        PlayRandom(saldiriSesler);
        // Counts as the sighting sound too, so gormeSes does not play on top of this shout.
        sesGorme = true;
        geriSayma = static_cast<float>(GetEngine().GetRandom().Range(5, 40));
    }
    if (!karakter) {
        return;
    }
    Face(karakter->Position());
    if (atisSayisi <= 0 || alreadySaldiri) {
        return;
    }
    --atisSayisi;
    if (ses && atesEtmeSes) {
        ses->PlayOneShot(atesEtmeSes);
    }
    ates = true;
    if (silahTuru == kTuruPompali) {
        // FireBullet copies kursunSapma into each bullet, so it must be set before the calls. This
        // type sends three bullets for one round, the outer two at 0.05 and the middle one at
        // 0.04.
        kursunSapma = 0.05f;
        FireBullet(kursunYeri2);
        FireBullet(kursunYeri3);
    }
    kursunSapma = silahTuru == kTuruSR ? 0.01f : 0.04f;
    FireBullet(kursunYeri);
    alreadySaldiri = true;
    if (atisSayisi <= 0) {
        CallMethodWithDelay([this] { ResetAtisSayi(); }, beklemeSuresi);
        // Crouches for the whole refill. HareketAnim tests comel ahead of ates, so the crouch
        // shows even before ResetAttack has run.
        comel = true;
    }
    CallMethodWithDelay([this] { ResetAttack(); }, saldiriBekleme);
}

// The bullet starts at the muzzle but takes the soldier's own rotation, so the aim comes from Face
// in Saldir. With no template or muzzle nothing is fired, though the round is already spent.
void DusmanAI::FireBullet(const Ref<Transform>& muzzle) {
    const GameObject* original = mermi.Get();
    if (!original || !muzzle) {
        return;
    }
    GameObject& bullet = Instantiate(*original, muzzle->Position(), GetTransform().Rotation());
    if (DusmanKursun* kursun = bullet.GetComponent<DusmanKursun>()) {
        kursun->sapma = kursunSapma;
    }
    GetEngine().Destroy(bullet, kMermiOmru);
}

void DusmanAI::ResetAttack() {
    alreadySaldiri = false;
    ates = false;
}

void DusmanAI::ResetAtisSayi() {
    alreadySaldiri = false;
    ates = false;
    // Reads the burst size anew, so a changed silahTuru or count takes effect from the next burst.
    if (const int* burst = BurstOfType()) {
        atisSayisi = *burst;
    }
    comel = false;
}

void DusmanAI::Patroling() {
    SiperBosalt();
    SetSpeed(yurumeHizi);
    if (!wayPointer) {
        if (!walkPoinSet) {
            // One try per frame: when no ground is found walkPoinSet stays false, and the next
            // frame draws another point.
            SearchWalkPoint();
        }
        if (walkPoinSet) {
            SetDestination(walkPoint);
        }
        if (Vec3::Distance(GetTransform().Position(), walkPoint) < kReachedDistance) {
            walkPoinSet = false;
        }
        return;
    }
    // windex is a registered field and may hold any number, so it is brought into range before it
    // is used as an index.
    if (windex < 0 || static_cast<size_t>(windex) >= waypoint.size()) {
        windex = 0;
    }
    GameObject* target = waypointsUsable_ ? waypoint[static_cast<size_t>(windex)].Get() : nullptr;
    if (!target) {
        SetDestination(GetTransform().Position());  // a broken patrol stands
        return;
    }
    Vec3 targetPosition = target->GetTransform().Position();
    wDistance = Vec3::Distance(GetTransform().Position(), targetPosition);
    if (bekleme) {
        return;  // stands at the waypoint just reached until the wait ends
    }
    SetDestination(targetPosition);
    if (wDistance < kReachedDistance) {
        StartWaypointWait();
        // Moves on at arrival, not after the wait, so during the wait wDistance already measures
        // the way to the next waypoint while the agent keeps the old goal.
        ++windex;
    }
    // Closes the round: with three waypoints, arriving at index 2 makes windex 3, which equals the
    // size and returns to 0.
    if (static_cast<size_t>(windex) == waypoint.size()) {
        StartWaypointWait();
        windex = 0;
    }
}

void DusmanAI::StartWaypointWait() {
    bekleme = true;
    CallMethodWithDelay([this] { WayPointBeklet(); }, kWaypointBekleme);
}

void DusmanAI::WayPointBeklet() {
    bekleme = false;
}

// The point lies at the soldier's own height, up to walkPointRange away on each axis. It counts
// only if a ray of kWalkRayLength against the soldier's up direction meets something in the
// yerdeMi mask.
void DusmanAI::SearchWalkPoint() {
    Random& random = GetEngine().GetRandom();
    float dz = random.Range(-walkPointRange, walkPointRange);
    float dx = random.Range(-walkPointRange, walkPointRange);
    walkPoint = GetTransform().Position() + Vec3{dx, 0, dz};
    auto* physics = GetEngine().GetModule<PhysicsWorld>();
    RaycastHit hit;
    if (physics && physics->Raycast(walkPoint, -GetTransform().Up(), hit, kWalkRayLength, yerdeMi)) {
        walkPoinSet = true;
    }
}

void DusmanAI::HareketAnim() {
    Vec3 position = GetTransform().Position();
    // Compares squared lengths: 1e-10 means a move of less than 0.00001 units since the last frame
    // counts as standing. A moving soldier shows the run or walk pose even while it fires.
    if ((position - lastPos).LengthSquared() < 1e-10f) {
        if (!ates && !comel) {
            Dur();
        } else if (comel) {
            Comel();
        } else {
            AtesEt();
        }
    } else if (agent) {
        float speed = agent->Speed();
        if (speed > 3.9f) {
            Kos();
        } else if (speed > 0.1f) {
            Yuru();
        }
    }
    lastPos = position;
}

void DusmanAI::SetPose(bool yuru, bool kos, bool atesPose, bool comelPose) {
    Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    // The same pose again, on an animator whose parameters nobody set since, would change nothing.
    std::array<bool, 4> pose{yuru, kos, atesPose, comelPose};
    if (lastPose_.animator == animator->Handle() && lastPose_.writes == animator->ParameterWrites() &&
        lastPose_.pose == pose) {
        return;
    }
    animator->SetBool(kYuruParam, yuru);
    animator->SetBool(kKosParam, kos);
    animator->SetBool(kAtesParam, atesPose);
    animator->SetBool(kComelParam, comelPose);
    // The write count is read after the four calls, so the soldier's own writes do not look like
    // someone else's in the next frame.
    lastPose_ = {animator->Handle(), animator->ParameterWrites(), pose};
}

void DusmanAI::Kos() {
    SetPose(false, true, false, false);
}

void DusmanAI::Yuru() {
    SetPose(true, false, false, false);
    // Stays under the 3.9 that HareketAnim takes for running. In Update it lasts only when Decide
    // neither chases nor patrols.
    SetSpeed(3.5f);
}

void DusmanAI::AtesEt() {
    SetPose(false, false, true, false);
}

void DusmanAI::Comel() {
    SetPose(false, false, false, true);
}

void DusmanAI::Dur() {
    SetPose(false, false, false, false);
}

void DusmanAI::PlayRandom(const std::vector<Ref<AudioClip>>& clips) {
    if (clips.empty()) {
        return;
    }
    // The index relies on Range leaving out its upper end: three clips must give 0, 1 or 2.
    int pick = GetEngine().GetRandom().Range(0, static_cast<int>(clips.size()));
    const Ref<AudioClip>& clip = clips[static_cast<size_t>(pick)];
    if (ses && clip) {
        ses->PlayOneShot(clip);
    }
}

void DusmanAI::Face(Vec3 point) {
    GetTransform().LookAt(point);
}

void DusmanAI::SetDestination(Vec3 point) {
    // The same goal every frame would restart the agent's path search every frame (and repeat
    // its warning for a goal off the mesh); ask again only for a new point, or when someone else
    // has given the agent another goal since.
    NavMeshAgent* navAgent = agent.Get();
    if (!navAgent) {
        return;
    }
    // The match is exact, so a goal that follows a moving player is asked for anew each time it
    // changes.
    if (askedDestination_ && *askedDestination_ == point && navAgent->Destination() == agentDestination_) {
        return;
    }
    navAgent->SetDestination(point);
    askedDestination_ = point;
    // Read back from the agent rather than copied from point, so the check above still holds if
    // the agent keeps a slightly different goal.
    agentDestination_ = navAgent->Destination();
}

void DusmanAI::SetSpeed(float speed) {
    if (agent) {
        agent->SetSpeed(speed);
    }
}

}  // namespace kestrova
