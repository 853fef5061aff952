#include "scene/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace scene {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Gains of harmonics 1, 2, 3, ... of a tone.
constexpr float kPureHarmonics[] = {1.0f};
constexpr float kSoftHarmonics[] = {1.0f, 0.22f, 0.06f};
constexpr float kTriangleHarmonics[] = {1.0f, 0.08f, 0.11f, 0.0f, 0.04f};
constexpr float kBellHarmonics[] = {1.0f, 0.45f, 0.2f, 0.1f, 0.05f};
constexpr float kWoodHarmonics[] = {1.0f, 0.4f, 0.0f, 0.12f};

// Note frequencies (Hz), equal temperament.
constexpr float kE4 = 329.63f;
constexpr float kA4 = 440.0f;
constexpr float kC5 = 523.25f;
constexpr float kE5 = 659.26f;
constexpr float kG5 = 783.99f;
constexpr float kA5 = 880.0f;
constexpr float kC6 = 1046.50f;
constexpr float kE6 = 1318.51f;
constexpr float kG6 = 1567.98f;
constexpr float kC7 = 2093.0f;

// Ratio of a bell's first inharmonic partial; layered quietly over chimes for shimmer.
constexpr float kBellShimmer = 2.76f;

// One tone: a few harmonics over a phase that glides exponentially from `freq` to `freqEnd`,
// shaped by a raised-cosine attack, an exponential decay and a raised-cosine release.
struct Tone {
    float start = 0.0f;   // seconds from the clip's start
    float length = 0.1f;  // seconds, release included
    float freq = kA4;
    float freqEnd = 0.0f;  // 0: no glide
    float glide = 0.0f;    // seconds the glide takes; 0: the whole note
    float gain = 1.0f;
    float attack = 0.004f;
    float decay = 0.0f;  // time constant of the decay in seconds; 0: no decay
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    std::span<const float> harmonics = kSoftHarmonics;
};

// Band-passed white noise whose centre sweeps exponentially, under a smooth swell
// x^rise * (1 - x)^fall that is zero at both ends.
struct Swoosh {
    float start = 0.0f;
    float length = 0.5f;
    float centreFrom = 500.0f;
    float centreTo = 4000.0f;
    float damping = 0.7f;  // 1/Q of the band-pass
    float gain = 1.0f;
    float rise = 1.5f;
    float fall = 2.5f;
    std::uint32_t seed = 0x9E3779B9u;
};

// Raised-cosine ramp from 0 at i = 0 to 1 at i = length.
float rampUp(int i, int length) {
    if (i >= length) return 1.0f;
    return 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(length));
}

// Small deterministic noise source (xorshift32), uniform in [-1, 1).
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// State-variable band-pass (Chamberlin); two in a row give steeper skirts, so the noise
// sounds airy rather than hissy.
class BandPass {
public:
    float step(float input, float tuning, float damping) {
        low_ += tuning * band_;
        const float high = input - low_ - damping * band_;
        band_ += tuning * high;
        return band_;
    }

private:
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// An angle as its cosine and sine, turned by another.
struct Phasor {
    double cosine = 1.0;
    double sine = 0.0;

    // The phasor of `angle`: by the series for the small steps of audible tones (below 1 rad:
    // under 7 kHz at 44.1 kHz; error under 1e-7), by the library above.
    static Phasor turn(float angle) {
        const double a = angle;
        if (std::abs(a) > 1.0) return {std::cos(a), std::sin(a)};
        const double a2 = a * a;
        return {1.0 - a2 / 2.0 * (1.0 - a2 / 12.0 * (1.0 - a2 / 30.0 * (1.0 - a2 / 56.0))),
                a * (1.0 - a2 / 6.0 * (1.0 - a2 / 20.0 * (1.0 - a2 / 42.0 * (1.0 - a2 / 72.0))))};
    }
    void advance(const Phasor& by) {
        const double turnedCosine = cosine * by.cosine - sine * by.sine;
        sine = sine * by.cosine + cosine * by.sine;
        cosine = turnedCosine;
    }
};

// Accumulates tones and swooshes into one mono buffer, then scales it to a peak level.
class ClipBuilder {
public:
    explicit ClipBuilder(int sampleRate) : rate_(static_cast<float>(sampleRate)) {
        samples_.reserve(static_cast<std::size_t>(sampleRate));
    }

    ClipBuilder& tone(const Tone& tone) {
        const int first = toSamples(tone.start);
        const int count = std::max(1, toSamples(tone.length));
        float* out = span(first, count);
        const float freqEnd = tone.freqEnd > 0.0f ? tone.freqEnd : tone.freq;
        const int glideCount = std::max(1, toSamples(tone.glide > 0.0f ? tone.glide : tone.length));
        const float glideStep =
            std::pow(freqEnd / tone.freq, 1.0f / static_cast<float>(glideCount));
        const float decayStep = tone.decay > 0.0f ? std::exp(-1.0f / (tone.decay * rate_)) : 1.0f;
        const int attackCount = std::max(1, toSamples(tone.attack));
        const int releaseCount = std::clamp(count / 4, 1, toSamples(0.04f));
        const std::span<const float> harmonics = usableHarmonics(tone, freqEnd);
        const float vibratoStep = kTwoPi * tone.vibratoRate / rate_;

        float freq = tone.freq;
        float level = tone.gain;
        // The phase as a point on the unit circle, turned by each sample's phase step: no sine
        // or cosine of the phase per sample. In double, so that it stays on the circle.
        Phasor phase;
        Phasor step = Phasor::turn(kTwoPi * freq / rate_);
        const bool steady = tone.vibratoDepth <= 0.0f;
        const bool glides = glideStep != 1.0f;
        for (int n = 0; n < count; ++n) {
            const float envelope =
                level * rampUp(n, attackCount) * rampUp(count - 1 - n, releaseCount);
            out[n] += envelope * harmonicSum(phase, harmonics);
            if (!steady) {
                const float vibrato =
                    1.0f + tone.vibratoDepth * std::sin(vibratoStep * static_cast<float>(n));
                step = Phasor::turn(kTwoPi * freq * vibrato / rate_);
            }
            phase.advance(step);
            if (glides && n < glideCount) {
                freq *= glideStep;
                if (steady) step = Phasor::turn(kTwoPi * freq / rate_);
            }
            level *= decayStep;
        }
        return *this;
    }

    ClipBuilder& swoosh(const Swoosh& swoosh) {
        const int first = toSamples(swoosh.start);
        const int count = std::max(2, toSamples(swoosh.length));
        float* out = span(first, count);
        NoiseSource noise(swoosh.seed);
        // Keep the centre where the state-variable filter stays stable and in tune.
        const float maxCentre = rate_ / 8.0f;
        const float from = std::min(swoosh.centreFrom, maxCentre);
        const float to = std::min(swoosh.centreTo, maxCentre);
        const float centreStep = std::pow(to / from, 1.0f / static_cast<float>(count - 1));
        const float peakAt = swoosh.rise / (swoosh.rise + swoosh.fall);
        const float swellPeak =
            std::pow(peakAt, swoosh.rise) * std::pow(1.0f - peakAt, swoosh.fall);

        BandPass inner;
        BandPass outer;
        float centre = from;
        for (int n = 0; n < count; ++n) {
            const float x = static_cast<float>(n) / static_cast<float>(count - 1);
            const float tuning = 2.0f * std::sin(kPi * centre / rate_);
            const float filtered = outer.step(inner.step(noise.next(), tuning, swoosh.damping),
                                              tuning, swoosh.damping);
            const float swell =
                std::pow(x, swoosh.rise) * std::pow(1.0f - x, swoosh.fall) / swellPeak;
            out[n] += swoosh.gain * swell * filtered;
            centre *= centreStep;
        }
        return *this;
    }

    // Scales the clip so its loudest sample is `peak`, makes sure both ends are silent and
    // hands over the samples.
    std::vector<float> finish(float peak) {
        float loudest = 0.0f;
        for (float sample : samples_)
            loudest = std::max(loudest, std::abs(sample));
        const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
        const int count = static_cast<int>(samples_.size());
        const int fadeIn = std::min(count, toSamples(0.0015f));
        const int fadeOut = std::min(count, toSamples(0.004f));
        for (int n = 0; n < count; ++n) {
            samples_[n] *= scale * rampUp(n, fadeIn) * rampUp(count - 1 - n, fadeOut);
        }
        std::vector<float> samples = std::move(samples_);
        samples_.clear();
        return samples;
    }

private:
    int toSamples(float seconds) const { return static_cast<int>(std::lround(seconds * rate_)); }

    // The buffer's samples [first, first + count), grown with silence when needed.
    float* span(int first, int count) {
        const auto end = static_cast<std::size_t>(first + count);
        if (samples_.size() < end) samples_.resize(end, 0.0f);
        return samples_.data() + first;
    }

    // The tone's harmonics that stay below the Nyquist limit at its highest pitch.
    std::span<const float> usableHarmonics(const Tone& tone, float freqEnd) const {
        const float highest = std::max(tone.freq, freqEnd) * (1.0f + tone.vibratoDepth);
        const auto limit = static_cast<std::size_t>(0.45f * rate_ / highest);
        return tone.harmonics.first(std::min(tone.harmonics.size(), limit));
    }

    // sin(k * phase) for k = 1, 2, ... by the Chebyshev recurrence from the phase's sine and
    // cosine.
    static float harmonicSum(const Phasor& phase, std::span<const float> harmonics) {
        const auto sine = static_cast<float>(phase.sine);
        const auto twoCos = static_cast<float>(2.0 * phase.cosine);
        float previous = 0.0f;
        float current = sine;
        float sum = 0.0f;
        for (float gain : harmonics) {
            sum += gain * current;
            const float next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        return sum;
    }

    float rate_;
    std::vector<float> samples_;
};

// A tap that starts a merge: a bubbly pop rising a sixth.
std::vector<float> makeClick(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.075f,
               .freq = 520.0f,
               .freqEnd = 920.0f,
               .glide = 0.04f,
               .attack = 0.002f,
               .decay = 0.025f})
        .finish(0.45f);
}

// An ordinary button: a short bright plink on A5 over a soft low body.
std::vector<float> makeButton(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.12f,
               .freq = kA5,
               .freqEnd = kA5 * 0.995f,
               .attack = 0.003f,
               .decay = 0.035f,
               .harmonics = kBellHarmonics})
        .tone({.length = 0.08f,
               .freq = kA4,
               .gain = 0.35f,
               .attack = 0.003f,
               .decay = 0.02f,
               .harmonics = kPureHarmonics})
        .finish(0.4f);
}

// A game or lesson begins: a quick rising C major arpeggio, C5 E5 G5 C6.
std::vector<float> makeRestart(int rate) {
    ClipBuilder builder(rate);
    const float notes[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        builder.tone({.start = 0.07f * static_cast<float>(i),
                      .length = last ? 0.4f : 0.3f,
                      .freq = notes[i],
                      .gain = last ? 1.0f : 0.8f,
                      .attack = 0.006f,
                      .decay = last ? 0.16f : 0.1f,
                      .harmonics = kTriangleHarmonics});
    }
    return builder.finish(0.5f);
}

// A refused tap: two low, soft, slightly sagging "bonk"s, the second lower.
std::vector<float> makeNoMerge(int rate) {
    ClipBuilder builder(rate);
    const float pitches[] = {233.08f, 207.65f};
    for (int i = 0; i < 2; ++i) {
        builder.tone({.start = 0.14f * static_cast<float>(i),
                      .length = 0.13f,
                      .freq = pitches[i],
                      .freqEnd = pitches[i] * 0.84f,
                      .glide = 0.08f,
                      .attack = 0.004f,
                      .decay = 0.045f,
                      .harmonics = kWoodHarmonics});
    }
    return builder.finish(0.5f);
}

// Game over: a slow descending A minor arpeggio E5 C5 A4 E4, the last note sagging a little.
std::vector<float> makeOver(int rate) {
    ClipBuilder builder(rate);
    const float notes[] = {kE5, kC5, kA4, kE4};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        builder.tone({.start = 0.18f * static_cast<float>(i),
                      .length = last ? 0.6f : 0.42f,
                      .freq = notes[i],
                      .freqEnd = last ? notes[i] * 0.98f : 0.0f,
                      .gain = last ? 1.0f : 0.85f,
                      .attack = 0.01f,
                      .decay = last ? 0.3f : 0.18f,
                      .vibratoRate = last ? 5.0f : 0.0f,
                      .vibratoDepth = last ? 0.006f : 0.0f,
                      .harmonics = kTriangleHarmonics});
    }
    return builder.finish(0.5f);
}

// A score popup: a bright rising two-note chime, G5 then C6, with a bell shimmer.
std::vector<float> makeMerge(int rate) {
    ClipBuilder builder(rate);
    const float notes[] = {kG5, kC6};
    for (int i = 0; i < 2; ++i) {
        const float start = 0.075f * static_cast<float>(i);
        const float length = i == 0 ? 0.28f : 0.33f;
        builder.tone({.start = start,
                      .length = length,
                      .freq = notes[i],
                      .attack = 0.003f,
                      .decay = 0.14f,
                      .harmonics = kBellHarmonics});
        builder.tone({.start = start,
                      .length = 0.12f,
                      .freq = notes[i] * kBellShimmer,
                      .gain = 0.12f,
                      .attack = 0.003f,
                      .decay = 0.05f,
                      .harmonics = kPureHarmonics});
    }
    return builder.finish(0.5f);
}

// Letters removed: an airy swoosh of rising filtered noise over a faint rising glide.
std::vector<float> makeClear(int rate) {
    return ClipBuilder(rate)
        .swoosh({.length = 0.55f, .centreFrom = 500.0f, .centreTo = 5000.0f, .damping = 0.8f})
        .tone({.start = 0.02f,
               .length = 0.5f,
               .freq = 330.0f,
               .freqEnd = 1320.0f,
               .gain = 0.1f,
               .attack = 0.12f,
               .decay = 0.25f,
               .harmonics = kPureHarmonics})
        .finish(0.5f);
}

// The swap item is armed: a warbling upward "wheep" across an octave.
std::vector<float> makeSwap(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.26f,
               .freq = kA4,
               .freqEnd = kA5,
               .glide = 0.18f,
               .attack = 0.008f,
               .decay = 0.12f,
               .vibratoRate = 18.0f,
               .vibratoDepth = 0.03f})
        .finish(0.45f);
}

// Two letters change places: two glides crossing each other, one up and one down.
std::vector<float> makeMove(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.24f,
               .freq = kC5,
               .freqEnd = kG5,
               .gain = 0.6f,
               .attack = 0.01f,
               .decay = 0.15f})
        .tone({.length = 0.24f,
               .freq = kG5,
               .freqEnd = kC5,
               .gain = 0.6f,
               .attack = 0.01f,
               .decay = 0.15f})
        .finish(0.45f);
}

// A selection is cancelled: a soft blip falling a fifth.
std::vector<float> makeCancle(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.13f,
               .freq = kG5,
               .freqEnd = kC5,
               .glide = 0.09f,
               .attack = 0.003f,
               .decay = 0.05f})
        .finish(0.4f);
}

// A letter is selected for swapping: a short high tick, rising slightly.
std::vector<float> makeSelect(int rate) {
    return ClipBuilder(rate)
        .tone({.length = 0.06f,
               .freq = kE6,
               .freqEnd = kE6 * 1.06f,
               .attack = 0.002f,
               .decay = 0.018f})
        .finish(0.4f);
}

// An item becomes usable: a sparkly rising C major triad capped by a high C.
std::vector<float> makeItemOk(int rate) {
    ClipBuilder builder(rate);
    const float notes[] = {kC6, kE6, kG6};
    for (int i = 0; i < 3; ++i) {
        const float start = 0.06f * static_cast<float>(i);
        builder.tone({.start = start,
                      .length = 0.35f,
                      .freq = notes[i],
                      .gain = 0.8f,
                      .attack = 0.003f,
                      .decay = 0.16f,
                      .harmonics = kBellHarmonics});
        builder.tone({.start = start,
                      .length = 0.1f,
                      .freq = notes[i] * kBellShimmer,
                      .gain = 0.1f,
                      .attack = 0.003f,
                      .decay = 0.04f,
                      .harmonics = kPureHarmonics});
    }
    builder.tone({.start = 0.2f,
                  .length = 0.38f,
                  .freq = kC7,
                  .gain = 0.45f,
                  .attack = 0.004f,
                  .decay = 0.18f,
                  .harmonics = kSoftHarmonics});
    return builder.finish(0.5f);
}

}  // namespace

std::array<engine::AudioClipPtr, kSoundCount> allSounds(const SoundSet& sounds) {
    return {sounds.click, sounds.button, sounds.restart, sounds.noMerge,
            sounds.over,  sounds.merge,  sounds.clear,   sounds.swap,
            sounds.move,  sounds.cancle, sounds.select,  sounds.itemOk};
}

SoundSet synthesizeSounds(int sampleRate) {
    const int rate = std::max(sampleRate, 8000);
    // Each clip is synthesised when it is first played (or its samples are first asked for).
    auto clip = [rate](const char* name, std::vector<float> (*recipe)(int)) {
        return std::make_shared<const engine::AudioClip>(
            name, rate, engine::AudioClip::Synthesis([rate, recipe] { return recipe(rate); }));
    };
    return {.click = clip("click", makeClick),
            .button = clip("button", makeButton),
            .restart = clip("restart", makeRestart),
            .noMerge = clip("noMerge", makeNoMerge),
            .over = clip("over", makeOver),
            .merge = clip("merge", makeMerge),
            .clear = clip("clear", makeClear),
            .swap = clip("swap", makeSwap),
            .move = clip("move", makeMove),
            .cancle = clip("cancle", makeCancle),
            .select = clip("select", makeSelect),
            .itemOk = clip("itemOk", makeItemOk)};
}

}  // namespace scene
