// The board part of the scene: the score display, the 5 x 5 board with its cells, the letter
// templates, the tip line, the popup parent, the sound holder and the board controller with
// its fields.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/animation_curve.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/presentation/text_backdrop.h"
#include "game/screens/audio_manager.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"
#include "scene/sounds.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using engine::Vec3;
namespace palette = art::palette;

// Board geometry in canvas units (origin at the canvas centre, y up), shared with the tutorial.
constexpr float kTile = art::layout::kTile;
constexpr float kPitch = art::layout::kPitch;
constexpr float kBoardY = art::layout::kBoardY;
constexpr float kBoardSize = art::layout::kBoardSize;
// The selection ring is larger than the tile, which covers its inner edge.
constexpr float kRingSize = kTile + 24;

// The score display: origin at the canvas bottom-left in the game layout; its boxes sit in the
// header row, in bottom-left canvas units.
constexpr Vec3 kScoreUiGameLayout{-540, -960, 1};
constexpr Vec2 kCanvasHalf{540, 960};
constexpr Vec2 kScoreBoxSize{art::layout::kScoreBoxWidth, art::layout::kHeaderHeight};

// The pops of a letter and of a tapped cell: a short bump of the scale, 1 -> peak -> 1.
constexpr float kPopSeconds = 0.2f;
constexpr float kLetterPop = 1.15f;
constexpr float kCellPop = 1.1f;

// The letter templates by level; 0 is the empty cell's quiet tile. Letters are drawn opaque
// in their own colours; the game only changes the alpha of previews.
void addLetterTemplates(Game& game) {
    const auto popCurve = upAndBackCurve(0.5f);
    for (int level = 0; level < board::kLetterLevels; ++level) {
        engine::SpritePtr sprite = level == 0 ? art::emptyTile() : art::letterTile(level);
        engine::SpritePtr outline = level == 0 ? nullptr : art::letterOutline(level);
        game.numImage[level] = engine::Template{
            level == 0 ? std::string("Empty") : "Letter" + std::string(art::letterGlyph(level)),
            [level, sprite, outline, popCurve](Element& image) {
                image.size = {kTile, kTile};
                addImage(image, sprite);
                if (outline) addPreviewOutline(image, outline);
                auto& num = image.addComponent<ImageNum>();
                num.num = level;
                num._tweenScale = &addScaleBump(image, kLetterPop, kPopSeconds, popCurve);
            }};
    }
}

void addCell(engine::Scene& scene, Element& board, Game& game, int index,
             const std::shared_ptr<engine::AnimationCurve>& popCurve) {
    const int row = index / 5;
    const int column = index % 5;
    Element& cell = createAt(scene, "Cell" + std::to_string(index), &board,
                             {(column - 2) * kPitch, (2 - row) * kPitch, 0}, {kTile, kTile});
    addImage(cell, art::cellSlot(), /*takesTaps=*/true);
    auto& grid = cell.addComponent<Grid>();
    grid.坐标行 = row;
    grid.坐标列 = column;
    grid._tweenScale = &addScaleBump(cell, kCellPop, kPopSeconds, popCurve);
    addTap(cell, [&grid] { grid.onclicked(); });

    Element& back = createAt(scene, "Back", &cell, {0, 0, 0}, {kRingSize, kRingSize});
    addImage(back, art::selectionRing());
    back.setActive(false);
    grid.back = &back;
    game.grid[index] = &cell;
}

void buildBoard(SceneParts& parts, Game& game) {
    Element& board =
        createAt(parts.scene, "Board", parts.canvas, {0, kBoardY, 0}, {kBoardSize, kBoardSize});
    addImage(board, art::boardPanel());
    const auto popCurve = upAndBackCurve(0.5f);
    for (int index = 0; index < board::kBoardCells; ++index) {
        addCell(parts.scene, board, game, index, popCurve);
    }
    parts.board = &board;
}

// One box of the score display: a small caption above its value.
engine::Text& addScoreBox(engine::Scene& scene, Element& panel, std::string boxName, float x,
                          std::string label, std::string valueName) {
    const Vec3 at{kCanvasHalf.x + x, kCanvasHalf.y + art::layout::kHeaderY, 0};
    Element& box = createAt(scene, std::move(boxName), &panel, at, kScoreBoxSize);
    addImage(box, art::panel(palette::kPanel));
    Element& caption = createAt(scene, "Label", &box, {0, 40, 0}, {kScoreBoxSize.x, 40});
    addText(caption, std::move(label), 28, palette::kCaptionLight, true);
    Element& value =
        createAt(scene, std::move(valueName), &box, {0, -16, 0}, {kScoreBoxSize.x, 80});
    return addText(value, "0", 64, palette::kInkLight, true);
}

void buildScoreDisplay(SceneParts& parts, Game& game) {
    engine::Scene& scene = parts.scene;
    Element& scoreUi = createAt(scene, "ScoreUi", parts.canvas, kScoreUiGameLayout, {0, 0});
    Element& panel = createAt(scene, "ScorePanel", &scoreUi, {0, 0, 0}, {0, 0});
    game.Score = &addScoreBox(scene, panel, "ScoreBox", art::layout::kScoreBoxX,
                              sceneText(scene, texts::TextId::ScoreCaption), "Score");
    game.BestScore = &addScoreBox(scene, panel, "BestBox", art::layout::kBestBoxX,
                                  sceneText(scene, texts::TextId::BestCaption), "BestScore");
    panel.setActive(false);  // shown once the tutorial is finished
    game.ScorePanel = &panel;
    parts.scoreUi = &scoreUi;
}

// The tip line sits on a dark plate between the board and the item bar, so that every tip
// reads, the light red of the item tip included; long lines wrap inside the plate.
void buildTexts(SceneParts& parts, Game& game) {
    engine::Scene& scene = parts.scene;
    Element& tip =
        createAt(scene, "Tip", parts.canvas, {0, art::layout::kTipY, 0}, art::layout::kTipSize);
    auto& plate = addImage(tip, art::tipPlate(art::layout::kTipSize, art::layout::kTipPadding));
    game.tipText = &addText(tip, "", 38, palette::kInkLight);
    game.tipText->balance = true;  // no word or character left alone on a line
    auto& backdrop = tip.addComponent<TextBackdrop>();
    backdrop.backdrop = &plate;
    backdrop.text = game.tipText;
    tip.setActive(false);
    // The score popups are made under this element, so it draws above the board.
    Element& flyScore = createAt(scene, "FlyScore", parts.canvas, {0, 0, 0}, {0, 0});
    game.flyScore = &addText(flyScore, "", 48, palette::kInk);
}

void buildAudio(SceneParts& parts) {
    Element& holder = parts.scene.createElement("Audio", parts.canvas);
    auto& source = holder.addComponent<engine::AudioSource>();
    auto& audio = holder.addComponent<AudioManager>();
    const SoundSet sounds = synthesizeSounds();
    audio.audioSource = &source;
    audio.click = sounds.click;
    audio.button = sounds.button;
    audio.restart = sounds.restart;
    audio.noMerge = sounds.noMerge;
    audio.over = sounds.over;
    audio.merge = sounds.merge;
    audio.clear = sounds.clear;
    audio.swap = sounds.swap;
    audio.move = sounds.move;
    audio.cancle = sounds.cancle;
    audio.select = sounds.select;
    audio.itemOk = sounds.itemOk;
    parts.audio = &audio;
}

}  // namespace

void buildBoardPart(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    // The canvas is the scene root: its origin is the canvas centre and the screens' root
    // elements are its direct children. The frame's clear colour is the backdrop.
    if (!parts.canvas) parts.canvas = &scene.root();
    buildAudio(parts);
    Element& controller = scene.createElement("Game", parts.canvas);
    Game& game = controller.addComponent<Game>();
    game.gridAll.fill(0);
    // A new game has 25 empty cells and so falls into band 3 and deals two letters.
    game.threeNumRange = 10;
    game.twoNumRange = 3;
    parts.game = &game;

    buildScoreDisplay(parts, game);
    buildBoard(parts, game);
    addLetterTemplates(game);
    buildTexts(parts, game);

    // The share button is built by a later part of the scene; until then a hidden placeholder
    // takes its place, shown with the item buttons once the tutorial is finished.
    Element& share =
        createAt(scene, "Share", parts.canvas, {art::layout::kShareX, art::layout::kHeaderY, 0},
                 {art::layout::kShareWidth, art::layout::kHeaderHeight});
    share.setActive(false);
    game.shareQR = &share;
}

}  // namespace scene
