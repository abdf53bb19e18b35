#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace kestrova {

// One synthesised sound event: an oscillator or noise with a pitch sweep and vibrato, through an
// optional formant bank and filter, shaped by an envelope and saturation, optionally repeated
// (a zipper, a rattle). Times are seconds, frequencies hertz.
//
// JSON keys (all optional): wave ("sine", "square", "saw", "triangle", "noise"), start, duration,
// freq, freqEnd, sweep ("exp" or "linear"), vibrato {rate, depth (fraction of freq)}, pulseWidth,
// amp, attack, decay, sustain, release, curve (shape exponent of decay and release), drive,
// filter {type ("lowpass", "highpass", "bandpass"), freq, freqEnd, q}, formants [{freq, freqEnd,
// q, gain}], repeat {count, interval, intervalEnd, ampEnd, jitter}.
struct SynthLayer {
    enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise };
    enum class FilterType { kNone, kLowpass, kHighpass, kBandpass };
    struct Band {
        float freq = 1000, freqEnd = 0, q = 5, gain = 1;
    };

    Wave wave = Wave::kSine;
    float start = 0, duration = 0.1f;
    float freq = 440, freqEnd = 0;  // freqEnd 0: no sweep
    bool linearSweep = false;
    float vibratoRate = 0, vibratoDepth = 0;
    float pulseWidth = 0.5f;
    float amp = 1;
    float attack = 0.002f, decay = 0, sustain = 1, release = 0.01f, curve = 1;
    float drive = 0;
    FilterType filterType = FilterType::kNone;
    Band filter;
    std::vector<Band> formants;
    int repeatCount = 1;
    float repeatInterval = 0.05f, repeatIntervalEnd = 0, repeatAmpEnd = 1, jitter = 0;

    // Reads a description; false with `error` naming the key. Unknown keys are refused so that a
    // typo in content does not pass silently.
    static bool Parse(const Json& spec, SynthLayer& out, std::string& error);

    // Seconds from the layer's start to the end of its last repeat.
    float Span() const;
    // Adds the sound to `out` (mono, `sampleRate`), growing it as needed. `noise` is the noise
    // generator's state, so a whole clip draws one deterministic sequence.
    void Render(std::vector<float>& out, int sampleRate, uint32_t& noise) const;
};

// Reads an optional number `key` of `spec` into `out`, refusing values outside [lo, hi].
bool ReadSynthNumber(const Json& spec, const char* key, float& out, float lo, float hi, std::string& error);
// Refuses any key of `spec` not in `allowed`.
bool CheckSynthKeys(const Json& spec, std::initializer_list<const char*> allowed, std::string& error);

}  // namespace kestrova
