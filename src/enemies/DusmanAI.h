#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"
#include "state/ScriptBase.h"

namespace kestrova {

class Animator;
class AudioSource;
class Collider;
class DusmanSiper;
class NavMeshAgent;
class RigidBody;

// One enemy soldier on the navigation mesh. Every frame it decides from its flags and countdowns
// whether it patrols, notices the player, hunts his last known position or engages: runs to the
// nearest free cover slot and fires bursts from there, or fires where it stands when no slot is
// free. Smart soldiers (`zekiMi`) perceive through their view cone (which writes `zekiModGorme`
// late in every frame), need a short notice delay, and alarm one another and notice corpses
// through a near-sight sphere; simple ones perceive by straight-line distance alone.
class DusmanAI final : public ScriptBase {
    KESTROVA_COMPONENT(DusmanAI)

public:
    // Weapon types written by the weapon choice into `silahTuru` (compared as a float).
    static constexpr float kTuruAR = 0;
    static constexpr float kTuruSR = 1;
    static constexpr float kTuruPompali = 2;
    static constexpr float kTuruSniper = 3;
    // Squared reach of the cover search (about 54.8 units).
    static constexpr float kSiperMenzilKare = 3000;
    // Seconds a bullet may fly; seconds standing at a reached waypoint.
    static constexpr float kMermiOmru = 4;
    static constexpr float kWaypointBekleme = 3;

    void Reflect(Reflector& r) override;
    // Creation: finds the player, its own agent, animator, audio source and eye point.
    void Awake() override;
    // Applies the weapon-type table (burst, shot pause, fire animation speed).
    void Start() override;
    void Update() override;
    // A removed soldier gives its cover slot back: after a death its AI still runs to the end of
    // the frame and may have taken a slot again.
    void OnDestroy() override;

    // Finds and takes the nearest free cover slot within reach; returns `closest`.
    Ref<GameObject> SiperBul();
    // Releases the held cover slot (also called by the death handling).
    void SiperBosalt();
    // Runs: engages from cover, engages in place, or hunts the last known position.
    void ChasePlayer();
    // Goes to the held slot; fires from it once there.
    void SiperliAttackPlayer();
    // Fires and stands still.
    void SipersizAttackPlayer();
    // One attack step: shout timer, face the player, fire when a shot is due.
    void Saldir();
    // End of the pause after a shot (delayed call).
    void ResetAttack();
    // End of the reload after a burst (delayed call).
    void ResetAtisSayi();
    void Patroling();
    void SearchWalkPoint();
    // End of a waypoint wait (delayed call).
    void WayPointBeklet();
    // Pose from how the soldier moved since the last frame.
    void HareketAnim();
    void Kos();
    void Yuru();
    void AtesEt();
    void Comel();
    void Dur();
    // The alarm: moves this soldier into the engaged state once its alarm countdown has run out.
    void DusmaniGor();

    // General.
    int myId = 0;
    Ref<NavMeshAgent> agent;
    Ref<Transform> karakter;
    uint32_t yerdeMi = 0;  // ground layers for the walk-point test
    bool juggernoat = false;
    Ref<Animator> anim;
    Vec3 lastPos;

    // Intelligence.
    bool zekiMi = false;
    Ref<Transform> posYeri;  // eye point: the child "Dusman"
    bool zekiModGorme = false;
    float yFarketmeSuresi = 0;  // s
    float yFarketmeSuresiDepo = 1;
    float yakinGorme = 0;  // near-sight radius
    uint32_t yakinMaske = 0;
    std::vector<Ref<Collider>> targetsInViewRadius;
    float oluFarketme = 3;  // alarm countdown, s

    // Wandering.
    Vec3 walkPoint;
    bool walkPoinSet = false;
    float walkPointRange = 0;
    float yurumeHizi = 2;
    float kosmaHizi = 4;

    // Attack.
    float saldiriBekleme = 0;  // s between two shots
    bool alreadySaldiri = false;
    Ref<GameObject> mermi;  // bullet template

    // Waypoints.
    bool wayPointer = false;
    std::vector<Ref<GameObject>> waypoint;
    int windex = 0;
    Vec3 playerKonumu;

    // States.
    float distance = 0;
    float sightRange = 0;
    float attackRange = 0;
    bool playerInSightRange = false;
    bool playerInAttackRange = false;
    bool gorme = false;
    float gormeSuresi = 0;  // s
    float gormeSuresiDepo = 15;
    float farketmeSuresi = 0;  // s
    float farketmeSuresiDepo = 25;
    Ref<GameObject> siperim;
    Ref<DusmanSiper> siperBilgi;

    // Sounds.
    bool sesFarketme = false;
    bool sesGorme = false;
    bool ates = false;
    bool comel = false;
    Ref<AudioClip> atesEtmeSes;
    Ref<AudioSource> ses;
    std::vector<Ref<AudioClip>> farketmeSes;
    std::vector<Ref<AudioClip>> gormeSes;
    std::vector<Ref<AudioClip>> saldiriSesler;

    // Weapon.
    float silahTuru = 0;
    float kursunSapma = 0.3f;
    Ref<Transform> kursunYeri;
    Ref<Transform> kursunYeri2;
    Ref<Transform> kursunYeri3;
    float uzaklik = 0;
    float beklemeSuresi = 0;  // s of reload after a burst
    int atisSayisi = 0;
    int arAtisSayi = 6;
    int srAtisSayi = 4;
    int sniperAtisSayi = 1;
    int pompaliAtisSayi = 3;
    float geriSayma = 0;  // s to the next battle shout
    Ref<GameObject> closest;
    bool arama = false;
    float wDistance = 0;
    bool bekleme = false;

    // Declared for the content; no effect on behaviour.
    uint32_t karakterMi = 0;
    float maxGormeUzakligi = 20;
    Ref<RigidBody> rb;
    float sipersizRange = 0;
    bool farketme = false;
    bool siperBelirli = false;
    float fireRate = 0;
    Ref<GameObject> dusman;

private:
    // Poses the rig less often the farther the soldier is from every camera.
    void SetAnimationDetail();
    // The burst size field of the carried weapon type; null for an unknown type.
    const int* BurstOfType() const;
    void ApplyWeaponTable();
    void ReportEmptySounds() const;
    // A soldier without its agent or its bullet template is reported once, naming it.
    void ReportMissingParts() const;
    void Perceive();
    void PerceiveSmart(Transform& player);
    void PerceiveSimple(Transform& player);
    void ConfirmSighting(Transform& player);
    void Decide();
    void ClaimCover();
    void NearSightScan();
    void AllyAlert();
    void CorpseAlert();
    void FireBullet(const Ref<Transform>& muzzle);
    void PlayRandom(const std::vector<Ref<AudioClip>>& clips);
    void Face(Vec3 point);
    void SetPose(bool yuru, bool kos, bool atesPose, bool comelPose);
    void SetDestination(Vec3 point);
    void SetSpeed(float speed);
    void StartWaypointWait();
    float Dt() const;
    // True when the weapon choice on this soldier has not picked yet, so the table waits for it.
    bool WeaponChoicePending() const;

    std::vector<Collider*> nearSightScratch_;  // kept so a crowd's scans do not allocate every frame
    // This frame's near-sight targets tagged "dusman" and "oluDusman", in scan order: sorted once
    // by tag, where each alarm loop would otherwise check every target's tag again. Valid for the
    // Update that scanned (removals wait for the end of the frame).
    std::vector<Collider*> nearAllies_;
    std::vector<Collider*> nearCorpses_;
    std::optional<Vec3> askedDestination_;  // the last goal asked of the agent
    Vec3 agentDestination_;                 // ... and where the agent put it on the mesh
    // The pose last set, on which animator, and its parameter writes just after.
    struct SetPoseRecord {
        ObjectHandle animator;
        uint64_t writes = 0;
        std::array<bool, 4> pose{};
    };
    SetPoseRecord lastPose_;
    bool weaponTableApplied_ = false;
    bool waypointsUsable_ = true;
};

}  // namespace kestrova
