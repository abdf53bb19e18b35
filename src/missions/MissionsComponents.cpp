/*
 * Adds the mission controllers to the type registry one after another and gives up at the first
 * one refused.
 */
#include "missions/MissionsComponents.h"

#include "missions/Juggernoat.h"
#include "missions/Rehine.h"
#include "missions/SaldirSavun.h"
#include "missions/Sniper.h"
#include "missions/SonAdam.h"
#include "missions/SonKale.h"
#include "missions/SonsuzMod.h"
#include "missions/SonsuzRekor.h"
#include "platform/core/TypeRegistry.h"

namespace kestrova {

bool RegisterMissionsComponents(TypeRegistry& types, std::string& error) {
    // One line per controller, so each mission adds its own.
    bool ok = true;
    // `ok &&` short-circuits: after a refusal no later Register runs, so `error` keeps the first
    // failure's text. Types registered before it are not taken back here.
    ok = ok && types.Register<Rehine>(error);
    ok = ok && types.Register<Juggernoat>(error);
    ok = ok && types.Register<Sniper>(error);
    ok = ok && types.Register<SonKale>(error);
    ok = ok && types.Register<SonsuzMod>(error);
    ok = ok && types.Register<SonsuzRekor>(error);
    ok = ok && types.Register<SonAdam>(error);
    ok = ok && types.Register<SaldirSavun>(error);
    return ok;
}

}  // namespace kestrova
