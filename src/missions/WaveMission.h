#pragma once

#include <vector>

#include "missions/MissionController.h"
#include "platform/core/Ref.h"

namespace kestrova {

// The wave engine the fortress and the endless mode share: soldiers copied onto spawn points on the
// right side, the left side or both, the wave's count armed two seconds after it arrives, and the
// test that a wave is over. The fields are public under the names the game uses; each controller
// lists them in its own order.
class WaveMission : public MissionController {
public:
    static constexpr int kSag = 0;
    static constexpr int kSol = 1;
    static constexpr int kIkiYan = 2;
    static constexpr float kSaymaGecikmesi = 2;

    // Wave `a`: the side is drawn first (0, 1 or 2 alike), then the wave's size.
    void DalgaSeviyesi(int a);
    // `askerSayi` soldiers on side `yer`: 0 right, 1 left, 2 both with the side drawn for each
    // soldier; any other side spawns nothing.
    void DalgaGetir(int yer, int askerSayi);
    void SaymaBaslat();

    std::vector<Ref<GameObject>> dusman;
    Ref<GameObject> dusmanObj;
    std::vector<Ref<GameObject>> dusmanYeriSol;
    std::vector<Ref<GameObject>> dusmanYeriSag;
    int dusmanSayi = 0;  // kept for the scenes; the waves size themselves
    int dalgaSayi = 1;
    float baslamaSure = 0;
    bool oyun = false;
    bool basladimi = false;

protected:
    // How many soldiers wave `a` brings (random draws included).
    virtual int AskerSayisi(int a) const = 0;

    // `dusman` taken anew from the live "dusman" objects.
    void RefreshEnemies();
    // The start screen has closed: the wave comes, counting is armed after the delay, and the next
    // start screen will run its full time.
    void SendWave();
    // Nothing left of a wave whose counting is armed, with no start screen running.
    bool WaveCleared() const { return dusman.empty() && !oyun && basladimi; }
};

}  // namespace kestrova
