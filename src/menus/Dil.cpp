/*
 * Handles the tap on a language: SetLanguage stores the number, swaps the buttons for the loading
 * screen and starts loading the menu scene.
 */
#include "menus/Dil.h"

#include "menus/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"

namespace kestrova {

void Dil::Reflect(Reflector& r) {
    r.Field("LevelLoader", levelLoader);
    r.Field("tuslar", tuslar);
    r.Method("SetLanguage", &Dil::SetLanguage);
}

void Dil::SetLanguage(int dil) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("dil", dil);
    }
    if (GameObject* screen = levelLoader.Get()) {
        screen->SetActive(true);
    }
    if (GameObject* buttons = tuslar.Get()) {
        buttons->SetActive(false);
    }
    // The loader is taken from this object, not from `levelLoader`, which is just the screen to
    // show.
    if (LevelLoader* loader = Owner().GetComponent<LevelLoader>()) {
        loader->LoadLevel(LevelLoader::kMenuScene);
    }
}

}  // namespace kestrova
