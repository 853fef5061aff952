#include "backend/sdl/audio_mixer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace backend {
namespace {

// Adds one voice to `out`, reading the clip with linear interpolation, and frees the voice once
// its position has passed the clip's last sample.
void addVoice(Voice& voice, float* out, int frames) {
    for (int n = 0; n < frames; ++n) {
        const auto index = static_cast<int>(voice.position);
        if (index >= voice.length) break;
        const float fraction = static_cast<float>(voice.position - index);
        const float current = voice.samples[index];
        const float next = index + 1 < voice.length ? voice.samples[index + 1] : 0.0f;
        out[n] += current + (next - current) * fraction;
        voice.position += voice.step;
    }
    if (static_cast<int>(voice.position) >= voice.length) voice = Voice{};
}

}  // namespace

float softLimit(float sample) {
    const float magnitude = std::abs(sample);
    if (magnitude <= kLimiterKnee) return sample;
    const float headroom = 1.0f - kLimiterKnee;
    const float limited =
        kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
    return std::copysign(std::min(limited, 1.0f), sample);
}

void mixVoices(std::span<Voice> voices, float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& voice : voices) {
        if (voice.active()) addVoice(voice, out, frames);
    }
    for (int n = 0; n < frames; ++n)
        out[n] = softLimit(out[n]);
}

int VoicePool::start(const engine::AudioClipPtr& clip, int outputRate) {
    if (!clip || clip->samples().empty() || clip->sampleRate <= 0 || outputRate <= 0) return -1;
    const int slot = chooseSlot();
    owners_[slot] = clip;
    voices_[slot] = Voice{.samples = clip->samples().data(),
                          .length = static_cast<int>(clip->samples().size()),
                          .position = 0.0,
                          .step = static_cast<double>(clip->sampleRate) / outputRate};
    startedAt_[slot] = ++started_;
    return slot;
}

int VoicePool::activeCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& voice) { return voice.active(); }));
}

engine::AudioClipPtr VoicePool::clipAt(int slot) const {
    if (slot < 0 || slot >= kCapacity || !voices_[slot].active()) return nullptr;
    return owners_[slot];
}

int VoicePool::chooseSlot() const {
    int oldest = 0;
    for (int slot = 0; slot < kCapacity; ++slot) {
        if (!voices_[slot].active()) return slot;
        if (startedAt_[slot] < startedAt_[oldest]) oldest = slot;
    }
    return oldest;
}

namespace {

// libasound prints every failure of its own on standard error (a machine without a sound card
// gets eight lines when SDL tries ALSA). The mixer reports a missing device itself, once.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Loads libasound (SDL loads the same library when it tries ALSA) and silences it. The library
// stays loaded for the rest of the run, so that the handler stays in place.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaError);
    }
}

}  // namespace

bool AudioMixer::AudioSubsystem::start() {
    if (ready_) return true;
    quietAlsa();
    ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return ready_;
}

AudioMixer::AudioSubsystem::~AudioSubsystem() {
    if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer::AudioMixer(bool muted, double idleSecondsBeforeClose, StartAt startAt)
    : muted_(muted),
      idleBeforeClose_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(std::max(idleSecondsBeforeClose, 0.0)))),
      lastSound_(Clock::now()) {
    if (startAt == StartAt::Now) start();
}

void AudioMixer::start() {
    if (started_) return;
    started_ = true;
    if (muted_) return;
    if (subsystem_.start()) {
        available_ = openDevice();
    } else {
        deviceError_ = SDL_GetError();
    }
    if (!available_ && deviceError_.empty()) deviceError_ = "no audio device";
    std::vector<engine::AudioClipPtr> waiting;
    waiting.swap(beforeStart_);
    for (const engine::AudioClipPtr& clip : waiting)
        play(clip);
}

AudioMixer::~AudioMixer() {
    closeDevice();
}

bool AudioMixer::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioMixer::audioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // SDL converts the sample format; rate and channel count are taken as the device has them.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        deviceError_ = SDL_GetError();
        return false;
    }
    // No callback runs yet: a device opens paused.
    deviceRate_ = obtained.freq > 0 ? obtained.freq : kSampleRate;
    channels_ = std::max<int>(1, obtained.channels);
    mono_.assign(std::max<std::size_t>(obtained.samples, kBufferFrames), 0.0f);
    return true;
}

void AudioMixer::closeDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void AudioMixer::play(const engine::AudioClipPtr& clip) {
    if (!started_ && !muted_ && clip) {
        // Kept for start(); a burst longer than the voices would not all sound anyway.
        if (beforeStart_.size() < VoicePool::kCapacity) beforeStart_.push_back(clip);
        return;
    }
    if (!available_ || !clip || clip->samples().empty()) return;  // nothing to open a device for
    if (device_ == 0 && !openDevice()) return;
    SDL_LockAudioDevice(device_);
    const int slot = voices_.start(clip, deviceRate_);
    SDL_UnlockAudioDevice(device_);
    if (slot < 0) return;
    // A device just opened starts with the clip in its first buffer.
    SDL_PauseAudioDevice(device_, 0);
    lastSound_ = Clock::now();
}

void AudioMixer::closeIdleDevice() {
    if (device_ == 0) return;
    const Clock::time_point now = Clock::now();
    if (activeVoices() > 0) {
        lastSound_ = now;
        return;
    }
    if (now - lastSound_ >= idleBeforeClose_) closeDevice();
}

double AudioMixer::secondsUntilIdleClose() const {
    if (device_ == 0) return std::numeric_limits<double>::infinity();
    if (activeVoices() > 0) return 0;
    const std::chrono::duration<double> left = idleBeforeClose_ - (Clock::now() - lastSound_);
    return std::max(left.count(), 0.0);
}

bool AudioMixer::deviceRunning() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

int AudioMixer::activeVoices() const {
    // A closed device runs no callback: the voices can be read as they are.
    if (device_ == 0) return voices_.activeCount();
    SDL_LockAudioDevice(device_);
    const int count = voices_.activeCount();
    SDL_UnlockAudioDevice(device_);
    return count;
}

// Mixes in chunks of the preallocated mono buffer and copies each frame to every channel.
void AudioMixer::fill(float* stream, int frames) {
    const int chunk = static_cast<int>(mono_.size());
    if (chunk == 0) {
        std::fill_n(stream, frames * channels_, 0.0f);
        return;
    }
    for (int done = 0; done < frames;) {
        const int count = std::min(chunk, frames - done);
        voices_.mix(mono_.data(), count);
        for (int n = 0; n < count; ++n) {
            std::fill_n(stream + (done + n) * channels_, channels_, mono_[n]);
        }
        done += count;
    }
}

void SDLCALL AudioMixer::audioCallback(void* self, Uint8* stream, int bytes) {
    auto& mixer = *static_cast<AudioMixer*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * mixer.channels_);
    mixer.fill(reinterpret_cast<float*>(stream), frames);
}

}  // namespace backend
