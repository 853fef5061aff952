// The synthesised cue clips: names, lengths, levels, silent edges, distinctness, repeatability.
#include "scene/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

namespace {

using engine::AudioClipPtr;
using scene::SoundSet;

struct Field {
    const char* name;
    AudioClipPtr SoundSet::*member;
    double maxSeconds;
};

constexpr Field kFields[] = {
    {"click", &SoundSet::click, 0.7},     {"button", &SoundSet::button, 0.7},
    {"restart", &SoundSet::restart, 0.7}, {"noMerge", &SoundSet::noMerge, 0.7},
    {"over", &SoundSet::over, 1.2},       {"merge", &SoundSet::merge, 0.7},
    {"clear", &SoundSet::clear, 0.7},     {"swap", &SoundSet::swap, 0.7},
    {"move", &SoundSet::move, 0.7},       {"cancle", &SoundSet::cancle, 0.7},
    {"select", &SoundSet::select, 0.7},   {"itemOk", &SoundSet::itemOk, 0.7},
};

float peakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// Cosine similarity of the two clips over their common length.
double similarity(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t count = std::min(a.size(), b.size());
    double dot = 0.0, energyA = 0.0, energyB = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        dot += double(a[i]) * b[i];
        energyA += double(a[i]) * a[i];
        energyB += double(b[i]) * b[i];
    }
    return dot / std::sqrt(energyA * energyB + 1e-12);
}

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
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, field.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        const double seconds = double(clip->samples().size()) / clip->sampleRate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, field.maxSeconds);
    }
}

TEST_F(SoundsTest, AllSoundsListsTheFieldsInOrder) {
    const auto all = scene::allSounds(sounds());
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
        EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(),
                                [](float s) { return std::isfinite(s); }));
    }
}

// A clip that starts or stops on a non-zero sample is heard as a click.
TEST_F(SoundsTest, ClipsFadeInAndOutFromSilence) {
    for (const auto& clip : scene::allSounds(sounds())) {
        SCOPED_TRACE(clip->name);
        const auto& samples = clip->samples();
        const std::size_t edge = clip->sampleRate / 2000;  // half a millisecond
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
        EXPECT_EQ(first[i]->samples(), second[i]->samples()) << first[i]->name;
    }
}

// A clip costs nothing until it is first played: asking for one clip's samples makes that clip
// alone, once; later asks get the same samples.
TEST(SoundSynthesis, EachClipIsMadeWhenItsSamplesAreFirstAskedFor) {
    const SoundSet sounds = scene::synthesizeSounds();
    for (const auto& clip : scene::allSounds(sounds))
        EXPECT_FALSE(clip->synthesised()) << clip->name;
    const std::vector<float>& merge = sounds.merge->samples();
    EXPECT_TRUE(sounds.merge->synthesised());
    EXPECT_FALSE(merge.empty());
    for (const auto& clip : scene::allSounds(sounds)) {
        if (clip != sounds.merge) {
            EXPECT_FALSE(clip->synthesised()) << clip->name;
        }
    }
    EXPECT_EQ(&sounds.merge->samples(), &merge);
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
        EXPECT_NEAR(double(low[i]->samples().size()), full[i]->samples().size() / 2.0, 3.0);
        const float peak = peakOf(low[i]->samples());
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.5f + 1e-4f);
    }
}

}  // namespace
