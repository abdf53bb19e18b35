/*
 * Start hands five model lists, each with its item number, to Wear, which has ShowOnlyModel pick
 * the one to show and reports a number that fits no model.
 */
#include "enemies/SkinGiydir.h"

#include <string>

#include "enemies/ModelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void SkinGiydir::Reflect(Reflector& r) {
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
}

void SkinGiydir::Start() {
    Wear(bas, _bas, "_bas");
    Wear(beden, _beden, "_beden");
    Wear(bacak, _bacak, "_bacak");
    Wear(onCanta, _onCanta, "_onCanta");
    Wear(arkaCanta, _arkaCanta, "_arkaCanta");
}

// An empty list is skipped silently, whatever its number. With 3 models, 0 to 2 are in range; for
// 3 or -1, `field` names the wrong number in the log once ShowOnlyModel has returned false.
void SkinGiydir::Wear(std::vector<Ref<GameObject>>& models, int index, std::string_view field) {
    if (models.empty()) {
        return;
    }
    if (!ShowOnlyModel(models, index) && (index < 0 || static_cast<size_t>(index) >= models.size())) {
        GetEngine().GetLog().Error("SkinGiydir on \"" + Owner().Name() + "\": " + std::string(field) + " = " +
                                   std::to_string(index) + " is outside its " +
                                   std::to_string(models.size()) + " models");
    }
}

}  // namespace kestrova
