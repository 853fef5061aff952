// AudioManager: the single holder of the game's twelve sound clips and their audio source.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class AudioManager : public engine::Component {
public:
    static AudioManager* _instance;

    engine::AudioSource* audioSource = nullptr;
    engine::AudioClipPtr click, button, restart, noMerge, over, merge, clear, swap, move, cancle,
        select, itemOk;
    bool itemIsOk = false;  // play itemOk at the next per-frame step

    // Plays one of the clips above as a one-shot, e.g. AudioManager::play(&AudioManager::merge).
    // Does nothing when there is no sound holder in the scene.
    static void play(engine::AudioClipPtr AudioManager::*clip);

    void awake() override;
    void start() override;
    void update() override;
    // The next frame while the itemOk cue waits; otherwise no change.
    float secondsUntilChange() const override;
    void onDestroy() override;
};
