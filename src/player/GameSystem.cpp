/*
 * Runs the in-level menus: pausing, leaving for another scene, buying supplies and switching the
 * character's run and crouch modes. Buttons arrive as numbers in OyunIciTus, and the Escape key
 * and a loss of focus go through the same codes. Scene changes are checked first, then the clock
 * is restarted and the loading screen and advert are shown, and last the load begins. The stored
 * \"seviye\" decides the next mission, and the time scale together with the visible panels tells
 * whether play is going on.
 */
#include "player/GameSystem.h"

#include <iterator>
#include <string>

#include "ads/AdService.h"
#include "menus/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Karakter.h"
#include "player/OyunSonu.h"
#include "state/ParaKontrol.h"

namespace kestrova {

namespace {

// An empty reference is skipped, so a level may leave out a panel or counter.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void GameSystem::Reflect(Reflector& r) {
    r.Field("k", k);
    r.Field("levelLoader", levelLoader);
    r.Field("loader", loader);
    r.Field("egilme", egilme);
    r.Field("kalkma", kalkma);
    r.Field("kosma", kosma);
    r.Field("yurume", yurume);
    r.Field("hizButon", hizButon);
    r.Field("comelmeButon", comelmeButon);
    r.Field("pauseMenu", pauseMenu);
    r.Field("pauseTus", pauseTus);
    r.Field("boncukSayac", boncukSayac);
    r.Field("dusmanSayac", dusmanSayac);
    r.Field("paraSayac", paraSayac);
    r.Field("karakterTuslar", karakterTuslar);
    r.Field("boncukMenu", boncukMenu);
    r.Field("pilMenu", pilMenu);
    r.Field("boncukAdetiText", boncukAdetiText);
    r.Field("pilAdetiText", pilAdetiText);
    r.Field("pKontrol", pKontrol);
    r.Field("sniperTexti", sniperTexti);
    r.Field("dil", dil);
    r.Method("OyunIciTus", &GameSystem::OyunIciTus);
    r.Method("KosmaTus", &GameSystem::KosmaTus);
    r.Method("EgilTus", &GameSystem::EgilTus);
    r.Method("LevelAc", &GameSystem::LevelAc);
}

void GameSystem::Start() {
    Engine& engine = GetEngine();
    // A time scale of 0 left from a pause would otherwise keep the new level frozen.
    engine.GetTime().SetTimeScale(1);
    GameObject* player = engine.Find("Karakter");
    k = player ? player->GetComponent<Karakter>() : nullptr;
    if (!k.Get()) {
        engine.GetLog().Warning(
            "GameSystem: no \"Karakter\" with a Karakter; the run and crouch buttons do nothing");
    }
    levelLoader = Owner().GetComponent<LevelLoader>();
    pKontrol = Owner().GetComponent<ParaKontrol>();
    if (!pKontrol.Get()) {
        engine.GetLog().Warning("GameSystem: \"" + Owner().Name() +
                                "\" has no ParaKontrol; the in-level purchases do nothing");
    }
    dil = GetPref("dil");
    // Other values of dil leave the caption as the scene set it.
    if (Text* caption = sniperTexti.Get(); caption && (dil == 0 || dil == 1)) {
        caption->text = dil == 0 ? "HEDEF" : "TARGET";
    }
}

// Codes 0 to 2 leave the level, 3 and 4 pause and resume, 5 closes boncukMenu without buying, 6
// and 8 buy. Code 7 and other numbers do nothing.
void GameSystem::OyunIciTus(int sec) {
    switch (sec) {
        case 0:
            return SahneAc(kMenuScene, true);
        case 1:
            return SahneAc(GetEngine().Scenes().CurrentIndex(), false);
        case 2:
            return SonrakiGorev();
        case 3:
            return Duraklat();
        case 4:
            return Devam();
        case 5:
            Show(boncukMenu, false);
            GetEngine().GetTime().SetTimeScale(1);
            return;
        case 6:
            return SatinAl("boncukAdeti", boncukAdetiText, boncukMenu);
        case 8:
            return SatinAl("pilAdeti", pilAdetiText, pilMenu);
        default:
            return;
    }
}

// Maps the stored progress to a scene index: 0 gives the first entry of kCampaign, and a finished
// campaign starts again there. Other values outside the table give no scene, which callers must
// handle.
std::optional<int> GameSystem::NextMission() const {
    int seviye = GetPref("seviye");
    // Tested before the range check, so the finished marker need not be a valid index.
    if (seviye == kCampaignDone) {
        return LevelLoader::kCampaign[0];
    }
    if (seviye < 0 || seviye >= static_cast<int>(std::size(LevelLoader::kCampaign))) {
        return std::nullopt;
    }
    return LevelLoader::kCampaign[seviye];
}

bool GameSystem::Yuklenebilir(std::optional<int> scene) {
    LevelLoader* loaderComponent = levelLoader.Get();
    // A loading screen for a scene that cannot come would never end: the player stays in the level.
    if (!scene || !loaderComponent || !loaderComponent->SceneExists(*scene)) {
        HazirDegil(scene);
        return false;
    }
    return true;
}

// Common way out of a level; call it only after Yuklenebilir has agreed, because it puts up the
// loading screen. reklamOnce decides whether the advert is requested before or after that screen
// appears.
void GameSystem::Ayril(bool reklamOnce) {
    // The pause menu leaves the time scale at 0, so it is restored before leaving.
    GetEngine().GetTime().SetTimeScale(1);
    if (reklamOnce) {
        ReklamGoster();
    }
    Show(loader, true);
    if (!reklamOnce) {
        ReklamGoster();
    }
}

void GameSystem::SahneAc(int scene, bool reklamOnce) {
    if (!Yuklenebilir(scene)) {
        return;
    }
    Ayril(reklamOnce);
    levelLoader.Get()->LoadLevel(scene);
}

void GameSystem::SonrakiGorev() {
    if (!Yuklenebilir(NextMission())) {
        return;
    }
    Ayril(false);
    LevelAc();
}

// Also callable by name, without SonrakiGorev before it, so it works out the scene itself and
// returns quietly when there is none.
void GameSystem::LevelAc() {
    std::optional<int> scene = NextMission();
    if (!scene) {
        return;
    }
    // The scene was chosen above, and 0 leads to the same first mission, so resetting the progress
    // here does not change what is loaded.
    if (GetPref("seviye") == kCampaignDone) {
        SetPref("seviye", 0);
    }
    if (LevelLoader* loaderComponent = levelLoader.Get()) {
        loaderComponent->LoadLevel(*scene);
    }
}

void GameSystem::Update() {
    const TouchInput* input = GetEngine().GetModule<TouchInput>();
    if (!input || !input->KeyWentDown(Key::escape)) {
        return;
    }
    // Only while the level runs or stands paused: not over the end screen or the loading screen.
    if (pauseMenu && pauseMenu->ActiveInHierarchy()) {
        OyunIciTus(4);
    } else if (pauseTus && pauseTus->ActiveInHierarchy()) {
        OyunIciTus(3);
    }
}

// Regaining focus does not resume: the player has to close the pause menu.
void GameSystem::OnApplicationFocus(bool focused) {
    if (!focused && OyunSuruyor()) {
        OyunIciTus(3);
    }
}

// Play counts as running when time moves, the pause button is visible and no pause menu, loading
// screen or end screen is up. Without an OyunSonu on this object the end screens are not
// considered.
bool GameSystem::OyunSuruyor() const {
    auto shown = [](const Ref<GameObject>& object) {
        const GameObject* o = object.Get();
        return o && o->ActiveInHierarchy();
    };
    if (GetEngine().GetTime().TimeScale() == 0 || !shown(pauseTus) || shown(pauseMenu) || shown(loader)) {
        return false;
    }
    const OyunSonu* end = Owner().GetComponent<OyunSonu>();
    return !end || (!shown(end->oyunSonuKazanmaMenu) && !shown(end->oyunSonuKaybetmeMenu));
}

// Swapping pauseTus for pauseMenu also steers the rest of the class: the next Escape then resumes,
// and OyunSuruyor returns false, so losing focus does not pause again.
void GameSystem::Duraklat() {
    GetEngine().GetTime().SetTimeScale(0);
    Show(pauseTus, false);
    Show(boncukSayac, false);
    Show(dusmanSayac, false);
    Show(paraSayac, false);
    Show(karakterTuslar, false);
    Show(pauseMenu, true);
}

void GameSystem::Devam() {
    GetEngine().GetTime().SetTimeScale(1);
    Show(pauseTus, true);
    Show(boncukSayac, true);
    Show(dusmanSayac, true);
    // The money counter stays hidden for the rest of the level.
    Show(karakterTuslar, true);
    Show(pauseMenu, false);
}

// Buys one pack: takes the price, adds kPaket to the stored count under key, updates the label,
// closes the panel and restarts the clock. A refusal only gives its message; the panel and the
// time scale stay as they were.
void GameSystem::SatinAl(const char* key, const Ref<Text>& label, const Ref<GameObject>& panel) {
    ParaKontrol* para = pKontrol.Get();
    if (!para) {
        return;
    }
    // Refused at the price itself: a purchase needs more than it costs.
    if (para->para <= kFiyat) {
        para->MesajVer(1);
        return;
    }
    para->ParaDegis(-kFiyat);
    int count = GetPref(key) + kPaket;
    SetPref(key, count);
    if (Text* text = label.Get()) {
        // The label shows the new total, not the pack size: a total of 7 reads \"7: \".
        text->text = std::to_string(count) + ": ";
    }
    Show(panel, false);
    para->MesajVer(0);
    GetEngine().GetTime().SetTimeScale(1);
}

void GameSystem::KosmaTus() {
    Karakter* player = k.Get();
    if (!player) {
        return;
    }
    // The button shows the mode the next press selects.
    SetSprite(hizButon, player->kosma ? kosma : yurume);
    // Flipped after the sprite is chosen from the old mode: when walking, the button gets the
    // yurume sprite and the character's kosma becomes true. The character's kosma is a flag, the
    // one of this class a sprite.
    player->kosma = !player->kosma;
}

void GameSystem::EgilTus() {
    Karakter* player = k.Get();
    if (!player) {
        return;
    }
    SetSprite(comelmeButon, player->egilme ? egilme : kalkma);
    player->egilme = !player->egilme;
    // Called after the flip, so that it runs with the new crouch state.
    player->EgilmeKontrol();
}

void GameSystem::ReklamGoster() {
    AdService::Instance(GetEngine()).ShowInterstitialAd();
}

// Logs why no scene can be opened and, when there is a ParaKontrol, tells the player too.
void GameSystem::HazirDegil(std::optional<int> scene) {
    GetEngine().GetLog().Warning("GameSystem: " +
                                 (scene ? "scene " + std::to_string(*scene) + " is not part of this build"
                                        : std::string("there is no next mission for \"seviye\" ") +
                                              std::to_string(GetPref("seviye"))));
    if (ParaKontrol* para = pKontrol.Get()) {
        para->HazirDegilMesaji();
    }
}

void GameSystem::SetSprite(const Ref<GameObject>& button, const Ref<Sprite>& sprite) {
    GameObject* object = button.Get();
    Image* image = object ? object->GetComponent<Image>() : nullptr;
    if (image) {
        image->sprite = sprite;
    }
}

// Without a Prefs module each value reads as 0, so the next mission is the first one, and SetPref
// drops what it is given.
int GameSystem::GetPref(const char* key) const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt(key) : 0;
}

void GameSystem::SetPref(const char* key, int value) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt(key, value);
    }
}

}  // namespace kestrova
