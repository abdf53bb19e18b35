#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace kestrova {

// Turns a sound description (content/audio/<name>.json) into mono samples.
//
// A description is an object with:
//   layers  [SynthLayer, ...]: sound events at their own start times (see SynthLayer.h);
//   parts   [{voice: SynthLayer, notes: text, bpm, start (beats), repeat, legato, transpose}]:
//           note sequences for music. `notes` is a list of "PITCH:BEATS[:VELOCITY]" words, where
//           PITCH is a note name ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (the voice's own
//           pitch, for drums) or "r" (a rest); BEATS defaults to 1;
//   bpm     default tempo of the parts (beats per minute);
//   length  seconds, or beats: the clip's length in beats of `bpm`; default: where the last
//           sound ends (with the echo's tail);
//   loop    true: sound past `length` wraps round to the start, so the clip loops seamlessly;
//   echo    {delay (s), feedback, mix}: a feedback delay over the whole clip;
//   peak    the finished clip is scaled so that its loudest sample is this (default 0.9);
//   seed    noise seed, so the same data always gives the same samples.
class ClipSynth {
public:
    // Longest clip a description may ask for, in seconds.
    static constexpr float kMaxLength = 180;

    explicit ClipSynth(int sampleRate) : sampleRate_(sampleRate) {}

    // False with `error` naming the offending key.
    bool Render(const Json& doc, std::vector<float>& out, std::string& error) const;

private:
    int sampleRate_;
};

}  // namespace kestrova
