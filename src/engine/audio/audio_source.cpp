/*
 * Forwards clips to the scene's audio sink, dropping null pointers.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/scene.h"

namespace engine {

void AudioSource::playOneShot(const AudioClipPtr& clip) {
    if (clip) scene().audio().play(clip);
}

}  // namespace engine
