// Game: the board controller. It owns the board array, the cells, the letter templates, the
// scores, and the timers and flags that the gameplay components share; every other component
// reaches it through Game::_instance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/board/board_constants.h"

namespace engine {
class Image;
class Text;
struct LocalDate;
}  // namespace engine

class Game : public engine::Component {
public:
    static Game* _instance;

    int lan = 0;
    int virgin = 1;
    float stepTime = 0;
    int nullGrids = board::kBoardCells;
    int willCount = 0;
    std::array<engine::Element*, board::kBoardCells> grid{};
    engine::Element* gameOver = nullptr;
    engine::Element* gameOverTxt = nullptr;
    engine::Element* buttonRestart = nullptr;
    engine::Element* nowScorePanel = nullptr;
    engine::Element* bestScorePanel = nullptr;
    engine::Element* buttonRank = nullptr;
    engine::Element* buttonRate = nullptr;
    engine::Image* bestPad = nullptr;
    engine::Element* nextButton = nullptr;
    engine::ElementRef click;
    board::Board gridAll{};
    std::array<engine::Template, board::kLetterLevels> numImage{};
    engine::Element* ScorePanel = nullptr;
    int score = 0;
    engine::Text* Score = nullptr;
    engine::Text* flyScore = nullptr;
    engine::Text* tipText = nullptr;
    int bestScore = 0;
    engine::Text* BestScore = nullptr;
    int addScore = 0;
    engine::ElementRef AddSco;
    engine::Template AddScor;
    engine::Element* buttonSwap = nullptr;
    engine::Element* buttonClearA = nullptr;
    engine::Element* buttonNext = nullptr;
    int startTime = 0;
    int swapStartTime = 0;
    int clearAGoTime = 0;
    int swapGoTime = 0;
    int clearATimes = 1;
    int swapTimes = 1;
    // The cooldowns' running clocks, seconds; double, so that an hour of frames adds up.
    double clearATime = 0;
    double swapTime = 0;
    bool haveFlyA = false;
    float flyATime = 0;
    bool swapIsActivation = false;
    int selectNum = 0;
    int selectNum1Pos = board::kNoCell;
    int selectNum2Pos = board::kNoCell;
    int selectNum1Value = 0;
    int selectNum2Value = 0;
    int soNum1 = board::kNoMergeLevel, soNum2 = board::kNoMergeLevel, soNum3 = board::kNoMergeLevel,
        soNum4 = board::kNoMergeLevel;
    int Num1Position = board::kNoCell, Num2Position = board::kNoCell, Num3Position = board::kNoCell,
        Num4Position = board::kNoCell;
    int mergePosition = board::kNoCell;
    int GridValue = board::kNoMergeLevel;
    bool is3 = false;
    bool Is3 = false;
    bool is4 = false;
    bool haveMerge = false;
    bool dontClick = false;
    float dontClickTime = 0.5f;
    int teached = 0;
    int teachAddScore = 0;
    int iCAAdtimes = 5;
    int swapAdtimes = 5;
    bool isOverStep = true;
    bool iCAAdsIsOK = false;
    bool swapAdsIsOK = false;
    bool mayMerge = false;
    bool canMerge = false;
    bool isNoMerge = false;
    bool reminded = false;
    bool isLonelyAll = false;
    bool isChecked = false;
    bool gameOverTextCome = false, nowSocreCome = false, bestCome = false, gameOverBG = false,
         rateCome = false, rankCome = false;
    bool shareBtnCliked = false;
    float overTime = 0;
    float QRTime = 0;
    engine::Element* shareQR = nullptr;
    int isGameOver = 0;
    bool isRestarting = false;
    int teach2JD = 1;
    int Num1 = 0, Num2 = 0;
    int NumNext1 = 0, NumNext2 = 0;
    int NumPosition1 = 0, NumPosition2 = 0;
    int willNumPosition1 = 0, willNumPosition2 = 0;
    int threeNumRange = 10;
    int twoNumRange = 3;

    // Letter spawning.
    void NumRandom();
    void FillIn();
    void WillNumRandom();
    void WillFillIn();
    void NowFillIn();
    void Next();

    // Start-up and stored state.
    void StartFunc();
    void MayMerge();
    void GridClear();
    // A new game that replaces the one on the board (start-up after a finished or a damaged
    // game, the restart, the tutorial's finish): StartFunc with canMerge cleared first, so that
    // the new board is checked afresh and deals repeat until one allows a merge, whatever an
    // earlier deal left in canMerge.
    void dealNewGame();
    // A swap has landed on `cell`: no preview letter shows there any more (the moved letter
    // covered it for good), so a stored preview cell that names it is stored as none (99);
    // otherwise the preview would come back at the next start once the cell was empty again.
    void coverPreviewAt(int cell);

    // Turn loop scans.
    void PromptNext();
    void CheckLonely();

    // A merge or a swap is in flight: no other step may start until it lands.
    bool moveInFlight() const;

    // The merge record of slots 1 to 4 (left, right, below, above): each slot's flying level
    // (soNum1 ... soNum4) and source cell (Num1Position ... Num4Position).
    struct MergeSlot {
        int* level;
        int* cell;
    };
    std::array<MergeSlot, 4> mergeSlots();

    // An item use counts as a step: the hand pointer goes, the idle prompt starts over and the
    // stuck-board tip (and its check) is cleared.
    void restartIdlePrompt();

    // The tip line under the board: shown with `text`, or hidden (nothing without a tip line).
    void showTip(const std::string& text);
    void hideTip();

    // The daily video limit. Looks at the local date again (a running game may cross midnight):
    // on a later day than the one the video counts belong to, both items get their five videos
    // back. Called before a video is offered or started.
    void refreshDailyVideos();

    // Lifecycle.
    void awake() override;
    void start() override;
    void update() override;
    // The soonest of the turn loop's clocks (tap lock, idle prompt, stray-A images) and of a
    // game over or a granted video waiting for this frame.
    float secondsUntilChange() const override;
    void onDestroy() override;

    // Stored state helpers: the store of the scene this controller runs in.
    std::int32_t stored(std::string_view key) const;
    void store(std::string_view key, std::int32_t value) const;

private:
    int version = 1;
    int videoDate_ = 0;  // the local day (yyyymmdd) the video counts belong to; 0: not known yet
    bool savedBoardDamaged_ = false;  // set-up found a cell without a level in the saved game

    void GridLoad();
    // The steps of the per-frame turn loop, in the order they run.
    void endGameWhenFull();
    void runPanelClocks(float dt);
    void runTapLock(float dt);
    // Whether the idle prompt counts its seconds now.
    bool idlePromptCounting() const;
    void runIdlePrompt();
    void pointAtNextButton();
    void removeStrayAImages(float dt);
    void grantSecondServiceVideo();
    // Start-up's daily check: loads the video counts of the stored day, or starts a new day.
    void AdsTimeBack();
    void startVideoDay(const engine::LocalDate& today);
    // Set-up's check of every stored value, repaired and reported once before anything reads it.
    void repairStoredState();
    // A saved game whose board cannot be resumed is replaced by a new deal.
    void replaceDamagedGame();
};
