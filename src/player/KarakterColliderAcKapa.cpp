/*
 * Shows and hides position markers as "git" colliders enter and leave a trigger volume, after
 * Start has hidden the markers of all tagged positions so that the later reports decide.
 */
#include "player/KarakterColliderAcKapa.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/Collider.h"
#include "player/YerBilgi.h"

namespace kestrova {

void KarakterColliderAcKapa::Reflect(Reflector& r) {
    r.Field("gitler", gitler);
}

void KarakterColliderAcKapa::Start() {
    // The list is a reflected field and may already hold entries from loading.
    gitler.clear();
    for (GameObject* yer : GetEngine().FindAllWithTag("git")) {
        gitler.emplace_back(yer);
        OkGoster(*yer, false);
    }
}

void KarakterColliderAcKapa::OnTriggerEnter(Collider& other) {
    if (other.Owner().CompareTag("git")) {
        OkGoster(other.Owner(), true);
    }
}

void KarakterColliderAcKapa::OnTriggerExit(Collider& other) {
    if (other.Owner().CompareTag("git")) {
        OkGoster(other.Owner(), false);
    }
}

// The marker is the descriptor's (the scope marker at a sniper position).
void KarakterColliderAcKapa::OkGoster(GameObject& yer, bool goster) {
    YerBilgi* bilgi = yer.GetComponent<YerBilgi>();
    // A position without a descriptor or marker is passed over.
    if (bilgi && bilgi->ok1) {
        bilgi->ok1->SetActive(goster);
    }
}

}  // namespace kestrova
