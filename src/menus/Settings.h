#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Dropdown;
class Slider;

// The settings page of the main menu: master volume, graphics quality with its resolution, and
// language. The choices live only in the stored keys; the page reads them when the menu starts.
class Settings final : public Component {
    KESTROVA_COMPONENT(Settings)

public:
    void Reflect(Reflector& r) override;
    void Start() override;

    // Fills the quality drop-down with the level names of the current language.
    void DilAyarla();
    // Decibels, passed unchanged to the mixer's "volume" and stored.
    void SetVolume(float volume);
    void SetQuality(int qualityIndex);
    void SetLanguage(int languageIndex);
    // Shows the advertising consent form again, so the player can change an earlier answer.
    void GizlilikFormu();

    Ref<AudioMixer> audioMixer;
    Ref<Slider> volumeSlider;
    Ref<Dropdown> qualityDropdown;
    Ref<Dropdown> dilDropDown;
};

}  // namespace kestrova
