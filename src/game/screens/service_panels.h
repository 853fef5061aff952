// The game service's own screens, drawn by the program: a leaderboard with the local player's
// best score and an achievements list. Each covers the board, opens on top of everything and
// closes on a tap. The local game service opens them through its show hooks.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

class ServicePanel : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;
    engine::Text* hint = nullptr;

    // Fills the texts in the game's language, shows the panel and puts it above everything.
    void open();
    void onclicked();

protected:
    virtual std::string titleText(int lan) const = 0;
    virtual std::string bodyText(int lan) const = 0;
};

// The leaderboard: the local player's best score is its only entry.
class LeaderboardPanel : public ServicePanel {
protected:
    std::string titleText(int lan) const override;
    std::string bodyText(int lan) const override;
};

// The achievements: the game has none, and says so.
class AchievementsPanel : public ServicePanel {
protected:
    std::string titleText(int lan) const override;
    std::string bodyText(int lan) const override;
};
