// StoreNote: a short note on the canvas while the game is not being kept (the store cannot
// write, or the backend cannot keep what it wrote: SettingsStore::health()), in the player's
// language; it goes once the store keeps the game again. Every backend shows it, since it is
// part of the scene.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
}  // namespace engine

class StoreNote : public engine::Component {
public:
    engine::Element* note = nullptr;  // the note (with its Text), hidden while the game is kept

    void update() override;
    // The health changes at the store's commit, after the frame: a frame is due when the note
    // does not show it yet.
    float secondsUntilChange() const override;

private:
    bool notKept() const;
    int shownLanguage_ = -1;  // the language the note's text was last set in
};
