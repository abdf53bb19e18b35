#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class OyunSonu;
class Text;

// The player's health, on the object whose collider is tagged "Player" (the one enemy bullets
// touch). Health below zero loses the mission once through the end screen; later hits still
// lower the health and its label.
class KarakterCan final : public Component {
    KESTROVA_COMPONENT(KarakterCan)

public:
    void Reflect(Reflector& r) override;
    // Shows the health and finds the end screen on "SistemKontrol".
    void Start() override;

    // An enemy bullet touched the player with `hasar` points of damage.
    void Hasar(float hasar);
    // The loss: the end screen shows it, and the mission cannot be lost again.
    void Die();

    float can = 100;
    Ref<Text> canT;
    Ref<OyunSonu> oyunSonu;
    bool oyun = true;  // the mission is still running

private:
    void ShowHealth();
};

}  // namespace kestrova
