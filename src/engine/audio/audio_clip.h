// A sound clip held in memory and the sink that plays clips as overlapping one-shots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A clip's samples are either given when it is made or synthesised the first time they are
// asked for, so that a program starts without making sounds it has not played yet. Clips are
// made and first read on the game's thread; once read, the samples never change, and an audio
// thread may read them while the game keeps the clip alive.
class AudioClip {
public:
    using Synthesis = std::function<std::vector<float>()>;

    AudioClip(std::string cueName, int rate, std::vector<float> samples)
        : name(std::move(cueName)), sampleRate(rate), samples_(std::move(samples)) {}
    AudioClip(std::string cueName, int rate, Synthesis synthesis)
        : name(std::move(cueName)), sampleRate(rate), synthesis_(std::move(synthesis)) {}

    // Mono, -1..1; synthesised on the first call when the clip was made with a synthesis.
    const std::vector<float>& samples() const {
        if (synthesis_) {
            samples_ = synthesis_();
            synthesis_ = nullptr;
        }
        return samples_;
    }
    // Whether the samples exist yet (a clip made with them, or one asked for them).
    bool synthesised() const { return !synthesis_; }

    const std::string name;  // the cue name shown in traces, e.g. "merge"
    const int sampleRate;    // mono samples per second

private:
    mutable std::vector<float> samples_;
    mutable Synthesis synthesis_;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays clips. A new clip is mixed over those still sounding, never queued.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(const AudioClipPtr& clip) = 0;
};

}  // namespace engine
