// The presentation part of the scene: the move animator with its flight holders (above the
// board, so flying letters draw on top), the stray-A and hand pointer templates, the score
// popup template, and the game-over panel with its entry animations.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/presentation/add_score.h"
#include "game/presentation/fly_holder.h"
#include "game/presentation/game_over_animations.h"
#include "game/presentation/game_over_scores.h"
#include "game/presentation/popup_pill.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/presentation_art.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using engine::Vec3;
namespace palette = art::palette;

constexpr Vec2 kLetterSize{180, 180};
constexpr Vec2 kPointerSize{300, 300};
constexpr Vec2 kPopupSize{320, 112};

// The game-over panel. Its origin stands 200 units above the canvas centre, so that the
// numbers the game sets land on its card: the leaderboard and rating buttons' (±100, -801) make
// a row at the card's foot (canvas y -601, clear of the item bar below the card), the
// headline's anchor puts its local (-27, 0) at the top of the card, and the score displays'
// bottom-left origin puts their local (540, 1148) and (540, 1004) just above the canvas centre.
// The card holds, from the top: the headline, the two scores, the restart, the letter ladder and
// the leaderboard and rating row; it reaches down over the video offers of the item bar, so
// that nothing of the bar shows beside the row. The veil covers the canvas.
constexpr float kPanelY = 200;
constexpr Vec3 kPanelAt{0, kPanelY, 0};
constexpr Vec3 kCanvasCentre{0, -kPanelY, 0};
constexpr Vec3 kHeadlineAnchor{27, 400 - kPanelY, 0};
constexpr Vec3 kScoreAnchor{-540, -960 - kPanelY, 0};
constexpr Vec3 kHeadlineAt{-27, 0, 0};
constexpr Vec3 kNowScoreIn{540, 1148, 0};
constexpr Vec3 kBestScoreIn{540, 1004, 0};
constexpr Vec3 kRestartIn{0, -400, 0};
constexpr float kParkedX = -1000;
constexpr Vec2 kScorePanelSize{520, 132};
constexpr Vec2 kRestartSize{440, 150};
constexpr Vec2 kRoundButtonSize{170, 170};
// Canvas positions (relative to the canvas centre) of the card and the ladder.
constexpr Vec3 kCardAt{0, -110, 0};
constexpr Vec2 kCardSize{880, 1340};
constexpr Vec3 kLadderAt{0, -400, 0};
constexpr Vec2 kLadderSize{728, 96};

// The texts of this part: bold, on one line.
engine::Text& addLabel(Element& element, std::string text, float fontSize, engine::Color colour) {
    engine::Text& label = addText(element, std::move(text), fontSize, colour, /*bold=*/true);
    label.wrap = false;
    return label;
}

// A tween that waits for replay() (its owner starts it).
template <class T>
T& addIdleTween(Element& element, float duration, float delay = 0) {
    auto& tween = element.addComponent<T>();
    tween._duration = duration;
    tween._delay = delay;
    tween.setEnabled(false);
    return tween;
}

// A fade from transparent to opaque over the element's canvas group, which starts transparent.
CommonCode::TweenAlpha_uGui& addFadeIn(Element& element, float duration, float delay = 0) {
    element.addComponent<engine::CanvasGroup>().alpha = 0;
    auto& fade = addIdleTween<CommonCode::TweenAlpha_uGui>(element, duration, delay);
    fade._from = 0;
    fade._to = 1;
    return fade;
}

// A slide between two local positions (absolute, so a replay before its first start is safe).
CommonCode::TweenPos& addSlide(Element& element, Vec3 from, Vec3 to, float duration,
                               float delay = 0) {
    auto& slide = addIdleTween<CommonCode::TweenPos>(element, duration, delay);
    slide._isRelative = false;
    slide._from = from;
    slide._to = to;
    return slide;
}

// A short press: down to 90 % and back.
CommonCode::TweenScale& addPress(Element& element) {
    return addScaleBump(element, 0.9f, 0.15f, upAndBackCurve(0.5f));
}

engine::Template strayATemplate() {
    return engine::Template{"FlyA", [sprite = art::letterTile(1)](Element& image) {
                                image.size = kLetterSize;
                                addImage(image, sprite);
                                image.addComponent<FlyImageA>();
                            }};
}

// The hand pointer bobs gently over the button it points at.
engine::Template handPointerTemplate() {
    return engine::Template{"HandPointer", [sprite = art::handPointer()](Element& hand) {
                                hand.size = kPointerSize;
                                addImage(hand, sprite);
                                auto& bob = hand.addComponent<CommonCode::TweenPos>();
                                bob._tweenType = CommonCode::Tween::eTweenType::PingPong;
                                bob.restsWhenIdle = true;
                                bob._duration = 0.45f;
                                bob._from = {0, 16, 0};
                                bob._to = {0, -8, 0};
                            }};
}

// The score popup drifts upwards from the tapped cell, on a pill that keeps it readable over
// any tile: fitted to the number and kept on the canvas once the number is written.
engine::Template scorePopupTemplate() {
    return engine::Template{"AddScore", [dark = art::scorePopupPill(false),
                                         light = art::scorePopupPill(true)](Element& popup) {
                                popup.size = kPopupSize;
                                auto& pill = addImage(popup, dark);
                                pill.setEnabled(false);  // until the number is written
                                auto& text = addLabel(popup, "", 64, palette::kInkLight);
                                auto& addScore = popup.addComponent<AddScore>();
                                addScore.addScore = &text;
                                addScore.mySpeed = 160;
                                addScore.y = 1;
                                auto& fit = popup.addComponent<PopupPill>();
                                fit.pill = &pill;
                                fit.text = &text;
                                fit.forLightText = dark;
                                fit.forDarkText = light;
                            }};
}

void buildMoveAnimator(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    Element& animator = createAt(scene, "FlyHolder", parts.canvas, {0, 0, 0}, {0, 0});
    auto& holder = animator.addComponent<FlyHolder>();
    Element* images[5]{};
    for (int i = 0; i < 5; ++i) {
        images[i] = &createAt(scene, "Image" + std::to_string(i), &animator, {0, 0, 0}, {0, 0});
    }
    holder.image0 = images[0];
    holder.image1 = images[1];
    holder.image2 = images[2];
    holder.image3 = images[3];
    holder.image4 = images[4];
    holder.time = board::kFlightSeconds;
    holder.flyAImage = strayATemplate();
    holder.handPointer = handPointerTemplate();
}

// A score display of the panel: its caption on the left, its number on the right, on one line
// (the panels sit close above each other, too close for a caption above the number).
engine::Text& addScoreLines(engine::Scene& scene, Element& panel, std::string label,
                            engine::Color captionInk, engine::Color ink) {
    constexpr float kInset = 36;
    constexpr Vec2 kHalf{kScorePanelSize.x / 2 - kInset, 80};
    const float halfX = kHalf.x / 2 + 8;
    Element& caption = createAt(scene, "Label", &panel, {-halfX, 2, 0}, kHalf);
    addLabel(caption, std::move(label), 40, captionInk).align = engine::TextAlign::Left;
    Element& value = createAt(scene, "Value", &panel, {halfX, 2, 0}, kHalf);
    engine::Text& number = addLabel(value, "0", 64, ink);
    number.align = engine::TextAlign::Right;
    return number;
}

Element& buildScorePanel(engine::Scene& scene, Element& anchor, const char* name, Vec3 in,
                         float delay) {
    Element& panel = createAt(scene, name, &anchor, in, kScorePanelSize);
    addSlide(panel, {kParkedX, in.y, 0}, in, 0.45f, delay);
    addFadeIn(panel, 0.45f, delay);
    return panel;
}

void buildHeadline(engine::Scene& scene, Element& panel, Game& game) {
    Element& anchor = createAt(scene, "HeadlineAnchor", &panel, kHeadlineAnchor, {0, 0});
    Element& headline = createAt(scene, "Headline", &anchor, kHeadlineAt, {1000, 160});
    addLabel(headline, sceneText(scene, texts::TextId::GameOverHeadline), 88, palette::kInk);
    auto& text = headline.addComponent<GameOverText>();
    text.gameOverPanel = &panel;
    text._tweenPos = &addSlide(headline, {kHeadlineAt.x, 120, 0}, kHeadlineAt, 0.5f);
    text._tweenAlpha = &addFadeIn(headline, 0.5f);
    game.gameOverTxt = &headline;
}

void buildScores(engine::Scene& scene, Element& panel, Game& game) {
    Element& anchor = createAt(scene, "ScoreAnchor", &panel, kScoreAnchor, {0, 0});
    auto& scores = panel.addComponent<GameOverScores>();

    Element& now = buildScorePanel(scene, anchor, "NowScore", kNowScoreIn, 0.15f);
    addImage(now, art::panel(palette::kPanel));
    scores.nowScore = &addScoreLines(scene, now, sceneText(scene, texts::TextId::ScoreCaption),
                                     palette::kCaptionLight, palette::kInkLight);
    auto& nowAni = now.addComponent<NowScoreAni>();
    nowAni.gameOverPanel = &panel;
    nowAni._tweenPos = now.getComponent<CommonCode::TweenPos>();
    nowAni._tweenAlpha = now.getComponent<CommonCode::TweenAlpha_uGui>();
    game.nowScorePanel = &now;

    Element& best = buildScorePanel(scene, anchor, "BestScore", kBestScoreIn, 0.3f);
    // The gold pad is drawn at half opacity (the restart gives it the same colour).
    auto& pad = addImage(best, art::bestScorePad());
    pad.setColor({255, 255, 255, 0.5f});
    scores.bestScore = &addScoreLines(scene, best, sceneText(scene, texts::TextId::BestCaption),
                                      palette::kInk, palette::kInk);
    auto& bestAni = best.addComponent<BestScoreAni>();
    bestAni.gameOverPanel = &panel;
    bestAni._tweenPos = best.getComponent<CommonCode::TweenPos>();
    bestAni._tweenAlpha = best.getComponent<CommonCode::TweenAlpha_uGui>();
    game.bestScorePanel = &best;
    game.bestPad = &pad;
}

// The buttons of the panel. Their tap behaviour and the restart's entry animation belong to the
// screen components, which use the tweens placed here.
void buildPanelButtons(engine::Scene& scene, Element& panel, Game& game) {
    Element& restart =
        createAt(scene, "Restart", &panel, {kParkedX, kRestartIn.y, 0}, kRestartSize);
    addImage(restart, art::button(palette::kAccent), /*takesTaps=*/true);
    restart.addComponent<engine::Button>();
    addSlide(restart, {kParkedX, kRestartIn.y, 0}, kRestartIn, 0.45f, 0.45f);
    addFadeIn(restart, 0.45f, 0.45f);
    Element& caption = createAt(scene, "Caption", &restart, {0, 0, 0}, kRestartSize);
    addLabel(caption, sceneText(scene, texts::TextId::RestartCaption), 56, palette::kInkLight);
    game.buttonRestart = &restart;

    auto roundButton = [&](const char* name, engine::SpritePtr sprite) -> Element& {
        Element& button = createAt(scene, name, &panel, {kParkedX, -801, 0}, kRoundButtonSize);
        addImage(button, std::move(sprite), /*takesTaps=*/true);
        button.addComponent<engine::Button>();
        addFadeIn(button, 0.4f);
        addPress(button);
        return button;
    };
    game.buttonRank = &roundButton("Rank", art::rankButton());
    game.buttonRate = &roundButton("Rate", art::rateButton());
}

void buildGameOverPanel(SceneParts& parts, Game& game) {
    engine::Scene& scene = parts.scene;
    // A direct child of the scene root; its veil covers the canvas.
    Element& panel = createAt(scene, "GameOver", nullptr, kPanelAt, kCanvasSize);
    Element& backdrop = createAt(scene, "Backdrop", &panel, kCanvasCentre, kCanvasSize);
    // The veil takes every tap that reaches it, so the board below cannot be played.
    addImage(backdrop, art::gameOverBackdrop(), /*takesTaps=*/true);
    auto& veil = backdrop.addComponent<GameOverBGAni>();
    veil.gameOverPanel = &panel;
    veil._tweenAlpha = &addFadeIn(backdrop, 0.4f);
    // The card fades in with the veil; the veil still takes the taps that land on it.
    Element& card = createAt(scene, "Card", &backdrop, kCardAt, kCardSize);
    addImage(card, art::card());
    Element& ladder = createAt(scene, "Ladder", &card, kLadderAt - kCardAt, kLadderSize);
    addImage(ladder, art::letterLadder(kLadderSize));

    buildHeadline(scene, panel, game);
    buildScores(scene, panel, game);
    buildPanelButtons(scene, panel, game);

    panel.setActive(false);
    game.gameOver = &panel;
    parts.gameOverPanel = &panel;
}

}  // namespace

void buildPresentationPart(SceneParts& parts) {
    if (!parts.game) return;
    Game& game = *parts.game;
    buildMoveAnimator(parts);
    game.AddScor = scorePopupTemplate();
    buildGameOverPanel(parts, game);
}

}  // namespace scene
