/*
 * Renders a JSON description of sound layers and note patterns into mono samples. Render checks
 * the settings, adds layers and then parts into one buffer, applies the echo, fits the result to
 * its length and scales it to the wanted peak. Parts turn each note into a copy of their voice
 * with its own time, pitch and loudness. Helpers return false with an error text, and callers put
 * the place in front of it, so a message leads to the faulty entry. After a failure the output may
 * hold a partial mix.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/audio/SynthLayer.h"

namespace kestrova {

namespace {

// One step of a pattern: the pitches of a chord sound together, and beats moves the time on even
// for a rest.
struct Note {
    std::vector<float> freqs;  // empty for a rest; 0 for the voice's own pitch
    float beats = 1;
    float velocity = 1;
};

// Semitones above C of a note letter, or -1.
int LetterSemitone(char c) {
    // The table starts at A, but octaves start at C, which is why A and B hold the highest values.
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return c >= 'A' && c <= 'G' ? kSemis[c - 'A'] : -1;
}

bool ParsePitch(const std::string& text, float& freq, std::string& error) {
    if (text == "x") {
        freq = 0;
        return true;
    }
    int semi = text.empty() ? -1 : LetterSemitone(text[0]);
    size_t i = 1;
    if (semi >= 0 && i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        semi += text[i] == '#' ? 1 : -1;
        ++i;
    }
    // A flat C gives -1, which is valid (Cb4 sounds as B3), so the letter is looked up again
    // instead of going by the sign. Exactly one octave digit must end the text; the length test
    // comes first, so text[i] exists when it is read.
    if (semi < -1 || text.empty() || LetterSemitone(text[0]) < 0 || i + 1 != text.size() ||
        !std::isdigit(static_cast<unsigned char>(text[i]))) {
        error = "\"" + text + "\" is not a note (like C4, F#3, Bb2, x or r)";
        return false;
    }
    int octave = text[i] - '0';
    // This is the MIDI numbering, with C4 at 60. A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 lies
    // nine semitones lower, at about 261.6 Hz.
    int midi = 12 * (octave + 1) + semi;
    freq = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return true;
}

// Splits at colons, then splits the pitch at plus signs: "C4+E4:2:0.5" is a chord of two pitches,
// two beats long at half velocity. Beats and velocity default to 1.
bool ParseNote(const std::string& word, Note& note, std::string& error) {
    std::vector<std::string> fields;
    std::stringstream ss(word);
    for (std::string f; std::getline(ss, f, ':');) {
        fields.push_back(f);
    }
    if (fields.empty() || fields.size() > 3) {
        error = "\"" + word + "\" is not PITCH:BEATS[:VELOCITY]";
        return false;
    }
    try {
        note.beats = fields.size() > 1 ? std::stof(fields[1]) : 1.0f;
        note.velocity = fields.size() > 2 ? std::stof(fields[2]) : 1.0f;
    } catch (const std::exception&) {
        error = "\"" + word + "\": beats and velocity must be numbers";
        return false;
    }
    // The ranges are tested in the negated form because stof accepts "nan", which fails each
    // comparison and is refused this way.
    if (!(note.beats > 0 && note.beats <= 64) || !(note.velocity >= 0 && note.velocity <= 4)) {
        error = "\"" + word + "\": beats must be in (0, 64] and velocity in [0, 4]";
        return false;
    }
    // A rest leaves freqs empty, so nothing is rendered while its beats still count.
    if (fields[0] == "r") {
        return true;
    }
    std::stringstream chord(fields[0]);
    for (std::string pitch; std::getline(chord, pitch, '+');) {
        float f = 0;
        if (!ParsePitch(pitch, f, error)) {
            return false;
        }
        note.freqs.push_back(f);
    }
    return true;
}

bool ParseNotes(const Json& v, std::vector<Note>& notes, std::string& error) {
    if (!v.is_string()) {
        error = "notes: expected a text";
        return false;
    }
    std::stringstream ss(v.get<std::string>());
    for (std::string word; ss >> word;) {
        Note note;
        if (!ParseNote(word, note, error)) {
            error = "notes: " + error;
            return false;
        }
        notes.push_back(note);
    }
    return true;
}

// One Context serves a whole render: the layers and parts add to the same out, and noise is handed
// to each of them in document order. Here bpm is the clip's tempo, which a part may replace with
// its own.
struct Context {
    int sampleRate;
    float bpm = 120;
    uint32_t noise;
    std::vector<float>& out;
};

bool RenderPart(const Json& part, Context& ctx, std::string& error) {
    if (!part.is_object() ||
        !CheckSynthKeys(part, {"voice", "notes", "bpm", "start", "repeat", "legato", "transpose"}, error)) {
        error = error.empty() ? "expected an object" : error;
        return false;
    }
    float bpm = ctx.bpm, start = 0, repeat = 1, legato = 0.9f, transpose = 0;
    SynthLayer voice;
    std::vector<Note> notes;
    if (!part.contains("voice") || !SynthLayer::Parse(part["voice"], voice, error)) {
        error = "voice: " + (error.empty() ? std::string("missing") : error);
        return false;
    }
    if (!ReadSynthNumber(part, "bpm", bpm, 10, 400, error) ||
        !ReadSynthNumber(part, "start", start, 0, 4096, error) ||
        !ReadSynthNumber(part, "repeat", repeat, 1, 256, error) ||
        !ReadSynthNumber(part, "legato", legato, 0.05f, 4, error) ||
        !ReadSynthNumber(part, "transpose", transpose, -48, 48, error) ||
        !ParseNotes(part.value("notes", Json("")), notes, error)) {
        return false;
    }
    const float secondsPerBeat = 60.0f / bpm;
    // A duration written in the voice wins over the note's beats, as a drum hit should not stretch
    // with the rhythm.
    const bool fixedDuration = part["voice"].contains("duration");
    // The pitch slide is kept as a ratio so that it follows each note: a voice going from 400 to
    // 200 Hz has 0.5, and a note at 440 Hz then ends at 220. Zero means no slide.
    const float bend = voice.freqEnd > 0 ? voice.freqEnd / voice.freq : 0.0f;
    const float shift = std::pow(2.0f, transpose / 12.0f);
    float beat = start;
    // A fractional repeat is cut down, so 2.7 plays the pattern twice. The beat is not reset
    // between rounds, so each round follows the last.
    for (int r = 0; r < static_cast<int>(repeat); ++r) {
        for (const Note& note : notes) {
            for (float f : note.freqs) {
                SynthLayer hit = voice;
                hit.start = beat * secondsPerBeat;
                // At 120 bpm a two-beat note with legato 0.9 sounds for 0.9 s while the next
                // starts after 1 s. A legato above 1 makes notes overlap.
                hit.duration = fixedDuration ? voice.duration : note.beats * secondsPerBeat * legato;
                // An "x" note arrives as 0 and takes the voice's own pitch, which transpose does
                // not shift.
                hit.freq = f > 0 ? f * shift : voice.freq;
                hit.freqEnd = bend > 0 ? hit.freq * bend : 0.0f;
                hit.amp = voice.amp * note.velocity;
                // Checked before rendering, so a long pattern is refused before this hit can make
                // the buffer grow past the limit.
                if (hit.start + hit.Span() > ClipSynth::kMaxLength) {
                    error = "the music is longer than " + std::to_string(ClipSynth::kMaxLength) + " s";
                    return false;
                }
                hit.Render(ctx.out, ctx.sampleRate, ctx.noise);
            }
            // Time moves on after the whole chord, which gives its pitches the same start.
            beat += note.beats;
        }
    }
    return true;
}

bool RenderList(const Json& doc, const char* key, Context& ctx, std::string& error) {
    if (!doc.contains(key)) {
        return true;
    }
    const Json& list = doc[key];
    if (!list.is_array()) {
        error = std::string(key) + ": expected an array";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        bool ok;
        if (std::string(key) == "parts") {
            ok = RenderPart(list[i], ctx, error);
        } else {
            SynthLayer layer;
            ok = SynthLayer::Parse(list[i], layer, error);
            if (ok && layer.start + layer.Span() > ClipSynth::kMaxLength) {
                error = "ends after " + std::to_string(ClipSynth::kMaxLength) + " s";
                ok = false;
            }
            if (ok) {
                layer.Render(ctx.out, ctx.sampleRate, ctx.noise);
            }
        }
        if (!ok) {
            // Puts the entry in front of the inner message, giving for example "parts[1].voice:
            // missing".
            error = std::string(key) + "[" + std::to_string(i) + "]." + error;
            return false;
        }
    }
    return true;
}

bool ApplyEcho(const Json& doc, std::vector<float>& out, int sampleRate, bool growTail, std::string& error) {
    if (!doc.contains("echo")) {
        return true;
    }
    const Json& e = doc["echo"];
    float delay = 0.1f, feedback = 0.3f, mix = 0.5f;
    if (!e.is_object() || !CheckSynthKeys(e, {"delay", "feedback", "mix"}, error) ||
        !ReadSynthNumber(e, "delay", delay, 0.005f, 2, error) ||
        !ReadSynthNumber(e, "feedback", feedback, 0, 0.95f, error) ||
        !ReadSynthNumber(e, "mix", mix, 0, 1, error)) {
        error = "echo." + (error.empty() ? std::string("expected an object") : error);
        return false;
    }
    size_t lag = static_cast<size_t>(delay * static_cast<float>(sampleRate));
    // Without a set length the clip must grow to hold the dying repeats. With feedback 0.3 and a
    // lag of 4410 samples that is about 5.7 repeats, or some 25300 more samples.
    if (growTail && feedback > 0) {
        // Until the repeats fall below -60 dB.
        float repeats = std::log(0.001f) / std::log(feedback);
        out.resize(out.size() + static_cast<size_t>(repeats * static_cast<float>(lag)), 0.0f);
    }
    std::vector<float> wet(out.size(), 0.0f);
    for (size_t i = lag; i < out.size(); ++i) {
        // Each echo feeds the next one. A single sample of 1 with feedback 0.3 gives 1, 0.3 and
        // 0.09 at one, two and three lags. The wet signal has its own buffer because out must
        // still be dry while it is read here.
        wet[i] = out[i - lag] + feedback * wet[i - lag];
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += mix * wet[i];
    }
    return true;
}

bool ReadLength(const Json& doc, float bpm, float& seconds, std::string& error) {
    // Zero stands for no set length, and Render then lets the sounds decide where the clip ends.
    seconds = 0;
    if (!doc.contains("length")) {
        return true;
    }
    const Json& v = doc["length"];
    if (v.is_object() && v.size() == 1 && v.contains("beats") && v["beats"].is_number()) {
        // Beats use the clip's tempo, not a part's own: 8 beats at 120 bpm are 4 s.
        seconds = v["beats"].get<float>() * 60.0f / bpm;
    } else if (v.is_number()) {
        seconds = v.get<float>();
    } else {
        error = "length: expected seconds or {\"beats\": n}";
        return false;
    }
    if (!(seconds > 0 && seconds <= ClipSynth::kMaxLength)) {
        error = "length: must be more than 0 and at most " + std::to_string(ClipSynth::kMaxLength) + " s";
        return false;
    }
    return true;
}

void FoldLoop(std::vector<float>& out, size_t length) {
    for (size_t i = length; i < out.size(); ++i) {
        // What rings past the end is added to the start, where it would sound on the next round.
        // With a length of 4, sample 5 lands on sample 1.
        out[i % length] += out[i];
    }
    out.resize(length, 0.0f);
}

// A short fade at the end, so a clip cut off mid-sound does not click.
void FadeTail(std::vector<float>& out, int sampleRate) {
    // One five-hundredth of a second, 88 samples at 44100 Hz. Counting back from the end, the last
    // sample becomes 0 and the factor rises by 1/88 per step.
    size_t fade = std::min(out.size(), static_cast<size_t>(sampleRate / 500));
    for (size_t i = 0; i < fade; ++i) {
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

void Normalise(std::vector<float>& out, float peak) {
    float loudest = 0;
    for (float s : out) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent clip is left alone, which avoids dividing by zero. Otherwise a loudest sample of
    // 1.8 with peak 0.9 halves everything.
    if (loudest > 0) {
        float scale = peak / loudest;
        for (float& s : out) {
            s *= scale;
        }
    }
}

}  // namespace

bool ClipSynth::Render(const Json& doc, std::vector<float>& out, std::string& error) const {
    out.clear();
    if (!doc.is_object()) {
        error = "expected an object";
        return false;
    }
    float bpm = 120, peak = 0.9f, seed = 1, length = 0;
    // The order matters: bpm must be read before ReadLength, which turns beats into seconds with
    // it.
    if (!CheckSynthKeys(doc, {"layers", "parts", "bpm", "length", "loop", "echo", "peak", "seed"}, error) ||
        !ReadSynthNumber(doc, "bpm", bpm, 10, 400, error) ||
        !ReadSynthNumber(doc, "peak", peak, 0.01f, 1, error) ||
        !ReadSynthNumber(doc, "seed", seed, 1, 4e9f, error) || !ReadLength(doc, bpm, length, error)) {
        return false;
    }
    bool loop = doc.value("loop", false);
    if (loop && length <= 0) {
        error = "loop: a looping clip needs a length";
        return false;
    }
    Context ctx{sampleRate_, bpm, static_cast<uint32_t>(seed), out};
    if (!RenderList(doc, "layers", ctx, error) || !RenderList(doc, "parts", ctx, error)) {
        return false;
    }
    // A set length without layers or parts is allowed and gives silence of that length.
    if (out.empty() && length <= 0) {
        error = "no layers or parts: the clip would be empty";
        return false;
    }
    if (!ApplyEcho(doc, out, sampleRate_, length <= 0, error)) {
        return false;
    }
    size_t samples = length > 0 ? static_cast<size_t>(length * static_cast<float>(sampleRate_)) : out.size();
    if (loop) {
        // A loop gets no fade, since its end runs straight into its start; a fade would leave a
        // dip on each round. The buffer is first filled up to the loop's length if the sounds end
        // sooner.
        out.resize(std::max(out.size(), samples), 0.0f);
        FoldLoop(out, samples);
    } else {
        out.resize(samples, 0.0f);
        FadeTail(out, sampleRate_);
    }
    // Scaling comes last, because overlapping sounds, echo, folding and the fade all change the
    // loudest sample.
    Normalise(out, peak);
    return true;
}

}  // namespace kestrova
