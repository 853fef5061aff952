// The board controller's per-frame step: the end of the game, the short timers (tap lock,
// stray-A images, game-over and share clocks), the idle prompt for a stuck player, and the
// grant of an item paid with a video of the second service.
#include <algorithm>

#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/stored_keys.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/items/item_video.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"
#include "game/services/ad_mob_mediation.h"
#include "game/texts/text_table.h"
#include "game/tutorial/teach.h"

namespace {

constexpr float kIdleSeconds = 4;
constexpr float kTapLockSeconds = 0.5f;
constexpr float kStrayASeconds = 1;

// The hand pointer's template: the tutorial controller's, or the move animator's in a scene
// without a tutorial.
const engine::Template* handPointerTemplate() {
    if (const Teach* teach = Teach::_instance; teach && teach->clickHere) return &teach->clickHere;
    const FlyHolder* holder = FlyHolder::_instance;
    if (holder && holder->handPointer) return &holder->handPointer;
    return nullptr;
}

}  // namespace

bool Game::moveInFlight() const {
    const FlyHolder* holder = FlyHolder::_instance;
    return holder && (holder->isMerge || holder->swapIsMove);
}

std::array<Game::MergeSlot, 4> Game::mergeSlots() {
    return {MergeSlot{&soNum1, &Num1Position}, MergeSlot{&soNum2, &Num2Position},
            MergeSlot{&soNum3, &Num3Position}, MergeSlot{&soNum4, &Num4Position}};
}

void Game::restartIdlePrompt() {
    scene().destroy(click);
    isOverStep = true;
    reminded = false;
    mayMerge = false;
    stepTime = 0;
    isChecked = false;
    isLonelyAll = false;
    hideTip();
    isNoMerge = false;
}

void Game::showTip(const std::string& text) {
    if (!tipText) return;
    tipText->setText(text);
    tipText->element().setActive(true);
}

void Game::hideTip() {
    if (tipText) tipText->element().setActive(false);
}

// The turn loop's steps, each evaluated in every frame, in this order.
void Game::update() {
    const float dt = scene().clock().deltaTime();
    endGameWhenFull();
    runPanelClocks(dt);
    runTapLock(dt);
    runIdlePrompt();
    removeStrayAImages(dt);
    grantSecondServiceVideo();
}

// 1. The game ends in the first frame without an empty cell.
void Game::endGameWhenFull() {
    if (nullGrids != 0 || !gameOver || gameOver->activeSelf()) return;
    gameOver->setActive(true);
    engine::setLocalPosition(buttonRestart, {-1000, -400, 0});
    engine::setLocalPosition(gameOverTxt, {-27, 0, 0});
    engine::setLocalPosition(nowScorePanel, {-1000, 1148, 0});
    engine::setLocalPosition(bestScorePanel, {-1000, 1004, 0});
    engine::setLocalPosition(buttonRank, {-1000, -801, 0});
    engine::setLocalPosition(buttonRate, {-1000, -801, 0});
    AudioManager::play(&AudioManager::over);
    scene().device().vibrate(engine::Vibration::GameOver);
    isGameOver = 1;
    store(stored_keys::kIsGameOver, 1);
}

// 2, 3. The game-over and share clocks.
void Game::runPanelClocks(float dt) {
    if (engine::isShown(gameOver)) overTime += dt;
    if (shareBtnCliked) QRTime += dt;
}

// 4. The tap lock ends by itself.
void Game::runTapLock(float dt) {
    if (!dontClick) return;
    dontClickTime -= dt;
    if (dontClickTime <= 0) {
        dontClick = false;
        dontClickTime = kTapLockSeconds;
    }
}

// 5. The idle prompt: some idle seconds after a step, a stuck player is pointed at the
// next-step button, or shown the item tip when no two empty cells touch.
bool Game::idlePromptCounting() const {
    const bool merging = FlyHolder::_instance && FlyHolder::_instance->isMerge;
    return isOverStep && !reminded && !mayMerge && !merging && teached == 1;
}

void Game::runIdlePrompt() {
    if (!idlePromptCounting()) return;
    stepTime += scene().clock().smoothDeltaTime();
    if (stepTime < kIdleSeconds) return;
    PromptNext();
    if (!isLonelyAll && !isChecked && isNoMerge) CheckLonely();
    if (isNoMerge && !isLonelyAll) pointAtNextButton();
}

void Game::pointAtNextButton() {
    const engine::Template* pointer = handPointerTemplate();
    if (pointer && nextButton) {
        scene().destroy(click);
        engine::Element& hand = scene().instantiate(*pointer, nextButton);
        hand.setWorldPosition(board::atDepthOne(*nextButton));
        click = hand;
    }
    reminded = true;
    stepTime = 0;
    isOverStep = false;
}

// 6. The stray-A images of a clear go after a second.
void Game::removeStrayAImages(float dt) {
    if (!haveFlyA) return;
    flyATime += dt;
    if (flyATime < kStrayASeconds) return;
    flyATime = 0;
    haveFlyA = false;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (Grid* cellGrid = board::gridOf(*this, cell); cellGrid && cellGrid->flyA) {
            scene().destroy(cellGrid->flyA);
        }
    }
}

// 7. A video of the second service was watched: grant the item that asked for it.
void Game::grantSecondServiceVideo() {
    AdMobMediation* mediation = AdMobMediation::_instance;
    if (!mediation || !mediation->isRewarded) return;
    mediation->isRewarded = false;
    ItemSwap* swap = ItemSwap::_instance;
    ItemClearA* clearA = ItemClearA::_instance;
    if (swap && swap->isSwap) {
        items::grantSwapVideo(*this, *swap);
        swap->isSwap = false;
    } else if (clearA && clearA->isClearA) {
        items::grantClearAVideo(*this, *clearA);
        clearA->isClearA = false;
    }
}

float Game::secondsUntilChange() const {
    if (nullGrids == 0 && gameOver && !gameOver->activeSelf()) return 0;
    if (AdMobMediation::_instance && AdMobMediation::_instance->isRewarded) return 0;
    float soonest = kNoChange;
    if (dontClick) soonest = std::min(soonest, dontClickTime);
    // Over a game-over panel the prompt finds nothing to point at, and a restart starts it anew.
    if (idlePromptCounting() && !engine::isShown(gameOver)) {
        soonest = std::min(soonest, kIdleSeconds - stepTime);
    }
    if (haveFlyA) soonest = std::min(soonest, kStrayASeconds - flyATime);
    // The game-over and share clocks matter only to the components that read them, which run
    // every frame while they show.
    return std::max(soonest, 0.0f);
}

void Game::PromptNext() {
    if (board::anyMergeableCell(gridAll) < board::kBoardCells) {
        isOverStep = false;
        mayMerge = true;
        stepTime = 0;
        return;
    }
    if (!mayMerge && !engine::isShown(gameOver)) isNoMerge = true;
}

void Game::CheckLonely() {
    if (board::hasTouchingEmptyCells(gridAll)) {
        isChecked = true;
        return;
    }
    if (isChecked || !tipText || tipText->element().activeSelf()) return;
    isLonelyAll = true;
    showTip(std::string(texts::text(texts::TextId::ItemTip, lan)));
}
