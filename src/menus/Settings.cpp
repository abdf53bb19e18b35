/*
 * Applies the player's settings and keeps them in Prefs under "volume", "quality" and "dil". Start
 * reads the keys back into the controls, while the setters store a new value and pass it on to the
 * mixer, the renderer and screen, or the Menu on "Sistem". Modules and controls are looked up at
 * each use and skipped when absent, and without Prefs the stored values count as 0. The consent
 * form runs apart from this, through callbacks of the consent module.
 */
#include "menus/Settings.h"

#include <string>
#include <vector>

#include "menus/Menu.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace kestrova {

void Settings::Reflect(Reflector& r) {
    r.Field("audioMixer", audioMixer);
    r.Field("volumeSlider", volumeSlider);
    r.Field("qualityDropdown", qualityDropdown);
    r.Field("dilDropDown", dilDropDown);
    r.Method("DilAyarla", &Settings::DilAyarla);
    r.Method("SetVolume", &Settings::SetVolume);
    r.Method("SetQuality", &Settings::SetQuality);
    r.Method("SetLanguage", &Settings::SetLanguage);
    r.Method("GizlilikFormu", &Settings::GizlilikFormu);
}

namespace {

// The answers come in later frames, when the menu may be gone: they hold only the engine and its
// consent module, which outlive every scene.
void LoadAndShow(Engine& engine, ConsentService& consent) {
    // Loading and showing are two separate requests, the second made only from the first one's
    // successful answer. An error in either is logged and ends the chain.
    consent.LoadConsentForm([&engine, &consent](ConsentFormId form, std::optional<FormError> error) {
        if (error) {
            engine.GetLog().Error(error->ToString());
            return;
        }
        consent.ShowConsentForm(form, [&engine](std::optional<FormError> shown) {
            if (shown) {
                engine.GetLog().Error(shown->ToString());
            }
        });
    });
}

}  // namespace

void Settings::GizlilikFormu() {
    Engine& engine = GetEngine();
    ConsentService* consent = engine.GetModule<ConsentService>();
    if (!consent || consent->FormShown()) {
        return;
    }
    // An available form is loaded straight away; otherwise the information update has to succeed
    // first, and its answer continues with the same LoadAndShow.
    if (consent->IsConsentFormAvailable()) {
        LoadAndShow(engine, *consent);
        return;
    }
    // No information this run yet (or its update failed): ask once more before loading.
    consent->RequestConsentInfoUpdate({}, [&engine, consent](std::optional<FormError> error) {
        if (error) {
            engine.GetLog().Error(error->ToString());
            return;
        }
        LoadAndShow(engine, *consent);
    });
}

void Settings::Start() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Runs before the stored quality is selected below, because it empties and refills the list
    // that this index refers to.
    DilAyarla();
    float volume = prefs ? prefs->GetFloat("volume") : 0;
    if (Slider* slider = volumeSlider.Get()) {
        // The slider is set silently and SetVolume is called directly, so the mixer gets the
        // stored volume even when the page has no slider.
        slider->SetValueWithoutNotify(volume);
    }
    SetVolume(volume);
    // Showing the stored choices is not choosing them again: the start scene has applied them.
    if (Dropdown* quality = qualityDropdown.Get()) {
        quality->SetValueWithoutNotify(prefs ? prefs->GetInt("quality") : 0);
    }
    if (Dropdown* dil = dilDropDown.Get()) {
        dil->SetValueWithoutNotify(prefs ? prefs->GetInt("dil") : 0);
    }
}

// The position in the list is the quality index that gets stored, so both languages must keep the
// same order: 0 is "High" or "Yüksek", 3 is "Very Low" or "Çok Düşük".
void Settings::DilAyarla() {
    Dropdown* dropdown = qualityDropdown.Get();
    if (!dropdown) {
        return;
    }
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    int dil = prefs ? prefs->GetInt("dil") : 0;
    dropdown->ClearOptions();
    if (dil == 1) {
        dropdown->AddOptions({"High", "Medium", "Low", "Very Low"});
    } else if (dil == 0) {
        dropdown->AddOptions({"Yüksek", "Orta", "Düşük", "Çok Düşük"});
    }
}

void Settings::SetVolume(float volume) {
    if (AudioMixer* mixer = audioMixer.Get()) {
        mixer->SetFloat("volume", volume);
    }
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetFloat("volume", volume);
    }
}

void Settings::SetQuality(int qualityIndex) {
    Engine& engine = GetEngine();
    if (Renderer* renderer = engine.GetModule<Renderer>()) {
        renderer->SetQuality(qualityIndex);
    }
    Prefs* prefs = engine.GetModule<Prefs>();
    if (!prefs) {
        return;
    }
    prefs->SetInt("quality", qualityIndex);
    int width = prefs->GetInt("ekranGenislik");
    int height = prefs->GetInt("ekranYukseklik");
    if (qualityIndex < 0 || qualityIndex >= Renderer::kQualityLevels || width <= 0 || height <= 0) {
        // No stored screen size (the menu was opened without the start scene): nothing to scale.
        return;
    }
    // Indexes 0 and 1 keep the full size; from 2 on the index itself divides it. A stored 1920 x
    // 1080 becomes 960 x 540 at index 2. Dividing the stored size, not the current one, keeps
    // repeated changes from shrinking the picture further each time.
    int divisor = qualityIndex <= 1 ? 1 : qualityIndex;
    engine.GetScreen().SetResolution(width / divisor, height / divisor, true);
}

void Settings::SetLanguage(int languageIndex) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        // Stored before the menu is told, so that whatever reads "dil" during MenuDilAyarla finds
        // the new language.
        prefs->SetInt("dil", languageIndex);
    }
    GameObject* sistem = GetEngine().Find("Sistem");
    if (Menu* menu = sistem ? sistem->GetComponent<Menu>() : nullptr) {
        menu->MenuDilAyarla();
    }
}

}  // namespace kestrova
