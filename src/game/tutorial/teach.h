// Teach: the first-run tutorial's controller. It opens lesson 1 when the tutorial has not been
// finished, and advances from lesson to lesson (1, 2 in two phases, 3, 4, then the closing
// panel) each time a lesson's score popup ends. The lesson boards' cells (Teach1 ... Teach4)
// take the taps; the closing panel's finish button (TeachOver) deals the first real game.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"

class Teach : public engine::Component {
public:
    static Teach* _instance;

    engine::Element* Checkerboard = nullptr;  // the real board, hidden during the tutorial
    // The five panels: lessons 1 to 4 and the closing panel.
    engine::Element* teach1 = nullptr;
    engine::Element* teach2 = nullptr;
    engine::Element* teach3 = nullptr;
    engine::Element* teach4 = nullptr;
    engine::Element* teach5 = nullptr;
    // Anchors of the hand pointer, per lesson (lesson 2 has one per phase).
    engine::Element* teach1clickPos = nullptr;
    engine::Element* teach2clickPos = nullptr;
    engine::Element* teach2clickPos2 = nullptr;
    engine::Element* teach3clickPos = nullptr;
    engine::Element* teach4clickPos = nullptr;
    engine::Template clickHere;  // the hand pointer (also the idle prompt's, Game's turn loop)
    // The lesson has been opened: its pointer may be placed.
    bool teach1Sart = false;
    bool teach2Sart = false;
    bool teach3Sart = false;
    bool teach4Sart = false;
    // The closing panel's finish button. It is shown with the closing panel and hidden with it
    // by the finish (it sits beside the panel, at Teach/Finish).
    engine::Element* finishButton = nullptr;

    // The instruction of lesson 1..4 in language `lan` (codes other than 1 to 3: English).
    static std::string lessonText(int lesson, int lan);

    // Opens the next lesson; run when a score popup ends while the tutorial runs.
    void advanceLesson();

    void start() override;
    void onDestroy() override;

private:
    void setTip(const std::string& text);
    void showTipLine(bool shown);
};
