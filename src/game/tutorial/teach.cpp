/*
 * Steps the tutorial through its panels. The state is simply which panel is shown, plus Game's
 * teach2JD for the phase inside lesson 2. start() registers the instance and opens lesson 1; from
 * then on advanceLesson() moves on by at most one step per call. Opening a lesson also raises its
 * Sart flag, without which the lesson's cells place no pointer, and the instructions go to the tip
 * line that Game owns.
 */
#include "game/tutorial/teach.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

Teach* Teach::_instance = nullptr;

namespace {

constexpr texts::TextId kLessonTexts[] = {texts::TextId::Lesson1, texts::TextId::Lesson2,
                                          texts::TextId::Lesson3, texts::TextId::Lesson4};

// Between the two phases of lesson 2 the instruction line holds one blank.
constexpr const char* kBetweenPhases = " ";

}  // namespace

std::string Teach::lessonText(int lesson, int lan) {
    if (lesson < 1 || lesson > 4) return {};
    return std::string(texts::text(kLessonTexts[lesson - 1], lan));
}

void Teach::start() {
    // Registered before the early return, so other code can reach this component even when the
    // tutorial is already finished.
    _instance = this;
    Game* game = Game::_instance;
    if (!game || game->teached != 0) return;
    setTip(lessonText(1, game->lan));
    showTipLine(true);
    if (engine::isShown(Checkerboard)) Checkerboard->setActive(false);
    if (teach1 && !teach1->activeSelf()) {
        AudioManager::play(&AudioManager::restart);
        teach1->setActive(true);
        teach1Sart = true;
    }
}

void Teach::onDestroy() {
    // A newer Teach may have registered itself since; destroying the older one must not clear
    // that.
    if (_instance == this) _instance = nullptr;
}

// The first shown panel, tested from lesson 1 to lesson 4, decides.
void Teach::advanceLesson() {
    Game* game = Game::_instance;
    if (!game) return;
    if (engine::isShown(teach1)) {
        engine::setShown(teach1, false);
        engine::setShown(teach2, true);
        teach2Sart = true;
        if (game->teach2JD == 1) {
            AudioManager::play(&AudioManager::restart);
            setTip(lessonText(2, game->lan));
        }
    } else if (engine::isShown(teach2)) {
        // Teach2::completeMerge() moves teach2JD on before it creates the popup. So at the popup's
        // end 2 means that phase 1 is done and the panel stays, and 3 means that both phases are
        // done.
        if (game->teach2JD == 3) {
            engine::setShown(teach2, false);
            AudioManager::play(&AudioManager::restart);
            engine::setShown(teach3, true);
            teach3Sart = true;
            setTip(lessonText(3, game->lan));
        } else if (game->teach2JD == 2) {
            setTip(kBetweenPhases);
        }
    } else if (engine::isShown(teach3)) {
        engine::setShown(teach3, false);
        AudioManager::play(&AudioManager::restart);
        engine::setShown(teach4, true);
        teach4Sart = true;
        setTip(lessonText(4, game->lan));
    } else if (engine::isShown(teach4)) {
        // The last step: with only teach5 shown no branch matches, and the finish button takes
        // over.
        engine::setShown(teach4, false);
        engine::setShown(teach5, true);
        engine::setShown(finishButton, true);
        showTipLine(false);
    }
}

void Teach::setTip(const std::string& text) {
    if (Game::_instance && Game::_instance->tipText) Game::_instance->tipText->setText(text);
}

void Teach::showTipLine(bool shown) {
    if (Game::_instance && Game::_instance->tipText) {
        Game::_instance->tipText->element().setActive(shown);
    }
}
