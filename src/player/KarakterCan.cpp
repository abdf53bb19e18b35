/*
 * Keeps the player's health, mirrors it on a label and reports the loss to the end screen. Hasar
 * lowers the value and calls Die once it is below zero; Die clears `oyun`, which closes that path
 * to later hits. Start looks up the end screen, and without one Die still clears the flag but
 * shows nothing.
 */
#include "player/KarakterCan.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/ui/Text.h"
#include "player/OyunSonu.h"

namespace kestrova {

namespace {

// The shortest decimal text that reads back as the same float: 100 shows "100", 99.5 "99.5".
std::string Decimal(float value) {
    // The shortest form of a float needs far fewer than 32 characters.
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

}  // namespace

void KarakterCan::Reflect(Reflector& r) {
    r.Field("can", can);
    r.Field("canT", canT);
    r.Field("oyunSonu", oyunSonu);
    r.Field("oyun", oyun);
    r.Method("Hasar", &KarakterCan::Hasar);
    r.Method("Die", &KarakterCan::Die);
}

void KarakterCan::Start() {
    ShowHealth();
    GameObject* sistem = GetEngine().Find("SistemKontrol");
    oyunSonu = sistem ? sistem->GetComponent<OyunSonu>() : nullptr;
    if (!oyunSonu) {
        GetEngine().GetLog().Error(
            "KarakterCan on \"" + Owner().Name() +
            "\": no active \"SistemKontrol\" with an OyunSonu; being shot down ends nothing");
    }
}

void KarakterCan::Hasar(float hasar) {
    can -= hasar;
    ShowHealth();
    // Exactly 0 still plays on: from 100, ten hits of 10 leave 0, and the eleventh loses at -10.
    if (can < 0 && oyun) {
        Die();
    }
}

void KarakterCan::Die() {
    if (OyunSonu* ekran = oyunSonu.Get()) {
        ekran->OyunuBitir(OyunSonu::kKaybetti, 0, 10);
    }
    can = 1;
    oyun = false;
}

void KarakterCan::ShowHealth() {
    if (Text* label = canT.Get()) {
        label->text = Decimal(can);
    }
}

}  // namespace kestrova
