// Game start-up: the singleton, frame rate and language at set-up; then the tutorial, a new
// deal after a finished game, or the saved game resumed from the store.
#include "game/board/game.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/saturating.h"
#include "engine/platform/device.h"
#include "engine/platform/language.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/board/board_rules.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/board/stored_state.h"
#include "game/items/daily_videos.h"
#include "game/screens/audio_manager.h"

Game* Game::_instance = nullptr;

namespace keys = stored_keys;

namespace {

// The language code for a system language name; a name without a translation keeps `current`.
int languageCode(std::string_view systemLanguage, int current) {
    const auto language = engine::languageOfSystemLanguage(systemLanguage);
    return language ? engine::languageCode(*language) : current;
}

void showNumber(engine::Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

bool isCell(int value) {
    return value >= 0 && value < board::kBoardCells;
}

bool isLetter(int level) {
    return level >= board::kLetterA && level <= board::kMaxLevel;
}

int dayNumberOf(const engine::LocalDate& date) {
    return items::dayNumber(date.year, date.month, date.day);
}

void storeDate(const Game& game, const engine::LocalDate& date) {
    game.store(keys::kYear, date.year);
    game.store(keys::kMonth, date.month);
    game.store(keys::kDay, date.day);
}

}  // namespace

std::int32_t Game::stored(std::string_view key) const {
    return scene().store().getInt(key);
}

// Nothing the game stores is outside the key table's ranges: the next start would call it
// damage. The writers keep their values in range; this holds the line for any they miss.
void Game::store(std::string_view key, std::int32_t value) const {
    scene().store().setInt(key, stored_keys::clampToRange(key, value));
}

void Game::awake() {
    _instance = this;
    repairStoredState();
    teached = stored(keys::kTeached);
    if (teached == 0) store(keys::kTeached, 0);
    if (stored(keys::kVersion) == 0) store(keys::kVersion, version);
    scene().clock().setTargetFrameRate(30);
    lan = languageCode(scene().device().systemLanguage(), lan);
}

void Game::start() {
    virgin = stored(keys::kVirgin);
    if (teached != 1) {
        // The tutorial takes the screen; its finish shows the buttons and deals the first game.
        engine::setShown(buttonSwap, false);
        engine::setShown(buttonClearA, false);
        engine::setShown(buttonNext, false);
        return;
    }
    for (engine::Element* element : {buttonSwap, buttonClearA, buttonNext, ScorePanel, shareQR}) {
        engine::setShown(element, true);
    }
    AdsTimeBack();
    willCount = stored(keys::kWillCount);
    isGameOver = stored(keys::kIsGameOver);
    if (isGameOver != 0) {
        // The saved game had ended: a new one replaces it; the cooldown keys are not read.
        bestScore = stored(keys::kBestScore);
        showNumber(BestScore, bestScore);
        dealNewGame();
        isGameOver = 0;
        store(keys::kIsGameOver, 0);
        return;
    }
    if (savedBoardDamaged_) {
        replaceDamagedGame();
        return;
    }
    GridLoad();
    startTime = stored(keys::kStartTime);
    swapStartTime = stored(keys::kSwapStartTime);
    const std::int32_t now = board::storedNow(scene().device());
    clearAGoTime = engine::saturatingSubtract(now, startTime);
    swapGoTime = engine::saturatingSubtract(now, swapStartTime);
    clearATimes = stored(keys::kClearATimes);
    swapTimes = stored(keys::kSwapTimes);
    AudioManager::play(&AudioManager::restart);
}

void Game::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Game::StartFunc() {
    GridClear();
    NumRandom();
    FillIn();
    WillNumRandom();
    WillFillIn();
    MayMerge();
}

void Game::dealNewGame() {
    canMerge = false;
    StartFunc();
}

void Game::coverPreviewAt(int cell) {
    for (int preview = 1; preview <= 2; ++preview) {
        const std::string_view key = keys::previewCellKey(preview);
        if (stored(key) == cell) store(key, keys::kNoPreviewCell);
    }
}

void Game::MayMerge() {
    if (board::anyMergeableCell(gridAll) < board::kBoardCells) {
        canMerge = true;
        AudioManager::play(&AudioManager::restart);
        return;
    }
    if (canMerge) return;
    // Deal again; that deal ends with its own check, so deals repeat until one can merge.
    StartFunc();
}

void Game::GridClear() {
    nullGrids = 0;
    willCount = 0;
    score = 0;
    store(keys::kScore, 0);
    showNumber(Score, 0);
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        gridAll[cell] = 0;
        store(board::cellKey(cell), 0);
        ++nullGrids;
        if (Grid* cellGrid = board::gridOf(*this, cell)) cellGrid->gridValue = 0;
        board::placeLetterImage(*this, cell, 0);
    }
}

void Game::GridLoad() {
    score = stored(keys::kScore);
    showNumber(Score, score);
    bestScore = stored(keys::kBestScore);
    showNumber(BestScore, bestScore);
    const int previewCell1 = stored(keys::kWillLoadPosition1);
    const int previewCell2 = stored(keys::kWillLoadPosition2);
    const int previewLevel1 = stored(keys::kNumNext1);
    const int previewLevel2 = stored(keys::kNumNext2);
    nullGrids = 0;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        gridAll[cell] = stored(board::cellKey(cell));
        // Each Grid copies its gridValue from gridAll in its own start step.
        board::placeLetterImage(*this, cell, gridAll[cell]);
        if (gridAll[cell] == 0) ++nullGrids;
    }
    // A preview letter whose cell holds a letter is not restored, nor one without a letter; 99
    // stands for none.
    if (isCell(previewCell1) && gridAll[previewCell1] == 0 && isLetter(previewLevel1)) {
        board::showPreview(*this, previewCell1, previewLevel1);
    }
    if (isCell(previewCell2) && gridAll[previewCell2] == 0 && isLetter(previewLevel2)) {
        board::showPreview(*this, previewCell2, previewLevel2);
    }
}

// The daily video limit. The stored date is the local day the stored video counts belong to.
// On that day the counts are loaded back; on a later day (or with no date stored yet) both
// items get their five videos again. A clock set back to an earlier day keeps the stored counts
// and the stored date, so it never gives more videos.
void Game::AdsTimeBack() {
    const engine::LocalDate today = scene().device().localDate();
    const int todayNumber = dayNumberOf(today);
    const int storedDay =
        items::dayNumber(stored(keys::kYear), stored(keys::kMonth), stored(keys::kDay));
    if (storedDay == 0 || todayNumber > storedDay) {
        startVideoDay(today);
        return;
    }
    iCAAdtimes = items::usableVideoCount(stored(keys::kICAAdtimes));
    swapAdtimes = items::usableVideoCount(stored(keys::kSwapAdtimes));
    videoDate_ = storedDay;
    if (todayNumber == storedDay) storeDate(*this, today);
}

void Game::startVideoDay(const engine::LocalDate& today) {
    iCAAdtimes = items::kDailyVideos;
    swapAdtimes = items::kDailyVideos;
    store(keys::kICAAdtimes, iCAAdtimes);
    store(keys::kSwapAdtimes, swapAdtimes);
    storeDate(*this, today);
    videoDate_ = dayNumberOf(today);
}

// A game that runs past midnight gets the new day's videos at the first offer after it. The
// run that finishes the tutorial has not looked at the stored date yet: it does so now.
void Game::refreshDailyVideos() {
    if (videoDate_ == 0) {
        AdsTimeBack();
        return;
    }
    const engine::LocalDate today = scene().device().localDate();
    if (dayNumberOf(today) > videoDate_) startVideoDay(today);
}

// Every stored value is checked before anything reads it; the repairs are reported once, with
// the store as it was kept aside.
void Game::repairStoredState() {
    engine::Device& device = scene().device();
    const board::StoredStateCheck check =
        board::repairStoredState(scene().store(), board::storedNow(device), device.localDate());
    savedBoardDamaged_ = check.boardDamaged;
    if (check.repairs.empty()) return;
    std::string named;
    for (const std::string& repair : check.repairs)
        named += (named.empty() ? "" : ", ") + repair;
    scene().store().reportRepaired(named);
}

// A stored game that cannot be resumed is replaced by a new deal, as after a finished game; the
// best score is kept.
void Game::replaceDamagedGame() {
    bestScore = stored(keys::kBestScore);
    showNumber(BestScore, bestScore);
    dealNewGame();
    isGameOver = 0;
    store(keys::kIsGameOver, 0);
}
