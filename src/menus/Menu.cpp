/*
 * Moves the player between the menu's pages and from there into the scenes. Pages are scene
 * objects that are shown and hidden, and nearly every move goes through Menucu, which sorts an
 * option number to PageOption, ShopOption, SceneOption or OutfitCategory. Escape takes the same
 * path: Geri finds the page that is up and calls Menucu with its back option. No field records the
 * current page; the objects' active state is the only record, so each option must hide what it
 * leaves. Scene options end in LoadScene or LoadAtOnce, which check that the scene exists.
 */
#include "menus/Menu.h"

#include <iterator>
#include <string>

#include "menus/LevelLoader.h"
#include "menus/TusSesiCal.h"
#include "platform/anim/Animator.h"
#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/ParaKontrol.h"

namespace kestrova {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    // A page counts as shown only if its parents are active as well; an unset reference counts as
    // hidden.
    return o && o->ActiveInHierarchy();
}

// Each page with the option its back button calls, inner pages before the pages they open from.
struct BackWay {
    Ref<GameObject> Menu::*page;
    int option;
};
// Geri takes the first shown page in this order and stops there. A new page needs an entry here,
// or Escape does nothing on it.
constexpr BackWay kBackWays[] = {
    {&Menu::karakterMenu, 9}, {&Menu::genelMenu, 9},     {&Menu::silahMenu, 12}, {&Menu::marketMenu, 10},
    {&Menu::sonsuzMenu, 6},   {&Menu::klasikModMenu, 6}, {&Menu::infoMenu, 23},  {&Menu::baslaMenu, 6},
};

// The settings panel's close button: no option names the panel, so Escape closes it through the
// button, as a tap would (found only while the panel is shown).
constexpr const char* kAyarlarKapat = "MenuUI/AyarlarMenu/Panel/Kapat";

}  // namespace

void Menu::Reflect(Reflector& r) {
    r.Field("anaMenu", anaMenu);
    r.Field("baslaMenu", baslaMenu);
    r.Field("marketMenu", marketMenu);
    r.Field("karakterMenu", karakterMenu);
    r.Field("silahMenu", silahMenu);
    r.Field("silahlar", silahlar);
    r.Field("sonsuzMenu", sonsuzMenu);
    r.Field("genelMenu", genelMenu);
    r.Field("klasikModMenu", klasikModMenu);
    r.Field("infoMenu", infoMenu);
    r.Field("menuKamera", menuKamera);
    r.Field("silahKamera", silahKamera);
    r.Field("levelLoaderObj", levelLoaderObj);
    r.Field("levelLoader", levelLoader);
    r.Field("karMenu", karMenu);
    r.Field("karakterAnim", karakterAnim);
    r.Field("karartmaAnim", karartmaAnim);
    r.Field("kafalar", kafalar);
    r.Field("Karakter", karakter);
    r.Field("basMenu", basMenu);
    r.Field("govdeMenu", govdeMenu);
    r.Field("bacakMenu", bacakMenu);
    r.Field("matMenu", matMenu);
    // The label fields come from the same table that MenuDilAyarla writes from, so a label added
    // there is registered and translated together.
    for (const Label& label : Labels()) {
        r.Field(label.field, this->*label.member);
    }
    r.Field("tuscu", tuscu);
    r.Method("Baslat", &Menu::Baslat);
    r.Method("MenuDilAyarla", &Menu::MenuDilAyarla);
    r.Method("KafalariKapat", &Menu::KafalariKapat);
    r.Method("Menucu", &Menu::Menucu);
    r.Method("Geri", &Menu::Geri);
    r.Method("LevelAc", &Menu::LevelAc);
    r.Method("LoadScene", &Menu::LoadScene);
}

void Menu::Start() {
    // A time scale left by the scene before, such as 0 from a pause, must not carry over into the
    // menu.
    GetEngine().GetTime().SetTimeScale(1);
    tuscu = Owner().GetComponent<TusSesiCal>();
    Baslat();
    levelLoader = Owner().GetComponent<LevelLoader>();
    Show(levelLoaderObj, false);
    // Looked up by name, so this code needs no header of that component; Call accepts null if it
    // is absent.
    karMenu = Owner().GetComponent("KarakterMenu");
    CallMethodWithDelay([this] { KafalariKapat(); }, kHeadsDelay);
    MenuDilAyarla();
}

void Menu::Update() {
    TouchInput* input = GetEngine().GetModule<TouchInput>();
    if (input && input->KeyWentDown(Key::escape)) {
        Geri();
    }
}

void Menu::Geri() {
    // Once a scene is loading, going back would change pages behind the loading screen.
    if (Shown(levelLoaderObj)) {
        return;
    }
    if (GameObject* kapat = GetEngine().Find(kAyarlarKapat)) {
        // If the object has no Button, the search goes on with the pages instead of ending here.
        if (Button* button = kapat->GetComponent<Button>()) {
            button->Click();
            return;
        }
    }
    for (const BackWay& way : kBackWays) {
        if (Shown(this->*way.page)) {
            Menucu(way.option);
            return;
        }
    }
}

void Menu::Baslat() {
    Show(menuKamera, true);
    Show(anaMenu, true);
    Show(karakter, true);
    HideOtherPages();
}

// Every page and view but the main page, the menu camera and the character.
void Menu::HideOtherPages() {
    // The weapon camera and the weapon models are in the list too, so leaving from any page also
    // ends the weapon shop's view.
    for (const Ref<GameObject>* page : {&baslaMenu, &marketMenu, &karakterMenu, &silahMenu, &silahKamera,
                                        &silahlar, &sonsuzMenu, &genelMenu, &klasikModMenu, &infoMenu}) {
        Show(*page, false);
    }
}

void Menu::MenuDilAyarla() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    int dil = prefs ? prefs->GetInt("dil") : 0;
    // Another language number leaves the labels with the texts they have.
    if (dil != 0 && dil != 1) {
        return;
    }
    for (const Label& label : Labels()) {
        if (Text* text = (this->*label.member).Get()) {
            text->text = std::string(dil == 0 ? label.turkish : label.english);
        }
    }
}

void Menu::KafalariKapat() {
    Show(kafalar, false);
}

void Menu::Menucu(int menuSecenek) {
    if (TusSesiCal* ses = tuscu.Get()) {
        ses->TusCal();
    }
    // The order of these tests matters, as each range relies on the ones before: 10 is taken here
    // before "up to 12" could claim it, 16 before "up to 22", and 23 before "up to 27". Numbers
    // above 27 do nothing but play the key sound.
    if (menuSecenek <= 6 || menuSecenek == 10 || menuSecenek == 23) {
        PageOption(menuSecenek);
    } else if (menuSecenek <= 12 || menuSecenek == 16) {
        ShopOption(menuSecenek);
    } else if (menuSecenek <= 22) {
        SceneOption(menuSecenek);
    } else if (menuSecenek <= 27) {
        // The arguments follow OutfitCategory's order of bas, govde, bacak, mat, which is why 26
        // stands before 25. Option 25 shows bacakMenu and hides the other three.
        OutfitCategory(menuSecenek == 24, menuSecenek == 26, menuSecenek == 25, menuSecenek == 27);
    }
}

// Options of the main, start, endless and information pages.
void Menu::PageOption(int menuSecenek) {
    switch (menuSecenek) {
        case 0:
        case 1:
            Show(anaMenu, false);
            Show(baslaMenu, true);
            break;
        case 2:
            Show(anaMenu, false);
            Show(infoMenu, true);
            Karart();
            break;
        case 3:
            GetEngine().Scenes().Quit();
            break;
        case 4:
            Show(anaMenu, false);
            Show(baslaMenu, false);
            Show(sonsuzMenu, true);
            break;
        case 5:
            LevelAc();
            break;
        case 6:
            // The way back from the start, endless and classic pages, so it hides all pages
            // instead of naming one.
            BackToMain();
            break;
        case 10:
            Show(anaMenu, true);
            Show(baslaMenu, false);
            Show(marketMenu, false);
            Show(karakterMenu, false);
            break;
        case 23:
            Show(anaMenu, true);
            Show(infoMenu, false);
            Karart();
            break;
        default:
            break;
    }
}

void Menu::BackToMain() {
    Show(menuKamera, true);
    Show(anaMenu, true);
    HideOtherPages();
    Show(karakter, true);
}

// Options of the market page and the three shops.
void Menu::ShopOption(int menuSecenek) {
    switch (menuSecenek) {
        case 7:
            Show(anaMenu, false);
            Show(baslaMenu, false);
            Show(marketMenu, true);
            Show(karakterMenu, false);
            break;
        case 8:
            Show(anaMenu, false);
            Show(baslaMenu, false);
            Show(marketMenu, false);
            Show(karakterMenu, true);
            // Sets the animator's "acik" flag, which stays on until option 9 clears it.
            KarakterAcik(true);
            Karart();
            break;
        case 9:
            Show(anaMenu, false);
            Show(baslaMenu, false);
            Show(marketMenu, true);
            Show(karakterMenu, false);
            // Option 9 is the way back from both the character page and the general market, so it
            // undoes the changes of both: the outfit reset and animation flag for one, and the
            // hidden page and character for the other.
            Show(genelMenu, false);
            Call(karMenu.Get(), "EskiHalineGetir");
            KarakterAcik(false);
            Karart();
            Show(karakter, true);
            break;
        case 11:
            for (const Ref<GameObject>* page :
                 {&anaMenu, &baslaMenu, &marketMenu, &karakterMenu, &menuKamera}) {
                Show(*page, false);
            }
            // The menu camera was hidden just above, so this one takes over the view; option 12
            // swaps them back.
            Show(silahKamera, true);
            Show(silahMenu, true);
            Show(silahlar, true);
            Karart();
            break;
        case 12:
            Show(anaMenu, false);
            Show(baslaMenu, false);
            Show(marketMenu, true);
            Show(karakterMenu, false);
            Show(menuKamera, true);
            Show(silahKamera, false);
            Show(silahMenu, false);
            Show(silahlar, false);
            // The selection may have changed in the shop, so the menu character is dressed again
            // from the stored keys.
            Call(Owner().GetComponent("KarakterMenuSilah"), "SilahSec");
            Karart();
            break;
        case 16:
            for (const Ref<GameObject>* page :
                 {&anaMenu, &baslaMenu, &marketMenu, &karakterMenu, &silahMenu, &silahlar}) {
                Show(*page, false);
            }
            Show(genelMenu, true);
            Karart();
            // The character is hidden behind this page, and option 9 must show it again.
            Show(karakter, false);
            break;
        default:
            break;
    }
}

// Options that start a scene, and the campaign reset.
void Menu::SceneOption(int menuSecenek) {
    if (menuSecenek >= 13 && menuSecenek <= 15) {
        // The offset turns options 13, 14 and 15 into scenes 2, 3 and 4. Below, 18 to 21 become
        // scenes 6 to 9 in the same way.
        LoadScene(menuSecenek - 11);
    } else if (menuSecenek == 17) {
        // This only sets the stored progress back to the first mission; no scene is loaded until
        // another option asks for it.
        if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
            prefs->SetInt("seviye", 0);
        }
    } else if (menuSecenek >= 18 && menuSecenek <= 21) {
        LoadScene(menuSecenek - 12);
    } else if (menuSecenek == 22) {
        // Scene 10 is loaded directly, without the loading screen.
        LoadAtOnce(10);
    }
}

void Menu::OutfitCategory(bool bas, bool govde, bool bacak, bool mat) {
    Show(bacakMenu, bacak);
    Show(basMenu, bas);
    Show(govdeMenu, govde);
    Show(matMenu, mat);
}

void Menu::Karart() {
    if (Animator* fade = karartmaAnim.Get()) {
        fade->SetTrigger("acik");
    }
}

void Menu::KarakterAcik(bool acik) {
    if (Animator* anim = karakterAnim.Get()) {
        anim->SetBool("acik", acik);
    }
}

// A shop component of "Sistem" that this folder does not build on, called by name when present.
void Menu::Call(Component* shop, std::string_view operation) {
    // A missing component is passed over in silence, while a call that fails on a present one is
    // logged.
    if (!shop) {
        return;
    }
    std::string error;
    if (!CallByName(*shop, operation, Json::array(), error)) {
        GetEngine().GetLog().Error("Menu: " + error);
    }
}

void Menu::LevelAc() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    int seviye = prefs ? prefs->GetInt("seviye") : 0;
    // The stored progress indexes the campaign list: 0 loads scene 5, 1 loads scene 9 and 5 loads
    // scene 6. From 6 on the list is finished and nothing is loaded.
    if (seviye >= 0 && seviye < static_cast<int>(std::size(LevelLoader::kCampaign))) {
        LoadScene(LevelLoader::kCampaign[seviye]);
    }
}

void Menu::LoadScene(int scene) {
    LevelLoader* loader = levelLoader.Get();
    // Checked before the loading screen is shown, or it would cover the menu with no load to end
    // it. A missing loader gets the same notice as a missing scene.
    if (!loader || !loader->SceneExists(scene)) {
        HazirDegil(scene);
        return;
    }
    Show(levelLoaderObj, true);
    loader->LoadLevel(scene);
}

void Menu::LoadAtOnce(int scene) {
    if (!GetEngine().Scenes().HasScene(scene)) {
        HazirDegil(scene);
        return;
    }
    GetEngine().Scenes().LoadScene(scene);
}

void Menu::HazirDegil(int scene) {
    GetEngine().GetLog().Warning("Menu: scene " + std::to_string(scene) + " is not part of this build");
    // The log entry is written in any case; the player's message needs a ParaKontrol on this
    // object.
    if (ParaKontrol* para = Owner().GetComponent<ParaKontrol>()) {
        para->HazirDegilMesaji();
    }
}

}  // namespace kestrova
