// The tutorial part of the scene: the "Teach" controller with its four lesson boards, the
// closing panel and the finish button. The lesson boards look like small pieces of the real
// board; each cell is numbered (`pos`) in reading order and carries its lesson's component.
//
//   Lesson 1, a row of five:    A . . . A           any cell between the two "A" merges them
//   Lesson 2, three rows of five (D and E only stand in the way):
//                               A . * D .           phase 1: the "A" of the row and the "A" of
//                               . . + b .           the column merge at * (pos 2) while the
//                               E . A . .           faded "b" becomes real; phase 2: the two
//                                                   "B" merge into a "C" at + (pos 7)
//   Lessons 3 and 4, a plus:        0               lesson 3: "A" at 1, 3 and 4, tap 2;
//                                 1 2 3             lesson 4: "A" at 0, 1, 3 and 4, tap 2
//                                   4
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/letter_images.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/presentation/fly_holder.h"
#include "game/tutorial/teach.h"
#include "game/tutorial/teach5_text.h"
#include "game/tutorial/teach_cells.h"
#include "game/tutorial/teach_over.h"
#include "game/tutorial/tips_text.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"
#include "scene/tutorial_art.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using engine::Vec3;
namespace palette = art::palette;

// The lesson boards use the real board's tiles and spacing, centred where the board stands.
constexpr float kTile = art::layout::kTile;
constexpr float kGap = art::layout::kGap;
constexpr float kPitch = art::layout::kPitch;
constexpr float kMargin = art::layout::kBoardMargin;
constexpr float kBoardY = art::layout::kBoardY;

// A cell's short bump when it accepts a tap, as on the real board.
constexpr float kCellPop = 1.1f;
constexpr float kPopSeconds = 0.2f;

constexpr float kPreviewAlpha = board::kPreviewAlpha;
constexpr float kRuleAlpha = 0.3f;
constexpr Vec2 kRuleSize{700, 120};
constexpr float kRuleY = kBoardY - kPitch - 230;

constexpr int kLessons = 4;
constexpr Vec3 kProgressAt{0, art::layout::kHeaderY, 0};
constexpr Vec2 kProgressSize{200, 28};

constexpr Vec3 kClosingTextAt{0, 380, 0};
constexpr Vec2 kClosingTextSize{1000, 220};
constexpr Vec3 kParadeAt{0, 130, 0};
constexpr Vec2 kParadeSize{900, 120};
// Below the board, where the game puts no button, so a second tap does not land on one.
constexpr Vec3 kFinishAt{0, -560, 0};
constexpr Vec2 kFinishSize{460, 160};

Vec2 spanOf(int columns, int rows) {
    return {columns * kTile + (columns - 1) * kGap + 2 * kMargin,
            rows * kTile + (rows - 1) * kGap + 2 * kMargin};
}

// Cell positions by pos, in reading order.
std::vector<Vec3> rowOfFive() {
    std::vector<Vec3> at;
    for (int pos = 0; pos < 5; ++pos)
        at.push_back({(pos - 2) * kPitch, kBoardY, 0});
    return at;
}

std::vector<Vec3> threeRowsOfFive() {
    std::vector<Vec3> at;
    for (int pos = 0; pos < 15; ++pos)
        at.push_back({(pos % 5 - 2) * kPitch, kBoardY + (1 - pos / 5) * kPitch, 0});
    return at;
}

std::vector<Vec3> plus() {
    return {{0, kBoardY + kPitch, 0},
            {-kPitch, kBoardY, 0},
            {0, kBoardY, 0},
            {kPitch, kBoardY, 0},
            {0, kBoardY - kPitch, 0}};
}

// A gentle endless pulse.
void addPulse(Element& element) {
    auto& pulse = element.addComponent<CommonCode::TweenScale>();
    pulse._isRelative = false;
    pulse._from = {1, 1, 1};
    pulse._to = {1.06f, 1.06f, 1};
    pulse._duration = 0.6f;
    pulse._tweenType = CommonCode::Tween::eTweenType::PingPong;
    pulse.restsWhenIdle = true;
}

// One lesson board: its panel and its cells by pos.
template <class Cell>
struct LessonBoard {
    Element* panel = nullptr;
    std::vector<Cell*> cells;
    std::vector<Vec3> at;  // cell positions by pos (local to the panel)
};

template <class Cell>
LessonBoard<Cell> buildBoard(engine::Scene& scene, Element& panel, std::vector<Vec3> at,
                             engine::SpritePtr backdrop, Vec2 backdropSize) {
    LessonBoard<Cell> board;
    board.panel = &panel;
    board.at = std::move(at);
    Element& back = createAt(scene, "Backdrop", &panel, {0, 0, 0}, backdropSize);
    back.localPosition = {0, kBoardY, 0};  // every lesson board is centred on the board's row
    addImage(back, std::move(backdrop));
    const auto popCurve = upAndBackCurve(0.5f);
    for (int pos = 0; pos < static_cast<int>(board.at.size()); ++pos) {
        Element& cell =
            createAt(scene, "Cell" + std::to_string(pos), &panel, board.at[pos], {kTile, kTile});
        addImage(cell, art::cellSlot(), /*takesTaps=*/true);
        Element& empty = createAt(scene, "Empty", &cell, {0, 0, 0}, {kTile, kTile});
        addImage(empty, art::emptyTile());
        auto& lesson = cell.addComponent<Cell>();
        lesson.pos = pos;
        lesson._tweenScale = &addScaleBump(cell, kCellPop, kPopSeconds, popCurve);
        addTap(cell, [&lesson] { lesson.onclicked(); });
        board.cells.push_back(&lesson);
    }
    return board;
}

// A letter of the lesson, drawn above the cells; it does not take taps.
Element& addLetter(engine::Scene& scene, Element& panel, std::string name, int level, Vec3 at,
                   bool shown = true) {
    Element& letter = createAt(scene, std::move(name), &panel, at, {kTile, kTile});
    addImage(letter, art::letterTile(level));
    letter.setActive(shown);
    return letter;
}

Element& addAnchor(engine::Scene& scene, Element& panel, const char* name, Vec3 at) {
    return createAt(scene, name, &panel, at, {0, 0});
}

struct Panels {
    Element* lesson[kLessons]{};
    Element* closing = nullptr;
};

void buildLesson1(engine::Scene& scene, const Panels& panels, Teach& teach) {
    auto board =
        buildBoard<Teach1>(scene, *panels.lesson[0], rowOfFive(), art::boardPanel(), spanOf(5, 1));
    Element& panel = *board.panel;
    Element& a1 = addLetter(scene, panel, "A1", 1, board.at[0]);
    Element& a2 = addLetter(scene, panel, "A2", 1, board.at[4]);
    Element& b = addLetter(scene, panel, "Merge", 2, board.at[2], false);
    teach.teach1clickPos = &addAnchor(scene, panel, "ClickPos", board.at[2]);
    for (Teach1* cell : board.cells) {
        cell->teach1 = &panel;
        cell->teach2 = panels.lesson[1];
        cell->image1 = &a1;
        cell->image2 = &a2;
        cell->merge = &b;
    }
}

void buildLesson2(engine::Scene& scene, const Panels& panels, Teach& teach) {
    auto board = buildBoard<Teach2>(scene, *panels.lesson[1], threeRowsOfFive(), art::boardPanel(),
                                    spanOf(5, 3));
    Element& panel = *board.panel;
    addLetter(scene, panel, "D", 4, board.at[3]);
    addLetter(scene, panel, "E", 5, board.at[10]);
    Element& a1 = addLetter(scene, panel, "A1", 1, board.at[0]);
    Element& a2 = addLetter(scene, panel, "A2", 1, board.at[12]);
    Element& previewB = addLetter(scene, panel, "PreviewB", 2, board.at[8]);
    auto* previewImage = previewB.getComponent<engine::Image>();
    previewImage->setColor(board::letterColour(kPreviewAlpha));
    addPreviewOutline(previewB, art::letterOutline(2));
    Element& mergeB = addLetter(scene, panel, "MergeB", 2, board.at[2], false);
    Element& mergeC = addLetter(scene, panel, "MergeC", 3, board.at[7], false);
    teach.teach2clickPos = &addAnchor(scene, panel, "ClickPos", board.at[2]);
    teach.teach2clickPos2 = &addAnchor(scene, panel, "ClickPos2", board.at[7]);
    for (Teach2* cell : board.cells) {
        cell->teach2 = &panel;
        cell->teach3 = panels.lesson[2];
        cell->image1 = &a1;
        cell->image2 = &a2;
        cell->imageB = &previewB;
        cell->ImageB = previewImage;
        cell->mergeB = &mergeB;
        cell->mergeC = &mergeC;
    }
}

void buildLesson3(engine::Scene& scene, const Panels& panels, Teach& teach) {
    auto board =
        buildBoard<Teach3>(scene, *panels.lesson[2], plus(), art::plusPanel(), spanOf(3, 3));
    Element& panel = *board.panel;
    // The ring that marks the cell to tap; it goes when the letters set off.
    Element& ring = createAt(scene, "Target", &panel, board.at[2], {kTile + 14, kTile + 14});
    addImage(ring, art::selectionRing());
    addPulse(ring);
    Element& a1 = addLetter(scene, panel, "A1", 1, board.at[1]);
    Element& a2 = addLetter(scene, panel, "A2", 1, board.at[3]);
    Element& a3 = addLetter(scene, panel, "A3", 1, board.at[4]);
    Element& b = addLetter(scene, panel, "Merge", 2, board.at[2], false);
    teach.teach3clickPos = &addAnchor(scene, panel, "ClickPos", board.at[2]);
    for (Teach3* cell : board.cells) {
        cell->teach3 = &panel;
        cell->teach4 = panels.lesson[3];
        cell->image0 = &ring;
        cell->image1 = &a1;
        cell->image2 = &a2;
        cell->image3 = &a3;
        cell->merge = &b;
    }
}

void buildLesson4(engine::Scene& scene, const Panels& panels, Teach& teach) {
    auto board =
        buildBoard<Teach4>(scene, *panels.lesson[3], plus(), art::plusPanel(), spanOf(3, 3));
    Element& panel = *board.panel;
    // The rule "A A A A -> C", faded until the letters set off.
    Element& rule = createAt(scene, "Rule", &panel, {0, kRuleY, 0}, kRuleSize);
    auto& ruleImage = addImage(rule, art::fourToCRule(kRuleSize));
    ruleImage.setColor(board::letterColour(kRuleAlpha));
    Element* letters[4]{};
    const int from[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        letters[i] = &addLetter(scene, panel, "A" + std::to_string(i + 1), 1, board.at[from[i]]);
    }
    Element& c = addLetter(scene, panel, "Merge", 3, board.at[2], false);
    teach.teach4clickPos = &addAnchor(scene, panel, "ClickPos", board.at[2]);
    for (Teach4* cell : board.cells) {
        cell->teach3 = panels.lesson[2];
        cell->teach4 = &panel;
        cell->image0 = &ruleImage;
        cell->image1 = letters[0];
        cell->image2 = letters[1];
        cell->image3 = letters[2];
        cell->image4 = letters[3];
        cell->merge = &c;
    }
}

void buildClosing(engine::Scene& scene, Element& panel) {
    Element& line = createAt(scene, "LetUp", &panel, kClosingTextAt, kClosingTextSize);
    engine::Text& text =
        addText(line, sceneText(scene, texts::TextId::TutorialClosing), 84, palette::kInk, true);
    line.addComponent<Teach5Text>().letUp = &text;
    Element& parade = createAt(scene, "Letters", &panel, kParadeAt, kParadeSize);
    addImage(parade, art::letterParade(kParadeSize));
}

// The finish button stands beside the closing panel (at Teach/Finish) and shows with it.
Element& buildFinish(SceneParts& parts, Element& teachRoot) {
    Element& finish = createAt(parts.scene, "Finish", &teachRoot, kFinishAt, kFinishSize);
    addImage(finish, art::playButton(kFinishSize), /*takesTaps=*/true);
    auto& over = finish.addComponent<TeachOver>();
    if (parts.itemBar) {
        if (auto* clearA = parts.itemBar->getComponent<ItemClearA>()) {
            over.buttonClearAD = clearA->buttonDisabled;
            over.buttonClearAU = clearA->buttonUsable;
        }
        if (auto* swap = parts.itemBar->getComponent<ItemSwap>()) {
            over.buttonSwapD = swap->buttonDisabled;
            over.buttonSwapU = swap->buttonUsable;
        }
    }
    addTap(finish, [&over] { over.onclicked(); });
    finish.setActive(false);
    return finish;
}

// The scene's one hand pointer is the move animator's template; the tutorial hands it out.
engine::Template handPointer(engine::Scene& scene) {
    Element* animator = scene.find("FlyHolder");
    const FlyHolder* holder = animator ? animator->getComponent<FlyHolder>() : nullptr;
    return holder ? holder->handPointer : engine::Template{};
}

}  // namespace

void buildTutorialPart(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    Element& teachRoot = createAt(scene, "Teach", nullptr, {0, 0, 0}, {0, 0});
    auto& teach = teachRoot.addComponent<Teach>();
    teach.Checkerboard = parts.board;
    teach.clickHere = handPointer(scene);

    Panels panels;
    for (int lesson = 0; lesson < kLessons; ++lesson) {
        panels.lesson[lesson] =
            &createAt(scene, "Lesson" + std::to_string(lesson + 1), &teachRoot, {0, 0, 0}, {0, 0});
    }
    panels.closing = &createAt(scene, "Closing", &teachRoot, {0, 0, 0}, {0, 0});
    for (int lesson = 0; lesson < kLessons; ++lesson) {
        Element& dots =
            createAt(scene, "Progress", panels.lesson[lesson], kProgressAt, kProgressSize);
        addImage(dots, art::progressDots(kLessons, lesson + 1, kProgressSize));
    }
    buildLesson1(scene, panels, teach);
    buildLesson2(scene, panels, teach);
    buildLesson3(scene, panels, teach);
    buildLesson4(scene, panels, teach);
    buildClosing(scene, *panels.closing);
    teach.finishButton = &buildFinish(parts, teachRoot);

    teach.teach1 = panels.lesson[0];
    teach.teach2 = panels.lesson[1];
    teach.teach3 = panels.lesson[2];
    teach.teach4 = panels.lesson[3];
    teach.teach5 = panels.closing;
    for (Element* panel : panels.lesson)
        panel->setActive(false);
    panels.closing->setActive(false);

    if (parts.game && parts.game->tipText) parts.game->tipText->element().addComponent<TipsText>();
}

}  // namespace scene
