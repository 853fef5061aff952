// What the two item cooldown controllers share: the cooldown length by level, the text of the
// remaining time, and the small scene questions both ask every frame.
#pragma once

#include <string>

namespace engine {
class Element;
}

namespace items {

// Seconds of cooldown after `level` uses: none for level 0 (or below), then 15, 30, 60 minutes.
int cooldownLength(int level);

// The remaining-time text: empty for 0; 1 to 60 as seconds (45"); above 60 as whole minutes and
// seconds without padding (14'5").
std::string remainingTimeText(int seconds);

// One frame of a running cooldown: adds `frameSeconds` to the running clock and, for levels 1
// and above, sets `remaining` to the whole seconds left. When running plus away time reaches the
// length, both clocks go back to 0 and the result is true (the item is usable again); the
// remaining time then reads the full length. For level 0 or below `remaining` keeps its value.
bool tickCooldown(int level, float frameSeconds, float& running, int& away, int& remaining);

// Whether either rewarded-video service has a video: the first is asked first, the second
// only when the first has none.
bool videoAvailable();

// Null-safe shown state and show/hide of a scene object the scene may have left unset.
bool shows(const engine::Element* element);
void show(engine::Element* element, bool shown);

}  // namespace items
