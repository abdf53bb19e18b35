/*
 * Registers the weapon record's fields by name, which lets a template supply their values. It has
 * no behaviour of its own; SilahObje reads the record when it sets up the level's weapon.
 */
#include "state/SilahOzellik.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void SilahOzellik::Reflect(Reflector& r) {
    r.Field("id", id);
    r.Field("isim", isim);
    r.Field("silahTipi", silahTipi);
    r.Field("fiyat", fiyat);
    r.Field("susturucu", susturucu);
    r.Field("susturucuFiyat", susturucuFiyat);
    r.Field("_2x", _2x);
    r.Field("x2Fiyat", x2Fiyat);
    r.Field("_4x", _4x);
    r.Field("x4Fiyat", x4Fiyat);
    r.Field("_8x", _8x);
    r.Field("x8Fiyat", x8Fiyat);
    r.Field("holo", holo);
    r.Field("holoFiyat", holoFiyat);
    r.Field("redDot", redDot);
    r.Field("redFiyat", redFiyat);
    r.Field("silahTurleri", silahTurleri);
    r.Field("tipi", tipi);
    r.Field("Fps", Fps);
    r.Field("fireRate", fireRate);
    r.Field("mesafe", mesafe);
    // Each object belongs to the offer flag of the same attachment; SilahObje reports a chosen
    // attachment whose flag is set but whose object is empty.
    r.Field("_susturucuObj", _susturucuObj);
    r.Field("_2xObj", _2xObj);
    r.Field("_4xObj", _4xObj);
    r.Field("_8xObj", _8xObj);
    r.Field("_holoObj", _holoObj);
    r.Field("_redDotObj", _redDotObj);
    r.Field("_silahTurleriObj", _silahTurleriObj);
}

}  // namespace kestrova
