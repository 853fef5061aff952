#include "game/tutorial/teach5_text.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"

std::optional<std::string> Teach5Text::closingText(int lan) {
    switch (lan) {
        case 1:
            return "让我们开始挑战高分吧！";
        case 2:
            return "讓我們開始挑戰高分吧！";
        case 3:
            return "得点に挑戦させてよ！";
        default:
            return std::nullopt;
    }
}

void Teach5Text::start() {
    if (!Game::_instance || !letUp) return;
    if (const auto text = closingText(Game::_instance->lan)) letUp->setText(*text);
}
