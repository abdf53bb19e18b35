#include "enemies/DusmanKursun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace kestrova {

namespace {

// The player's centre object: `KarakterMerkezi` of the Karakter component on "Karakter", read by
// name since the player's folder does not depend on this one's order of building.
GameObject* PlayerCentre(Engine& engine) {
    GameObject* player = engine.Find("Karakter");
    Component* karakter = player ? player->GetComponent("Karakter") : nullptr;
    if (!karakter) {
        return nullptr;
    }
    Reflector r = Reflector::Of(*karakter);
    const Reflector::FieldEntry* field = r.FindField("KarakterMerkezi");
    if (!field || field->codec != &CodecOf<Ref<GameObject>>()) {
        return nullptr;
    }
    return static_cast<const Ref<GameObject>*>(field->field)->Get();
}

}  // namespace

void DusmanKursun::Reflect(Reflector& r) {
    r.Field("hiz", hiz);
    r.Field("fireRate", fireRate);
    r.Field("hasar", hasar);
    r.Field("dusmana", dusmana);
    r.Field("dusenKursun", dusenKursun);
    r.Field("duman", duman);
    r.Field("sapma", sapma);
    r.Method("yokOl", &DusmanKursun::yokOl);
}

void DusmanKursun::Start() {
    RememberShooter();
    if (!dusmana) {
        return;
    }
    AimAtPlayer();
    Deviate();
}

void DusmanKursun::AimAtPlayer() {
    GameObject* centre = PlayerCentre(GetEngine());
    dusmana = centre;
    if (centre) {
        GetTransform().LookAt(centre->GetTransform().Position());
    }
}

// Three draws, x then y then z, each added to its own component of the rotation; w is kept.
void DusmanKursun::Deviate() {
    Random& random = GetEngine().GetRandom();
    Transform& t = GetTransform();
    Quat q = t.Rotation();
    q.x += random.Range(-sapma, sapma);
    q.y += random.Range(-sapma, sapma);
    q.z += random.Range(-sapma, sapma);
    t.SetRotation(q.Normalized());
}

void DusmanKursun::FixedUpdate() {
    if (ended_) {
        return;
    }
    if (hiz == 0) {
        GetEngine().GetLog().Info("Hız ver");
        return;
    }
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (hiz * GetEngine().GetTime().DeltaTime()));
}

void DusmanKursun::OnTriggerEnter(Collider& other) {
    GameObject& object = other.Owner();
    if (ended_ || Ignores(other)) {
        return;
    }
    if (object.CompareTag("Player")) {
        if (Component* health = object.GetComponent("KarakterCan")) {
            std::string error;
            if (!CallByName(*health, "Hasar", Json::array({hasar}), error)) {
                GetEngine().GetLog().Error("DusmanKursun: Hasar on \"" + object.Name() +
                                           "\" failed: " + error);
            }
            GetEngine().GetLog().Info("vurdumm");
        }
    }
    hiz = 0;
    yokOl();
}

// Shotgun pellets leave side by side and the muzzle may sit inside the shooter's own body: neither
// is something the bullet hit. Nor are the level's trigger volumes (position markers, the player's
// proximity sphere, corpses): a bullet ending on them would never reach the player or his cover.
bool DusmanKursun::Ignores(const Collider& collider) const {
    const GameObject& other = collider.Owner();
    if (other.GetComponent<DusmanKursun>()) {
        return true;
    }
    if (collider.IsTrigger() && !other.CompareTag("Player")) {
        return true;
    }
    for (const Ref<GameObject>& shooter : shooters_) {
        if (shooter.Get() == &other) {
            return true;
        }
    }
    return false;
}

void DusmanKursun::RememberShooter() {
    PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    const SphereCollider* volume = Owner().GetComponent<SphereCollider>();
    if (!physics || !volume) {
        return;
    }
    Vec3 scale = GetTransform().LossyScale();
    float radius = volume->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    for (Collider* collider : physics->OverlapSphere(GetTransform().Position(), radius)) {
        if (collider->Owner().CompareTag("dusman")) {
            shooters_.push_back(&collider->Owner());
        }
    }
}

void DusmanKursun::yokOl() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (SphereCollider* volume = Owner().GetComponent<SphereCollider>()) {
        volume->SetEnabled(false);
    }
    SpawnEffect(dusenKursun);
    SpawnEffect(duman);
    GetEngine().Destroy(Owner());
}

void DusmanKursun::SpawnEffect(const Ref<GameObject>& effect) {
    if (const GameObject* source = effect.Get()) {
        GameObject& copy = GetEngine().Instantiate(*source, GetTransform().Position(), Quat::Identity());
        GetEngine().Destroy(copy, 1);
    }
}

}  // namespace kestrova
