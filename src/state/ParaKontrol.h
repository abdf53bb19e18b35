#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "state/ScriptBase.h"

namespace kestrova {

class AudioSource;
class Text;

// The money of the running scene, its label, and the two short purchase messages. The stored
// "para" is the money: every change is written at once, so it survives any scene change. The
// first set-up on a new installation writes the starting stock (first-run grant).
class ParaKontrol final : public ScriptBase {
    KESTROVA_COMPONENT(ParaKontrol)

public:
    static constexpr float kMessageSeconds = 2;

    void Reflect(Reflector& r) override;
    void Start() override;

    // Reads the stored "para" into `para` and shows it as " :" followed by the amount.
    void EkranYenile();
    // Adds `paras` (negative to spend), stores the sum and refreshes the label. Never refuses:
    // callers test `para` before spending.
    void ParaDegis(int32_t paras);
    // 1 not enough money (red, with the failure sound), 0 purchase successful (white); any other
    // value shows nothing. Every call hides the panel 2 s of game time later.
    void MesajVer(int32_t mesaj);
    // The same panel saying that a mission or map is not in this build yet (white), hidden 2 s later:
    // the menu and the level say so where they would otherwise load a scene that does not exist.
    void HazirDegilMesaji();
    void MesajKapat();

    Ref<Text> paraT;
    int32_t para = 0;
    Ref<GameObject> bilgiInfo;
    Ref<Text> infoText;
    Ref<AudioClip> basarisiz;
    Ref<AudioSource> ses;

private:
    void IlkKurulum();
    void ShowMessage(const char* turkish, const char* english, Color color);
};

}  // namespace kestrova
