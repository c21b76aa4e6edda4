// ItemShowView: building the item card and closing it on any touch its button leaves.
#include "Features/Building/ItemShowView.h"

#include <algorithm>
#include <cmath>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/MenuBg.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units.
constexpr float kWidth = 420.f;
constexpr float kMargin = 20.f;
// The strip kept free for the button at the bottom. It has to hold kButtonInset plus kButtonH, 22
// + 47 = 69, which leaves 3 units below the picture and text; enlarge it along with either of
// them.
constexpr float kButtonRow = 72.f;
constexpr float kPicture = 80.f;
constexpr float kIcon = 48.f;
constexpr float kTextGap = 10.f;
// Ends the name at the right margin: the text starts at 20 + 80 + 10 = 110, and 110 + 290 = 400,
// which is kWidth less kMargin.
constexpr float kNameWrap = 290.f;
constexpr float kLineGap = 12.f;
constexpr float kCountGap = 15.f;
constexpr float kButtonW = 138.f;
constexpr float kButtonH = 47.f;
constexpr float kButtonInset = 22.f;
constexpr int kFont = 17;
constexpr engine::Color3B kPictureColor{195, 230, 226};
constexpr engine::Color3B kNameColor{102, 102, 102};
constexpr engine::Color3B kHaveColor{61, 146, 173};
constexpr engine::Color3B kMissingColor{173, 51, 51};
constexpr engine::Color3B kButtonColor{90, 170, 197};
constexpr engine::Color3B kBubbleColor{242, 207, 137};

/** A left-aligned label whose shown lines wrap at `wrap` screen points (0: no wrap). */
engine::Label* line(const std::string& shown, const engine::Color3B& color, float wrap) {
    engine::Label* label = UiUtil::createWithBMFont(shown, kFont, color);
    if (label == nullptr) return nullptr;
    // Dimensions are set in the label's own units, before scaling, so the screen width is divided
    // by the scale: 290 points at scale 0.5 become 580. The scale test keeps a zero out of the
    // division, and a height of 0 lets the label grow with its lines.
    if (wrap > 0 && label->getScaleX() > 0) label->setDimensions(wrap / label->getScaleX(), 0.f);
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    return label;
}

// Height as seen on screen, since the content size leaves out the node's own scale. A null node
// counts as 0, so the layout goes on without a label that could not be made.
float shownHeight(const engine::Node* node) {
    return node != nullptr ? node->getContentSize().height * node->getScaleY() : 0.f;
}
float shownWidth(const engine::Node* node) { return node != nullptr ? node->getContentSize().width * node->getScaleX() : 0.f; }

}  // namespace

ItemShowView* ItemShowView::createItemShowView(int iiid, int missing, const BaseButton::Listener& callback,
                                               float pointerOffset) {
    auto* card = new ItemShowView();
    if (!card->initCard(iiid, missing, callback, pointerOffset)) {
        // The card is not in the autorelease pool yet, so a failed one is deleted directly.
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool ItemShowView::initCard(int iiid, int missing, const BaseButton::Listener& callback, float pointerOffset) {
    if (!init()) return false;
    _callback = callback;
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
    // An item that is not found, or a missing account, still counts as success: the caller gets an
    // empty card without content, button or touch listener.
    if (item == nullptr) return true;
    // items needs no check of its own here, since a non-null item can only have come from it.
    const ZQUserItem* owned = items->getUserItemForItemVector(iiid);
    const int held = owned != nullptr ? owned->getValue() : 0;
    _caption = text(items->isMaterialForItie(item->getItid()) ? "TXT_BASE_SEARCH" : "TXT_BASE_RESEARCH");

    ButtonNormal* picture = ButtonNormal::createWithFrameName("itembutton_small.png", engine::Size(s(kPicture), s(kPicture)),
                                                             kPictureColor, "", false);
    if (picture != nullptr) {
        // The button serves only as a frame for the icon, so it is disabled and does not act on
        // touches.
        picture->setEnabled(false);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(item->getIcon())) {
            ScaleFactor::setScaleNumber(icon, s(kIcon), s(kIcon));
            icon->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
            picture->addChild(icon);
        }
        picture->setName(kPictureName);
    }
    engine::Label* name = line(text(item->getName()), kNameColor, s(kNameWrap));
    engine::Label* have = line(text("TXT_BASE_ITEM_HAVE") + std::to_string(held), kHaveColor, 0);
    engine::Label* lack = line(text("TXT_BASE_ITEM_MISSING") + std::to_string(missing), kMissingColor, 0);

    // The labels are made and measured before the card gets its size, because a wrapped name makes
    // the card taller.
    const float block = shownHeight(name) + s(kLineGap) + shownHeight(have);
    const float tallest = std::max(s(kPicture), block);
    // At a scale of 1, a name 40 high and a count 20 high give 40 + 12 + 20 = 72, less than the
    // picture's 80, so the height is 40 + 80 + 72 = 192. A name 60 high gives 92 and a height of
    // 204. The floor keeps the size in whole units.
    const engine::Size size(std::floor(s(kWidth)), std::floor(s(kMargin) * 2 + tallest + s(kButtonRow)));
    setContentSize(size);
    if (MenuBg* bubble = MenuBg::createMenuBg(size, ArrowsSmall, ArrowBottom, pointerOffset, kBubbleColor, false)) {
        bubble->setName(kBubbleName);
        addChild(bubble);
    }
    const float top = size.height - s(kMargin);
    if (picture != nullptr) {
        picture->setAnchorPoint(engine::Vec2(0.f, 1.f));
        picture->setPosition(s(kMargin), top);
        addChild(picture, 1);
    }
    const float textLeft = s(kMargin + kPicture + kTextGap);
    if (name != nullptr) {
        name->setPosition(textLeft, top);
        name->setName(kNameName);
        addChild(name, 1);
    }
    // Both counts share this top edge, which follows the name's real height, so a second line in
    // the name pushes them down.
    const float countsTop = top - shownHeight(name) - s(kLineGap);
    if (have != nullptr) {
        have->setPosition(textLeft, countsTop);
        have->setName(kHaveName);
        addChild(have, 1);
    }
    if (lack != nullptr) {
        // Placed after the held count's shown width, so a longer number moves it right: from 110,
        // a width of 90 and the gap of 15 put it at 215.
        lack->setPosition(textLeft + shownWidth(have) + s(kCountGap), countsTop);
        lack->setName(kMissingName);
        addChild(lack, 1);
    }
    _button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), kButtonColor,
                                   _caption, -1);
    if (_button != nullptr) {
        _button->setAnchorPoint(engine::Vec2(0.f, 0.f));
        _button->setPosition(s(kButtonInset), s(kButtonInset));
        _button->setName(kButtonName);
        // The button is this card's child, so it never runs after the card is gone.
        _button->addTouchEndedListener([this](engine::Ref*, TouchType type) { pressed(type); });
        addChild(_button, 2);
    }
    // Reached only by a card with content, after its size is set and its children are added.
    addTouch();
    return true;
}

void ItemShowView::pressed(TouchType type) {
    // Other touch phases are ignored, and so is a release when the caller gave no callback.
    if (type != TouchReleased || !_callback) return;
    // The callback may remove the card; keep it alive until the call is over.
    retain();
    _callback(this, TouchReleased);
    release();
}

// Scene-graph priority offers a touch first to what is drawn on top, so the button takes its own
// touches and the card gets the rest. The listener is tied to this node and goes with it, so no
// pointer to it is kept.
void ItemShowView::addTouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Accepts a touch at any position, inside the card or not; with swallowing on, nothing below
    // the card reacts to the touch that closes it.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    // A cancelled touch closes the card too, since its ended call will not come.
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
