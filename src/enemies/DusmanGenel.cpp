/*
 * Each body part gets a random index into its own model list, and ShowOnlyModel is then called
 * with that list and index. The indices stay in the fields, where the colour step and later the
 * death handling read them. Start therefore picks all five parts before it colours them. An empty
 * list is logged and leaves its index as it was, without stopping the other parts.
 */
#include "enemies/DusmanGenel.h"

#include <string>

#include "enemies/ModelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void DusmanGenel::Reflect(Reflector& r) {
    r.Field("bas", bas);
    r.Field("beden", beden);
    r.Field("bacak", bacak);
    r.Field("onCanta", onCanta);
    r.Field("arkaCanta", arkaCanta);
    r.Field("_bas", _bas);
    r.Field("_beden", _beden);
    r.Field("_bacak", _bacak);
    r.Field("_onCanta", _onCanta);
    r.Field("_arkaCanta", _arkaCanta);
    r.Field("_materiaL", _materiaL);
    r.Field("materiaL", materiaL);
    r.Method("BasBelirle", &DusmanGenel::BasBelirle);
    r.Method("BedenBelirle", &DusmanGenel::BedenBelirle);
    r.Method("BacakBelirle", &DusmanGenel::BacakBelirle);
    r.Method("OnCantaBelirle", &DusmanGenel::OnCantaBelirle);
    r.Method("ArkaCantaBelirle", &DusmanGenel::ArkaCantaBelirle);
    r.Method("RenkBelirle", &DusmanGenel::RenkBelirle);
}

void DusmanGenel::Start() {
    BasBelirle();
    BedenBelirle();
    BacakBelirle();
    OnCantaBelirle();
    ArkaCantaBelirle();
    RenkBelirle();
}

void DusmanGenel::BasBelirle() {
    Pick(bas, _bas, "bas");
}

void DusmanGenel::BedenBelirle() {
    Pick(beden, _beden, "beden");
}

void DusmanGenel::BacakBelirle() {
    Pick(bacak, _bacak, "bacak");
}

void DusmanGenel::OnCantaBelirle() {
    Pick(onCanta, _onCanta, "onCanta");
}

void DusmanGenel::ArkaCantaBelirle() {
    Pick(arkaCanta, _arkaCanta, "arkaCanta");
}

void DusmanGenel::RenkBelirle() {
    if (materiaL.empty()) {
        GetEngine().GetLog().Error("DusmanGenel on \"" + Owner().Name() +
                                   "\": materiaL is empty, so the soldier keeps its own colours");
        return;
    }
    Material* colour = materiaL[static_cast<size_t>(PickIndex(materiaL.size()))].Get();
    // Back to front, as the outfit is layered; one colour dresses the whole soldier.
    const std::vector<Ref<GameObject>>* lists[] = {&arkaCanta, &onCanta, &bacak, &beden, &bas};
    // Must keep the same order as `lists`, since both are read with the same `i`.
    const int indices[] = {_arkaCanta, _onCanta, _bacak, _beden, _bas};
    for (size_t i = 0; i < std::size(lists); ++i) {
        const std::vector<Ref<GameObject>>& models = *lists[i];
        // Also skips a part whose list is empty: its index may still be 0, which is not below a
        // size of 0.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= models.size()) {
            continue;
        }
        if (GameObject* shown = models[static_cast<size_t>(indices[i])].Get()) {
            SetModelMaterial(*shown, colour);
        }
    }
}

void DusmanGenel::Pick(std::vector<Ref<GameObject>>& models, int& index, std::string_view field) {
    if (models.empty()) {
        GetEngine().GetLog().Error("DusmanGenel on \"" + Owner().Name() + "\": " + std::string(field) +
                                   " is empty, so there is no model to show");
        return;
    }
    // `index` refers to the caller's field, so the pick is stored there before the model is shown.
    index = PickIndex(models.size());
    ShowOnlyModel(models, index);
}

int DusmanGenel::PickIndex(size_t count) {
    // Range excludes its upper bound, so five models give Range(0, 4) and a result from 0 to 3.
    // Callers rule out an empty list first, as a count of 0 would make the bound -1.
    return GetEngine().GetRandom().Range(0, static_cast<int>(count) - 1);
}

}  // namespace kestrova
