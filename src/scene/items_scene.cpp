// The item bar: the clear-A and swap item buttons with their faces and tap behaviour, the
// next-step button, the two cooldown controllers, the ad-failure notice, and the second
// rewarded-video service's component.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/items/ads_error.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_clear_a_func.h"
#include "game/items/item_swap.h"
#include "game/items/item_swap_func.h"
#include "game/items/items_hint.h"
#include "game/items/use_now.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/item_art.h"
#include "scene/presentation_art.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

// The scene's row of the item bar. The clear-A controller's layout step recognises it: on the
// first run it moves the row off the canvas for the tutorial (y -1100) and brings it back at
// y -850 when the tutorial ends; later runs start here.
constexpr float kRowY = -830;
constexpr engine::Vec3 kClearAPosition{-38, kRowY, 1};
constexpr engine::Vec3 kSwapPosition{-338, kRowY, 1};
constexpr engine::Vec3 kNextPosition{348, kRowY, 1};
constexpr engine::Vec2 kButtonSize{240, 170};
// The video offer floats above its disabled face: wide enough for the longest caption on one
// line, and a thumb's height for taps (they reach the face's button either way).
constexpr engine::Vec2 kOfferSize{280, 72};
constexpr engine::Vec2 kOfferHitSize{kOfferSize.x, 144};
constexpr float kOfferY = 116;

constexpr engine::Color kTimeInk = engine::Color::hex(0x5A5249);
constexpr engine::Color kCaptionInk = engine::Color::hex(0xFFFFFF);

constexpr engine::Vec2 kNoticeSize{760, 300};
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeWidth = 16;
constexpr float kAppearSeconds = 0.3f;

// A face of an item button: covers the whole button and takes its taps. Its tap behaviour is
// wired by the item components.
engine::Element& addFace(engine::Scene& scene, engine::Element& button, const char* name,
                         engine::SpritePtr sprite, bool shown) {
    auto& face = scene.createElement(name, &button);
    face.size = kButtonSize;
    addImage(face, std::move(sprite), /*takesTaps=*/true);
    face.addComponent<engine::Button>();
    face.setActive(shown);
    return face;
}

// The refusal: a short sideways shake about the face's place on its button. Absolute positions,
// so a replay before the tween's first start is safe; it waits for replay().
CommonCode::TweenPos& addRefusalShake(engine::Element& face) {
    auto& shake = face.addComponent<CommonCode::TweenPos>();
    shake._isRelative = false;
    shake._from = face.localPosition;
    shake._to = face.localPosition + engine::Vec3{kShakeWidth, 0, 0};
    shake._duration = kShakeSeconds;
    shake._curve = curve({{0.0f, 0.0f, 0.0f, 0.0f},
                          {0.2f, 1.0f, 0.0f, 0.0f},
                          {0.5f, -1.0f, 0.0f, 0.0f},
                          {0.8f, 0.5f, 0.0f, 0.0f},
                          {1.0f, 0.0f, 0.0f, 0.0f}});
    shake.setEnabled(false);
    return shake;
}

// The usable face's appear: it grows from 60 % with a small overshoot.
CommonCode::TweenScale& addAppearPop(engine::Element& face) {
    auto& pop = face.addComponent<CommonCode::TweenScale>();
    pop._isRelative = false;
    pop._from = {0.6f, 0.6f, 1};
    pop._to = {1, 1, 1};
    pop._duration = kAppearSeconds;
    pop._curve =
        curve({{0.0f, 0.0f, 0.0f, 3.2f}, {0.7f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    pop.setEnabled(false);
    return pop;
}

// The ad-failure notice "AdError": a veil over the whole canvas with a card that says the video
// failed. A tap anywhere on it closes it. A direct child of the scene root, hidden at start.
engine::Element& buildAdErrorNotice(engine::Scene& scene) {
    auto& notice = scene.createElement("AdError");
    notice.size = kCanvasSize;
    addImage(notice, art::gameOverBackdrop(), /*takesTaps=*/true);
    notice.addComponent<engine::Button>();
    auto& card = scene.createElement("Card", &notice);
    card.size = kNoticeSize;
    addImage(card, art::panel(art::palette::kPanel), /*takesTaps=*/true);
    auto& message = scene.createElement("Message", &card);
    message.size = {kNoticeSize.x - 60, kNoticeSize.y - 60};
    engine::Text& text = addText(message, sceneText(scene, texts::TextId::AdErrorNotice), 56,
                                 art::palette::kInkLight, true);
    auto& notify = notice.addComponent<ADSError>();
    notify.adError = &text;
    notify.AdError = &notice;
    addTap(notice, [&notify] { notify.onclicked(); });
    notice.setActive(false);
    return notice;
}

// The tap behaviour of an item face: ItemClearAFunc or ItemSwapFunc, which share these fields.
template <class Func>
void addFaceTaps(engine::Element& face, int usableType, engine::Element& notice) {
    auto& func = face.addComponent<Func>();
    func.usableType = usableType;
    func._tweenPos = &addRefusalShake(face);
    func._tweenScale = &addAppearPop(face);
    func.use = face.getComponent<engine::Image>();
    func.me = &face;
    func.adError = &notice;
    addTap(face, [&func] { func.onclicked(); });
}

struct DisabledFace {
    engine::Element* face = nullptr;
    engine::Text* time = nullptr;
    engine::Element* offer = nullptr;
};

// The disabled face with the remaining time under its icon and the hidden video offer above it.
DisabledFace addDisabledFace(engine::Scene& scene, engine::Element& button,
                             engine::SpritePtr sprite) {
    DisabledFace disabled;
    disabled.face = &addFace(scene, button, "Disabled", std::move(sprite), true);

    auto& time = scene.createElement("Time", disabled.face);
    time.localPosition = {0, -48, 0};
    time.size = {220, 56};
    disabled.time = &time.addComponent<engine::Text>();
    disabled.time->fontSize = 40;
    disabled.time->bold = true;
    disabled.time->wrap = false;
    disabled.time->setColor(kTimeInk);

    auto& offer = scene.createElement("Offer", disabled.face);
    offer.localPosition = {0, kOfferY, 0};
    offer.size = kOfferSize;
    addImage(offer, offerBadgeSprite(), /*takesTaps=*/true).minHitSize = kOfferHitSize;
    auto& caption = offer.addComponent<engine::Text>();
    caption.setText(sceneText(scene, texts::TextId::UseNowCaption));
    caption.fontSize = 36;
    caption.bold = true;
    caption.wrap = false;
    caption.setColor(kCaptionInk);
    offer.addComponent<UseNow>().useNow = &caption;
    offer.setActive(false);
    disabled.offer = &offer;
    return disabled;
}

// The item's name under the icon of a face that can be tapped to use or cancel it (the
// disabled face shows the remaining time there instead).
void addFaceCaption(engine::Scene& scene, engine::Element& face, texts::TextId caption,
                    engine::Color ink) {
    auto& line = scene.createElement("Caption", &face);
    line.localPosition = {0, -48, 0};
    line.size = {kButtonSize.x - 16, 44};
    addText(line, sceneText(scene, caption), 36, ink, /*bold=*/true).wrap = false;
}

engine::Element& addItemButton(engine::Scene& scene, engine::Element& bar, const char* name,
                               engine::Vec3 position) {
    auto& button = scene.createElement(name, &bar);
    button.localPosition = position;
    button.size = kButtonSize;
    return button;
}

void buildClearA(SceneParts& parts, engine::Element& bar, ItemClearA& controller,
                 engine::Element& notice) {
    auto& button = addItemButton(parts.scene, bar, "ClearA", kClearAPosition);
    const DisabledFace disabled =
        addDisabledFace(parts.scene, button, clearAFaceSprite(ItemFace::Disabled));
    auto& usable =
        addFace(parts.scene, button, "Usable", clearAFaceSprite(ItemFace::Usable), false);
    addFaceCaption(parts.scene, usable, texts::TextId::ClearACaption, art::palette::kInk);
    controller.buttonClearA = &button;
    controller.buttonDisabled = disabled.face;
    controller.buttonUsable = &usable;
    controller.clearNow = disabled.offer;
    controller.ItemTime = disabled.time;
    addFaceTaps<ItemClearAFunc>(*disabled.face, 0, notice);
    addFaceTaps<ItemClearAFunc>(usable, 1, notice);
    if (parts.game) parts.game->buttonClearA = &button;
}

void buildSwap(SceneParts& parts, engine::Element& bar, ItemClearA& clearA, ItemSwap& controller,
               engine::Element& notice) {
    auto& button = addItemButton(parts.scene, bar, "Swap", kSwapPosition);
    const DisabledFace disabled =
        addDisabledFace(parts.scene, button, swapFaceSprite(ItemFace::Disabled));
    auto& usable = addFace(parts.scene, button, "Usable", swapFaceSprite(ItemFace::Usable), false);
    auto& activation =
        addFace(parts.scene, button, "Activation", swapFaceSprite(ItemFace::Activated), false);
    addFaceCaption(parts.scene, usable, texts::TextId::SwapCaption, art::palette::kInk);
    addFaceCaption(parts.scene, activation, texts::TextId::SwapCaption, art::palette::kInkLight);
    clearA.buttonSwap = &button;
    controller.buttonDisabled = disabled.face;
    controller.buttonUsable = &usable;
    controller.buttonActivation = &activation;
    controller.swapNow = disabled.offer;
    controller.ItemTime = disabled.time;
    addFaceTaps<ItemSwapFunc>(*disabled.face, 0, notice);
    addFaceTaps<ItemSwapFunc>(usable, 1, notice);
    addFaceTaps<ItemSwapFunc>(activation, 2, notice);
    if (parts.game) parts.game->buttonSwap = &button;
}

// The next-step button; its tap behaviour is wired by the screens part.
void buildNext(SceneParts& parts, engine::Element& bar, ItemClearA& clearA) {
    auto& next = addItemButton(parts.scene, bar, "Next", kNextPosition);
    addImage(next, nextButtonSprite(), /*takesTaps=*/true);
    next.addComponent<engine::Button>();
    clearA.buttonNext = &next;
    if (parts.game) {
        parts.game->buttonNext = &next;
        parts.game->nextButton = &next;
    }
}

// The one-time explanation of the items, on a plate like the tip line's and in its place (it
// shows only while the tip line is empty).
void buildItemsHint(SceneParts& parts, engine::Element& bar, engine::Element& itemButton) {
    auto& hint = parts.scene.createElement("ItemsHint");
    hint.localPosition = {0, art::layout::kTipY, 0};
    hint.size = art::layout::kTipSize;
    addImage(hint, art::tipPlate(art::layout::kTipSize, art::layout::kTipPadding));
    engine::Text& text = addText(hint, "", 38, art::palette::kInkLight);
    text.balance = true;
    hint.setActive(false);
    auto& explain = bar.addComponent<ItemsHint>();
    explain.hint = &hint;
    explain.text = &text;
    explain.itemButton = &itemButton;
}

void buildVideoServices(SceneParts& parts) {
    Ads::bind(parts.scene.firstVideo(), &parts.scene.log());
    auto& holder = parts.scene.createElement("AdMobMediation");
    holder.addComponent<AdsBinding>();
    auto& mediation = holder.addComponent<AdMobMediation>();
    mediation.adUnitId_Android = parts.options.adUnitIdAndroid;
    mediation.adUnitId_iOS = parts.options.adUnitIdIos;
}

}  // namespace

void buildItemsPart(SceneParts& parts) {
    // The item bar sits at the canvas centre; its buttons' positions are relative to it.
    auto& bar = parts.scene.createElement("Buttons");
    bar.size = {0, 0};
    parts.itemBar = &bar;
    auto& clearA = bar.addComponent<ItemClearA>();
    auto& swap = bar.addComponent<ItemSwap>();
    clearA.scoreUi = parts.scoreUi;
    clearA.gameOverPanel = parts.gameOverPanel;
    swap.gameOverPanel = parts.gameOverPanel;

    engine::Element& notice = buildAdErrorNotice(parts.scene);
    buildClearA(parts, bar, clearA, notice);
    buildSwap(parts, bar, clearA, swap, notice);
    buildNext(parts, bar, clearA);
    if (clearA.buttonClearA) buildItemsHint(parts, bar, *clearA.buttonClearA);
    buildVideoServices(parts);
}

}  // namespace scene
