/*
 * Checks that JSON descriptions of sounds become the right samples. Most tests render a
 * description directly and measure the result: its length, its peak level, or its pitch from zero
 * crossings. Faulty descriptions must fail with a message that names the offending part. The last
 * two tests go through the engine's assets and audio module instead, once for every file in the
 * content folder and once for names that must not load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"

using namespace kestrova;

namespace {

constexpr int kRate = 44100;

// A failed render is recorded but does not stop the test, so callers may get an empty list and
// fail on their own checks as well.
std::vector<float> Render(const char* text) {
    std::vector<float> out;
    std::string error;
    EXPECT_TRUE(ClipSynth(kRate).Render(Json::parse(text), out, error)) << error;
    return out;
}

// The range is half open and its end is cut to the clip, so the defaults cover everything; an
// empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) {
        peak = std::max(peak, std::abs(s[i]));
    }
    return peak;
}

// Frequency from upward zero crossings between two times.
float Pitch(const std::vector<float>& s, float from, float to) {
    // Each cycle crosses zero upwards once, so crossings per second are the frequency. The loop
    // looks one sample back, so the start must lie after the first sample, and the end must lie
    // within the clip. Over 0.7 s one crossing is worth about 1.4 Hz, hence the tolerance of 3 in
    // the callers.
    int crossings = 0;
    for (size_t i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate); ++i) {
        crossings += s[i - 1] < 0 && s[i] >= 0;
    }
    return static_cast<float>(crossings) / (to - from);
}

}  // namespace

TEST(ClipSynth, LengthComesFromTheData) {
    struct Case {
        const char* doc;
        float seconds;
    };
    // The third row ends at 0.1 + 2 * 0.05 + 0.02 = 0.22, since the first of the three repeats has
    // no delay. At 120 bpm, 8 beats last 4 s. In the fifth row the last note starts at 2 s and
    // legato halves its 2 s, giving 3. The echo row expects 0.1 s of sound plus three delays of
    // 0.1 s.
    const Case cases[] = {
        {R"({"layers": [{"duration": 0.25}]})", 0.25f},
        {R"({"layers": [{"start": 0.5, "duration": 0.25}], "length": 1.5})", 1.5f},
        {R"({"layers": [{"duration": 0.02, "start": 0.1, "repeat": {"count": 3, "interval": 0.05}}]})",
         0.22f},
        {R"({"bpm": 120, "length": {"beats": 8}, "parts": [{"voice": {}, "notes": "C4:1"}]})", 4.0f},
        {R"({"bpm": 60, "parts": [{"voice": {}, "notes": "C4:1 r:1 C4:2", "legato": 0.5}]})", 3.0f},
        {R"({"layers": [{"duration": 0.1}], "echo": {"delay": 0.1, "feedback": 0.1}})", 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        EXPECT_NEAR(static_cast<float>(Render(c.doc).size()) / kRate, c.seconds, 0.002f);
    }
}

TEST(ClipSynth, NotesSoundAtTheirPitch) {
    struct Case {
        const char* notes;
        float hz;
    };
    // A note named x has no pitch of its own and plays at the voice's freq, here 100.
    const Case cases[] = {{"A4", 440},      {"A3", 220},      {"C4", 261.63f},
                          {"F#4", 369.99f}, {"Bb3", 233.08f}, {"x", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        std::string doc = R"({"bpm": 60, "parts": [{"voice": {"freq": 100}, "notes": ")" +
                          std::string(c.notes) + R"(:1"}]})";
        std::vector<float> s = Render(doc.c_str());
        // The measured span stays away from both ends of the one-second note, where its level may
        // be changing.
        EXPECT_NEAR(Pitch(s, 0.1f, 0.8f), c.hz, 3);
    }
    std::vector<float> up =
        Render(R"({"bpm": 60, "parts": [{"voice": {}, "notes": "A3:1", "transpose": 12}]})");
    EXPECT_NEAR(Pitch(up, 0.1f, 0.8f), 440, 3);
}

TEST(ClipSynth, LoopingClipWrapsItsTailToTheStart) {
    // The note starts at 3 s and sounds for 2 s, so it runs 1 s past the 4 s length. A loop folds
    // that second onto the start, where the rest would otherwise leave silence; without the loop
    // it is cut off. LOOP is a marker that make replaces.
    const char* tail = R"({"bpm": 60, "length": {"beats": 4}, "loop": LOOP,
        "parts": [{"voice": {"duration": 2}, "notes": "r:3 x:1"}]})";
    auto make = [&](const char* loop) {
        std::string doc = tail;
        doc.replace(doc.find("LOOP"), 4, loop);
        return Render(doc.c_str());
    };
    std::vector<float> looped = make("true"), cut = make("false");
    ASSERT_EQ(looped.size(), static_cast<size_t>(4 * kRate));
    ASSERT_EQ(cut.size(), looped.size());
    EXPECT_GT(Peak(looped, kRate / 4, kRate / 2), 0.5f);
    EXPECT_EQ(Peak(cut, kRate / 4, kRate / 2), 0.0f);
}

TEST(ClipSynth, PeakIsNormalisedAndNoiseIsRepeatableBySeed) {
    const char* noise = R"({"peak": 0.6, "layers": [{"wave": "noise", "duration": 0.1}]})";
    std::vector<float> a = Render(noise), b = Render(noise);
    EXPECT_FLOAT_EQ(Peak(a), 0.6f);
    EXPECT_EQ(a, b);
    // Another seed must give other noise, which shows that the equality above does not come from
    // ignoring the seed.
    EXPECT_NE(a, Render(R"({"peak": 0.6, "seed": 9, "layers": [{"wave": "noise", "duration": 0.1}]})"));
}

TEST(ClipSynth, BadDescriptionsNameTheKey) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Each text is just a part of the expected message. Where layers are numbered, the index must
    // point to the bad one, as in layers[1].freq.
    const Case cases[] = {
        {R"({"lenght": 1})", "lenght: unknown key"},
        {R"({"layers": [{"wave": "sawtooth"}]})", "layers[0].wave"},
        {R"({"layers": [{}, {"freq": -5}]})", "layers[1].freq"},
        {R"({"layers": [{"filter": {"type": "notch"}}]})", "filter.type"},
        {R"({"parts": [{"voice": {}, "notes": "C4 H4:1"}]})", "H4"},
        {R"({"parts": [{"voice": {}, "notes": "C4:zero"}]})", "C4:zero"},
        {R"({"parts": [{"notes": "C4"}]})", "voice"},
        {R"({"loop": true, "layers": [{}]})", "loop"},
        {R"({"layers": [{"duration": 500}]})", "layers[0]"},
        {R"({})", "empty"},
        {R"([1, 2])", "object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<float> out;
        std::string error;
        EXPECT_FALSE(ClipSynth(kRate).Render(Json::parse(c.doc), out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Every sound the game ships loads through the module, is audible and sane.
TEST(ClipSynth, EveryContentSoundLoads) {
    Engine engine;
    engine.AddModule(std::make_unique<AudioModule>(engine, AudioSettings{false, false}));
    int count = 0;
    // The path is relative, so the test has to run from the folder that holds content.
    for (const auto& entry : std::filesystem::directory_iterator("content/audio")) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        AudioClip* clip = engine.Assets().Get<AudioClip>(name, error);
        ASSERT_TRUE(clip) << error;
        bool finite = std::all_of(clip->Samples().begin(), clip->Samples().end(),
                                  [](float s) { return std::isfinite(s); });
        EXPECT_TRUE(finite);
        EXPECT_GT(Peak(clip->Samples()), 0.3f);
        EXPECT_GT(clip->Length(), 0.01f);
        // Files whose name starts with Music may last up to a minute; other sounds must stay under
        // 2 s.
        EXPECT_LT(clip->Length(), name.starts_with("Music") ? 60.0f : 2.0f);
        ++count;
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST(ClipSynth, MissingOrEscapingClipNamesAreErrors) {
    Engine engine;
    engine.AddModule(std::make_unique<AudioModule>(engine, AudioSettings{false, false}));
    std::string error;
    EXPECT_EQ(engine.Assets().Get<AudioClip>("NoSuchSound", error), nullptr);
    EXPECT_NE(error.find("NoSuchSound"), std::string::npos) << error;
    // Cleared so that the message from the first lookup cannot satisfy the check on the second.
    error.clear();
    EXPECT_EQ(engine.Assets().Get<AudioClip>("../scenes/x", error), nullptr);
    EXPECT_FALSE(error.empty());
}
