// A sound clip held in memory and the sink that plays clips as overlapping one-shots.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;            // the cue name shown in traces, e.g. "merge"
    int sampleRate = 44100;      // mono samples per second
    std::vector<float> samples;  // mono, -1..1
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays clips. A new clip is mixed over those still sounding, never queued.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(const AudioClipPtr& clip) = 0;
};

}  // namespace engine
