/*
 * Keeps an item's cooldown clocks, writes the remaining time and decides when the video offer
 * shows. The functions hold no state of their own: clocks, flags and counts come from the caller,
 * many by reference, so each item runs separately. In a frame, countDown advances the clocks
 * through tickCooldown and then writes the label, while the pause functions feed the same running
 * clock. secondsUntilCooldownChange repeats the conditions of the offer rules and the count-down,
 * so a change to one side needs the same change in the other.
 */
#include "game/items/item_cooldown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/element.h"
#include "engine/core/saturating.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/board/stored_clock.h"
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
    // Exactly 60 stays in seconds (60"), while 61 becomes 1'1".
    if (seconds <= 60) return std::to_string(seconds) + "\"";
    return std::to_string(seconds / 60) + "'" + std::to_string(seconds % 60) + "\"";
}

void showRemainingTime(engine::Text* label, int seconds) {
    if (label) label->setText(remainingTimeText(seconds));
}

bool tickCooldown(int level, double frameSeconds, double& running, int& away, int& remaining) {
    running += frameSeconds;
    // Level 0 has length 0, so without this return the test below would report an end in each
    // frame.
    if (level < 1) return false;
    const auto length = static_cast<double>(cooldownLength(level));
    bool ended = false;
    // At level 1, running 600.5 and away 300 reach 900: both clocks restart, the extra 0.5 is
    // dropped and `remaining` becomes 900.
    if (running + away >= length) {
        running = 0;
        away = 0;
        ended = true;
    }
    // A clock set far back can leave more than 2^31 seconds to go: held, not overflowed.
    remaining = engine::truncatedInt32(length - (running + away));
    return ended;
}

bool countDown(const engine::Element* disabled, engine::Text* label, int level, double frameSeconds,
               double& running, int& away, int& remaining) {
    // While the disabled face is hidden the clocks stand still and `remaining` keeps its last
    // value.
    if (!engine::isShown(disabled)) {
        showRemainingTime(label, 0);
        return false;
    }
    const bool ended = tickCooldown(level, frameSeconds, running, away, remaining);
    showRemainingTime(label, remaining);
    return ended;
}

bool cooldownEndedWhileAway(int level, int& away) {
    const int length = cooldownLength(level);
    // Testing the level first also keeps the modulo below from dividing by 0. At level 1, 2000
    // seconds away leave 200.
    if (level < 1 || away < length) return false;
    away %= length;
    return true;
}

void trackAwayTime(Game& game, bool paused, std::string_view pauseKey, bool& isGoHome,
                   int& tempTime, double& running) {
    const engine::Device& device = game.scene().device();
    if (paused) {
        if (isGoHome) return;
        isGoHome = true;
        tempTime = board::storedNow(device);
        game.store(pauseKey, tempTime);
        return;
    }
    if (!isGoHome) return;
    isGoHome = false;
    tempTime = game.stored(pauseKey);
    // Widened to 64 bits so that the subtraction cannot overflow; a clock set back during the
    // pause gives a negative difference and lengthens the cooldown.
    running += static_cast<double>(std::int64_t{board::storedNow(device)} - tempTime);
}

void countPauseFromNow(Game& game, std::string_view pauseKey, bool isGoHome, int& tempTime) {
    if (!isGoHome) return;
    tempTime = board::storedNow(game.scene().device());
    // Stored as well, because trackAwayTime reads the pause moment back from the store at the
    // resume.
    game.store(pauseKey, tempTime);
}

bool videoAvailable() {
    return Ads::isAdReady() || AdMobMediation::secondVideoLoaded();
}

void pollVideoOffer(int remaining, int countdown, const engine::Element* usable,
                    engine::Element* offer) {
    if (remaining % 60 != 0 || countdown != 0 || engine::isShown(usable)) return;
    if (videoAvailable()) engine::setShown(offer, true);
}

void offerAfterCellTap(Game& game, bool adsIsOK, const engine::Element* usable,
                       engine::Element* offer, int countdown, const int& videosLeft) {
    if (!adsIsOK || engine::isShown(usable) || engine::isShown(offer) || countdown != 0) return;
    // `videosLeft` is a reference, so the test below sees a count that this refresh changes.
    game.refreshDailyVideos();
    if (videosLeft >= 1) engine::setShown(offer, true);
}

void hideSpentOffer(Game& game, engine::Element* offer, const int& videosLeft) {
    if (!engine::isShown(offer) || videosLeft >= 1) return;
    game.refreshDailyVideos();
    if (videosLeft < 1) engine::setShown(offer, false);
}

float secondsUntilCooldownChange(const CooldownState& state, const engine::Element* disabled,
                                 const engine::Element* usable, const engine::Element* offer) {
    const bool usableShown = engine::isShown(usable);
    const bool offerShown = engine::isShown(offer);
    if (state.countdown == 0 && !usableShown && !offerShown &&
        (state.remaining % 60 == 0 || (state.adsIsOK && state.videosLeft >= 1))) {
        return 0;  // the whole-minute poll or the cell-tap offer applies
    }
    if (usableShown && offerShown) return 0;
    if (offerShown && state.videosLeft < 1) return 0;
    if (!engine::isShown(disabled) || state.level < 1) return engine::Component::kNoChange;
    // The text shows whole seconds: it changes when the time left drops below them.
    const double left = cooldownLength(state.level) - (state.running + state.away);
    if (left <= 0) return 0;
    // With 839.25 seconds left the result is 0.25; a whole number left gives 0, the next frame.
    return static_cast<float>(std::max(left - std::floor(left), 0.0));
}

}  // namespace items
