/*
 * Drives a mixer by hand, without an audio device: clips are built in memory from constants or
 * short ramps, played as voices, and the mixed samples pulled out in blocks and compared with
 * worked values. A pull mixes and also moves the voices on, so the order of plays and pulls
 * decides which clip sample lands where.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

using namespace kestrova;

namespace {

// Clips and mixers share this rate, so one output frame uses one clip sample and expected values
// can be read off by index.
constexpr int kRate = 44100;

AudioClip Constant(float value, size_t samples) {
    return AudioClip("constant", std::vector<float>(samples, value), kRate);
}

// Samples are interleaved by frame: with two channels, frame 3 sits at indexes 6 and 7.
std::vector<float> Pull(AudioMixer& mixer, size_t frames, int channels = 1) {
    std::vector<float> out(frames * static_cast<size_t>(channels));
    mixer.Mix(out.data(), frames, channels);
    return out;
}

}  // namespace

TEST(AudioMixer, VolumeIsDecibelsReadBackAndAppliedToTheMix) {
    struct Case {
        float set, readBack, gain;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1 and 6.0206 gives 2. Values are held to -80..20 before
    // they are stored: 40 reads back as 20 and gives 10. The bottom of the range counts as
    // silence.
    const Case cases[] = {
        {0, 0, 1},      {-6.0206f, -6.0206f, 0.5f}, {-20, -20, 0.1f}, {-80, -80, 0},
        {-200, -80, 0}, {6.0206f, 6.0206f, 2},      {40, 20, 10},
    };
    // Quiet enough that the largest gain, 10, gives 0.5 and stays clear of the clamp at 1.
    AudioClip clip = Constant(0.05f, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        AudioMixer mixer("Master", kRate);
        ASSERT_TRUE(mixer.SetFloat("volume", c.set));
        float read = 1234;
        ASSERT_TRUE(mixer.GetFloat("volume", read));
        EXPECT_FLOAT_EQ(read, c.readBack);
        mixer.Play(clip, 1, false, 1);
        EXPECT_NEAR(Pull(mixer, 10)[5], 0.05f * c.gain, 1e-5);
    }
}

TEST(AudioMixer, RefusesUnknownParametersAndNonNumbers) {
    AudioMixer mixer("Master", kRate);
    ASSERT_TRUE(mixer.SetFloat("volume", -12));
    float read = 0;
    EXPECT_FALSE(mixer.SetFloat("Volume", 0));
    EXPECT_FALSE(mixer.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer.GetFloat("pitch", read));
    // The refused calls above must leave the earlier -12 in place.
    ASSERT_TRUE(mixer.GetFloat("volume", read));
    EXPECT_FLOAT_EQ(read, -12);
}

TEST(AudioMixer, VoicesSumScaleAndClampOnEveryChannel) {
    AudioMixer mixer("Master", kRate);
    AudioClip a = Constant(0.3f, 100), b = Constant(0.4f, 100), c = Constant(0.5f, 100);
    mixer.Play(a, 1, false, 1);
    mixer.Play(b, 0.5f, false, 2);
    std::vector<float> two = Pull(mixer, 10, 2);
    // 0.3 * 1 + 0.4 * 0.5 = 0.5.
    EXPECT_NEAR(two[6], 0.5f, 1e-6);
    EXPECT_EQ(two[6], two[7]);
    mixer.Play(c, 1, false, 3);
    mixer.Play(c, 1, false, 3);
    // The first two voices are still playing, so the sum is 0.3 + 0.2 + 0.5 + 0.5 = 1.5, which is
    // cut to 1.
    EXPECT_EQ(Pull(mixer, 10)[0], 1.0f);
}

TEST(AudioMixer, OneShotsEndAtTheirLengthAndLoopsWrap) {
    AudioMixer mixer("Master", kRate);
    AudioClip ramp("ramp", {0.1f, 0.2f, 0.3f}, kRate);
    AudioMixer::VoiceId once = mixer.Play(ramp, 1, false, 1);
    std::vector<float> out = Pull(mixer, 5);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(once));

    AudioMixer::VoiceId loop = mixer.Play(ramp, 1, true, 1);
    // Five frames of a three-sample loop read 0.1, 0.2, 0.3, 0.1, 0.2.
    out = Pull(mixer, 5);
    EXPECT_FLOAT_EQ(out[3], 0.1f);
    EXPECT_FLOAT_EQ(out[4], 0.2f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

// Without a device the voices only advance: the same sounds must still be playing, and from the
// same place, as after mixing, over a one-shot ending and a loop wrapping more than once.
TEST(AudioMixer, AdvancingWithoutSamplesKeepsTheMixesVoices) {
    AudioClip ramp("ramp", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, kRate);
    AudioClip empty("empty", {}, kRate);
    AudioMixer mixed("Master", kRate);
    AudioMixer advanced("Master", kRate);
    std::vector<std::pair<AudioMixer::VoiceId, AudioMixer::VoiceId>> voices;
    for (bool loop : {false, true}) {
        voices.emplace_back(mixed.Play(ramp, 1, loop, 1), advanced.Play(ramp, 1, loop, 1));
        voices.emplace_back(mixed.Play(empty, 1, loop, 1), advanced.Play(empty, 1, loop, 1));
    }
    // The one-shot ends inside the 12-frame step, which takes the loop from 4 to 16, past its end
    // three times. The total is 19 frames, so the loop stands at 19 % 5 = 4 and the next mix
    // begins with 0.5.
    for (size_t frames : {2u, 2u, 12u, 0u, 3u}) {
        Pull(mixed, frames);
        advanced.Advance(frames);
        for (auto [a, b] : voices) {
            EXPECT_EQ(mixed.IsPlaying(a), advanced.IsPlaying(b)) << "after " << frames << " frames";
        }
    }
    // Both loops stand at the same sample: the next mix of each sounds the same.
    std::vector<float> fromMixed = Pull(mixed, 3);
    std::vector<float> fromAdvanced = Pull(advanced, 3);
    EXPECT_EQ(fromMixed, fromAdvanced);
    // Two silent mixes would also be equal, so this shows that the loops are really heard.
    EXPECT_NE(fromMixed[0], 0.0f);
}

TEST(AudioMixer, OldestOneShotGivesWayWhenFull) {
    AudioMixer mixer("Master", kRate);
    AudioClip clip = Constant(0.01f, 1000);
    AudioMixer::VoiceId music = mixer.Play(clip, 1, true, 1);
    AudioMixer::VoiceId first = mixer.Play(clip, 1, false, 2);
    // With the two above, kMaxVoices + 7 voices are asked for, and nothing is pulled, so none ends
    // by itself. The looping voice is the oldest of them, yet it must be spared.
    for (size_t i = 0; i < AudioMixer::kMaxVoices + 5; ++i) {
        mixer.Play(clip, 1, false, 2);
    }
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(first));
}
