// Mixing overlapping one-shots: the pure mixer, the voice pool and the SDL device wrapper.
#include "backend/sdl/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using backend::AudioMixer;
using backend::mixVoices;
using backend::Voice;
using backend::VoicePool;

engine::AudioClipPtr makeClip(std::vector<float> samples, int rate = 44100,
                              std::string name = "test") {
    return std::make_shared<const engine::AudioClip>(std::move(name), rate, std::move(samples));
}

Voice voiceOf(const std::vector<float>& samples, double step = 1.0) {
    return Voice{.samples = samples.data(),
                 .length = static_cast<int>(samples.size()),
                 .position = 0.0,
                 .step = step};
}

TEST(MixVoicesTest, SumsOverlappingVoicesAndRetiresTheFinishedOne) {
    const std::vector<float> shortClip(4, 0.25f);
    const std::vector<float> longClip(8, 0.125f);
    std::vector<Voice> voices = {voiceOf(shortClip), Voice{}, voiceOf(longClip)};
    std::vector<float> out(6, 9.0f);  // stale contents must be overwritten

    mixVoices(voices, out.data(), 6);

    EXPECT_EQ(out, (std::vector<float>{0.375f, 0.375f, 0.375f, 0.375f, 0.125f, 0.125f}));
    EXPECT_FALSE(voices[0].active());
    EXPECT_FALSE(voices[1].active());
    ASSERT_TRUE(voices[2].active());
    EXPECT_DOUBLE_EQ(voices[2].position, 6.0);

    mixVoices(voices, out.data(), 6);
    EXPECT_EQ(out, (std::vector<float>{0.125f, 0.125f, 0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(voices[2].active());
}

// A voice whose last sample is the buffer's last frame frees its slot in the same call.
TEST(MixVoicesTest, VoiceEndingOnTheBufferEdgeIsFreedAtOnce) {
    const std::vector<float> clip = {0.1f, 0.2f, 0.3f};
    std::vector<Voice> voices = {voiceOf(clip)};
    std::vector<float> out(3);
    mixVoices(voices, out.data(), 3);
    EXPECT_EQ(out, clip);
    EXPECT_FALSE(voices[0].active());
}

// A clip at half the output rate is stretched by linear interpolation.
TEST(MixVoicesTest, ResamplesByInterpolating) {
    const std::vector<float> clip = {0.0f, 0.4f, 0.2f};
    std::vector<Voice> voices = {voiceOf(clip, 0.5)};
    std::vector<float> out(7);
    mixVoices(voices, out.data(), 7);
    const std::vector<float> expected = {0.0f, 0.2f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f);
    EXPECT_FALSE(voices[0].active());
}

TEST(MixVoicesTest, LoudSumsAreLimitedInsideFullScale) {
    const std::vector<float> loud = {0.6f, -0.6f, 0.3f};
    std::vector<Voice> voices = {voiceOf(loud), voiceOf(loud), voiceOf(loud), voiceOf(loud)};
    std::vector<float> out(3);
    mixVoices(voices, out.data(), 3);
    EXPECT_GT(out[0], backend::kLimiterKnee);
    EXPECT_LE(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -out[0]);
    EXPECT_GT(out[2], backend::kLimiterKnee);  // 1.2 is squeezed too
    EXPECT_LT(out[2], out[0]);
}

TEST(SoftLimitTest, IdentityBelowTheKneeThenMonotonicTowardsOne) {
    const float inputs[] = {-100.0f, -3.0f, -1.0f, -0.85f, -0.8f, -0.3f, 0.0f,
                            0.3f,    0.8f,  0.85f, 1.0f,   3.0f,  100.0f};
    float previous = -2.0f;
    for (float input : inputs) {
        SCOPED_TRACE(input);
        const float output = backend::softLimit(input);
        EXPECT_LE(std::abs(output), 1.0f);
        EXPECT_GE(output, previous);
        if (std::abs(input) <= backend::kLimiterKnee) {
            EXPECT_EQ(output, input);
        } else {
            EXPECT_LT(std::abs(output), std::abs(input));
            EXPECT_EQ(std::signbit(output), std::signbit(input));
        }
        previous = output;
    }
}

TEST(VoicePoolTest, ReusesFinishedSlotsThenReplacesTheOldestVoice) {
    VoicePool pool;
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < VoicePool::kCapacity; ++i) {
        clips.push_back(makeClip(std::vector<float>(100 + i, 0.01f)));
        EXPECT_EQ(pool.start(clips.back(), 44100), i);
    }
    EXPECT_EQ(pool.activeCount(), VoicePool::kCapacity);

    // Full: the next clip takes the slot of the first one started.
    const auto extra = makeClip(std::vector<float>(1000, 0.01f));
    EXPECT_EQ(pool.start(extra, 44100), 0);
    EXPECT_EQ(pool.clipAt(0), extra);
    EXPECT_EQ(pool.activeCount(), VoicePool::kCapacity);
    // Now slot 1 holds the oldest voice.
    EXPECT_EQ(pool.start(makeClip({0.1f}), 44100), 1);

    // After 102 frames every clip shorter than that has finished and freed its slot.
    std::vector<float> out(102);
    pool.mix(out.data(), 102);
    EXPECT_EQ(pool.clipAt(2), nullptr);
    EXPECT_EQ(pool.clipAt(0), extra);
    const int freeSlot = pool.start(makeClip({0.1f}), 44100);
    EXPECT_EQ(freeSlot, 1);  // a free slot goes before replacing the oldest voice (slot 3)
}

TEST(VoicePoolTest, IgnoresClipsThatCannotPlay) {
    VoicePool pool;
    EXPECT_EQ(pool.start(nullptr, 44100), -1);
    EXPECT_EQ(pool.start(makeClip({}), 44100), -1);
    EXPECT_EQ(pool.start(makeClip({0.5f}, 0), 44100), -1);
    EXPECT_EQ(pool.activeCount(), 0);
}

// The pool keeps a clip alive while it sounds, even if the game dropped it.
TEST(VoicePoolTest, KeepsAPlayingClipAlive) {
    VoicePool pool;
    auto clip = makeClip(std::vector<float>(8, 0.5f));
    std::weak_ptr<const engine::AudioClip> watch = clip;
    pool.start(clip, 44100);
    clip.reset();
    ASSERT_FALSE(watch.expired());
    std::vector<float> out(8);
    pool.mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
}

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverTest : public ::testing::Test {
protected:
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    void SetUp() override {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    }
    void TearDown() override {
        if (saved_) {
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(AudioDriverTest, MutedMixerOpensNoDeviceAndAcceptsCues) {
    useDriver("dummy");
    AudioMixer mixer(true);
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_TRUE(mixer.deviceError().empty());
    mixer.play(makeClip({0.1f, 0.2f}));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(AudioDriverTest, MissingDriverLeavesTheMixerSilentButWorking) {
    useDriver("no-such-driver");
    AudioMixer mixer;
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_FALSE(mixer.deviceError().empty());
    mixer.play(makeClip({0.1f, 0.2f}));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

// Waits (up to far more than the clips' length) for the device's thread to finish the voices.
bool voicesEnd(const AudioMixer& mixer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.activeVoices() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return mixer.activeVoices() == 0;
}

// An idle mixer keeps no device running (its thread would wake every buffer); a clip makes it
// run, it stays while the clip sounds, and it comes back for the next clip.
TEST_F(AudioDriverTest, DeviceRunsOnlyWhileAVoicePlays) {
    useDriver("dummy");
    AudioMixer mixer(false, 0.0);
    ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
    EXPECT_FALSE(mixer.deviceRunning()) << "no clip yet";

    const auto clip = makeClip(std::vector<float>(4410, 0.2f));  // 100 ms
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the device opened with the mixer" : "a device opened again");
        mixer.play(clip);
        EXPECT_TRUE(mixer.deviceRunning());
        EXPECT_EQ(mixer.activeVoices(), 1);
        mixer.closeIdleDevice();
        EXPECT_TRUE(mixer.deviceRunning()) << "a voice still plays";
        ASSERT_TRUE(voicesEnd(mixer)) << "the device's thread mixes the clip to its end";
        mixer.closeIdleDevice();
        EXPECT_FALSE(mixer.deviceRunning());
        EXPECT_TRUE(mixer.hasDevice());
    }
    // Cues that cannot sound do not bring the device back.
    mixer.play(nullptr);
    mixer.play(makeClip({}));
    EXPECT_FALSE(mixer.deviceRunning());
}

// A paused game steps no frames that would close the device once idle: suspend() closes it at
// once, and the voices still sounding go on with the next clip.
TEST_F(AudioDriverTest, SuspendClosesTheDeviceAtOnceAndKeepsTheVoices) {
    useDriver("dummy");
    AudioMixer mixer(false, 60.0);
    ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
    const auto clip = makeClip(std::vector<float>(44100, 0.2f));  // 1 s
    mixer.play(clip);
    ASSERT_TRUE(mixer.deviceRunning());
    mixer.suspend();
    EXPECT_FALSE(mixer.deviceRunning());
    EXPECT_EQ(mixer.activeVoices(), 1);
    mixer.play(clip);
    EXPECT_TRUE(mixer.deviceRunning());
    EXPECT_EQ(mixer.activeVoices(), 2);
}

// The device outlives the last voice by the idle time, so that a burst of cues shares it and
// the tail of a clip still in the device's buffer is played, not cut.
TEST_F(AudioDriverTest, DeviceStaysForTheIdleTimeAfterTheLastVoice) {
    useDriver("dummy");
    AudioMixer mixer(false, 60.0);
    ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
    mixer.play(makeClip(std::vector<float>(441, 0.2f)));
    ASSERT_TRUE(voicesEnd(mixer));
    mixer.closeIdleDevice();
    EXPECT_TRUE(mixer.deviceRunning());
}

TEST_F(AudioDriverTest, DummyDevicePlaysVoicesToTheirEnd) {
    useDriver("dummy");
    AudioMixer mixer;
    ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
    EXPECT_GT(mixer.deviceRate(), 0);

    const auto clip = makeClip(std::vector<float>(2205, 0.2f));  // 50 ms
    mixer.play(clip);
    mixer.play(clip);
    EXPECT_GE(mixer.activeVoices(), 1);

    EXPECT_TRUE(voicesEnd(mixer));
}

// A mixer that starts later loads no audio driver until start(); the cues asked for before it
// are neither made nor lost: they sound when it starts, and a synthesised clip is made then.
TEST_F(AudioDriverTest, AMixerStartedLaterSoundsTheCuesAskedForBeforeIt) {
    useDriver("dummy");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "another test left the audio driver loaded";
    AudioMixer mixer(false, 60.0, AudioMixer::StartAt::Later);
    bool made = false;
    const auto cue = std::make_shared<const engine::AudioClip>(
        "restart", 44100, engine::AudioClip::Synthesis([&made] {
            made = true;
            return std::vector<float>(44100, 0.2f);
        }));
    mixer.play(cue);
    mixer.play(makeClip(std::vector<float>(44100, 0.1f)));
    EXPECT_FALSE(mixer.started());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the driver loaded before start()";
    EXPECT_FALSE(made);
    EXPECT_EQ(mixer.activeVoices(), 0);

    mixer.start();
    ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
    EXPECT_TRUE(made);
    EXPECT_TRUE(mixer.deviceRunning());
    EXPECT_EQ(mixer.activeVoices(), 2);
    mixer.start();  // once only: the cues do not sound twice
    EXPECT_EQ(mixer.activeVoices(), 2);
}

// Muted, start() loads nothing and the cues asked for before it stay silent.
TEST_F(AudioDriverTest, AMutedMixerStartedLaterStaysSilent) {
    useDriver("dummy");
    AudioMixer mixer(true, 60.0, AudioMixer::StartAt::Later);
    mixer.play(makeClip(std::vector<float>(441, 0.2f)));
    mixer.start();
    EXPECT_TRUE(mixer.started());
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_TRUE(mixer.deviceError().empty());
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
