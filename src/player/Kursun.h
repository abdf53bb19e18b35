#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class RigidBody;

// One BB of the player's gun: a copy of the BB template (a rigid body with gravity off and a trigger
// volume). The gun configures it between its Awake and its Start. It flies at `hiz` and steers onto
// `dusmana` while its homing time `uzaklik` lasts, then falls. Touching an enemy hurts it through the
// enemy's health component; touching an ordinary object ends it.
class Kursun final : public Component {
    KESTROVA_COMPONENT(Kursun)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Removes the BB at the end of the frame, leaving a puff and a dropped BB for a second.
    void yokOl();

    float hiz = 0;  // units per second
    float hasar = 0;
    Ref<GameObject> dusenKursun;  // template
    Ref<GameObject> dusmana;      // aim point
    float sapma = 0;              // spread of the first direction, units on each axis
    float uzaklik = 1;            // homing time left, seconds
    Ref<GameObject> duman;        // template
    Ref<GameObject> vurulmaSes;   // template
    Ref<RigidBody> rb;
    Ref<GameObject> karakter;

private:
    void HitEnemy(GameObject& enemy);
    void SpawnEffect(const Ref<GameObject>& effect);
};

}  // namespace kestrova
