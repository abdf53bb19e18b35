/*
 * Starts one delayed call that activates the referenced object, and does nothing if that object is
 * gone by then.
 */
#include "ads/BannerActive.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void BannerActive::Reflect(Reflector& r) {
    r.Field("banner", banner);
}

void BannerActive::Start() {
    CallMethodWithDelay(
        [this] {
            if (GameObject* b = banner.Get()) {
                b->SetActive(true);
            }
        },
        kDelay);
}

}  // namespace kestrova
