/*
 * Fills and shows a panel whose title and body come from its subclass. open() rebuilds the texts
 * each time, so a changed language or best score appears at the next opening; a tap plays the
 * button sound and deactivates the element.
 */
#include "game/screens/service_panels.h"

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

namespace {

std::string inLanguage(texts::TextId id, int lan) {
    return std::string(texts::text(id, lan));
}

// Falls back to language 0 when no Game exists.
int currentLanguage() {
    return Game::_instance ? Game::_instance->lan : 0;
}

// An unset label is skipped, so a panel can go without one.
void setIf(engine::Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}

}  // namespace

void ServicePanel::open() {
    const int lan = currentLanguage();
    setIf(title, titleText(lan));
    setIf(body, bodyText(lan));
    setIf(hint, inLanguage(texts::TextId::CloseHint, lan));
    // Last among its siblings, so it draws above and takes the taps of everything else.
    element().setParent(element().parent());
    element().setActive(true);
}

void ServicePanel::onclicked() {
    AudioManager::play(&AudioManager::button);
    element().setActive(false);
}

std::string LeaderboardPanel::titleText(int lan) const {
    return inLanguage(texts::TextId::LeaderboardTitle, lan);
}

std::string LeaderboardPanel::bodyText(int lan) const {
    // A best score of 1200 gives rank 1, the player name and 1200; without a Game the line ends in
    // 0.
    const int best = Game::_instance ? Game::_instance->bestScore : 0;
    return "1.   " + inLanguage(texts::TextId::PlayerName, lan) + "   " + std::to_string(best);
}

std::string AchievementsPanel::titleText(int lan) const {
    return inLanguage(texts::TextId::AchievementsTitle, lan);
}

std::string AchievementsPanel::bodyText(int lan) const {
    return inLanguage(texts::TextId::NoAchievements, lan);
}
