#include "game/items/ads_error.h"

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"

namespace {

const char* noticeText(int lan) {
    switch (lan) {
        case 1:
            return "广告播放失败！";
        case 2:
            return "廣告播放失敗！";
        case 3:
            return "広告が失敗する";
        default:
            return "AD Error";
    }
}

}  // namespace

void ADSError::start() {
    if (adError) adError->setText(noticeText(Game::_instance ? Game::_instance->lan : 0));
}

void ADSError::onclicked() {
    AudioManager::play(&AudioManager::button);
    engine::setShown(AdError, false);
}
