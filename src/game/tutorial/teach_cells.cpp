/*
 * Plays one lesson step from tap to popup. LessonCell drives the sequence and Teach1 to Teach4
 * fill in the rules through virtual methods: onclicked() asks answerTap(), sends off
 * movingLetters() and records lessonScore(); update() times the flight and then calls
 * completeMerge(), which shows the result and the popup. The cells of a board share no object for
 * their state; they find each other through the parent element and read each other's isMoved.
 * Lesson 2 also keeps its phase in Game's teach2JD, which Teach::advanceLesson() reads when the
 * popup ends.
 */
#include "game/tutorial/teach_cells.h"

#include "engine/core/scene.h"
#include "engine/motion/motion_service.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/letter_images.h"
#include "game/screens/audio_manager.h"
#include "game/tutorial/teach.h"

namespace {

// The colour that makes an image fully opaque: 255 saturates the channels to white.
constexpr engine::Color kOpaque{255, 255, 255, 1};

void hideAll(const std::vector<engine::Element*>& elements) {
    for (engine::Element* element : elements)
        engine::setShown(element, false);
}

// At its own x and y, at depth 1.
void bringToDepthOne(engine::Element* element) {
    if (element) element->setWorldPosition(board::atDepthOne(*element));
}

// Without a Game the phase reads 0, which Teach2 answers by ignoring taps and placing no pointer.
int teach2Phase() {
    return Game::_instance ? Game::_instance->teach2JD : 0;
}

}  // namespace

// ---- LessonCell ----

void LessonCell::onclicked() {
    if (isMoved) return;
    const TapAnswer answer = answerTap();
    if (answer == TapAnswer::Ignore) return;
    if (answer == TapAnswer::Refuse) {
        AudioManager::play(&AudioManager::noMerge);
        return;
    }
    // Once another cell has taken the board's tap, an accepting cell drops its own without a
    // sound. In lesson 1, a tap at pos 1 followed by one at pos 3 gives one flight and one popup,
    // not two.
    if (boardHasTakenTap()) return;
    AudioManager::play(&AudioManager::click);
    // isMove lasts only for the flight; isMoved stays set after it, so that the cell takes no
    // second tap.
    isMove = true;
    isMoved = true;
    removeBoardPointers();
    const engine::Vec3 to = cellPoint();
    for (engine::Element* letter : movingLetters()) {
        if (letter) scene().motion().moveTo(*letter, to, board::kFlightSeconds);
    }
    atTap();
    // Read at the tap, while the phase is still the tapped one: phase 1 of lesson 2 gives 100
    // here, but would give 200 once completeMerge() has set teach2JD to 2.
    if (Game::_instance) Game::_instance->teachAddScore = lessonScore();
    if (_tweenScale) _tweenScale->replay();
}

void LessonCell::update() {
    if (isMove) {
        // The merge completes on the first frame at or past the flight time: with 0.4 s and frames
        // of 0.15 s, on the third, at 0.45. The clock is not set back, as a cell flies once per
        // tutorial: in lesson 2, pos 2 flies in phase 1 and pos 7 in phase 2.
        time += scene().clock().deltaTime();
        if (time >= board::kFlightSeconds) completeMerge();
    }
    // A tap can arrive before a newly opened lesson's first per-frame step: once the board has
    // taken it, no pointer is placed any more (the tap has removed the board's pointers).
    if (!isMerge && !isMoved && !boardHasTakenTap()) {
        if (engine::Element* anchor = pointerAnchor()) placePointer(*anchor);
    }
}

// Keep the conditions in step with update() and placePointer(). clickHere is tested because
// placePointer() gives up without it, and a 0 for a pointer that cannot be placed would ask for
// frames without end.
float LessonCell::secondsUntilChange() const {
    if (isMove) return 0;
    const Teach* teach = Teach::_instance;
    const bool pointerDue = !isMerge && !isMoved && teach && teach->clickHere &&
                            pointerAnchor() != nullptr && !boardHasTakenTap();
    return pointerDue ? 0 : kNoChange;
}

engine::Vec3 LessonCell::pointerPosition(const engine::Element& anchor) const {
    return board::atDepthOne(anchor);
}

engine::Vec3 LessonCell::cellPoint() const {
    return board::atDepthOne(element());
}

void LessonCell::showResultHere(engine::Element* image) const {
    if (!image) return;
    image->setActive(true);
    image->setWorldPosition(cellPoint());
}

// Like the move completion of the real game, a new popup replaces the one on screen, so that
// only one popup (and one lesson advance) is pending at a time.
void LessonCell::showPopup(engine::Element* panel) const {
    Game* game = Game::_instance;
    if (!game || !game->AddScor) return;
    scene().destroy(game->AddSco);
    engine::Element& popup = scene().instantiate(game->AddScor, panel);
    popup.setWorldPosition(cellPoint());
    // Kept so that the next popup can remove this one.
    game->AddSco = popup;
}

const std::vector<LessonCell*>& LessonCell::boardCells() const {
    if (boardCellsFound_) return boardCells_;
    // Set before the search, so that a cell without a parent remembers its empty list too. Only
    // direct children of the parent are searched.
    boardCellsFound_ = true;
    const engine::Element* board = element().parent();
    if (!board) return boardCells_;
    for (const auto& sibling : board->children()) {
        for (const auto& component : sibling->components()) {
            if (auto* cell = dynamic_cast<LessonCell*>(component.get()))
                boardCells_.push_back(cell);
        }
    }
    return boardCells_;
}

bool LessonCell::boardHasTakenTap() const {
    for (const LessonCell* cell : boardCells()) {
        // The cell's own flag is left out because the callers test it themselves.
        if (cell != this && cell->isMoved) return true;
    }
    return false;
}

// This cell's pointer goes, and so does any other pointer of the board (lesson 1 accepts
// cells beside the one it points at).
void LessonCell::removeBoardPointers() {
    for (LessonCell* cell : boardCells()) {
        scene().destroy(cell->click);
        // isMerge is left set, so a removed pointer is not placed again by update().
        cell->click.reset();
    }
}

void LessonCell::placePointer(engine::Element& anchor) {
    Teach* teach = Teach::_instance;
    if (!teach || !teach->clickHere) return;
    // Set only after the checks above, so a cell keeps trying until the pointer's template is
    // there, and then places one hand.
    isMerge = true;
    engine::Element& hand = scene().instantiate(teach->clickHere, &anchor);
    hand.setWorldPosition(pointerPosition(anchor));
    click = hand;
}

// ---- Lesson 1 ----

LessonCell::TapAnswer Teach1::answerTap() const {
    // The end cells 0 and 4 refuse; 1, 2 and 3 accept, although the pointer stands only at 2.
    return pos == 0 || pos == 4 ? TapAnswer::Refuse : TapAnswer::Accept;
}

std::vector<engine::Element*> Teach1::movingLetters() const {
    return {image1, image2};
}

int Teach1::lessonScore() const {
    return 100;
}

void Teach1::completeMerge() {
    // Must be cleared, or update() would complete the merge again on the next frame and start
    // another popup.
    isMove = false;
    hideAll(movingLetters());
    showResultHere(merge);
    showPopup(teach1);
}

engine::Element* Teach1::pointerAnchor() const {
    Teach* teach = Teach::_instance;
    // The whole && chain is the condition of the ?:, so any failing part gives null.
    return teach && teach->teach1Sart && pos == 2 ? teach->teach1clickPos : nullptr;
}

// The pointer stands on the row of the lesson's letters: the anchor's x, the result's y.
engine::Vec3 Teach1::pointerPosition(const engine::Element& anchor) const {
    const float y = merge ? merge->worldPosition().y : anchor.worldPosition().y;
    return {anchor.worldPosition().x, y, 1};
}

// ---- Lesson 2 ----

LessonCell::TapAnswer Teach2::answerTap() const {
    switch (teach2Phase()) {
        case 1:
            return pos == 2 ? TapAnswer::Accept : TapAnswer::Refuse;
        case 2:
            return pos == 7 ? TapAnswer::Accept : TapAnswer::Refuse;
        // Covers the time after phase 2, when teach2JD is 3 and the panel is still shown: taps
        // then make no sound.
        default:
            return TapAnswer::Ignore;
    }
}

std::vector<engine::Element*> Teach2::movingLetters() const {
    // The phase 2 pair exists only through phase 1: imageB was made opaque and mergeB was shown
    // there.
    if (teach2Phase() == 2) return {imageB, mergeB};
    return {image1, image2};
}

int Teach2::lessonScore() const {
    return teach2Phase() == 2 ? 200 : 100;
}

void Teach2::completeMerge() {
    Game* game = Game::_instance;
    if (!game) return;
    if (game->teach2JD == 1) {
        // Phase 1: the "B" appears, the preview "B" becomes real and this cell is re-armed.
        game->teach2JD = 2;
        isMove = false;
        // Re-arms the board rather than this cell: while pos 2 kept isMoved, boardHasTakenTap()
        // would block both the tap and the pointer at pos 7. Pos 2 itself refuses taps in phase 2.
        isMoved = false;
        // Hidden by name, since teach2JD is already 2 and movingLetters() would now return the two
        // "B".
        engine::setShown(image1, false);
        engine::setShown(image2, false);
        engine::setShown(mergeB, true);
        bringToDepthOne(imageB);
        if (ImageB) ImageB->setColor(kOpaque);
    } else {
        // Phase 2: the two "B" make a "C".
        game->teach2JD = 3;
        isMove = false;
        engine::setShown(imageB, false);
        engine::setShown(mergeB, false);
        showResultHere(mergeC);
    }
    showPopup(teach2);
}

engine::Element* Teach2::pointerAnchor() const {
    Teach* teach = Teach::_instance;
    if (!teach || !teach->teach2Sart) return nullptr;
    const int phase = teach2Phase();
    // isMerge is kept per cell, so pos 7 can still place its pointer after pos 2 has placed one.
    if (pos == 2 && phase == 1) return teach->teach2clickPos;
    if (pos == 7 && phase == 2) return teach->teach2clickPos2;
    return nullptr;
}

// ---- Lesson 3 ----

LessonCell::TapAnswer Teach3::answerTap() const {
    return pos == 2 ? TapAnswer::Accept : TapAnswer::Refuse;
}

std::vector<engine::Element*> Teach3::movingLetters() const {
    return {image1, image2, image3};
}

void Teach3::atTap() {
    // Done at the tap, so image0 is gone while the three letters are still flying.
    engine::setShown(image0, false);
}

int Teach3::lessonScore() const {
    return 200;
}

void Teach3::completeMerge() {
    isMove = false;
    hideAll(movingLetters());
    showResultHere(merge);
    showPopup(teach3);
}

engine::Element* Teach3::pointerAnchor() const {
    Teach* teach = Teach::_instance;
    return teach && teach->teach3Sart && pos == 2 ? teach->teach3clickPos : nullptr;
}

// ---- Lesson 4 ----

LessonCell::TapAnswer Teach4::answerTap() const {
    return pos == 2 ? TapAnswer::Accept : TapAnswer::Refuse;
}

std::vector<engine::Element*> Teach4::movingLetters() const {
    return {image1, image2, image3, image4};
}

void Teach4::atTap() {
    // Replaces the image's whole colour, tint included, not just its alpha.
    if (image0) image0->setColor(kOpaque);
}

int Teach4::lessonScore() const {
    // Four letters give 400, against 200 for lesson 3's three and 100 for lesson 1's two.
    return 400;
}

void Teach4::completeMerge() {
    isMove = false;
    hideAll(movingLetters());
    showResultHere(merge);
    showPopup(teach4);
}

engine::Element* Teach4::pointerAnchor() const {
    Teach* teach = Teach::_instance;
    return teach && teach->teach4Sart && pos == 2 ? teach->teach4clickPos : nullptr;
}
