// AudioSource: the component through which the game plays its clips, as overlapping one-shots.
#pragma once

#include <functional>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Plays `clip` over whatever is already sounding. An empty clip is ignored.
    void playOneShot(const AudioClipPtr& clip);

    // Work that makes the clips' samples, run once: in the frame after this component's start
    // (so after the first frame has been shown), or before the first clip plays if that is
    // sooner.
    void setPreparation(std::function<void()> prepare) { prepare_ = std::move(prepare); }
    void start() override;

private:
    void prepare();
    std::function<void()> prepare_;
};

}  // namespace engine
