/*
 * Checks what the settings panel stores and what it changes at once: the language of the labels,
 * the volume in the mixer, the quality in the renderer and the requested screen size. The later
 * tests cover the button sounds and the background music. Stored choices are written before the
 * first Step, since the menu reads them as it starts; changes made later go through the controls
 * themselves. Results are read both from the scene and from the engine's own modules, so a control
 * that only looks right does not pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace kestrova {
namespace {

using test::GameHost;

constexpr const char* kMenu = "scenes/menu.json";
constexpr const char* kSettings = "MenuUI/AyarlarMenu/Panel";

// The field is one of Sistem.Menu that points to a text object. The two texts are what it must
// show for language 0 and language 1.
struct LabelCase {
    const char* field;
    const char* turkish;
    const char* english;
};

// The menu's labels as the game's text list gives them.
const LabelCase kLabels[] = {
    {"klasikTusT", "KLASİK", "CLASSIC"},
    {"sonsuzTusT", "SONSUZ", "ENDLESS"},
    {"silahMarketT", "Silah Market", "Gun Market"},
    {"malzemelerT", "Malzemeler", "Materials"},
    {"kamuT", "Kamuflaj", "Camouflage"},
    {"pilT", "Piller", "Batteries"},
    {"cantaT", "Çantalar", "Bags"},
    {"sinirsizBB", "Sınırsız BB\n2TL", "Unlimited BB\n2TL"},
    {"sinirsizPil", "Sınırsız Pil\n2TL", "Unlimited Battery\n2TL"},
    {"atis500", "500 Atış Ömürlü Pil\n450kk", "500 Shot Battery\n450kk"},
    {"atis350", "350 Atış Ömürlü Pil\n300kk", "350 Shot Battery\n300kk"},
    {"atis125", "125 Atış Ömürlü Pil\n100kk", "125 Shot Battery\n100kk"},
    {"kamoCanta", "Kamo Çanta\nReklamlı\n+ 200 BB\n + 300 Pil",
     "Kamo Bag\nAdvertised\n+ 200 BB\n + 300 Battery"},
    {"sirtCanta", "Sırt Çantası\n1500kk\n+350 BB\n+425 Pil", "Backpack\n1500kk\n+350 BB\n+425 Battery"},
    {"multiCanta", "Multi-Kamo Çanta\n2 TL\n+1000 BB\n+1500 Pil",
     "Multi-Kamo Bag\n2 TL\n+1000 BB\n+1500 Battery"},
    {"belCantasi", "Bel Çantası\nReklamlı\n+100 BB\n+150 Pil",
     "Shoulder Bag\nRAdvertised\n+100 BB\n+150 Battery"},
    {"bBelCantasi", "Büyük Bel Çantası\n1250kk\n+200 BB\n+300 Pil",
     "Big Shoulder Bag\n1250kk\n+200 BB\n+300 Battery"},
    {"avciBelCantasi", "Avcı Bel Çantası\n2 TL\n+500 BB\n+600 Pil",
     "Avci Shoulder Bag\n2 TL\n+500 BB\n+600 Battery"},
    {"sesT", "Ses:", "Sound:"},
    {"grafiklerT", "Grafikler:", "Graphics:"},
    {"dilT", "Dil:", "Language:"},
    {"titreşimT", "Titreşim:", "Vibration:"},
    {"oyunilT", "Oyun İlerlemesi:", "Game Data:"},
    {"resetDataT", "Oyunu Sıfırla", "Reset"},
    {"nedirT", "Airsoft Nedir?", "What is Airsoft?"},
    {"komutanNextT", "<< Devam etmek için dokun >>", "<< Tap to continue >>"},
};

float MixerVolume(GameHost& game) {
    // Starts far from the volumes tested, so that a value the mixer never wrote is not taken for
    // one of them.
    float db = 999;
    game.GetEngine().GetModule<AudioModule>()->Mixer().GetFloat("volume", db);
    return db;
}

TEST(MenuLabels, EveryLabelIsSetInTheSceneAndWrittenInBothLanguages) {
    for (int dil : {0, 1}) {
        SCOPED_TRACE(dil);
        // Each language gets a new host, because here the labels are written as the menu starts.
        GameHost game(kMenu);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", dil);
        game.Step(2);
        for (const LabelCase& c : kLabels) {
            SCOPED_TRACE(c.field);
            // The field's value comes back as the path of the object it refers to. It is not a
            // string when the scene leaves the field empty, and the label could not be looked up
            // then.
            Json path = game.Get(std::string("Sistem.Menu.") + c.field);
            ASSERT_TRUE(path.is_string()) << "the scene leaves " << c.field << " unset";
            EXPECT_EQ(game.Get(path.get<std::string>() + ".Text.text"), dil == 0 ? c.turkish : c.english);
        }
        std::string paragraph =
            game.Get(game.Get("Sistem.Menu.nedirAciklamaT").get<std::string>() + ".Text.text");
        // With a start position of 0, rfind can match at the very beginning only, so this asks
        // whether the paragraph starts with the text.
        EXPECT_EQ(paragraph.rfind(
                      dil == 0 ? "Doğaya ve canlılara zarar vermeden gerçek zamanlı bir savaş simülasyonu"
                               : "It is a kind of strategy game played with airsoft",
                      0),
                  0u)
            << paragraph;
    }
}

// Language 2 matches neither list. The menu must then write nothing, so a label keeps the text
// saved in the scene, and one saved empty stays empty, as does the list of quality names.
TEST(MenuLabels, AnotherLanguageIndexLeavesTheScenesTexts) {
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("dil", 2);
    game.Step(2);
    EXPECT_EQ(game.Get("MenuUI/BaslaMenu/Klasik/Text.Text.text"), "KLASİK");
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Ses/SesT.Text.text"), "");
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Grafik/Kalite.Dropdown.options"), Json::array());
}

TEST(Settings, LanguageDropDownStoresTheChoiceAndRetextsTheMenuAtOnce) {
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Grafik/Kalite.Dropdown.options"),
              Json::array({"Yüksek", "Orta", "Düşük", "Çok Düşük"}));
    game.Call(std::string(kSettings) + "/Dil/DilSecim.Dropdown.SetValue", {1});
    // No frame has run since the choice, so the preference and the two labels below must have been
    // changed inside the call itself.
    EXPECT_EQ(game.Pref("dil"), 1);
    EXPECT_EQ(game.Get("MenuUI/BaslaMenu/Klasik/Text.Text.text"), "CLASSIC");
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Ses/SesT.Text.text"), "Sound:");
    // The main page's button is checked one frame later than the others.
    game.Step(1);
    EXPECT_EQ(game.Get("MenuUI/AnaMenu/Basla/Text.Text.text"), "PLAY");
    // The quality names follow at the next start of the menu.
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Grafik/Kalite.Dropdown.options")[0], "Yüksek");
}

TEST(Settings, StoredChoicesAreShownAndTheVolumeReachesTheMixer) {
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    // The volume is stored as a float, so it goes in through the command with a float value,
    // unlike the whole numbers below.
    game.Ok({{"cmd", "setpref"}, {"key", "volume"}, {"float", -30.0}});
    game.SetPref("quality", 2);
    game.SetPref("dil", 1);
    game.Step(2);
    EXPECT_FLOAT_EQ(MixerVolume(game), -30);
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Ses/Slider.Slider.value"), -30.0);
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Grafik/Kalite.Dropdown.value"), 2);
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Grafik/Kalite.Dropdown.options"),
              Json::array({"High", "Medium", "Low", "Very Low"}));
    EXPECT_EQ(game.Get(std::string(kSettings) + "/Dil/DilSecim.Dropdown.value"), 1);

    // Moving the slider has to reach both the mixer and the store. Both are asked, since the sound
    // could change now and be lost at the next start.
    game.Call(std::string(kSettings) + "/Ses/Slider.Slider.SetValue", {-12.5});
    EXPECT_FLOAT_EQ(MixerVolume(game), -12.5f);
    EXPECT_FLOAT_EQ(game.Ok({{"cmd", "pref"}, {"key", "volume"}})["float"].get<float>(), -12.5f);
}

TEST(Settings, QualitySwitchesTheRendererAndScalesTheStoredScreenSize) {
    struct Case {
        int quality;
        bool request;
        int width, height;
    };
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    // The stored size is the base for all the scaling: qualities 0 and 1 ask for the full 2400 x
    // 1080, 2 for half of it (1200 x 540) and 3 for a third (800 x 360).
    game.SetPref("ekranGenislik", 2400);
    game.SetPref("ekranYukseklik", 1080);
    game.Step(2);
    Screen& screen = game.GetEngine().GetScreen();
    int width = 0, height = 0;
    bool fullScreen = false;
    // Takes away a request that the start may have left, so that the first case sees its own.
    screen.TakeRequest(width, height, fullScreen);
    for (const Case& c : {Case{0, true, 2400, 1080}, Case{1, true, 2400, 1080}, Case{2, true, 1200, 540},
                          Case{3, true, 800, 360}, Case{7, false, 0, 0}}) {
        SCOPED_TRACE(c.quality);
        game.Call("Sistem.Settings.SetQuality", {c.quality});
        // Checked for quality 7 as well: the number is stored even though it leads to no screen
        // request.
        EXPECT_EQ(game.Pref("quality"), c.quality);
        ASSERT_EQ(screen.TakeRequest(width, height, fullScreen), c.request);
        if (c.request) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            EXPECT_TRUE(fullScreen);
            EXPECT_EQ(game.GetEngine().GetModule<Renderer>()->Quality(), c.quality);
        }
    }
}

TEST(MenuSounds, PageButtonsClickUnlessTheSoundObjectIsOff) {
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    AudioMixer& mixer = game.GetEngine().GetModule<AudioModule>()->Mixer();
    // Other sounds may already be playing, so the tests look at the change in the count, not at
    // the count itself.
    size_t voices = mixer.VoiceCount();
    // Option 99 opens no page, yet the click is still heard, so the sound does not depend on the
    // option being known.
    game.Call("Sistem.Menu.Menucu", {99});
    EXPECT_EQ(mixer.VoiceCount(), voices + 1);
    game.Step(30);
    // Counted again, because the click may have ended during the 30 frames.
    voices = mixer.VoiceCount();
    game.Set("Sistem/Sesler.active", false);
    game.Call("Sistem.Menu.Menucu", {99});
    game.Call("Sistem.TusSesiCal.FermuarSesi");
    EXPECT_EQ(mixer.VoiceCount(), voices);
    // This sound still plays with Sistem/Sesler off, unlike the two calls before it, so the switch
    // does not silence all of them.
    game.Call("Sistem.TusSesiCal.silahOzellikSesi");
    EXPECT_EQ(mixer.VoiceCount(), voices + 1);
}

TEST(MenuMusic, ATrackPlaysAndItsCountdownHoldsWhileTheGameIsPaused) {
    GameHost game(kMenu);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    EXPECT_EQ(game.Get("Muzik.ArkaPlanMusic.check"), true);
    float wait = game.Get("Muzik.ArkaPlanMusic.wait").get<float>();
    // More than 10 seconds must be left, so that the countdown cannot run out and start over
    // during the frames below.
    EXPECT_GT(wait, 10);
    // At time scale 0 the frames still run but game time stands still, so the remaining wait must
    // not change.
    game.GetEngine().GetTime().SetTimeScale(0);
    game.Step(60);
    EXPECT_FLOAT_EQ(game.Get("Muzik.ArkaPlanMusic.wait").get<float>(), wait);
    game.GetEngine().GetTime().SetTimeScale(1);
    game.Step(60);
    // Sixty frames at normal speed make one second, so the wait has to be about 1 lower; the
    // tolerance covers the length of a few frames.
    EXPECT_NEAR(game.Get("Muzik.ArkaPlanMusic.wait").get<float>(), wait - 1, 0.05);
}

}  // namespace
}  // namespace kestrova
