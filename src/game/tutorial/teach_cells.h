// The cells of the four lesson boards. Every lesson asks for one tap on one cell: the lesson's
// letters then fly into that cell for 0.4 s, the result letter appears there and a score popup
// rises from it (its end opens the next lesson, see Teach::advanceLesson). Each lesson also
// places the hand pointer on the cell to tap once it has been opened.
//
// LessonCell holds what every lesson cell has (its number `pos` on the board, the tap
// animation, its pointer, the flight clock and the three flags); Teach1 ... Teach4 add the
// lesson's letters and rules.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/math.h"

namespace CommonCode {
class Tween;
}
namespace engine {
class Image;
}

class LessonCell : public engine::Component {
public:
    int pos = 0;                               // the cell's number on its lesson board
    CommonCode::Tween* _tweenScale = nullptr;  // tap animation
    engine::ElementRef click;                  // this cell's hand pointer, if any
    float time = 0;                            // seconds since this cell's tap
    bool isMove = false;                       // the letters are flying to this cell
    bool isMoved = false;                      // this cell has accepted its tap
    bool isMerge = false;                      // this cell has placed its pointer

    // A tap on the cell.
    void onclicked();
    // Finishes the merge of a tapped cell and places the lesson's pointer.
    void update() override;
    // Every frame of its letters' flight, and the next frame while its pointer is due; else no
    // change.
    float secondsUntilChange() const override;

protected:
    enum class TapAnswer { Accept, Refuse, Ignore };

    // The lesson's answer to a tap on this cell: accept it, refuse it (noMerge cue), or ignore
    // it without a sound.
    virtual TapAnswer answerTap() const = 0;
    virtual std::vector<engine::Element*> movingLetters() const = 0;
    // The lesson's extra step at an accepted tap.
    virtual void atTap() {}
    virtual int lessonScore() const = 0;
    // Called once the flight has lasted 0.4 s.
    virtual void completeMerge() = 0;
    // The anchor under which this cell places its pointer now, or null when it places none.
    virtual engine::Element* pointerAnchor() const = 0;
    // Where the pointer goes (world); by default the anchor's x and y, at depth 1.
    virtual engine::Vec3 pointerPosition(const engine::Element& anchor) const;

    // This cell's world position at depth 1: where letters land and popups start.
    engine::Vec3 cellPoint() const;
    // Shows `image` in this cell at depth 1.
    void showResultHere(engine::Element* image) const;
    // The lesson's score popup, a child of `panel`, rising from this cell.
    void showPopup(engine::Element* panel) const;

private:
    // Another cell of the same board has accepted its tap and is not re-armed: one tap per
    // lesson step, so that two merges (and two popups) cannot run in one lesson.
    bool boardHasTakenTap() const;
    void removeBoardPointers();
    // The lesson components of every cell of this cell's board, this one included. Found at
    // the first call: the cells of a lesson board stay the same.
    const std::vector<LessonCell*>& boardCells() const;
    void placePointer(engine::Element& anchor);

    mutable std::vector<LessonCell*> boardCells_;
    mutable bool boardCellsFound_ = false;
};

// Lesson 1: the two "A" at the ends of a row merge into a "B" in any cell between them.
class Teach1 : public LessonCell {
public:
    engine::Element* teach1 = nullptr;  // this lesson's panel (the popup's parent)
    engine::Element* teach2 = nullptr;
    engine::Element* image1 = nullptr;  // the two "A"
    engine::Element* image2 = nullptr;
    engine::Element* merge = nullptr;  // the "B" that appears

protected:
    TapAnswer answerTap() const override;
    std::vector<engine::Element*> movingLetters() const override;
    int lessonScore() const override;
    void completeMerge() override;
    engine::Element* pointerAnchor() const override;
    engine::Vec3 pointerPosition(const engine::Element& anchor) const override;
};

// Lesson 2, in two phases (Game::teach2JD 1, then 2): an "A" from the row and one from the
// column merge into a "B" at pos 2 while the faded preview "B" becomes real; then the two "B"
// merge into a "C" at pos 7.
class Teach2 : public LessonCell {
public:
    engine::Element* teach2 = nullptr;  // this lesson's panel (the popup's parent)
    engine::Element* teach3 = nullptr;
    engine::Element* image1 = nullptr;  // the two "A" of phase 1
    engine::Element* image2 = nullptr;
    engine::Element* imageB = nullptr;  // the preview "B", real after phase 1
    engine::Element* mergeB = nullptr;  // the "B" made in phase 1
    engine::Element* mergeC = nullptr;  // the "C" made in phase 2
    engine::Image* ImageB = nullptr;    // the image of imageB
    int jieDuan = 1;

protected:
    TapAnswer answerTap() const override;
    std::vector<engine::Element*> movingLetters() const override;
    int lessonScore() const override;
    void completeMerge() override;
    engine::Element* pointerAnchor() const override;
};

// Lesson 3: three "A" merged at once score double.
class Teach3 : public LessonCell {
public:
    engine::Element* teach3 = nullptr;  // this lesson's panel (the popup's parent)
    engine::Element* teach4 = nullptr;
    engine::Element* image0 = nullptr;  // hidden at the tap
    engine::Element* image1 = nullptr;  // the three "A"
    engine::Element* image2 = nullptr;
    engine::Element* image3 = nullptr;
    engine::Element* merge = nullptr;  // the "B" that appears

protected:
    TapAnswer answerTap() const override;
    std::vector<engine::Element*> movingLetters() const override;
    void atTap() override;
    int lessonScore() const override;
    void completeMerge() override;
    engine::Element* pointerAnchor() const override;
};

// Lesson 4: four "A" merged at once jump to a "C".
class Teach4 : public LessonCell {
public:
    engine::Element* teach3 = nullptr;
    engine::Element* teach4 = nullptr;  // this lesson's panel (the popup's parent)
    engine::Image* image0 = nullptr;    // given full opacity at the tap
    engine::Element* image1 = nullptr;  // the four "A"
    engine::Element* image2 = nullptr;
    engine::Element* image3 = nullptr;
    engine::Element* image4 = nullptr;
    engine::Element* merge = nullptr;  // the "C" that appears

protected:
    TapAnswer answerTap() const override;
    std::vector<engine::Element*> movingLetters() const override;
    void atTap() override;
    int lessonScore() const override;
    void completeMerge() override;
    engine::Element* pointerAnchor() const override;
};
