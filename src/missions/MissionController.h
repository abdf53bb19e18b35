#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

class OyunSonu;
class ParaKontrol;
class Text;

// The pattern every mission controller shares: the start screen's countdown, the enemy count by
// tag, the objective and failure texts in the stored language, waves copied onto spawn points, and
// the victory handed to the end screen with the campaign raised by one. Each controller keeps its
// own fields under its own names and passes them in; this class holds no state of its own.
class MissionController : public ScriptBase {
public:
    static constexpr float kStartScreenTime = 6;
    static constexpr float kViewConeDelay = 0.2f;
    static constexpr int kBasarili = 2;

protected:
    // The stored "dil": 0 Turkish, 1 English; anything else leaves the scene's texts.
    int ReadLanguage() const;
    static bool KnownLanguage(int dil) { return dil == 0 || dil == 1; }
    // The end screen and the money display sit on the controller's own object.
    OyunSonu* OwnEndScreen() const;
    ParaKontrol* OwnMoneyDisplay() const;

    // Every live object tagged "dusman" (hidden ones are not found).
    std::vector<GameObject*> FindEnemies() const;
    // " :" followed by the count.
    static void ShowEnemyCount(const Ref<Text>& label, size_t count);
    static void SetText(const Ref<Text>& label, const std::string& text);
    // The Turkish or English text by `dil`; any other language leaves the label as it is.
    static void SetText(const Ref<Text>& label, int dil, const char* turkish, const char* english);
    static void SetActive(const Ref<GameObject>& object, bool active);
    // Shows or hides the child `name` of `parent` (the start screen's "Panel").
    static void SetChildActive(const Ref<GameObject>& parent, const char* name, bool active);

    // One frame of a running start screen: `baslamaSure` falls by the frame's game-time step and
    // `sureT` shows it truncated (or is blanked when `digits` is false). True in the frame the time
    // falls below 1, when `oyun` turns false and `baslama` is hidden.
    bool StartScreenFrame(const Ref<GameObject>& baslama, float& baslamaSure, bool& oyun,
                          const Ref<Text>& sureT, bool digits) const;

    // A spawn point index drawn from the first count - 1 (a list of one gives 0); -1 for none.
    int PickSpawnIndex(size_t count) const;
    // A copy of `dusmanObj` with no rotation at a spawn point picked as above; null when there is no
    // template or no point.
    GameObject* SpawnAtRandomPoint(const Ref<GameObject>& dusmanObj,
                                   const std::vector<Ref<GameObject>>& points);

    // The end screen's victory with the mission's figures.
    static void ShowVictory(const Ref<OyunSonu>& oyunSonu, int kazanmaPara, float bitisSuresi);
    // "seviye" read, plus one, written.
    void RaiseCampaign() const;
    // Money paid at once through the money display.
    static void PayExtra(const Ref<ParaKontrol>& pKontrol, int amount);
    // Failure 0 or 1: the panel with its title and reason; any other value does nothing. The
    // texts are Turkish in both languages.
    static void ShowFailure(int a, const Ref<GameObject>& panel, const Ref<Text>& title,
                            const Ref<Text>& reason, const char* reasonFor0 = kAlarmRehine);

    // Every live "dusman" object, as handles (the controllers' `dusman` list).
    std::vector<Ref<GameObject>> FindEnemyRefs() const;
    // True once the player "Karakter" has been shot down: the end screen shows the loss then, and
    // no victory may follow it.
    bool PlayerShotDown() const;

    // Starts the view cone's `FindTargetsWithDelay(0.2)` on a soldier, by name; false (and
    // logged) when it has no cone.
    bool WakeViewCone(GameObject& soldier) const;

    static constexpr const char* kAlarmRehine = "Düşman alarma geçti, rehine öldü.";
    static constexpr const char* kAlarm = "Düşman alarma geçti.";
    static constexpr const char* kVuruldun = "Vuruldun.";
    static constexpr const char* kBasarisiz = "Görev Başarısız.";
};

}  // namespace kestrova
