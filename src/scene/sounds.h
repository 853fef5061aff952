// The game's twelve sound cues, synthesised by the game so that no audio file is shipped.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace scene {

// One clip per cue of the sound holder; each clip's name is its field name.
struct SoundSet {
    engine::AudioClipPtr click, button, restart, noMerge, over, merge, clear, swap, move, cancle,
        select, itemOk;
};

inline constexpr int kSoundCount = 12;

// The twelve clips in field order, for code that treats them alike.
std::array<engine::AudioClipPtr, kSoundCount> allSounds(const SoundSet& sounds);

// Builds every clip as mono samples at the given rate. Deterministic: the same rate always
// gives the same samples.
SoundSet synthesizeSounds(int sampleRate = 44100);

// The clips made later, so that start-up does not wait for them: each is named as its cue and
// silent until fill() gives it the samples synthesizeSounds() makes, in place (whoever holds a
// clip sees them from then on).
class DeferredSounds {
public:
    explicit DeferredSounds(int sampleRate = 44100);
    const SoundSet& sounds() const { return sounds_; }
    bool filled() const { return filled_; }
    // Synthesises every clip, once; later calls do nothing.
    void fill();

private:
    int sampleRate_;
    std::array<std::shared_ptr<engine::AudioClip>, kSoundCount> clips_;
    SoundSet sounds_;
    bool filled_ = false;
};

}  // namespace scene
