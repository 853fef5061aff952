// Merge resolution for a tapped empty cell: the nearest letter in each direction, the decision
// which of them join and what they make, and the start of their flight into the cell. The move
// is completed (result, score, new letters, stored state) by FlyHolder when the flight lands.
#include <array>

#include "engine/motion/motion_service.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/merge_rules.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"

namespace {

constexpr float kFlightSeconds = 0.4f;

}  // namespace

void Grid::Merge() {
    Game* game = Game::_instance;
    FlyHolder* holder = FlyHolder::_instance;
    if (!game || !holder) return;
    const board::SlotLetters letters = board::nearestLettersBySlot(game->gridAll, index());
    const board::MergeDecision decision = board::decideMerge(letters);
    if (!decision.merges()) return;
    for (int slot = 0; slot < board::kSlots; ++slot) {
        // Only levels that have a letter template can fly (the start-up check keeps it so).
        if (decision.joins[slot] && letters[slot].level >= Game::kLevels) return;
    }

    const auto records = game->mergeSlots();
    for (int slot = 0; slot < board::kSlots; ++slot) {
        if (!decision.joins[slot]) continue;
        *records[slot].level = letters[slot].level;
        *records[slot].cell = letters[slot].cell;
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
    // The letters leave the board array now; the stored board keeps them until the move lands,
    // so that a move is stored in one step.
    for (const Game::MergeSlot& record : records) {
        if (*record.level > 24) continue;
        Grid* source = board::gridOf(*game, *record.cell);
        if (!source) continue;
        scene().destroy(source->numImage);
        game->gridAll[*record.cell] = 0;
        source->gridValue = 0;
        ++game->nullGrids;
    }
    for (int slot = 0; slot < board::kSlots; ++slot) {
        const Game::MergeSlot& record = records[slot];
        Grid* source = *record.level > 24 ? nullptr : board::gridOf(*game, *record.cell);
        if (!source) continue;
        engine::Element& image =
            scene().instantiate(game->numImage[*record.level], holder->slotHolder(slot + 1));
        source->numImage = image;
        image.setWorldPosition(board::atDepthOne(source->element()));
    }
    holder->isMerge = true;
    game->mayMerge = false;
    // The tap lock goes up with the tap, so a second tap in this frame cannot start a merge.
    game->dontClick = true;
    const engine::Vec3 target = board::atDepthOne(element());
    for (const Game::MergeSlot& record : records) {
        if (*record.level > 24) continue;
        if (Grid* source = board::gridOf(*game, *record.cell)) {
            if (engine::Element* image = source->numImage.get()) {
                scene().motion().moveTo(*image, target, kFlightSeconds);
            }
        }
    }
}
