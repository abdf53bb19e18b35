#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class AudioSource;

// The menu's sound effects. Each plays its clip once on its source, and only while the object
// carrying that source is itself switched on: hiding it silences the menu.
class TusSesiCal final : public Component {
    KESTROVA_COMPONENT(TusSesiCal)

public:
    void Reflect(Reflector& r) override;

    void TusCal();
    void FermuarSesi();
    void SilahSesi();
    void SilahOzellikSesi();

    Ref<AudioClip> tusSesi;
    Ref<AudioClip> fermuarSes;
    Ref<AudioClip> silahSes;
    Ref<AudioClip> silahOzellik;
    Ref<AudioSource> ses;
    Ref<AudioSource> silahSesci;

private:
    static void Cal(const Ref<AudioSource>& source, const Ref<AudioClip>& clip);
};

}  // namespace kestrova
