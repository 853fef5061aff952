#include "game/screens/share_qr.h"

#include <array>
#include <string_view>

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"

namespace {

// Labels for languages 1 to 3; English keeps the scene's text.
constexpr std::array<std::string_view, 3> kShareLabels{"朋友要下载", "朋友想要下載",
                                                       "友達に推薦して"};
constexpr std::array<std::string_view, 3> kQRLabels{"扫码下载此游戏", "掃碼下載此遊戲",
                                                    "QRコードを読み取る。"};

void setLabel(engine::Text* label, const std::array<std::string_view, 3>& texts) {
    if (!label || !Game::_instance) return;
    const int lan = Game::_instance->lan;
    if (lan < 1 || lan > 3) return;
    label->setText(std::string(texts[static_cast<std::size_t>(lan - 1)]));
}

}  // namespace

void ShareQR::onclicked() {
    Game* game = Game::_instance;
    if (!game || game->shareBtnCliked) return;
    AudioManager::play(&AudioManager::button);
    if (_tweenScale) _tweenScale->replay();
    game->shareBtnCliked = true;
}

void ShareQR::start() {
    setLabel(toFriends, kShareLabels);
}

void ShareQR::update() {
    const Game* game = Game::_instance;
    if (!game || game->QRTime < kQRDelay) return;
    engine::setShown(QR, true);
    engine::setShown(shareMe, false);
}

void QR::onclicked() {
    AudioManager::play(&AudioManager::button);
    engine::setShown(me, false);
    if (Game* game = Game::_instance) {
        game->QRTime = 0;
        game->shareBtnCliked = false;
    }
    engine::setShown(shareQR, true);
}

void QR::start() {
    setLabel(getIt, kQRLabels);
}
