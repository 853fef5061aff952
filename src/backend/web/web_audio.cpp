#include "backend/web/web_audio.h"

#include <emscripten.h>

namespace backend {

namespace {

EM_JS(int, jsAddClip, (const float* samples, int count, int sampleRate),
      { return Module.page.addClip(samples, count, sampleRate); });
EM_JS(void, jsPlayClip, (int id), { Module.page.playClip(id); });
EM_JS(int, jsAudioRunning, (), { return Module.page.audioRunning() ? 1 : 0; });

}  // namespace

void WebAudioSink::play(const engine::AudioClipPtr& clip) {
    // Before the page's audio runs (it starts at the first touch) nothing is heard: the clip's
    // samples are not even made.
    if (muted_ || !clip || jsAudioRunning() == 0 || clip->samples().empty()) return;
    auto found = sent_.find(clip->name);
    if (found == sent_.end() || found->second.first.get() != clip.get()) {
        const int id = jsAddClip(clip->samples().data(), static_cast<int>(clip->samples().size()),
                                 clip->sampleRate);
        found = sent_.insert_or_assign(clip->name, std::make_pair(clip, id)).first;
    }
    jsPlayClip(found->second.second);
}

}  // namespace backend
