#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "tutorial/Diyalog.h"

namespace kestrova {

class AudioClip;
class AudioSource;
class Text;

// The commander's dialogue box: shows the speaker label, then types one sentence at a time, a
// character every 0.05 s of game time with a click after each. It only shows; its users decide
// when to go on (`NextKonusma`) and when to hide it.
class DiyalogSistem2 final : public Component {
    KESTROVA_COMPONENT(DiyalogSistem2)

public:
    static constexpr float kHarfSuresi = 0.05f;

    void Reflect(Reflector& r) override;

    void StartDiyalog(Diyalog diyalog);
    // The next sentence, abandoning the one being typed; with none left, the end of the talk.
    void NextKonusma();
    void KonusmaBitir();

    Ref<Text> nameT;
    Ref<Text> diyalogT;
    // Starts empty; a box set up only when first shown must not lose what was queued before.
    std::deque<std::string> cumleler;
    Ref<AudioClip> harfSesi;
    Ref<AudioSource> sesci;

private:
    Routine CumleYaz(std::string cumle);
    void Tikla();

    uint64_t yazan_ = 0;  // the latest typing routine (stopping a finished one is harmless)
};

}  // namespace kestrova
