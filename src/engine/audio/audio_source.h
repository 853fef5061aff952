// AudioSource: the component through which the game plays its clips, as overlapping one-shots.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Plays `clip` over whatever is already sounding. An empty clip is ignored.
    void playOneShot(const AudioClipPtr& clip);
};

}  // namespace engine
