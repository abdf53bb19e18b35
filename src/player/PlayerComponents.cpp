/*
 * Makes the player's component types known to the type registry in one call, so that the caller
 * has a single result to check.
 */
#include "player/PlayerComponents.h"

#include "platform/core/TypeRegistry.h"
#include "player/AnimSes.h"
#include "player/AtesTusu.h"
#include "player/CameraCollision.h"
#include "player/CameraControl.h"
#include "player/Follow.h"
#include "player/GameSystem.h"
#include "player/Karakter.h"
#include "player/KarakterCan.h"
#include "player/KarakterColliderAcKapa.h"
#include "player/KarakterSilah.h"
#include "player/Kursun.h"
#include "player/OyunSonu.h"
#include "player/SilahObje.h"
#include "player/SniperAtes.h"
#include "player/YerBilgi.h"

namespace kestrova {

bool RegisterPlayerComponents(TypeRegistry& types, std::string& error) {
    // The chain stops at the first type that fails. If Follow is refused, the four before it are
    // already registered, CameraControl and those after it are not tried, and the result is false
    // with `error` as that call left it.
    return types.Register<Karakter>(error) && types.Register<YerBilgi>(error) &&
           types.Register<KarakterColliderAcKapa>(error) && types.Register<AnimSes>(error) &&
           types.Register<Follow>(error) && types.Register<CameraControl>(error) &&
           types.Register<CameraCollision>(error) && types.Register<KarakterSilah>(error) &&
           types.Register<AtesTusu>(error) && types.Register<Kursun>(error) &&
           types.Register<KarakterCan>(error) && types.Register<OyunSonu>(error) &&
           types.Register<SilahObje>(error) && types.Register<SniperAtes>(error) &&
           types.Register<GameSystem>(error);
}

}  // namespace kestrova
