// The game's twelve sound cues, synthesised in the program so that no audio file is shipped.
#pragma once

#include <array>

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

// Every clip as mono samples at the given rate, each synthesised when its samples are first
// asked for (when it first plays). Deterministic: the same rate always gives the same samples.
SoundSet synthesizeSounds(int sampleRate = 44100);

}  // namespace scene
