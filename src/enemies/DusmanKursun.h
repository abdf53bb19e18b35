#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class SphereCollider;

// An enemy bullet: a copy of the AI's bullet template (a sphere trigger volume), made at a muzzle
// with the soldier's rotation and removed by its creator after 4 seconds. It aims itself at the
// player's centre with a random deviation, flies straight at `hiz`, hurts the player's health on
// touching his hit volume, and ends on any contact, leaving a fallen pellet and a puff of smoke.
class DusmanKursun final : public Component {
    KESTROVA_COMPONENT(DusmanKursun)

public:
    void Reflect(Reflector& r) override;
    // Aims (when `dusmana` is set) and applies the deviation `sapma` its creator wrote.
    void Start() override;
    // Moves the bullet along its forward axis by `hiz` times the step.
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the bullet: its volume goes quiet, a pellet and a puff stay one second, the bullet is
    // removed at the end of the frame.
    void yokOl();

    float hiz = 0;  // units per second
    float fireRate = 0;
    float hasar = 0;  // damage dealt to the player
    // Set in the template: the bullet aims at the player's centre. Empty: it keeps its rotation.
    Ref<GameObject> dusmana;
    Ref<GameObject> dusenKursun;  // template of the fallen pellet
    Ref<GameObject> duman;        // template of the puff of smoke
    float sapma = 0;              // deviation, added to each of the rotation's x, y and z

private:
    void AimAtPlayer();
    void Deviate();
    bool Ignores(const Collider& collider) const;
    void RememberShooter();
    void SpawnEffect(const Ref<GameObject>& effect);

    // Soldiers whose bodies the bullet started inside (its shooter): contacts with them are not
    // contacts with a target.
    std::vector<Ref<GameObject>> shooters_;
    bool ended_ = false;
};

}  // namespace kestrova
