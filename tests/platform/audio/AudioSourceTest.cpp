/*
 * Checks audio sources as components of a running engine: what they start, stop and scale is
 * observed through the module's mixer, either as one pulled sample or as a voice count. Clips have
 * constant values, so a pulled sample is simply the sum of the sounding clips times their volumes.
 * Time passes through engine frames, which also carry the voices forward. The final test uses real
 * SDL audio drivers instead of the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

namespace {

constexpr float kFrame = 1.0f / 60;

// An engine whose audio module has no device, so the test pulls the mix itself. Frames advance
// the voices by exactly the frame time.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        audio_ = &engine_.AddModule(std::make_unique<AudioModule>(engine_, AudioSettings{false, false}));
        RegisterAudioComponents(engine_.Types());
    }

    // The engine's assets take ownership of the clip, so the reference stays usable while the
    // engine lives. Values are constant, and a length of 0.1 seconds gives about 4410 samples.
    AudioClip& Clip(const std::string& name, float value, float seconds) {
        auto samples = std::vector<float>(static_cast<size_t>(seconds * 44100), value);
        return static_cast<AudioClip&>(
            engine_.Assets().Add(AudioClip::kAssetKind, std::make_unique<AudioClip>(name, samples, 44100)));
    }
    AudioSource& Source() {
        return engine_.Scenes().Active().CreateObject("speaker").AddComponent<AudioSource>();
    }
    // Moves every voice on by one sample, which is negligible for clips this long.
    float PullOne() {
        float s = 0;
        audio_->Mixer().Mix(&s, 1, 1);
        return s;
    }

    Engine engine_;
    AudioModule* audio_;
};

}  // namespace

TEST_F(AudioSourceTest, OneShotsOverlapAndAThirdJoinsTheTwo) {
    AudioSource& source = Source();
    source.PlayOneShot(Clip("a", 0.1f, 1));
    source.PlayOneShot(Clip("b", 0.2f, 1));
    EXPECT_NEAR(PullOne(), 0.3f, 1e-6);
    source.PlayOneShot(Clip("c", 0.15f, 1));
    EXPECT_NEAR(PullOne(), 0.45f, 1e-6);
    // One-shots do not count: IsPlaying speaks only of the clip started with Play.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRunsForTheClipLengthAcrossFramesAndStopCutsEverything) {
    AudioSource& source = Source();
    source.SetClip(Clip("tenth", 0.1f, 0.1f));
    source.Play();
    // Five frames are 0.083 s, still inside the 0.1 s clip; seven are 0.117 s. The sixth would
    // land right on the end, so nothing is checked there.
    for (int i = 0; i < 5; ++i) {
        engine_.Frame(kFrame, false);
    }
    EXPECT_TRUE(source.IsPlaying());
    engine_.Frame(kFrame, false);
    engine_.Frame(kFrame, false);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    // Both kinds of sound are running when Stop is called, and the zero sample shows that it
    // silences the one-shot too.
    source.PlayOneShot(Clip("long", 0.2f, 2));
    engine_.Frame(kFrame, false);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(PullOne(), 0.0f);
}

TEST_F(AudioSourceTest, LoopOutlivesItsClipAndPlayRestarts) {
    AudioSource& source = Source();
    source.SetClip(Clip("short", 0.1f, 0.05f));
    source.SetLoop(true);
    source.Play();
    // Thirty frames are 0.5 s, ten times the clip's 0.05 s.
    for (int i = 0; i < 30; ++i) {
        engine_.Frame(kFrame, false);
    }
    EXPECT_TRUE(source.IsPlaying());
    source.Play();
    // A second Play replaces the running voice; adding another would give 2.
    EXPECT_EQ(audio_->Mixer().VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, VolumeScalesPlayingSoundsTogetherWithTheMaster) {
    AudioSource& source = Source();
    source.PlayOneShot(Clip("a", 0.4f, 1));
    // Set after the sound has started, so it must reach voices already playing: 0.4 * 0.5 * 0.5 =
    // 0.1.
    source.SetVolume(0.5f);
    audio_->Mixer().SetFloat("volume", -6.0206f);
    EXPECT_NEAR(PullOne(), 0.1f, 1e-5);
}

TEST_F(AudioSourceTest, HidingTheObjectSilencesItAndShowingPlaysOnAwake) {
    GameObject& object = engine_.Scenes().Active().CreateObject("music");
    // Hidden before the source is added, so that the clip is already set when showing the object
    // starts it.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(Clip("song", 0.1f, 5));
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(Clip("tick", 0.1f, 5));
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(PullOne(), 0.0f);
}

TEST_F(AudioSourceTest, MixerIsTheAssetMasterAndNoOtherNameResolves) {
    std::string error;
    EXPECT_EQ(engine_.Assets().Get<AudioMixer>("Master", error), &audio_->Mixer());
    EXPECT_EQ(engine_.Assets().Get<AudioMixer>("Music", error), nullptr);
    EXPECT_NE(error.find("Master"), std::string::npos);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipWarnsAndPlaysNothing) {
    AudioSource& source = Source();
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    // One warning from Play without a clip and one from the null one-shot.
    EXPECT_EQ(engine_.GetLog().Pending().size(), 2u);
}

TEST(AudioDevice, DummyDriverOpensAndAMissingDriverOnlyWarns) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.driver);
        // SDL reads the driver name when audio is opened, so it must be set before the module is
        // created.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        Engine engine;
        auto& audio = engine.AddModule(std::make_unique<AudioModule>(engine, AudioSettings{}));
        EXPECT_EQ(audio.HasDevice(), c.opens);
        EXPECT_EQ(engine.GetLog().Pending().empty(), c.opens);
        // 4410 samples last 0.1 s and the twelve frames below cover 0.2 s, so the voice must be
        // finished with or without a device.
        std::vector<float> samples(4410, 0.2f);
        auto clip = std::make_unique<AudioClip>("beep", samples, 44100);
        audio.Mixer().Play(*clip, 1, false, 1);
        for (int i = 0; i < 12; ++i) {
            engine.Frame(kFrame, false);
        }
        EXPECT_EQ(audio.Mixer().VoiceCount(), 0u);
    }
    // The loop ends with the unusable driver name; this keeps it from reaching later tests in the
    // same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
