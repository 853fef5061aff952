// The synthesised cue clips: names, lengths, levels, silent edges, distinctness, repeatability.
#include "scene/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

namespace {

using engine::AudioClipPtr;
using scene::SoundSet;

// One row per cue: the name its clip must carry, the member of SoundSet that holds the clip, and
// the longest it may last in seconds. The member pointer lets one loop visit the fields of any
// SoundSet, as in sounds().*field.member.
struct Field {
    const char* name;
    AudioClipPtr SoundSet::*member;
    double maxSeconds;
};

// The rows stand in the order in which scene::allSounds lists the clips, since one test pairs the
// two by index. A new cue needs a row at the matching place here and in kFingerprints.
constexpr Field kFields[] = {
    {"click", &SoundSet::click, 0.7},     {"button", &SoundSet::button, 0.7},
    {"restart", &SoundSet::restart, 0.7}, {"noMerge", &SoundSet::noMerge, 0.7},
    {"over", &SoundSet::over, 1.2},       {"merge", &SoundSet::merge, 0.7},
    {"clear", &SoundSet::clear, 0.7},     {"swap", &SoundSet::swap, 0.7},
    {"move", &SoundSet::move, 0.7},       {"cancle", &SoundSet::cancle, 0.7},
    {"select", &SoundSet::select, 0.7},   {"itemOk", &SoundSet::itemOk, 0.7},
};

// The largest distance from zero on either side, so a clip swinging from -0.4 to 0.3 has a peak of
// 0.4. An empty span gives 0.
float peakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// Cosine similarity of the two clips over their common length.
double similarity(const std::vector<float>& a, const std::vector<float>& b) {
    // The clips are compared from their first samples with no shift tried, and the tail of the
    // longer one counts neither in the dot product nor in its energy.
    const std::size_t count = std::min(a.size(), b.size());
    double dot = 0.0, energyA = 0.0, energyB = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        dot += double(a[i]) * b[i];
        energyA += double(a[i]) * a[i];
        energyB += double(b[i]) * b[i];
    }
    // The small term keeps the divisor above zero, so a silent clip gives 0 instead of NaN.
    return dot / std::sqrt(energyA * energyB + 1e-12);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own SoundSet and no
// samples made by an earlier one.
class SoundsTest : public ::testing::Test {
protected:
    const SoundSet& sounds() const { return sounds_; }

private:
    SoundSet sounds_ = scene::synthesizeSounds();
};

TEST_F(SoundsTest, EveryCueHasAClipNamedAfterItsFieldOfAPlayableLength) {
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.name);
        const AudioClipPtr& clip = sounds().*field.member;
        // Fatal, because the lines below dereference the clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, field.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        // The cast keeps the fraction: 3308 samples at 44100 a second are 0.075 seconds, where
        // integer division would give 0.
        const double seconds = double(clip->samples().size()) / clip->sampleRate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, field.maxSeconds);
    }
}

TEST_F(SoundsTest, AllSoundsListsTheFieldsInOrder) {
    const auto all = scene::allSounds(sounds());
    // Stops the test on a size mismatch, before the loop indexes kFields by a position in the
    // list.
    ASSERT_EQ(all.size(), std::size(kFields));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], sounds().*kFields[i].member) << kFields[i].name;
    }
}

// Loud enough to hear, but leaving room for several overlapping one-shots.
TEST_F(SoundsTest, PeaksStayNearHalfScale) {
    for (const auto& clip : scene::allSounds(sounds())) {
        SCOPED_TRACE(clip->name);
        const float peak = peakOf(clip->samples());
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.5f + 1e-4f);
        // Needed beside the peak limits: std::max(peak, NaN) keeps peak, so peakOf would pass over
        // a NaN sample unnoticed.
        EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(),
                                [](float s) { return std::isfinite(s); }));
    }
}

// A clip that starts or stops on a non-zero sample is heard as a click.
TEST_F(SoundsTest, ClipsFadeInAndOutFromSilence) {
    for (const auto& clip : scene::allSounds(sounds())) {
        SCOPED_TRACE(clip->name);
        const auto& samples = clip->samples();
        // Integer division: 44100 / 2000 gives 22 samples.
        const std::size_t edge = clip->sampleRate / 2000;  // half a millisecond
        // Fatal, because taking first(edge) or last(edge) of a shorter span is undefined. With an
        // edge of 22 the clip must exceed 88 samples, which also keeps the two windows apart.
        ASSERT_GT(samples.size(), 4 * edge);
        EXPECT_LT(std::abs(samples.front()), 1e-4f);
        EXPECT_LT(std::abs(samples.back()), 1e-4f);
        EXPECT_LT(peakOf(std::span(samples).first(edge)), 0.1f);
        EXPECT_LT(peakOf(std::span(samples).last(edge)), 0.1f);
    }
}

TEST_F(SoundsTest, NoTwoCuesSoundAlike) {
    const auto all = scene::allSounds(sounds());
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // The absolute value also catches a clip that is another one turned upside down: its
            // similarity is near -1, yet it sounds the same.
            EXPECT_LT(std::abs(similarity(all[i]->samples(), all[j]->samples())), 0.5)
                << all[i]->name << " vs " << all[j]->name;
        }
    }
}

// The noise of the swoosh comes from a seeded source: every start-up sounds the same.
TEST_F(SoundsTest, SynthesisIsRepeatable) {
    const SoundSet again = scene::synthesizeSounds();
    const auto first = scene::allSounds(sounds());
    const auto second = scene::allSounds(again);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compares the samples exactly, with no tolerance.
        EXPECT_EQ(first[i]->samples(), second[i]->samples()) << first[i]->name;
    }
}

// What each clip sounded like when its oscillator took a sine and cosine of the phase every
// sample: its length, its loudness (RMS) and eight samples spread over it. The clips may move
// from that only by rounding.
struct Fingerprint {
    const char* name;
    std::size_t length;
    double rms;
    std::array<float, 8> samples;
};
// Rows are matched to scene::allSounds by index, and the lengths hold for the default rate of
// 44100.
const Fingerprint kFingerprints[] = {
    {"click",
     3308,
     0.130396,
     {-0.137212, -0.242342, -0.080465, 0.129094, -0.024988, 0.060612, -0.037888, -0.004470}},
    {"button",
     5292,
     0.096457,
     {-0.219415, -0.006859, 0.107409, -0.089220, -0.009449, 0.024964, -0.012874, -0.002959}},
    {"restart",
     26901,
     0.130183,
     {0.041250, 0.091816, -0.142547, -0.216581, -0.138298, -0.084213, -0.061824, -0.033915}},
    {"noMerge",
     11907,
     0.144576,
     {-0.259398, 0.138428, 0.056367, -0.005309, 0.275183, -0.122300, -0.003098, -0.050219}},
    {"over",
     50274,
     0.157714,
     {-0.009482, 0.172484, -0.387211, -0.079664, -0.200688, 0.180284, -0.108321, -0.057220}},
    {"merge",
     17861,
     0.121629,
     {0.161241, -0.152375, -0.259090, -0.062026, -0.061587, 0.059738, 0.059250, 0.030550}},
    {"clear",
     24255,
     0.093876,
     {0.029108, -0.027229, 0.132064, -0.284605, 0.101731, 0.094218, -0.043910, 0.013382}},
    {"swap",
     11466,
     0.150593,
     {-0.270263, 0.064420, -0.037556, 0.011598, 0.102907, 0.026096, 0.081254, 0.045991}},
    {"move",
     10584,
     0.122963,
     {0.226103, 0.158033, -0.246316, 0.093634, 0.049712, 0.015497, -0.084635, 0.037521}},
    {"cancle",
     5733,
     0.122866,
     {-0.104726, 0.218171, -0.166277, -0.110188, 0.056836, 0.059975, -0.053274, 0.006356}},
    {"select",
     2646,
     0.111036,
     {-0.311542, -0.156025, -0.075808, -0.049421, -0.045919, -0.046665, -0.015745, 0.009594}},
    {"itemOk",
     25578,
     0.104904,
     {-0.191399, -0.457968, -0.088280, -0.091575, -0.004823, 0.005288, 0.003153, 0.003803}}};

TEST_F(SoundsTest, EveryClipSoundsAsItAlwaysHas) {
    const auto all = scene::allSounds(sounds());
    ASSERT_EQ(std::size(kFingerprints), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Fingerprint& expected = kFingerprints[i];
        SCOPED_TRACE(expected.name);
        const std::vector<float>& samples = all[i]->samples();
        EXPECT_EQ(all[i]->name, expected.name);
        // Fatal, because the sample positions below are fractions of the length; in a clip of
        // another length they would fall on other moments.
        ASSERT_EQ(samples.size(), expected.length);
        double energy = 0.0;
        for (float sample : samples)
            energy += double(sample) * sample;
        EXPECT_NEAR(std::sqrt(energy / samples.size()), expected.rms, 2e-5);
        for (std::size_t k = 1; k <= expected.samples.size(); ++k) {
            // Reads at one ninth to eight ninths of the clip, leaving out the silent ends.
            // Multiplying before dividing matters, since k / 9 alone is 0: for 50274 samples, k =
            // 8 reads index 44688.
            EXPECT_NEAR(samples[samples.size() * k / 9], expected.samples[k - 1], 3e-4) << k;
        }
    }
}

// A clip costs nothing until it is first played: asking for one clip's samples makes that clip
// alone, once; later asks get the same samples.
TEST(SoundSynthesis, EachClipIsMadeWhenItsSamplesAreFirstAskedFor) {
    const SoundSet sounds = scene::synthesizeSounds();
    for (const auto& clip : scene::allSounds(sounds))
        EXPECT_FALSE(clip->synthesised()) << clip->name;
    // Kept as a reference, so that the later asks can be compared with this very vector.
    const std::vector<float>& merge = sounds.merge->samples();
    EXPECT_TRUE(sounds.merge->synthesised());
    EXPECT_FALSE(merge.empty());
    for (const auto& clip : scene::allSounds(sounds)) {
        if (clip != sounds.merge) {
            EXPECT_FALSE(clip->synthesised()) << clip->name;
        }
    }
    EXPECT_EQ(&sounds.merge->samples(), &merge);
    // The same vector could have been refilled, so its buffer must be the same one too.
    EXPECT_EQ(sounds.merge->samples().data(), merge.data()) << "made again";
}

TEST_F(SoundsTest, OtherSampleRatesKeepDurationsAndLevels) {
    const SoundSet half = scene::synthesizeSounds(22050);
    const auto full = scene::allSounds(sounds());
    const auto low = scene::allSounds(half);
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i]->name);
        EXPECT_EQ(low[i]->name, full[i]->name);
        EXPECT_EQ(low[i]->sampleRate, 22050);
        // Half the rate needs half the samples for the same duration: 26901 become about 13450.
        // The margin of 3 leaves room for rounding to whole samples.
        EXPECT_NEAR(double(low[i]->samples().size()), full[i]->samples().size() / 2.0, 3.0);
        const float peak = peakOf(low[i]->samples());
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.5f + 1e-4f);
    }
}

}  // namespace
