#include "game/screens/audio_manager.h"

AudioManager* AudioManager::_instance = nullptr;

void AudioManager::play(engine::AudioClipPtr AudioManager::*clip) {
    if (_instance && _instance->audioSource) _instance->audioSource->playOneShot(_instance->*clip);
}

// The singleton is set at set-up as well as at the start step, so that components that play a
// cue in their own start step find it whatever the start order.
void AudioManager::awake() {
    _instance = this;
}

void AudioManager::start() {
    _instance = this;
}

void AudioManager::update() {
    if (!itemIsOk) return;
    itemIsOk = false;
    play(&AudioManager::itemOk);
}

float AudioManager::secondsUntilChange() const {
    return itemIsOk ? 0 : kNoChange;
}

void AudioManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}
