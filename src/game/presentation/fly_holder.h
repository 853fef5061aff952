// FlyHolder: times the flight of letter images and completes the move when it lands. A swap
// (two letters exchange cells) and a merge (one to four letters fly into the tapped cell) are
// moved by the movement service in 0.4 s; this component counts the flight time down once per
// frame and then writes the result into the board, the cells, the stored state and the score.
#pragma once

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/board/board_constants.h"

class Game;
class Grid;

class FlyHolder : public engine::Component {
public:
    static FlyHolder* _instance;

    engine::Element* image0 = nullptr;
    // Flight holders: merge slots 1 to 4 fly under image1 to image4; a swap flies its first
    // letter under image1 and its second under image2.
    engine::Element* image1 = nullptr;
    engine::Element* image2 = nullptr;
    engine::Element* image3 = nullptr;
    engine::Element* image4 = nullptr;
    engine::Template flyAImage;  // the stray-A image left by a cleared "A" (carries FlyImageA)
    bool swapIsMove = false;     // a swap is in flight
    bool isMerge = false;        // a merge is in flight
    float time = board::kFlightSeconds;  // length of every flight
    float tempTime = 0;                  // time left in the current flight
    float startTime = 0, distance = 0, moveSpeed = 0, speed1 = 0, speed2 = 0;

    // The hand pointer that the idle prompt shows over the next-step button when the tutorial
    // gives none of its own.
    engine::Template handPointer;

    // The flight holder of merge slot 1..4 (null for any other slot).
    engine::Element* slotHolder(int slot) const;
    // Leaves a rising stray-A image in `cell`, where a cleared "A" was (nothing without the
    // template); one still rising there from an earlier clear goes first.
    void leaveStrayA(Grid& cell);

    void awake() override;
    void start() override;
    void update() override;
    // Every frame while a move flies; otherwise no change.
    float secondsUntilChange() const override;
    void onDestroy() override;

private:
    void swapStep(Game& game);
    void mergeStep(Game& game);
    void completeSwap(Game& game);
    void completeMerge(Game& game);
    void emptySourceCells(Game& game);
    void scoreResult(Game& game);
    void clearEveryA(Game& game);
    void showPopup(Game& game);
    void writeScores(Game& game);
};

// FlyImageA: the stray-A image of a cleared "A"; it rises to the top and narrows to nothing in
// one second.
class FlyImageA : public engine::Component {
public:
    float time = 0;  // age in seconds
    void start() override;
    void update() override;
};
