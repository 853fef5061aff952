// Merge resolution for a tapped empty cell: the nearest letter in each direction, the decision
// which of them join and what they make, and the start of their flight into the cell. The move
// is completed (result, score, new letters, stored state) by FlyHolder when the flight lands.
#include "engine/motion/motion_service.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/merge_rules.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"

void Grid::Merge() {
    Game* game = Game::_instance;
    FlyHolder* holder = FlyHolder::_instance;
    if (!game || !holder) return;
    const board::SlotLetters letters = board::nearestLettersBySlot(game->gridAll, index());
    const board::MergeDecision decision = board::decideMerge(letters);
    if (!decision.merges()) return;
    for (int slot = 0; slot < board::kSlots; ++slot) {
        // Only levels that have a letter template can fly (the start-up check keeps it so).
        if (decision.joins[slot] && letters[slot].level > board::kMaxLevel) return;
    }

    if (decision.three) {
        game->is3 = true;
        game->Is3 = true;
    }
    if (decision.four) game->is4 = true;
    game->haveMerge = true;
    gridValue = decision.result;
    AudioManager::play(&AudioManager::click);
    game->mergePosition = index();
    game->GridValue = decision.result;
    if (_tweenScale) _tweenScale->replay();

    // Each joining letter is recorded, leaves the board array now and flies into this cell. The
    // stored board keeps the letters until the move lands, so that a move is stored in one step.
    const auto records = game->mergeSlots();
    const engine::Vec3 target = board::atDepthOne(element());
    for (int slot = 0; slot < board::kSlots; ++slot) {
        if (!decision.joins[slot]) continue;
        const int level = letters[slot].level;
        const int cell = letters[slot].cell;
        *records[slot].level = level;
        *records[slot].cell = cell;
        Grid* source = board::gridOf(*game, cell);
        if (!source) continue;
        game->gridAll[cell] = 0;
        source->gridValue = 0;
        ++game->nullGrids;
        engine::Element& image =
            board::takeForFlight(*game, *source, level, holder->slotHolder(slot + 1));
        image.setWorldPosition(board::atDepthOne(source->element()));
        scene().motion().moveTo(image, target, board::kFlightSeconds);
    }
    holder->isMerge = true;
    game->mayMerge = false;
    // The tap lock goes up with the tap, so a second tap in this frame cannot start a merge.
    game->dontClick = true;
}
