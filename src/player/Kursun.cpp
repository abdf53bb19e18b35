/*
 * Carries one shot from launch to impact. Start gives the first velocity, Update re-aims at the
 * target until the homing time runs out and then leaves the BB to gravity, and OnTriggerEnter
 * decides what a touch does. An enemy with a health component is hurt in HitEnemy, which finishes
 * in yokOl; an "Untagged" object leads to yokOl directly. Speed, target and spread must be in
 * place before Start, since the launch direction is computed only there.
 */
#include "player/Kursun.h"

#include <string>

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace kestrova {

void Kursun::Reflect(Reflector& r) {
    r.Field("hiz", hiz);
    r.Field("hasar", hasar);
    r.Field("dusenKursun", dusenKursun);
    r.Field("dusmana", dusmana);
    r.Field("sapma", sapma);
    r.Field("uzaklik", uzaklik);
    r.Field("duman", duman);
    r.Field("vurulmaSes", vurulmaSes);
    r.Field("rb", rb);
    r.Field("karakter", karakter);
    r.Method("yokOl", &Kursun::yokOl);
}

void Kursun::Start() {
    Transform& t = GetTransform();
    if (GameObject* aim = dusmana.Get()) {
        // With a `sapma` of 0.3 each axis shifts by -0.3 to 0.3. The offset shapes only the
        // launch: the first homing Update aims at the exact point again.
        Random& random = GetEngine().GetRandom();
        Vec3 offset{random.Range(-sapma, sapma), random.Range(-sapma, sapma), random.Range(-sapma, sapma)};
        t.LookAt(aim->GetTransform().Position() + offset);
    }
    karakter = GetEngine().Find("Karakter");
    rb = Owner().GetComponent<RigidBody>();
    if (!rb) {
        GetEngine().GetLog().Error("Kursun on \"" + Owner().Name() +
                                   "\": the BB has no RigidBody (rb), so it cannot fly");
        return;
    }
    rb->SetVelocity(t.Forward() * hiz);
}

void Kursun::Update() {
    // Counted before the checks below, so homing time passes even while `hiz` is 0.
    uzaklik -= GetEngine().GetTime().DeltaTime();
    if (hiz == 0) {
        GetEngine().GetLog().Info("Hız ver");
        return;
    }
    RigidBody* body = rb.Get();
    if (!body) {
        return;
    }
    // From here the velocity is no longer rewritten, so gravity can bend the last course. Starting
    // at 1 with frames of 0.25 s, the fourth frame reaches 0 and still homes; the fifth reaches
    // -0.25 and starts the fall.
    if (uzaklik < 0) {
        // Once: switching re-applies the body's settings, which would undo the fall so far.
        if (!body->UseGravity()) {
            body->SetUseGravity(true);
        }
        return;
    }
    if (GameObject* aim = dusmana.Get()) {
        Transform& t = GetTransform();
        t.LookAt(aim->GetTransform().Position());
        body->SetVelocity(t.Forward() * hiz);
    }
}

void Kursun::OnTriggerEnter(Collider& other) {
    // A BB that is already on its way out has done its work: it cannot hit a second time in the
    // same step.
    if (Owner().IsBeingDestroyed()) {
        return;
    }
    GameObject& object = other.Owner();
    if (object.GetComponent<Kursun>()) {
        // BBs pass through one another: the three BBs of a shot converge on one aim point, and
        // the first to touch would otherwise turn "Untagged" and end the others.
        GetEngine().GetLog().Info(object.Name());
        return;
    }
    if (object.CompareTag("dusman")) {
        HitEnemy(object);
    } else if (object.CompareTag("Untagged")) {
        yokOl();
    }
    // Also reached after touching an object with any other tag, where the BB flies on.
    GetEngine().GetLog().Info(object.Name());
    Owner().SetTag("Untagged");
}

void Kursun::HitEnemy(GameObject& enemy) {
    Log& log = GetEngine().GetLog();
    Component* health = enemy.GetComponent("DusmanCan");
    if (!health) {
        log.Info("yokk");
        return;
    }
    std::string error;
    // `hasar` travels as a one-element argument list. A failed call is logged and the BB still
    // ends, whereas a missing health component returned above without ending it.
    if (!CallByName(*health, "DusmanHit", Json::array({hasar}), error)) {
        log.Error("Kursun: DusmanHit on \"" + enemy.Name() + "\" failed: " + error);
    }
    log.Info("vurdumm");
    if (const GameObject* sound = vurulmaSes.Get()) {
        const Transform& t = GetTransform();
        GameObject& copy = GetEngine().Instantiate(*sound, t.Position(), t.Rotation());
        if (const GameObject* player = karakter.Get()) {
            copy.GetTransform().LookAt(player->GetTransform().Position());
        }
        GetEngine().Destroy(copy, 1);
    }
    yokOl();
}

void Kursun::yokOl() {
    SpawnEffect(duman);
    SpawnEffect(dusenKursun);
    Owner().SetTag("Untagged");
    GetEngine().Destroy(Owner());
}

// The copy is a separate object with its own one-second life, so it outlasts the BB. An unset
// template spawns nothing.
void Kursun::SpawnEffect(const Ref<GameObject>& effect) {
    if (const GameObject* source = effect.Get()) {
        GameObject& copy = GetEngine().Instantiate(*source, GetTransform().Position(), Quat::Identity());
        GetEngine().Destroy(copy, 1);
    }
}

}  // namespace kestrova
