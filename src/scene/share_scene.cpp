// The share part of the scene: the share button with its sparkle, the QR panel with the plain
// leaderboard and rating buttons, the animated leaderboard and rating buttons of the game-over
// panel, the game service's panels, and the game service binding.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/CommonCode/ugui_sprite_animation.h"
#include "game/board/game.h"
#include "game/screens/rank.h"
#include "game/screens/rate.h"
#include "game/screens/share_qr.h"
#include "game/services/gcm.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/presentation_art.h"
#include "scene/qr_code.h"
#include "scene/scene_parts.h"
#include "scene/service_panels_scene.h"
#include "scene/share_art.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using engine::Vec3;

// The share button opens the header row, left of the score boxes.
constexpr Vec3 kSharePosition{art::layout::kShareX, art::layout::kHeaderY, 0};
constexpr Vec2 kShareSize{art::layout::kShareWidth, art::layout::kHeaderHeight};
// The animated game-over buttons wait off-screen until the game moves them in.
constexpr Vec3 kParkedPosition{-1000, -801, 0};
constexpr Vec2 kGameOverButtonSize{170, 170};
constexpr Vec2 kPanelButtonSize{150, 150};
constexpr float kQrSide = 640;
// The QR card, and its contents from the top: the code, the caption, the address, the buttons.
constexpr Vec2 kQrCardSize{820, 1136};
constexpr float kCodeY = 216;
constexpr float kGetItY = -168;
constexpr float kAddressY = -240;  // room for a long address on two lines
constexpr float kPanelButtonsY = -416;
constexpr float kPanelButtonsX = 270;
// The share-link button between the leaderboard and rating buttons, and the note under the
// card that says the link went to the clipboard.
constexpr Vec2 kShareLinkSize{300, 150};
constexpr float kShareLinkFont = 40;
constexpr Vec3 kCopiedNoteAt{0, -600, 0};
constexpr Vec2 kCopiedNoteSize{560, 110};
// The fade-in of an animated game-over button starts when the panel shows and waits until the
// game has moved the button into place, one second later.
constexpr float kFadeDelay = 1.0f;

// A short press: the scale dips to 86 % and comes back.
CommonCode::TweenScale& addPress(Element& element) {
    return addScaleBump(element, 0.86f, 0.25f, upAndBackCurve(0.4f));
}

// The fade-in of an animated game-over button.
CommonCode::TweenAlpha_uGui& addFadeIn(Element& element) {
    auto& fade = element.addComponent<CommonCode::TweenAlpha_uGui>();
    fade._from = 0;
    fade._to = 1;
    fade._delay = kFadeDelay;
    fade._duration = 0.4f;
    fade.setEnabled(false);  // waits for replay()
    return fade;
}

// Four twinkling frames at the share button's corner, looping on their own.
void addSparkle(engine::Scene& scene, Element& share) {
    Element& sparkle = createAt(scene, "Sparkle", &share, {70, 54, 0}, {48, 48});
    std::vector<engine::SpritePtr> frames = share_art::sparkleFrames();
    addImage(sparkle, frames.front());
    auto& flipBook = sparkle.addComponent<CommonCode::UGUISpriteAnimation>();
    flipBook.SpriteFrames = std::move(frames);
    flipBook.FPS = 8;
    flipBook.AutoPlay = true;
    flipBook.Loop = true;
    flipBook.restsWhenIdle = true;
}

// The board part leaves a hidden placeholder named "Share" that the game shows once the
// tutorial is finished; it becomes the share button here.
Element& buildShareButton(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    Element* found = scene.root().child("Share");
    Element& share = found ? *found : scene.createElement("Share");
    if (!found) share.setActive(false);
    share.localPosition = kSharePosition;
    share.size = kShareSize;
    componentOf<engine::Image>(share).sprite = share_art::shareButton(kShareSize);
    // Room for the longest label ("友達に推薦して", seven full-width characters) on one line.
    Element& label = createAt(scene, "Label", &share, {0, -44, 0}, {kShareSize.x - 16, 48});
    addText(label, sceneText(scene, texts::TextId::ShareLabel), 36, share_art::kIconInk, true)
        .wrap = false;
    addSparkle(scene, share);
    if (parts.game) parts.game->shareQR = &share;
    return share;
}

// The picture of the download address, or nothing when no code can be made of it.
bool addQrCode(SceneParts& parts, Element& card) {
    const auto matrix = encodeQr(parts.options.downloadUrl);
    if (!matrix) {
        parts.scene.log().error("No QR code can be made of the download address \"" +
                                parts.options.downloadUrl + "\"");
        return false;
    }
    Element& code = createAt(parts.scene, "Code", &card, {0, kCodeY, 0}, {kQrSide, kQrSide});
    addImage(code, qrSprite(*matrix));
    return true;
}

// The plain leaderboard and rating buttons under the code; the rating button goes away once
// it has been used.
void addPanelButtons(SceneParts& parts, Element& card) {
    engine::Scene& scene = parts.scene;
    Element& rankElement =
        createAt(scene, "Rank", &card, {-kPanelButtonsX, kPanelButtonsY, 0}, kPanelButtonSize);
    addImage(rankElement, art::rankButton(), /*takesTaps=*/true);
    auto& rank = rankElement.addComponent<Rank>();
    addTap(rankElement, [&rank] { rank.onclicked(); });

    Element& rateElement =
        createAt(scene, "Rate", &card, {kPanelButtonsX, kPanelButtonsY, 0}, kPanelButtonSize);
    addImage(rateElement, art::rateButton(), /*takesTaps=*/true);
    auto& rate = rateElement.addComponent<Rate>();
    rate.rate = &rateElement;
    rate.url = parts.options.rateUrl;
    addTap(rateElement, [&rate] { rate.onclicked(); });
}

// The share-link button of the card and the note it shows when the link was copied.
void addShareLink(SceneParts& parts, Element& panel, Element& card, QR& qr) {
    engine::Scene& scene = parts.scene;
    Element& button = createAt(scene, "ShareLink", &card, {0, kPanelButtonsY, 0}, kShareLinkSize);
    addImage(button, art::button(share_art::kButtonFill), /*takesTaps=*/true);
    Element& caption = createAt(scene, "Caption", &button, {0, 4, 0}, kShareLinkSize);
    auto& captionText = addText(caption, sceneText(scene, texts::TextId::ShareLinkButton),
                                kShareLinkFont, art::palette::kInkLight, true);
    captionText.wrap = false;

    Element& note = createAt(scene, "Copied", &panel, kCopiedNoteAt, kCopiedNoteSize);
    addImage(note, art::button(art::palette::kInk));
    Element& noteLabel = createAt(scene, "Caption", &note, {0, 4, 0}, kCopiedNoteSize);
    auto& noteText = addText(noteLabel, sceneText(scene, texts::TextId::LinkCopiedNote),
                             kShareLinkFont, art::palette::kInkLight, true);
    noteText.wrap = false;
    note.setActive(false);

    auto& share = button.addComponent<ShareLink>();
    share.url = parts.options.downloadUrl;
    share.caption = &captionText;
    share.note = &note;
    share.noteText = &noteText;
    addTap(button, [&share] { share.onclicked(); });
    qr.note = &note;
}

// The QR panel covers the canvas, so a tap anywhere outside its buttons closes it.
void buildQrPanel(SceneParts& parts, Element& share, ShareQR& shareQR) {
    engine::Scene& scene = parts.scene;
    Element& panel = scene.createElement("QR");
    panel.size = kCanvasSize;
    addImage(panel, art::backdrop(), /*takesTaps=*/true);
    Element& card = createAt(scene, "Card", &panel, {0, 60, 0}, kQrCardSize);
    addImage(card, art::card());
    const bool hasCode = addQrCode(parts, card);

    Element& getIt =
        createAt(scene, "GetIt", &card, {0, hasCode ? kGetItY : 120.0f, 0}, {760, 120});
    auto& getItText =
        addText(getIt, sceneText(scene, texts::TextId::QRCaption), 46, art::palette::kInk, true);
    Element& address =
        createAt(scene, "Address", &card, {0, hasCode ? kAddressY : 20.0f, 0}, {760, 96});
    addText(address, parts.options.downloadUrl, 36, art::palette::kInkSoft, false);
    addPanelButtons(parts, card);

    auto& qr = panel.addComponent<QR>();
    addShareLink(parts, panel, card, qr);
    qr.getIt = &getItText;
    qr.shareQR = &share;
    qr.me = &panel;
    addTap(panel, [&qr] { qr.onclicked(); });
    panel.setActive(false);

    shareQR.QR = &panel;
}

void wireShareButton(Element& share, ShareQR& shareQR) {
    shareQR.shareMe = &share;
    shareQR.toFriends = share.child("Label")->getComponent<engine::Text>();
    shareQR._tweenScale = &addPress(share);
    addTap(share, [&shareQR] { shareQR.onclicked(); });
}

// An animated game-over button with its press and fade-in tweens: the presentation part's
// element and tweens when there are some, made here otherwise.
struct GameOverButton {
    Element* element = nullptr;
    CommonCode::Tween* press = nullptr;
    CommonCode::Tween* fade = nullptr;
};

GameOverButton gameOverButton(SceneParts& parts, Element& panel, const char* name,
                              engine::SpritePtr sprite) {
    Element* found = panel.child(name);
    Element& button =
        found ? *found : createAt(parts.scene, name, &panel, kParkedPosition, kGameOverButtonSize);
    if (!button.getComponent<engine::Image>()) addImage(button, std::move(sprite), true);
    if (!button.getComponent<engine::CanvasGroup>()) {
        button.addComponent<engine::CanvasGroup>().alpha = 0;  // faded in at game over
    }
    GameOverButton result{&button, button.getComponent<CommonCode::TweenScale>(),
                          button.getComponent<CommonCode::TweenAlpha_uGui>()};
    if (!result.press) result.press = &addPress(button);
    if (!result.fade) result.fade = &addFadeIn(button);
    // The game moves the button in one second after the panel shows: the fade waits for it.
    result.fade->_delay = kFadeDelay;
    return result;
}

void buildGameOverButtons(SceneParts& parts) {
    Element* panel =
        parts.gameOverPanel ? parts.gameOverPanel : parts.scene.root().child("GameOver");
    if (!panel) return;

    const GameOverButton rankParts = gameOverButton(parts, *panel, "Rank", art::rankButton());
    auto& rank = rankParts.element->addComponent<RankAni>();
    rank.gameOverPanel = panel;
    rank._tweenScale = rankParts.press;
    rank._tweenAlpha = rankParts.fade;
    addTap(*rankParts.element, [&rank] { rank.onclicked(); });

    const GameOverButton rateParts = gameOverButton(parts, *panel, "Rate", art::rateButton());
    auto& rate = rateParts.element->addComponent<RateAni>();
    rate.gameOverPanel = panel;
    rate._tweenScale = rateParts.press;
    rate._tweenAlpha = rateParts.fade;
    rate.url = parts.options.rateUrl;
    addTap(*rateParts.element, [&rate] { rate.onclicked(); });

    if (parts.game) {
        parts.game->buttonRank = rankParts.element;
        parts.game->buttonRate = rateParts.element;
    }
}

void bindGameService(SceneParts& parts) {
    GCM::bind(parts.scene.gameService(), &parts.scene.log());
    parts.scene.createElement("GameService").addComponent<GCMBinding>();
}

}  // namespace

void buildSharePart(SceneParts& parts) {
    bindGameService(parts);
    Element& share = buildShareButton(parts);
    auto& shareQR = share.addComponent<ShareQR>();
    wireShareButton(share, shareQR);
    buildQrPanel(parts, share, shareQR);
    buildGameOverButtons(parts);
    buildServicePanels(parts);
}

}  // namespace scene
