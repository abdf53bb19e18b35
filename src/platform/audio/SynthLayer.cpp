/*
 * Turns a JSON sound description into checked synthesis settings, then adds the resulting samples
 * to a shared mono buffer. Parsing is a chain of readers that stops at the first failure, and the
 * ranges it enforces keep later divisions and powers defined. Rendering works sample by sample for
 * each repeat: sweep and vibrato set the pitch, and the oscillator's output goes through the
 * formant bank, the filter, envelope and gain, and last the saturation. The caller's noise state
 * advances throughout, so the order in which layers are rendered can change the samples.
 */
#include "platform/audio/SynthLayer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
// Filter coefficients follow a sweep in steps of this many samples.
constexpr int kCoefficientStep = 16;

// Xorshift generator, scaled to -1 to 1. The state must not be zero: zero maps to itself and the
// output would stay at -1.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// Removes the step discontinuity of naive saw and square waves (polynomial band-limited step).
float PolyBlep(float t, float dt) {
    // `t` is the phase and `dt` its advance per sample, so the correction touches just the samples
    // next to the wrap. It runs from -1 at t = 0 up to 0 at t = dt; a saw's first sample of -1
    // thus becomes 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Direct form I biquad with RBJ cookbook coefficients.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Replaces the coefficients but keeps the past samples, so a sweep can retune a sounding
    // filter without restarting it.
    void Set(SynthLayer::FilterType type, float freq, float q, int sampleRate) {
        float nyquistSafe = 0.45f * static_cast<float>(sampleRate);
        // Keeps the angle below pi, where the formulas hold: at 48000 Hz the highest cutoff is
        // 21600 Hz, whatever the sweep or jitter asks for.
        float w = kTwoPi * std::clamp(freq, 20.0f, nyquistSafe) / static_cast<float>(sampleRate);
        float cw = std::cos(w);
        float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
        float a0 = 1.0f + alpha;
        switch (type) {
            case SynthLayer::FilterType::kLowpass:
                b0 = (1.0f - cw) / 2.0f, b1 = 1.0f - cw, b2 = b0;
                break;
            case SynthLayer::FilterType::kHighpass:
                b0 = (1.0f + cw) / 2.0f, b1 = -(1.0f + cw), b2 = b0;
                break;
            case SynthLayer::FilterType::kBandpass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case SynthLayer::FilterType::kNone:
                b0 = a0, b1 = 0, b2 = 0;
                break;
        }
        a1 = -2.0f * cw;
        a2 = 1.0f - alpha;
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float Process(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Value at fraction `t` of the way; an end of 0 means no sweep. The exponential form moves by
// equal ratios and needs a positive start: 400 to 100 is at 200 halfway, against 250 for linear.
float Sweep(float from, float to, float t, bool linear) {
    if (to <= 0 || to == from) {
        return from;
    }
    return linear ? from + (to - from) * t : from * std::pow(to / from, t);
}

bool ReadWave(const Json& spec, SynthLayer::Wave& out, std::string& error) {
    if (!spec.contains("wave")) {
        return true;
    }
    static const std::pair<const char*, SynthLayer::Wave> kWaves[] = {
        {"sine", SynthLayer::Wave::kSine},   {"square", SynthLayer::Wave::kSquare},
        {"saw", SynthLayer::Wave::kSaw},     {"triangle", SynthLayer::Wave::kTriangle},
        {"noise", SynthLayer::Wave::kNoise},
    };
    const Json& v = spec["wave"];
    for (const auto& [name, wave] : kWaves) {
        if (v.is_string() && v.get<std::string>() == name) {
            out = wave;
            return true;
        }
    }
    error = "wave: expected sine, square, saw, triangle or noise";
    return false;
}

// Shared by the filter and the formants. `type` is let through for the filter's sake; ReadFormants
// refuses it itself. Messages carry just the band's own key, and the callers put the path in
// front.
bool ReadBand(const Json& spec, SynthLayer::Band& band, std::string& error) {
    if (!spec.is_object()) {
        error = "expected an object";
        return false;
    }
    return CheckSynthKeys(spec, {"type", "freq", "freqEnd", "q", "gain"}, error) &&
           ReadSynthNumber(spec, "freq", band.freq, 20, 20000, error) &&
           ReadSynthNumber(spec, "freqEnd", band.freqEnd, 0, 20000, error) &&
           ReadSynthNumber(spec, "q", band.q, 0.1f, 50, error) &&
           ReadSynthNumber(spec, "gain", band.gain, 0, 10, error);
}

bool ReadFilter(const Json& spec, SynthLayer& out, std::string& error) {
    if (!spec.contains("filter")) {
        return true;
    }
    const Json& f = spec["filter"];
    // Set before reading so that a given q overrides it. A band's own default of 5 would make the
    // cutoff ring; 0.707 gives a low-pass or high-pass with no peak.
    out.filter.q = 0.707f;
    if (!ReadBand(f, out.filter, error)) {
        error = "filter." + error;
        return false;
    }
    std::string type = f.contains("type") && f["type"].is_string() ? f["type"].get<std::string>() : "";
    if (type == "lowpass") {
        out.filterType = SynthLayer::FilterType::kLowpass;
    } else if (type == "highpass") {
        out.filterType = SynthLayer::FilterType::kHighpass;
    } else if (type == "bandpass") {
        out.filterType = SynthLayer::FilterType::kBandpass;
    } else {
        error = "filter.type: expected lowpass, highpass or bandpass";
        return false;
    }
    return true;
}

bool ReadFormants(const Json& spec, SynthLayer& out, std::string& error) {
    if (!spec.contains("formants")) {
        return true;
    }
    const Json& list = spec["formants"];
    if (!list.is_array() || list.empty()) {
        error = "formants: expected a non-empty array";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        SynthLayer::Band band;
        // The type test comes first and writes no message, so a blank `error` below means that it
        // was the type. This relies on the caller passing in a blank `error`.
        if (list[i].contains("type") || !ReadBand(list[i], band, error)) {
            error = "formants[" + std::to_string(i) + "]: " + (error.empty() ? "type is not allowed" : error);
            return false;
        }
        out.formants.push_back(band);
    }
    return true;
}

bool ReadVibrato(const Json& spec, SynthLayer& out, std::string& error) {
    if (!spec.contains("vibrato")) {
        return true;
    }
    const Json& v = spec["vibrato"];
    if (!v.is_object() || !CheckSynthKeys(v, {"rate", "depth"}, error) ||
        !ReadSynthNumber(v, "rate", out.vibratoRate, 0, 100, error) ||
        !ReadSynthNumber(v, "depth", out.vibratoDepth, 0, 1, error)) {
        error = "vibrato." + (error.empty() ? std::string("expected an object") : error);
        return false;
    }
    return true;
}

// The jitter limit of 0.9 keeps the pitch factor in Render at 0.1 or more, so frequencies stay
// positive.
bool ReadRepeat(const Json& spec, SynthLayer& out, std::string& error) {
    if (!spec.contains("repeat")) {
        return true;
    }
    const Json& r = spec["repeat"];
    float count = 1;
    if (!r.is_object() ||
        !CheckSynthKeys(r, {"count", "interval", "intervalEnd", "ampEnd", "jitter"}, error) ||
        !ReadSynthNumber(r, "count", count, 1, 1000, error) ||
        !ReadSynthNumber(r, "interval", out.repeatInterval, 0.001f, 10, error) ||
        !ReadSynthNumber(r, "intervalEnd", out.repeatIntervalEnd, 0, 10, error) ||
        !ReadSynthNumber(r, "ampEnd", out.repeatAmpEnd, 0, 10, error) ||
        !ReadSynthNumber(r, "jitter", out.jitter, 0, 0.9f, error)) {
        error = "repeat." + (error.empty() ? std::string("expected an object") : error);
        return false;
    }
    // The range check has run, so the cast fits; a fraction is dropped, 2.7 giving 2 repeats.
    out.repeatCount = static_cast<int>(count);
    return true;
}

float RepeatInterval(const SynthLayer& layer, int index) {
    if (layer.repeatIntervalEnd <= 0 || layer.repeatCount < 2) {
        return layer.repeatInterval;
    }
    float t = static_cast<float>(index) / static_cast<float>(layer.repeatCount - 1);
    return layer.repeatInterval + (layer.repeatIntervalEnd - layer.repeatInterval) * t;
}

// Envelope level at `t` seconds into a sound of `duration` seconds.
float Envelope(const SynthLayer& l, float t, float duration) {
    float level;
    if (t < l.attack) {
        level = t / l.attack;
    } else if (t < l.attack + l.decay) {
        // Falls from 1 to the sustain level. With attack 0.01, decay 0.1, sustain 0.5 and curve 2,
        // the level at 0.06 s is 0.5 + 0.5 * 0.25 = 0.625.
        level = l.sustain + (1.0f - l.sustain) * std::pow(1.0f - (t - l.attack) / l.decay, l.curve);
    } else {
        level = l.sustain;
    }
    // A release longer than the sound is squeezed into what follows the attack: duration 0.1,
    // attack 0.02 and release 0.3 start it at 0.02, and it still falls to zero by the end.
    float releaseStart = std::max(duration - l.release, std::min(l.attack, duration));
    if (t >= releaseStart && l.release > 0) {
        float left = 1.0f - (t - releaseStart) / std::max(duration - releaseStart, 1e-6f);
        // Multiplying lets the release begin during the decay without a jump. The floor at 0
        // matters because a negative base with a fractional exponent gives NaN.
        level *= std::pow(std::max(left, 0.0f), l.curve);
    }
    return level;
}

float Oscillator(SynthLayer::Wave wave, float phase, float dt, float width, uint32_t& noise) {
    switch (wave) {
        case SynthLayer::Wave::kSine:
            return std::sin(kTwoPi * phase);
        case SynthLayer::Wave::kSaw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case SynthLayer::Wave::kSquare: {
            // The wave rises at phase 0 and falls at `width`, and each edge needs its own
            // correction. `shifted` is the phase counted from the falling edge, wrapped to 0..1:
            // width 0.5 and phase 0.3 give 0.8.
            float v = phase < width ? 1.0f : -1.0f;
            float shifted = phase - width + (phase < width ? 1.0f : 0.0f);
            return v + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
        }
        case SynthLayer::Wave::kTriangle:
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case SynthLayer::Wave::kNoise:
            return NextNoise(noise);
    }
    return 0.0f;
}

}  // namespace

// An absent key succeeds and leaves `out` alone, so the defaults in SynthLayer stand.
bool ReadSynthNumber(const Json& spec, const char* key, float& out, float lo, float hi, std::string& error) {
    if (!spec.contains(key)) {
        return true;
    }
    const Json& v = spec[key];
    if (!v.is_number()) {
        error = std::string(key) + ": expected a number";
        return false;
    }
    float value = v.get<float>();
    // NaN needs its own test because both comparisons are false for it.
    if (!std::isfinite(value) || value < lo || value > hi) {
        error = std::string(key) + ": " + std::to_string(value) + " is outside " + std::to_string(lo) +
                " to " + std::to_string(hi);
        return false;
    }
    out = value;
    return true;
}

bool CheckSynthKeys(const Json& spec, std::initializer_list<const char*> allowed, std::string& error) {
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) {
            error = it.key() + ": unknown key";
            return false;
        }
    }
    return true;
}

bool SynthLayer::Parse(const Json& spec, SynthLayer& out, std::string& error) {
    if (!spec.is_object()) {
        error = "expected an object";
        return false;
    }
    std::string sweep =
        spec.contains("sweep") && spec["sweep"].is_string() ? spec["sweep"].get<std::string>() : "exp";
    if (sweep != "exp" && sweep != "linear") {
        error = "sweep: expected exp or linear";
        return false;
    }
    out.linearSweep = sweep == "linear";
    // The chain stops at the first failure with earlier fields already written, so discard `out`
    // on false. Formants are appended, so pass a fresh layer.
    return CheckSynthKeys(
               spec,
               {"wave", "start", "duration", "freq", "freqEnd", "sweep", "vibrato", "pulseWidth", "amp",
                "attack", "decay", "sustain", "release", "curve", "drive", "filter", "formants", "repeat"},
               error) &&
           ReadWave(spec, out.wave, error) && ReadSynthNumber(spec, "start", out.start, 0, 600, error) &&
           ReadSynthNumber(spec, "duration", out.duration, 0.001f, 600, error) &&
           ReadSynthNumber(spec, "freq", out.freq, 1, 20000, error) &&
           ReadSynthNumber(spec, "freqEnd", out.freqEnd, 0, 20000, error) &&
           ReadSynthNumber(spec, "pulseWidth", out.pulseWidth, 0.05f, 0.95f, error) &&
           ReadSynthNumber(spec, "amp", out.amp, 0, 10, error) &&
           ReadSynthNumber(spec, "attack", out.attack, 0.0001f, 60, error) &&
           ReadSynthNumber(spec, "decay", out.decay, 0, 60, error) &&
           ReadSynthNumber(spec, "sustain", out.sustain, 0, 1, error) &&
           ReadSynthNumber(spec, "release", out.release, 0, 60, error) &&
           ReadSynthNumber(spec, "curve", out.curve, 0.1f, 10, error) &&
           ReadSynthNumber(spec, "drive", out.drive, 0, 50, error) && ReadVibrato(spec, out, error) &&
           ReadFilter(spec, out, error) && ReadFormants(spec, out, error) && ReadRepeat(spec, out, error);
}

// The gap after the last repeat is left out: three repeats of 0.1 s at interval 0.05 span 0.2 s.
// `start` is not included.
float SynthLayer::Span() const {
    float offset = 0;
    for (int i = 0; i + 1 < repeatCount; ++i) {
        offset += RepeatInterval(*this, i);
    }
    return offset + duration;
}

void SynthLayer::Render(std::vector<float>& out, int sampleRate, uint32_t& noise) const {
    const float rate = static_cast<float>(sampleRate);
    const int length = std::max(1, static_cast<int>(duration * rate));
    float offset = start;
    for (int r = 0; r < repeatCount; ++r) {
        float t01 = repeatCount > 1 ? static_cast<float>(r) / static_cast<float>(repeatCount - 1) : 0.0f;
        float gain = amp * (1.0f + (repeatAmpEnd - 1.0f) * t01);
        // Drawn even when jitter is 0, so changing jitter does not shift the noise sequence for
        // later sounds.
        float pitch = 1.0f + jitter * NextNoise(noise);
        size_t first = static_cast<size_t>(offset * rate);
        if (out.size() < first + static_cast<size_t>(length)) {
            out.resize(first + static_cast<size_t>(length), 0.0f);
        }
        // Filters and phase start afresh for each repeat, so no ringing carries over from the one
        // before.
        Biquad main;
        std::vector<Biquad> bank(formants.size());
        float phase = 0;
        for (int i = 0; i < length; ++i) {
            float t = static_cast<float>(i) / rate;
            float progress = static_cast<float>(i) / static_cast<float>(length);
            if (i % kCoefficientStep == 0) {
                if (filterType != FilterType::kNone) {
                    // Jitter moves this cutoff along with the pitch; the formants below keep their
                    // own frequencies.
                    main.Set(filterType, Sweep(filter.freq, filter.freqEnd, progress, false) * pitch,
                             filter.q, sampleRate);
                }
                for (size_t b = 0; b < bank.size(); ++b) {
                    bank[b].Set(FilterType::kBandpass,
                                Sweep(formants[b].freq, formants[b].freqEnd, progress, false), formants[b].q,
                                sampleRate);
                }
            }
            float f = Sweep(freq, freqEnd, progress, linearSweep) * pitch;
            if (vibratoDepth > 0) {
                f *= 1.0f + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
            }
            // Half a cycle per sample is the highest pitch the rate can carry, and it keeps
            // PolyBlep's two windows from overlapping.
            float dt = std::min(f / rate, 0.5f);
            float x = Oscillator(wave, phase, dt, pulseWidth, noise);
            phase += dt;
            phase -= std::floor(phase);
            if (!bank.empty()) {
                float sum = 0;
                for (size_t b = 0; b < bank.size(); ++b) {
                    sum += formants[b].gain * bank[b].Process(x);
                }
                x = sum;
            }
            if (filterType != FilterType::kNone) {
                x = main.Process(x);
            }
            // The envelope comes before saturation, so the distortion eases as the sound fades.
            x *= Envelope(*this, t, duration) * gain;
            if (drive > 0) {
                // Scaled so that 1 stays 1 for any drive: with drive 2, an input of 0.5 gives
                // about 0.79. Drive 0 is skipped as it would divide by zero.
                x = std::tanh(drive * x) / std::tanh(drive);
            }
            out[first + static_cast<size_t>(i)] += x;
        }
        offset += RepeatInterval(*this, r);
    }
}

}  // namespace kestrova
