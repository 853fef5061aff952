/*
 * Starts a rewarded video from an item's disabled face, applies the reward and counts steps until
 * the next offer. startItemVideo only picks a service and reports the choice; it grants nothing,
 * because the two grant functions do that separately. A grant changes the live values and their
 * stored copies together. The countdown it sets on the item is the one that
 * countStepForVideoOffers later lowers.
 */
#include "game/items/item_video.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "game/board/game.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap.h"
#include "game/screens/audio_manager.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"

namespace items {

namespace keys = stored_keys;

namespace {

// The counters come in by reference, so one body serves both items: the countdown belongs to the
// item component, the videos left to Game.
void grantVideoUse(Game& game, engine::Element* disabled, engine::Element* usable, int& countdown,
                   std::string_view countdownKey, int& videosLeft, std::string_view videosKey) {
    engine::setShown(disabled, false);
    engine::setShown(usable, true);
    AudioManager::play(&AudioManager::itemOk);
    countdown = keys::kVideoCountdown;
    game.store(countdownKey, countdown);
    --videosLeft;
    game.store(videosKey, videosLeft);
}

// With a stored clock of 5000 and a cooldown of 600 the start time becomes 4400, so the whole
// cooldown has already passed.
void storeCooldownOver(Game& game, int level, int& startTime, std::string_view startKey) {
    // Held at 0 with a clock near 1970: a start time of 0 is long enough ago all the same.
    startTime = std::max(0, engine::saturatingSubtract(board::storedNow(game.scene().device()),
                                                       cooldownLength(level)));
    game.store(startKey, startTime);
}

void lowerCountdown(Game& game, int& countdown, std::string_view key) {
    if (countdown < 1) return;
    --countdown;
    game.store(key, countdown);
}

}  // namespace

VideoStart startItemVideo(engine::Element* offer, int videosLeft, std::function<void()> okFunc,
                          std::function<void()> skipFunc, const std::function<void()>& askSecond) {
    if (!engine::isShown(offer)) return VideoStart::Refused;
    if (videosLeft < 1) {
        engine::setShown(offer, false);
        return VideoStart::Refused;
    }
    if (Ads::isAdReady()) {
        Ads::showRewardedAd(std::move(okFunc), std::move(skipFunc));
        return VideoStart::First;
    }
    if (AdMobMediation::secondVideoLoaded()) {
        // The second service gets no callbacks here, so the asker must be marked before its video
        // shows. An empty askSecond is skipped.
        if (askSecond) askSecond();
        AdMobMediation::_instance->ShowRewardedVideo();
        return VideoStart::Second;
    }
    return VideoStart::None;
}

void grantClearAVideo(Game& game, ItemClearA& item) {
    grantVideoUse(game, item.buttonDisabled, item.buttonUsable, item.iCACountdown,
                  keys::kICACountdown, game.iCAAdtimes, keys::kICAAdtimes);
    storeCooldownOver(game, game.clearATimes, game.startTime, keys::kStartTime);
}

void grantSwapVideo(Game& game, ItemSwap& item) {
    grantVideoUse(game, item.buttonDisabled, item.buttonUsable, item.swapCountdown,
                  keys::kSwapCountdown, game.swapAdtimes, keys::kSwapAdtimes);
    storeCooldownOver(game, game.swapTimes, game.swapStartTime, keys::kSwapStartTime);
}

void countStepForVideoOffers(Game& game) {
    // An item without a live instance keeps its stored countdown unchanged, since the value is
    // reached only through the component.
    if (ItemClearA* clearA = ItemClearA::_instance) {
        lowerCountdown(game, clearA->iCACountdown, keys::kICACountdown);
    }
    if (ItemSwap* swap = ItemSwap::_instance) {
        lowerCountdown(game, swap->swapCountdown, keys::kSwapCountdown);
    }
}

}  // namespace items
