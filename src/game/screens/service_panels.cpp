#include "game/screens/service_panels.h"

#include <array>
#include <string_view>

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"

namespace {

// Texts by language: English, Simplified Chinese, Traditional Chinese, Japanese.
using Texts = std::array<std::string_view, 4>;
constexpr Texts kLeaderboardTitle{"Leaderboard", "排行榜", "排行榜", "ランキング"};
constexpr Texts kPlayerName{"You", "你", "你", "あなた"};
constexpr Texts kAchievementsTitle{"Achievements", "成就", "成就", "実績"};
constexpr Texts kNoAchievements{"No achievements yet", "暂无成就", "暫無成就",
                                "実績はまだありません"};
constexpr Texts kCloseHint{"Tap to close", "点击关闭", "點擊關閉", "タップして閉じる"};

std::string inLanguage(const Texts& texts, int lan) {
    if (lan < 0 || lan >= static_cast<int>(texts.size())) lan = 0;
    return std::string(texts[static_cast<std::size_t>(lan)]);
}

int currentLanguage() {
    return Game::_instance ? Game::_instance->lan : 0;
}

void setIf(engine::Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}

}  // namespace

void ServicePanel::open() {
    const int lan = currentLanguage();
    setIf(title, titleText(lan));
    setIf(body, bodyText(lan));
    setIf(hint, inLanguage(kCloseHint, lan));
    // Last among its siblings, so it draws above and takes the taps of everything else.
    element().setParent(element().parent());
    element().setActive(true);
}

void ServicePanel::onclicked() {
    AudioManager::play(&AudioManager::button);
    element().setActive(false);
}

std::string LeaderboardPanel::titleText(int lan) const {
    return inLanguage(kLeaderboardTitle, lan);
}

std::string LeaderboardPanel::bodyText(int lan) const {
    const int best = Game::_instance ? Game::_instance->bestScore : 0;
    return "1.   " + inLanguage(kPlayerName, lan) + "   " + std::to_string(best);
}

std::string AchievementsPanel::titleText(int lan) const {
    return inLanguage(kAchievementsTitle, lan);
}

std::string AchievementsPanel::bodyText(int lan) const {
    return inLanguage(kNoAchievements, lan);
}
