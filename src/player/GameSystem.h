#pragma once

#include <optional>

#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "state/ScriptBase.h"

namespace kestrova {

class Karakter;
class LevelLoader;
class ParaKontrol;
class Text;

// The level's button handler, on "SistemKontrol" beside the loading screen and the money display:
// the pause menu, the end-of-mission buttons (menu, play again, next mission), the run/walk and
// crouch toggles and the two purchases of the out-of-BBs and out-of-battery panels. Every button
// calls `OyunIciTus` with its own choice number.
class GameSystem final : public ScriptBase {
    KESTROVA_COMPONENT(GameSystem)

public:
    static constexpr int kMenuScene = 1;
    static constexpr int kFiyat = 1500;  // price of one in-level purchase
    static constexpr int kPaket = 250;   // BBs or battery units it brings
    // "seviye" after the sixth mission: the next-mission button starts the campaign again.
    static constexpr int kCampaignDone = 6;

    void Reflect(Reflector& r) override;
    void Start() override;
    // Escape (a phone's back button) pauses as the pause button does, and resumes from the pause menu.
    void Update() override;
    // Losing the focus (another window, a minimised window, a phone sent to the background) pauses a
    // running level as the pause button does; the player resumes it from the pause menu.
    void OnApplicationFocus(bool focused) override;

    // 0 menu, 1 play again, 2 next mission, 3 pause, 4 resume, 5 close the out-of-BBs panel,
    // 6 buy BBs, 8 buy battery; other values do nothing.
    void OyunIciTus(int sec);
    void KosmaTus();
    void EgilTus();
    void LevelAc();

    Ref<Karakter> k;
    Ref<LevelLoader> levelLoader;
    Ref<GameObject> loader;
    Ref<Sprite> egilme;
    Ref<Sprite> kalkma;
    Ref<Sprite> kosma;
    Ref<Sprite> yurume;
    Ref<GameObject> hizButon;
    Ref<GameObject> comelmeButon;
    Ref<GameObject> pauseMenu;
    Ref<GameObject> pauseTus;
    Ref<GameObject> boncukSayac;
    Ref<GameObject> dusmanSayac;
    Ref<GameObject> paraSayac;
    Ref<GameObject> karakterTuslar;
    Ref<GameObject> boncukMenu;
    Ref<GameObject> pilMenu;
    Ref<Text> boncukAdetiText;
    Ref<Text> pilAdetiText;
    Ref<ParaKontrol> pKontrol;
    Ref<Text> sniperTexti;
    int dil = 0;

private:
    // The scene the next-mission button opens for the stored "seviye"; none past the campaign.
    std::optional<int> NextMission() const;
    // Whether `scene` can be loaded; otherwise the player is told and stays in the level.
    bool Yuklenebilir(std::optional<int> scene);
    // Leaving the level: game speed back to 1, the loading screen, an interstitial before or after it.
    void Ayril(bool reklamOnce);
    void SahneAc(int scene, bool reklamOnce);
    void SonrakiGorev();
    // The level is being played: not paused, not stopped by a panel, not over the end screen or
    // the loading screen.
    bool OyunSuruyor() const;
    void Duraklat();
    void Devam();
    void SatinAl(const char* key, const Ref<Text>& label, const Ref<GameObject>& panel);
    void ReklamGoster();
    // Says on the money display's panel that the scene is not part of this build.
    void HazirDegil(std::optional<int> scene);
    void SetSprite(const Ref<GameObject>& button, const Ref<Sprite>& sprite);
    int GetPref(const char* key) const;
    void SetPref(const char* key, int value);
};

}  // namespace kestrova
