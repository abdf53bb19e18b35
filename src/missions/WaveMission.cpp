/*
 * Draws a side and a size for each wave, spawns its soldiers and arms the count after a delay, for
 * the controllers built on it.
 */
#include "missions/WaveMission.h"

#include "platform/core/Engine.h"

namespace kestrova {

void WaveMission::DalgaSeviyesi(int a) {
    // Drawn in a statement of its own: C++ leaves the order of argument evaluation open, so inside
    // the call the two draws could swap.
    int yer = GetEngine().GetRandom().Range(0, 3);
    DalgaGetir(yer, AskerSayisi(a));
}

void WaveMission::DalgaGetir(int yer, int askerSayi) {
    if (yer != kSag && yer != kSol && yer != kIkiYan) {
        return;
    }
    for (int i = 0; i < askerSayi; ++i) {
        // The draw gives 0 or 1, which are kSag and kSol.
        int side = yer == kIkiYan ? GetEngine().GetRandom().Range(0, 2) : yer;
        SpawnAtRandomPoint(dusmanObj, side == kSag ? dusmanYeriSag : dusmanYeriSol);
    }
}

void WaveMission::SaymaBaslat() {
    basladimi = true;
}

void WaveMission::RefreshEnemies() {
    dusman.clear();
    for (GameObject* enemy : FindEnemies()) {
        dusman.emplace_back(enemy);
    }
}

void WaveMission::SendWave() {
    DalgaSeviyesi(dalgaSayi);
    CallMethodWithDelay([this] { SaymaBaslat(); }, kSaymaGecikmesi);
    baslamaSure = kStartScreenTime;
}

}  // namespace kestrova
