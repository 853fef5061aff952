// The desktop's sound output: one SDL audio device that mixes overlapping one-shot clips.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace backend {

// One sounding clip as the audio thread sees it. It does not own the samples: the voice pool
// keeps the clip alive, so the audio thread never frees memory.
struct Voice {
    const float* samples = nullptr;  // nullptr: the voice is free
    int length = 0;                  // samples in the clip
    double position = 0.0;           // read position in clip samples
    double step = 1.0;               // clip samples per output frame (clip rate / device rate)

    bool active() const { return samples != nullptr; }
};

// Mixes every active voice into `out` (mono, `frames` samples), overwriting it, advances their
// positions and frees the voices that reached their end. The sum passes through a soft limiter
// that leaves quiet mixes untouched and keeps every sample inside [-1, 1].
void mixVoices(std::span<Voice> voices, float* out, int frames);

// The limiter used by mixVoices: identity up to kLimiterKnee, then a smooth curve towards 1.
float softLimit(float sample);
inline constexpr float kLimiterKnee = 0.8f;

// A fixed set of voice slots. Starting a clip takes a free slot, or the oldest when all are
// busy. Every call except mix() belongs to the game's thread; mix() runs on the audio thread,
// and the caller keeps both apart (the device lock).
class VoicePool {
public:
    static constexpr int kCapacity = 16;

    // Starts `clip` for output at `outputRate` frames per second; empty clips are ignored.
    // Returns the slot used, or -1.
    int start(const engine::AudioClipPtr& clip, int outputRate);
    void mix(float* out, int frames) { mixVoices(voices_, out, frames); }
    int activeCount() const;
    // The clip a slot plays, or null once it has finished.
    engine::AudioClipPtr clipAt(int slot) const;

private:
    int chooseSlot() const;

    std::array<Voice, kCapacity> voices_{};
    std::array<engine::AudioClipPtr, kCapacity> owners_{};  // keeps each slot's samples alive
    std::array<std::uint64_t, kCapacity> startedAt_{};      // start order, to find the oldest
    std::uint64_t started_ = 0;
};

// Plays the game's cues on the default audio device. With `muted`, or when no device can be
// opened (no sound card, no audio driver), it stays silent and every play() is accepted.
//
// Made with StartAt::Later, it loads no audio driver until start(): a window starts its sound
// after its first frame is on screen, since SDL's audio drivers load and connect to the sound
// server (tens of libraries, a few milliseconds). Clips played before start() sound when it
// comes.
//
// The device is open only while clips sound: an open SDL device wakes its thread every buffer
// to mix (or, paused, to write silence), which an idle game should not pay for. It is closed
// once nothing has sounded for `idleSecondsBeforeClose` (see closeIdleDevice()) and opened
// again, paused, by the next play(), which starts the clip before it lets the device run.
class AudioMixer : public engine::AudioSink {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 512;
    // Long enough for a burst of cues to share one device and for the device to play out the
    // last clip's tail before it closes.
    static constexpr double kIdleSecondsBeforeClose = 2.0;

    enum class StartAt { Now, Later };

    explicit AudioMixer(bool muted = false, double idleSecondsBeforeClose = kIdleSecondsBeforeClose,
                        StartAt startAt = StartAt::Now);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void play(const engine::AudioClipPtr& clip) override;

    // Loads the audio driver and opens the device (once; nothing when muted), then plays the
    // clips asked for before it.
    void start();
    bool started() const { return started_; }

    // Called once a frame on the game's thread: closes the device when no voice has played for
    // the idle time. Closing waits for SDL's audio thread to finish (a few buffers' time).
    void closeIdleDevice();
    // Closes the device at once (the game is paused and steps no frames to close it later).
    // Voices still sounding go on when the next play() opens it again.
    void suspend() { closeDevice(); }
    // Seconds until closeIdleDevice() would close the open device (0 while voices play,
    // infinity with no device open): a frame loop that sleeps wakes for it then.
    double secondsUntilIdleClose() const;

    // Whether sound goes to a device: one could be opened when the mixer started.
    bool hasDevice() const { return available_; }
    // Whether the device is open and running (not closed, not paused).
    bool deviceRunning() const;
    // Why there is no device: empty when muted or when the device could be opened.
    const std::string& deviceError() const { return deviceError_; }
    int deviceRate() const { return deviceRate_; }
    int activeVoices() const;

private:
    using Clock = std::chrono::steady_clock;

    // Holds SDL's audio subsystem from start() to the end of the mixer's lifetime.
    class AudioSubsystem {
    public:
        AudioSubsystem() = default;
        ~AudioSubsystem();
        AudioSubsystem(const AudioSubsystem&) = delete;
        AudioSubsystem& operator=(const AudioSubsystem&) = delete;
        // Loads the audio driver; true when it is ready.
        bool start();
        bool ready() const { return ready_; }

    private:
        bool ready_ = false;
    };

    // Opens the default device, paused; false (and deviceError()) when it cannot be had.
    bool openDevice();
    void closeDevice();
    void fill(float* stream, int frames);
    static void SDLCALL audioCallback(void* self, Uint8* stream, int bytes);

    AudioSubsystem subsystem_;  // declared first: outlives the device
    bool muted_ = false;
    bool started_ = false;
    std::vector<engine::AudioClipPtr> beforeStart_;  // played before start(), sounded by it
    SDL_AudioDeviceID device_ = 0;
    bool available_ = false;
    std::string deviceError_;
    int deviceRate_ = kSampleRate;
    int channels_ = 1;
    std::vector<float> mono_;  // the callback's mix buffer, sized when the device opens
    VoicePool voices_;
    Clock::duration idleBeforeClose_;
    Clock::time_point lastSound_;  // when a voice was last seen or started
};

}  // namespace backend
