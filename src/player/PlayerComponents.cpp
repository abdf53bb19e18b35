#include "player/PlayerComponents.h"

#include "platform/core/TypeRegistry.h"
#include "player/AnimSes.h"
#include "player/AtesTusu.h"
#include "player/CameraCollision.h"
#include "player/CameraControl.h"
#include "player/Follow.h"
#include "player/Karakter.h"
#include "player/KarakterColliderAcKapa.h"
#include "player/KarakterSilah.h"
#include "player/Kursun.h"
#include "player/YerBilgi.h"

namespace kestrova {

bool RegisterPlayerComponents(TypeRegistry& types, std::string& error) {
    return types.Register<Karakter>(error) && types.Register<YerBilgi>(error) &&
           types.Register<KarakterColliderAcKapa>(error) && types.Register<AnimSes>(error) &&
           types.Register<Follow>(error) && types.Register<CameraControl>(error) &&
           types.Register<CameraCollision>(error) && types.Register<KarakterSilah>(error) &&
           types.Register<AtesTusu>(error) && types.Register<Kursun>(error);
}

}  // namespace kestrova
