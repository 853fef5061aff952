#include "game/items/item_video.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "game/board/game.h"
#include "game/items/item_cooldown.h"
#include "game/screens/audio_manager.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"

namespace items {

namespace {

constexpr int kVideoCountdown = 100;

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
        if (askSecond) askSecond();
        AdMobMediation::_instance->ShowRewardedVideo();
        return VideoStart::Second;
    }
    return VideoStart::None;
}

void grantVideoUse(engine::Element* disabled, engine::Element* usable, int& countdown,
                   const char* countdownKey, int& videosLeft, const char* videosKey) {
    Game& game = *Game::_instance;
    engine::setShown(disabled, false);
    engine::setShown(usable, true);
    AudioManager::play(&AudioManager::itemOk);
    countdown = kVideoCountdown;
    game.store(countdownKey, countdown);
    --videosLeft;
    game.store(videosKey, videosLeft);
}

void storeCooldownOver(int level, int& startTime, const char* startKey) {
    Game& game = *Game::_instance;
    startTime = engine::epochSeconds(game.scene().device()) - cooldownLength(level);
    game.store(startKey, startTime);
}

}  // namespace items
