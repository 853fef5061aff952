#include "engine/audio/audio_source.h"

#include "engine/core/scene.h"

namespace engine {

void AudioSource::start() {
    if (prepare_) runAfter(0, [this] { prepare(); });
}

void AudioSource::prepare() {
    if (!prepare_) return;
    const std::function<void()> work = std::move(prepare_);
    prepare_ = nullptr;
    work();
}

void AudioSource::playOneShot(const AudioClipPtr& clip) {
    prepare();
    if (clip) scene().audio().play(clip);
}

}  // namespace engine
