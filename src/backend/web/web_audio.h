// Sound in the browser: each clip's samples go to the page once, as a Web Audio buffer, and
// every play starts a new one-shot over those still sounding. The page starts its audio at the
// first tap, as browsers require; clips played before that are not heard, and not made.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_clip.h"

namespace backend {

class WebAudioSink : public engine::AudioSink {
public:
    explicit WebAudioSink(bool muted) : muted_(muted) {}
    void play(const engine::AudioClipPtr& clip) override;

private:
    bool muted_;
    // Clips already handed to the page, by name; the pointer keeps each clip alive.
    std::map<std::string, std::pair<engine::AudioClipPtr, int>> sent_;
};

}  // namespace backend
