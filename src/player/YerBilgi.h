#pragma once

#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// Descriptor of a prepared position (an object tagged "git"): its kind, its neighbours and its
// markers. It sets itself up in Awake so that the arrow marker is final (the scope marker at a
// sniper position) before any Start reads it.
class YerBilgi final : public Component {
    KESTROVA_COMPONENT(YerBilgi)

public:
    enum class yerTipi { sag, sol, orta };
    static constexpr std::string_view kYerTipiNames[] = {"sag", "sol", "orta"};
    friend constexpr std::span<const std::string_view> EnumNames(yerTipi) { return kYerTipiNames; }

    enum class DurmaTipi { ayakta, comel };
    static constexpr std::string_view kDurmaTipiNames[] = {"ayakta", "comel"};
    friend constexpr std::span<const std::string_view> EnumNames(DurmaTipi) { return kDurmaTipiNames; }

    void Reflect(Reflector& r) override;
    void Awake() override;

    bool odakOlay = false;  // keep the focus object where the scene put it
    Ref<GameObject> kameraOdak;
    int durmaYerin = 0;  // 1 when crouching is recorded
    int yerTipin = 0;    // 0 right, 1 left, 2 middle
    Ref<GameObject> yanindaki;
    Ref<GameObject> solundaKi;
    Ref<GameObject> sagindaKi;
    bool sniper = false;
    yerTipi yerTipii = yerTipi::sag;
    DurmaTipi durmaTipi = DurmaTipi::ayakta;
    Ref<GameObject> ok1;

private:
    void YanYerlestir(float odakX, bool okuCevir);
    void SniperHazirla();
    void OrtaDenetle();
};

}  // namespace kestrova
