#pragma once

#include <span>
#include <string_view>

#include "platform/core/Ref.h"
#include "state/ScriptBase.h"

namespace kestrova {

class Animator;
class LevelLoader;
class ParaKontrol;
class Text;
class TusSesiCal;

// The main menu: page switching through one operation (`Menucu`) that every page button calls with
// its option number, the bilingual labels, the next classic mission from the campaign progress
// "seviye", and scene starts behind the loading screen. Sits on "Sistem" beside the loading
// component, the money display and the shops.
class Menu final : public ScriptBase {
    KESTROVA_COMPONENT(Menu)

public:
    // A label of the menu, its field and its two texts.
    struct Label {
        std::string_view field;
        Ref<Text> Menu::*member;
        std::string_view turkish;
        std::string_view english;
    };
    static std::span<const Label> Labels();

    static constexpr float kHeadsDelay = 0.2f;

    void Reflect(Reflector& r) override;
    void Start() override;
    // Escape (a phone's back button) takes the page's way back.
    void Update() override;

    void Baslat();
    void MenuDilAyarla();
    void KafalariKapat();
    void Menucu(int menuSecenek);
    // The option of the shown page's back button; nothing on the main page (whose quit button stays
    // a deliberate tap) and while a scene is loading.
    void Geri();
    void LevelAc();
    void LoadScene(int scene);

    Ref<GameObject> anaMenu;
    Ref<GameObject> baslaMenu;
    Ref<GameObject> marketMenu;
    Ref<GameObject> karakterMenu;
    Ref<GameObject> silahMenu;
    Ref<GameObject> silahlar;
    Ref<GameObject> sonsuzMenu;
    Ref<GameObject> genelMenu;
    Ref<GameObject> klasikModMenu;
    Ref<GameObject> infoMenu;
    Ref<GameObject> menuKamera;
    Ref<GameObject> silahKamera;
    Ref<GameObject> levelLoaderObj;
    Ref<LevelLoader> levelLoader;
    Ref<Component> karMenu;  // `KarakterMenu` of the outfit shop, when the scene has one
    Ref<Animator> karakterAnim;
    Ref<Animator> karartmaAnim;
    Ref<GameObject> kafalar;
    Ref<GameObject> karakter;
    Ref<GameObject> basMenu;
    Ref<GameObject> govdeMenu;
    Ref<GameObject> bacakMenu;
    Ref<GameObject> matMenu;

    Ref<Text> klasikTusT;
    Ref<Text> sonsuzTusT;
    Ref<Text> silahMarketT;
    Ref<Text> malzemelerT;
    Ref<Text> kamuT;
    Ref<Text> pilT;
    Ref<Text> cantaT;
    Ref<Text> sinirsizBB;
    Ref<Text> sinirsizPil;
    Ref<Text> atis500;
    Ref<Text> atis350;
    Ref<Text> atis125;
    Ref<Text> kamoCanta;
    Ref<Text> sirtCanta;
    Ref<Text> multiCanta;
    Ref<Text> belCantasi;
    Ref<Text> bBelCantasi;
    Ref<Text> avciBelCantasi;
    Ref<Text> sesT;
    Ref<Text> grafiklerT;
    Ref<Text> dilT;
    Ref<Text> titresimT;
    Ref<Text> oyunilT;
    Ref<Text> resetDataT;
    Ref<Text> nedirT;
    Ref<Text> nedirAciklamaT;
    Ref<Text> komutanNextT;

    Ref<TusSesiCal> tuscu;

private:
    void PageOption(int menuSecenek);
    void ShopOption(int menuSecenek);
    void SceneOption(int menuSecenek);
    void OutfitCategory(bool bas, bool govde, bool bacak, bool mat);
    void BackToMain();
    void HideOtherPages();
    void Karart();
    void KarakterAcik(bool acik);
    void Call(Component* shop, std::string_view operation);
    void LoadAtOnce(int scene);
    // Says on screen that a scene of the menu is not part of this build, in the player's language.
    void HazirDegil(int scene);
};

}  // namespace kestrova
