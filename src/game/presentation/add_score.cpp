/*
 * Words and styles the score popup, runs its life and hands it back for reuse. newPopup builds or
 * revives one, start fills it from the merge result held in Game, and update moves it until its
 * age reaches one second. The result and its flags must therefore be in Game before start runs.
 */
#include "game/presentation/add_score.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/presentation/popup_pill.h"
#include "game/screens/audio_manager.h"
#include "game/tutorial/lesson_advance.h"

namespace {

// Closes size before color, the reverse of how the openings below nest them, so one closing string
// fits them all.
constexpr const char* kClose = "</size></color>";
constexpr const char* kThreeLetters = "<color=#4DFFBDFF><size=72>";
constexpr const char* kFourLetters = "<color=#FFBF4DFF><size=81>";
constexpr const char* kTwenty = "<color=#F94AFBFF><size=102>";
constexpr const char* kTen = "<color=#F94AFBFF><size=90>";
constexpr const char* kForty = "<color=#000000FF><size=111>";

std::string styled(const char* opening, int points) {
    return std::string(opening) + std::to_string(points) + kClose;
}

// With the tutorial finished, the cases are tested in this order: three letters, four letters,
// then the three big bonuses; anything else is the bare number.
std::string gamePopupText(bool Is3, bool is4, int points) {
    // A flag wins over the amount: 20000 points with Is3 set get the three-letter style, not
    // kTwenty.
    if (Is3) return styled(kThreeLetters, points);
    if (is4) return styled(kFourLetters, points);
    if (points == 20000) return styled(kTwenty, points);
    if (points == 10000) return styled(kTen, points);
    if (points == 40000) return styled(kForty, points);
    return std::to_string(points);
}

// The amount alone decides here, not the flags: 300, for example, gives no text, and start then
// skips setText.
std::optional<std::string> lessonPopupText(int points) {
    if (points == 400) return styled(kFourLetters, points);
    if (points == 200) return styled(kThreeLetters, points);
    if (points == 100) return std::to_string(points);
    return std::nullopt;
}

}  // namespace

void letGoOfPopup(Game& game) {
    engine::Element* popup = game.AddSco.get();
    if (!popup) return;
    engine::Scene& scene = popup->scene();
    // Only a popup matching the current template by name and carrying a PopupPill is kept;
    // newPopup relies on that pill when it calls asBuilt without a null check.
    if (game.AddScor && popup->name() == game.AddScor.name && popup->getComponent<PopupPill>()) {
        scene.recycle(*popup, game.AddScor);
    } else {
        scene.destroy(*popup);
    }
}

engine::Element& newPopup(Game& game, engine::Element* parent) {
    engine::Scene& scene = game.scene();
    bool reused = false;
    engine::Element& popup = scene.instantiatePooled(game.AddScor, parent, &reused);
    if (reused) {
        popup.getComponent<PopupPill>()->asBuilt();
        scene.startAgain(popup);
    }
    return popup;
}

std::optional<std::string> AddScore::popupText(int teached, bool Is3, bool is4, int addScore,
                                               int teachAddScore) {
    if (teached != 0) return gamePopupText(Is3, is4, addScore);
    return lessonPopupText(teachAddScore);
}

void AddScore::start() {
    // Assigning the age rather than adding to it lets a reused popup begin anew, whatever age it
    // had.
    time = scene().clock().deltaTime();
    Game* game = Game::_instance;
    if (!game) return;
    const auto text =
        popupText(game->teached, game->Is3, game->is4, game->addScore, game->teachAddScore);
    // The addScore tested here is this component's text, while the points come from the Game field
    // of the same name.
    if (text && addScore) addScore->setText(*text);
    AudioManager::play(&AudioManager::merge);
    scene().device().vibrate(engine::Vibration::Merge);
    // Cleared only after the text was chosen, so that the next popup doesn't inherit this merge's
    // style.
    game->Is3 = false;
    game->is4 = false;
}

void AddScore::update() {
    // A popup replaced this frame by a newer one must not remove that one when its own time
    // runs out in the same frame.
    if (element().isDestroyed()) return;
    const engine::FrameClock& clock = scene().clock();
    // Age follows the smoothed frame time, drift the plain one: speed 100 along y with a frame of
    // 0.02 moves the popup by 2.
    time += clock.smoothDeltaTime();
    element().localPosition =
        element().localPosition +
        engine::Vec3{x, y, z} * (static_cast<float>(mySpeed) * clock.deltaTime());
    if (time < 1) return;
    Game* game = Game::_instance;
    if (!game) return;
    letGoOfPopup(*game);
    if (game->teached == 0) onTutorialPopupEnded();
}
