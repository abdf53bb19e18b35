/*
 * Fires the sniper rifle with the on-screen button and checks the outcome by the view's tilt, the
 * number of playing voices, the flash slider and the soldiers. Tilt and voices are compared with
 * readings taken before the shot, so a test has to aim first, read second and fire last. The zoom
 * test drives the slider as a player would and then calls SetZoom directly to reach values beyond
 * the slider's range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "player/LevelKitScene.h"

namespace kestrova::test {
namespace {

constexpr const char* kRifle = "KarakterHepsi/Karakter.SniperAtes.";
constexpr const char* kControl = "KarakterHepsi/Karakter.CameraControl.";
constexpr const char* kMain = "KarakterHepsi/AnaKamera";

struct SniperGame : LevelKitGame {
    SniperGame() {
        EXPECT_TRUE(Started()) << StartError();
        Step(1);
    }
    // Tilts the sniper view (positive looks down) and lets the camera control apply it.
    void Tilt(float degrees) {
        // The value reaches the camera in the next frame, so a tilt read before the step would
        // still be the old one.
        Set(std::string(kControl) + "cameraPx", degrees);
        Step(1);
    }
    void Fire() { Ok({{"cmd", "click"}, {"path", "KarakterHepsi/SniperTuslar/AtesTus"}}); }
    // Degrees, -180..180.
    float MainTilt() {
        // Angles above 180 are turned into negative ones: 300 becomes -60. Without this a kick
        // from 1 degree to -1 would read as 359 and spoil the `tilt - 2` comparisons.
        float x = Object(kMain)["eulerAngles"][0].get<float>();
        return x > 180 ? x - 360 : x;
    }
    size_t Voices() { return GetEngine().GetModule<AudioModule>()->Mixer().VoiceCount(); }
    // The overlay's shot flash (0 off, 1 full).
    float Flash() { return Get("KarakterHepsi/SniperDurbun/Durbun.Slider.value").get<float>(); }
    bool Alive(const std::string& name) { return !Ok({{"cmd", "find"}, {"name", name}})["objects"].empty(); }
};

TEST(SniperAtes, AShotIntoTheSkyHitsNothingAndShowsNothing) {
    SniperGame game;
    game.Tilt(-60);
    float tilt = game.MainTilt();
    size_t voices = game.Voices();
    game.Fire();
    EXPECT_TRUE(game.Alive("Asker"));
    EXPECT_FLOAT_EQ(game.MainTilt(), tilt);
    EXPECT_EQ(game.Voices(), voices);
    game.Step(1);
    EXPECT_EQ(game.Flash(), 0);
    // Twelve frames outlast the display of a hit, so a display that started late would be caught
    // as well.
    game.Step(12);
    EXPECT_EQ(game.Get(std::string(kControl) + "animOynat"), false);
}

TEST(SniperAtes, AShotOnASoldierDeals100KicksTheViewAndEndsTheDisplayAfterATenth) {
    SniperGame game;
    // With 150 health the first shot of 100 leaves 50 and the second one kills, so one soldier
    // covers both outcomes.
    game.Set("Asker.DusmanCan.dusmanCan", 150);
    float tilt = game.MainTilt();
    size_t voices = game.Voices();
    game.Fire();
    EXPECT_GT(game.Voices(), voices);
    // The click's frames ran the shot; the display lasts 0.1 s of game time.
    EXPECT_EQ(game.Get(std::string(kControl) + "animOynat"), true);
    // The kick raises the view by 2 degrees, which is a subtraction because positive tilt looks
    // down.
    EXPECT_NEAR(game.MainTilt(), tilt - 2, 0.01f);
    EXPECT_FLOAT_EQ(game.Get("Asker.DusmanCan.dusmanCan").get<float>(), 50);
    game.Step(1);
    EXPECT_EQ(game.Flash(), 1);
    // Whatever shook the view during the display, it ends with the camera where it rested.
    game.Set(std::string(kMain) + ".localPosition", Json::array({0.3, 3.2, -6}));
    // The camera was just moved to (0.3, 3.2, -6) by hand; the end of the display has to bring it
    // back to (0, 3, -6) and not keep the shifted place.
    game.Step(6);
    EXPECT_EQ(game.Get(std::string(kControl) + "animOynat"), false);
    EXPECT_EQ(game.Object(kMain)["localPosition"], Json::array({0, 3, -6}));
    game.Step(12);
    EXPECT_EQ(game.Flash(), 0);

    game.Fire();
    game.Step(1);
    EXPECT_FALSE(game.Alive("Asker"));
    EXPECT_TRUE(game.Alive("Asker2"));
    EXPECT_EQ(game.Pref("killSayi"), 1);
}

TEST(SniperAtes, AShotOnAnythingElseStillKicksTheView) {
    SniperGame game;
    // Turn the sniper pivot toward the crate at (6, 1, 20).
    game.Set("KarakterHepsi/Kamera.eulerAngles", Json::array({0, 16.7, 0}));
    game.Step(1);
    float tilt = game.MainTilt();
    game.Fire();
    EXPECT_NEAR(game.MainTilt(), tilt - 2, 0.01f);
    EXPECT_TRUE(game.Alive("Asker"));
    EXPECT_TRUE(game.Alive("Asker2"));
}

TEST(SniperAtes, ZoomSetsTheSniperFieldOfViewWithinItsLimits) {
    SniperGame game;
    const std::string fov = "KarakterHepsi/Kamera/SniperKamera.Camera.fieldOfView";
    // The slider's ends: 5 degrees at the top, 30 at the bottom.
    game.Ok({{"cmd", "drag"},
             {"path", "KarakterHepsi/SniperTuslar/Zoom"},
             {"dx", 0},
             {"dy", 400},
             {"frames", 3}});
    game.Step(1);
    EXPECT_FLOAT_EQ(game.Get(fov).get<float>(), 5);
    // Halfway between 5 and 30, so that the downward drag starts from the middle and not from the
    // end the first drag reached.
    game.Set("KarakterHepsi/SniperTuslar/Zoom.Slider.value", 17.5);
    game.Ok({{"cmd", "drag"},
             {"path", "KarakterHepsi/SniperTuslar/Zoom"},
             {"dx", 0},
             {"dy", -400},
             {"frames", 3}});
    game.Step(1);
    EXPECT_FLOAT_EQ(game.Get(fov).get<float>(), 30);
    struct Case {
        float zoom;
        float fieldOfView;
    };
    // SetZoom is called without the slider here, so its own limits of 1 and 179 show: 12.5 passes
    // through, 0 and -20 become 1, and 500 becomes 179.
    for (const Case& c : std::vector<Case>{{12.5f, 12.5f}, {0, 1}, {-20, 1}, {500, 179}}) {
        game.Call(std::string(kRifle) + "SetZoom", {c.zoom});
        EXPECT_FLOAT_EQ(game.Get(fov).get<float>(), c.fieldOfView) << c.zoom;
    }
}

}  // namespace
}  // namespace kestrova::test
