/*
 * Reflects a cover slot's two fields and clears its occupied flag at start.
 */
#include "enemies/DusmanSiper.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void DusmanSiper::Reflect(Reflector& r) {
    r.Field("doluMu", doluMu);
    r.Field("isim", isim);
}

void DusmanSiper::Start() {
    doluMu = false;
}

}  // namespace kestrova
