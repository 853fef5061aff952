// The board part of the scene: cells, letter templates, pops, taps and the sound holder as the
// game code relies on them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board_session_fixture.h"
#include "game/CommonCode/tween.h"
#include "game/screens/audio_manager.h"

namespace {

using namespace board_test;

TEST(BoardScene, TwentyFiveCellsInIndexOrderEvenlySpacedAndCentred) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    for (int cell = 0; cell < 25; ++cell) {
        engine::Element* element = session->scene().find("Board/Cell" + std::to_string(cell));
        ASSERT_NE(element, nullptr) << cell;
        // The controller's grid array and the scene's element names must agree on the index, since
        // the other checks reach a cell through either one.
        EXPECT_EQ(g.grid[cell], element);
        const Grid& grid = gridAt(cell);
        // Row and column are the quotient and remainder by 5, and index() must turn them back into
        // the same number: cell 13 is row 2, column 3, and 2 * 5 + 3 gives 13.
        EXPECT_EQ(grid.坐标行, cell / 5);
        EXPECT_EQ(grid.坐标列, cell % 5);
        EXPECT_EQ(grid.index(), cell);
        ASSERT_NE(grid.back, nullptr);
        EXPECT_FALSE(grid.back->activeSelf());
        ASSERT_NE(grid._tweenScale, nullptr);
        EXPECT_FALSE(grid._tweenScale->enabled()) << "the pop waits for replay()";
    }
    auto at = [&](int cell) { return g.grid[cell]->worldPosition(); };
    // The distance between the centres of two neighbouring cells. It is measured once, on cells 0
    // and 1, and the loop below then holds both axes to it.
    const float pitch = at(1).x - at(0).x;
    EXPECT_GT(pitch, g.grid[0]->size.x) << "a gutter between tiles";
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_FLOAT_EQ(at(cell).x, at(12).x + (cell % 5 - 2) * pitch) << cell;
        // Row numbers grow downwards while y grows upwards, hence the minus. Cell 7 is in row 1,
        // so it sits at -(1 - 2) * pitch, one pitch above cell 12.
        EXPECT_FLOAT_EQ(at(cell).y, at(12).y - (cell / 5 - 2) * pitch) << cell;
    }
    EXPECT_FLOAT_EQ(at(12).x, 0.0f) << "centred across the canvas";
    // From the middle of cell 12 the outer edge is two pitches plus half a tile away; the top and
    // bottom edges are then checked against the same limit.
    const float halfBoard = 2 * pitch + g.grid[0]->size.x / 2;
    EXPECT_LT(at(12).y + halfBoard, 960.0f);
    EXPECT_GT(at(12).y - halfBoard, -960.0f);
}

TEST(BoardScene, LetterTemplatesCarryTheirLevelAndAreOpaque) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    std::set<const engine::Sprite*> sprites;
    for (int level = 0; level < board::kLetterLevels; ++level) {
        ASSERT_TRUE(g.numImage[level]) << level;
        // Components are checked on a live copy, which is destroyed at the end of the pass so that
        // copies do not pile up in the scene.
        engine::Element& image = session->scene().instantiate(g.numImage[level]);
        const auto* num = image.getComponent<ImageNum>();
        ASSERT_NE(num, nullptr) << level;
        EXPECT_EQ(num->num, level);
        EXPECT_NE(num->_tweenScale, nullptr) << level;
        const auto* picture = image.getComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr);
        // Opacity matters beyond looks: isPreviewAt reads a faint image (alpha below 0.5) on an
        // empty cell as a preview.
        EXPECT_FLOAT_EQ(picture->color().a, 1.0f) << level;
        EXPECT_EQ(image.size, g.grid[0]->size) << "a letter fills its cell";
        sprites.insert(picture->sprite.get());
        session->scene().destroy(image);
    }
    // The set holds sprite addresses, so two levels sharing one sprite would leave it with fewer
    // than 8 entries.
    EXPECT_EQ(sprites.size(), 8u) << "every level looks different";
}

// The pops are short bumps that end at the scale they started from.
TEST(BoardScene, PopsBumpTheScaleAndSettleBack) {
    auto session = startSession(gameInProgress());
    engine::Element* letter = gridAt(12).numImage.get();
    ASSERT_NE(letter, nullptr);
    // Two separate tweens are tried in turn, the letter's own and the one on its cell; each is
    // measured on the element it drives.
    for (CommonCode::Tween* pop :
         {letter->getComponent<ImageNum>()->_tweenScale, gridAt(12)._tweenScale}) {
        engine::Element& element = pop->element();
        pop->replay();
        float peak = element.localScale.x;
        // The peak is sampled after each frame because the bump is over by the end of the loop,
        // when the scale alone would show nothing.
        for (int frame = 0; frame < 20; ++frame) {
            session->frames(1);
            peak = std::fmax(peak, element.localScale.x);
        }
        EXPECT_GT(peak, 1.05f) << element.path();
        EXPECT_FLOAT_EQ(element.localScale.x, 1.0f) << element.path();
        EXPECT_FLOAT_EQ(element.localScale.y, 1.0f) << element.path();
        // A finished pop disables itself, returning to the state in which it waits for the next
        // replay().
        EXPECT_FALSE(pop->enabled()) << element.path();
    }
}

TEST(BoardScene, ATapOnALetterReachesItsCell) {
    auto session = startSession(gameInProgress());
    // Drops what the start recorded, so that the comparison below sees just the cues of this tap.
    session->clearTrace();
    session->tapCell(12);  // holds "E"
    session->frames(1);
    // Cell 12 holds level 4; its neighbour 7 holds level 1 and 11, 13 and 17 are empty, so nothing
    // matches. Comparing the whole list also rules out a second cue.
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"});
}

TEST(BoardScene, TheSoundHolderHasTwelveNamedClips) {
    auto session = startSession({});
    AudioManager* audio = AudioManager::_instance;
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->audioSource, nullptr);
    // Pointers to members pair each field with its expected name, so both loops can walk the same
    // table.
    const std::pair<engine::AudioClipPtr AudioManager::*, const char*> clips[] = {
        {&AudioManager::click, "click"},     {&AudioManager::button, "button"},
        {&AudioManager::restart, "restart"}, {&AudioManager::noMerge, "noMerge"},
        {&AudioManager::over, "over"},       {&AudioManager::merge, "merge"},
        {&AudioManager::clear, "clear"},     {&AudioManager::swap, "swap"},
        {&AudioManager::move, "move"},       {&AudioManager::cancle, "cancle"},
        {&AudioManager::select, "select"},   {&AudioManager::itemOk, "itemOk"}};
    // A headless run plays no sound: the start has made no clip's samples yet.
    for (const auto& [clip, name] : clips) {
        ASSERT_NE(audio->*clip, nullptr) << name;
        EXPECT_EQ((audio->*clip)->name, name);
        // This must be checked before samples() is called on the clip, because that call makes the
        // samples and turns synthesised() true.
        EXPECT_FALSE((audio->*clip)->synthesised()) << name << " was made before it played";
    }
    // Each clip is made when its samples are asked for (as a sound output does when it plays).
    for (const auto& [clip, name] : clips) {
        EXPECT_FALSE((audio->*clip)->samples().empty()) << name;
        EXPECT_TRUE((audio->*clip)->synthesised()) << name;
    }
}

TEST(BoardScene, TipScoreAndShareWaitHiddenDuringTheTutorial) {
    // With nothing stored there is no "teached" entry, so the session starts in the tutorial,
    // unlike one started from gameInProgress().
    auto session = startSession({});
    Game& g = game();
    ASSERT_NE(g.tipText, nullptr);
    ASSERT_NE(g.flyScore, nullptr);
    ASSERT_NE(g.ScorePanel, nullptr);
    ASSERT_NE(g.shareQR, nullptr);
    EXPECT_FALSE(g.ScorePanel->activeSelf());
    EXPECT_FALSE(g.shareQR->activeSelf());
    // The controller's field and the scene path must lead to the same element, or hiding one would
    // leave the other on screen.
    EXPECT_EQ(g.shareQR, session->scene().find("Share"));
    EXPECT_FALSE(g.tipText->raycastTarget) << "texts over the board must not take its taps";
    EXPECT_FALSE(g.flyScore->raycastTarget);
}

}  // namespace
