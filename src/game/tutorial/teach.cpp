#include "game/tutorial/teach.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"

Teach* Teach::_instance = nullptr;

namespace {

// The instructions of lessons 1 to 4, by language: English, Simplified Chinese, Traditional
// Chinese, Japanese.
// clang-format off
constexpr const char* kLessonTexts[4][4] = {
    {"Click on the 1 empty grid to merge the 2 \"A\" into this grid\n"
     "and upgrade them to \"B\".",
     "点击1个空的格子，让相同的A合并到这个格子里\n"
     "就能使它们升级到B",
     "點擊1個空的格子，讓相同的A合並到這個格子裏\n"
     "就能使它們升級到B",
     "空の格子をクリックし、同じ「A」をこの格子に合併させることで、\n"
     "「B」にアップさせることができる。"},
    {"Letters can move transversely or vertically,\n"
     "so in this case they can be merge.\n"
     "In the next step, The dark \"B\" will become available.",
     "字母可以横向或纵向移动\n"
     "所以以下这种情况也能合并。\n"
     "注意:浅色的 B 将在下一步变为实体。",
     "字母可以橫向或縱向移動\n"
     "所以以下這種情況也能合並。\n"
     "注意:淺色的 B 將在下一步變爲實體。",
     "アルファベットは横方向または縦移動するので、\n"
     "だから、以下の場合も合併することができま。\n"
     "次のステップにおいて、暗い『B』が利用可能になる。"},
    {"3 letters can get double scores.",
     "3个字母合并可以得到双倍的分数。",
     "3個字母合並可以得到雙倍的分數。",
     "3個と同じアルファベットで、\n"
     "2倍の点数を得ることができます。"},
    {"The 4 \"A\" merge can up to \"C\".",
     "4个 A 合并会直接升到 C 。",
     "4個 A 合並會直接升到 C 。",
     "4つの「A」の合併は「C」に進級することができます。"},
};
// clang-format on

// Between the two phases of lesson 2 the instruction line holds one blank.
constexpr const char* kBetweenPhases = " ";

}  // namespace

std::string Teach::lessonText(int lesson, int lan) {
    if (lesson < 1 || lesson > 4) return {};
    const int language = lan >= 1 && lan <= 3 ? lan : 0;
    return kLessonTexts[lesson - 1][language];
}

void Teach::start() {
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
