#pragma once

#include <string>

#include "missions/WaveMission.h"
#include "platform/core/Ref.h"

namespace kestrova {

class KarakterCan;
class Text;

// The endless mode: waves one soldier larger each time, with no end but the player being shot.
// It never wins, never pays and never moves the campaign. The best wave reached on the map is kept
// under the stored key `rekorAnahtar` (none when empty), written as soon as a wave beats it while the
// player is still in the fight.
class SonsuzMod final : public WaveMission {
    KESTROVA_COMPONENT(SonsuzMod)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    Ref<Text> sureT;
    Ref<Text> dalgaSevT;
    Ref<Text> dusmanSayiT;
    Ref<GameObject> baslama;
    int dil = 0;
    std::string rekorAnahtar;

protected:
    int AskerSayisi(int a) const override;

private:
    void StartScreen();
    void KeepRecord() const;

    Ref<KarakterCan> karakterCan_;
};

}  // namespace kestrova
