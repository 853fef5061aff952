#include "game/items/item_cooldown.h"

#include <cmath>

#include "engine/core/element.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"

namespace items {

int cooldownLength(int level) {
    if (level <= 0) return 0;
    if (level == 1) return 900;
    if (level == 2) return 1800;
    return 3600;
}

std::string remainingTimeText(int seconds) {
    if (seconds == 0) return {};
    if (seconds <= 60) return std::to_string(seconds) + "\"";
    return std::to_string(seconds / 60) + "'" + std::to_string(seconds % 60) + "\"";
}

bool tickCooldown(int level, float frameSeconds, float& running, int& away, int& remaining) {
    running += frameSeconds;
    if (level < 1) return false;
    const auto length = static_cast<float>(cooldownLength(level));
    bool ended = false;
    if (running + static_cast<float>(away) >= length) {
        running = 0;
        away = 0;
        ended = true;
    }
    remaining = static_cast<int>(std::trunc(length - (running + static_cast<float>(away))));
    return ended;
}

bool videoAvailable() {
    return Ads::isAdReady() || AdMobMediation::secondVideoLoaded();
}

bool shows(const engine::Element* element) {
    return element && element->activeSelf();
}

void show(engine::Element* element, bool shown) {
    if (element) element->setActive(shown);
}

}  // namespace items
