/*
 * Holds the steps that missions share, from finding enemies and running the start screen to
 * showing and paying the result. The mission passes in its own fields, and StartScreenFrame
 * changes two of them by reference. A usual run calls StartScreenFrame each frame until it returns
 * true, then SpawnAtRandomPoint, and at the end ShowVictory, PayExtra and RaiseCampaign, or else
 * ShowFailure. The label, object and payout helpers pass over empty references.
 */
#include "missions/MissionController.h"

#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/math/Quat.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/KarakterCan.h"
#include "player/OyunSonu.h"
#include "state/ParaKontrol.h"

namespace kestrova {

int MissionController::ReadLanguage() const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Without stored preferences the language is 0, Turkish.
    return prefs ? prefs->GetInt("dil") : 0;
}

OyunSonu* MissionController::OwnEndScreen() const {
    return Owner().GetComponent<OyunSonu>();
}

ParaKontrol* MissionController::OwnMoneyDisplay() const {
    return Owner().GetComponent<ParaKontrol>();
}

std::vector<GameObject*> MissionController::FindEnemies() const {
    return GetEngine().FindAllWithTag("dusman");
}

std::vector<Ref<GameObject>> MissionController::FindEnemyRefs() const {
    std::vector<GameObject*> found = FindEnemies();
    return {found.begin(), found.end()};
}

bool MissionController::PlayerShotDown() const {
    const GameObject* player = GetEngine().Find("Karakter");
    const KarakterCan* health = player ? player->GetComponent<KarakterCan>() : nullptr;
    // A missing player or health component counts as not shot down, so it does not block a win.
    return health && !health->oyun;
}

void MissionController::ShowEnemyCount(const Ref<Text>& label, size_t count) {
    SetText(label, " :" + std::to_string(count));
}

void MissionController::SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) {
        t->text = text;
    }
}

void MissionController::SetText(const Ref<Text>& label, int dil, const char* turkish, const char* english) {
    // An unknown language number leaves the label as it was; a known one other than 0 gets the
    // English text.
    if (KnownLanguage(dil)) {
        SetText(label, dil == 0 ? turkish : english);
    }
}

void MissionController::SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

void MissionController::SetChildActive(const Ref<GameObject>& parent, const char* name, bool active) {
    GameObject* p = parent.Get();
    if (!p) {
        return;
    }
    if (Transform* child = p->GetTransform().Find(name)) {
        child->Owner().SetActive(active);
    }
}

bool MissionController::StartScreenFrame(const Ref<GameObject>& baslama, float& baslamaSure, bool& oyun,
                                         const Ref<Text>& sureT, bool digits) const {
    baslamaSure -= GetEngine().GetTime().DeltaTime();
    // The cast cuts off the fraction: 3.9 shows as 3, and the screen closes once the time falls
    // below 1.
    SetText(sureT, digits ? std::to_string(static_cast<int>(baslamaSure)) : std::string());
    if (baslamaSure >= 1) {
        return false;
    }
    // Clearing the caller's flag is what ends the countdown; a mission that kept calling would get
    // true again in the following frames.
    oyun = false;
    SetActive(baslama, false);
    return true;
}

int MissionController::PickSpawnIndex(size_t count) const {
    if (count == 0) {
        return -1;
    }
    // With four points the bounds passed are 0 and 3; with one, both are 0.
    return GetEngine().GetRandom().Range(0, static_cast<int>(count) - 1);
}

GameObject* MissionController::SpawnAtRandomPoint(const Ref<GameObject>& dusmanObj,
                                                  const std::vector<Ref<GameObject>>& points) {
    const GameObject* original = dusmanObj.Get();
    int index = PickSpawnIndex(points.size());
    if (!original || index < 0) {
        GetEngine().GetLog().Error(Owner().Name() + ": a wave needs its soldier template and spawn points");
        return nullptr;
    }
    const GameObject* point = points[static_cast<size_t>(index)].Get();
    if (!point) {
        GetEngine().GetLog().Error(Owner().Name() + ": spawn point " + std::to_string(index) + " is missing");
        return nullptr;
    }
    // The soldier takes the point's position but not its rotation.
    return &Instantiate(*original, point->GetTransform().Position(), Quat::Identity());
}

void MissionController::ShowVictory(const Ref<OyunSonu>& oyunSonu, int kazanmaPara, float bitisSuresi) {
    if (OyunSonu* end = oyunSonu.Get()) {
        end->OyunuBitir(OyunSonu::kKazandi, kazanmaPara, bitisSuresi);
    }
}

void MissionController::RaiseCampaign() const {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (!prefs) {
        return;
    }
    // Adds one per call, say 4 to 5, so a mission must make sure that it counts a win once.
    prefs->SetInt("seviye", prefs->GetInt("seviye") + 1);
}

void MissionController::PayExtra(const Ref<ParaKontrol>& pKontrol, int amount) {
    if (ParaKontrol* money = pKontrol.Get()) {
        money->ParaDegis(amount);
    }
}

void MissionController::ShowFailure(int a, const Ref<GameObject>& panel, const Ref<Text>& title,
                                    const Ref<Text>& reason, const char* reasonFor0) {
    if (a != 0 && a != 1) {
        return;
    }
    SetActive(panel, true);
    SetText(title, kBasarisiz);
    // Code 0 shows the mission's own reason, 1 the shared text.
    SetText(reason, a == 0 ? reasonFor0 : kVuruldun);
}

bool MissionController::WakeViewCone(GameObject& soldier) const {
    Component* cone = soldier.GetComponent("FieldOfView");
    std::string error;
    // When the cone is missing the routine is not started and error stays empty, so the log line
    // ends without a cause.
    if (!cone || !StartRoutineByName(*cone, "FindTargetsWithDelay", Json::array({kViewConeDelay}), error)) {
        GetEngine().GetLog().Error(soldier.Name() + ": cannot wake its view cone" +
                                   (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

}  // namespace kestrova
