// PetMypetPartner: the battle item and friend-pet panel under the adventure list, and its refresh after the chooser.
#include "Features/PetCare/PartnerItem.h"
#include "Features/PetCare/PetMypetPartner.h"

#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Layout of the panel, in reference units, measured in the panel's background.
const engine::Size kPanelSize(726, 205);
constexpr float kPanelGap = 8;
// Equals kListTop + kListSize.height of the window's list, 222 + 130; the panel would overlap the
// list or drift from it if one changed alone.
constexpr float kListBottomFromTop = 352;  // the list's bottom, from the adventure node's top
// The drops are measured down from the panel's top, the rises up from its bottom.
constexpr float kTitleDrop = 20;
constexpr float kButtonDrop = 86;
const engine::Size kButtonSize(44, 40);
// Measured from the panel's left edge. The left half's middle is at 726 / 4 = 181.5 and the 64
// wide picture there ends at 213.5, so 238 puts the change button to the right of it.
constexpr float kChangeX = 238;
const engine::Size kPictureSize(64, 64);
constexpr float kPictureRise = 116;
constexpr float kTextRise = 58;
constexpr float kLeftTextWidth = 260;
constexpr float kRightTextWidth = 285;
constexpr float kBadgeSide = 16;
constexpr int kBadgeZ = 5;
constexpr int kBadgeCategory = 6000;

const engine::Color3B kPanelColor(242, 207, 137);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kLocked(183, 184, 174);
const engine::Color3B kNotYetOpen(216, 216, 216);
const engine::Color3B kTextGrey(102, 102, 102);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kCountAfterChange(170, 249, 255);
const engine::Color3B kOrange(242, 146, 40);
constexpr const char* kButtonFrame = "button_style_revtrape_small.png";

std::string font() { return ResourceManager::getInstance()->getBMFontFileName(); }
// Looked up anew on each call. The touch listeners use this instead of capturing a record, so they
// read the state at the time of the tap.
ZQUserGameFunction* record(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}
/** The held battle item of that iiid with its catalogue row, or null. */
ZQUserItem* heldItem(int iiid) {
    // An iiid of 0 or less means no item and is not looked up.
    ItemManager* items = myAccount != nullptr && iiid > 0 ? myAccount->getItemManager() : nullptr;
    ZQUserItem* item = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    // An item without a catalogue row counts as not held, which lets callers use getItemInfo()
    // without testing it again.
    return item != nullptr && item->getItemInfo() != nullptr ? item : nullptr;
}
LabelEx* label(const std::string& content, float size, const engine::Color3B& colour) {
    return LabelEx::createWithBMFont(font(), content, size, colour);
}
void addBadge(engine::Node* button) {
    auto* badge = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    if (badge == nullptr) return;
    // Scaled by width to 16 units, keeping the proportions: a picture 32 wide gets 0.5 at a scale
    // of 1. The test avoids a division by zero for an empty frame.
    if (badge->getContentSize().width > 0) badge->setScale(s(kBadgeSide) / badge->getContentSize().width);
    // The badge's position is the button's upper right corner, in the button's own coordinates.
    badge->setPosition(button->getContentSize().width, button->getContentSize().height);
    button->addChild(badge, kBadgeZ, AirBubblesManager::kBadgeTag);
}
/** Acknowledges the unlock mark of the record when it is new. */
void acknowledge(const char* key, engine::Node* button) {
    const ZQUserGameFunction* r = record(key);
    if (r != nullptr && r->getNew() == 1) AirBubblesManager::getInstance()->runScript(kBadgeCategory, r->getGfid(), button);
}

constexpr const char* kItemFunction = "FUNCTION_PARTNER_ITEM";
constexpr const char* kFriendFunction = "FUNCTION_PARTNER_FRIEND_PET";

}  // namespace

engine::Node* PetMypetPartner::getPanelNode(const std::string& name) const {
    const auto it = _panelNodes.find(name);
    return it != _panelNodes.end() ? it->second : nullptr;
}

void PetMypetPartner::putPanelNode(const std::string& name, engine::Node* node) {
    // Callers may pass a node whose creation failed. The map keeps plain pointers and retains
    // nothing: a node stays valid because the background holds it as a child, so one removed from
    // the background must also leave the map.
    if (node == nullptr) return;
    engine::Node* background = getPanelNode("_nodebg");
    // A node that already has a parent is just recorded, since adding it to a second parent is not
    // allowed.
    if (background != nullptr && node->getParent() == nullptr) background->addChild(node);
    _panelNodes[name] = node;
}

void PetMypetPartner::createTouchIdx(ZQMyPetBreedInfo* /*pet*/) {
    // One panel per window: a second call would stack another background over the first and
    // replace the recorded nodes.
    if (_adventureNode == nullptr || getPanelNode("_nodebg") != nullptr) return;
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kPanelSize);
    engine::Node* background = UiUtil::createShadowBg(kPanelColor, size, 0, 0, 0, 0, 0, s(4), false);
    if (background == nullptr) return;
    const engine::Size area = _adventureNode->getContentSize();
    // Stacked under the list. In an area of 800 by 600 at a scale of 1: x = (800 - 726) / 2 = 37
    // and y = 600 - 352 - 8 - 205 = 35.
    background->setPosition((area.width - size.width) / 2, area.height - s(kListBottomFromTop) - s(kPanelGap) - size.height);
    _adventureNode->addChild(background);
    // Recorded directly, as its parent is the adventure node. It has to be in the map before the
    // halves are built, because putPanelNode, createChangeButton and addItemPicture find the
    // background there.
    _panelNodes["_nodebg"] = background;
    // The line is made lying down and turned upright. For a panel 205 high its length is 205 - 2 *
    // 20 = 165, which leaves the title drop free at both ends.
    if (engine::Node* line = UiUtil::createDottedLine(size.height - s(2 * kTitleDrop))) {
        line->setRotation(90);
        line->setPosition(size.width / 2, size.height - s(kTitleDrop));
        putPanelNode("line", line);
    }
    createItemHalf(background);
    createFriendHalf(background);
}

// --- the battle item half ----------------------------------------------------------------------

void PetMypetPartner::createItemHalf(engine::Node* background) {
    const engine::Size size = background->getContentSize();
    // The middle of the left half, 181.5 for a width of 726; title, button, picture and
    // description are all placed by it.
    const float middle = size.width / 4;
    if (LabelEx* title = label(text("TXT_BASE_BATTLE_ITEMS"), 18, engine::Color3B::WHITE)) {
        title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        title->setPosition(middle, size.height - s(kTitleDrop));
        background->addChild(title);
    }
    // This general hint stays unless the held item below supplies its own description.
    std::string description = text("TXT_BATTLE_ITEMS_CHOOSE_TIPS");
    const ZQPetPartner* t = team();
    // A missing team record is treated like a team without an item and gets the add button.
    const int item = t != nullptr ? t->getItem1() : 0;
    if (item <= 0) {
        ButtonNormal* add = ButtonNormal::createWithFrameName(kButtonFrame, ScaleFactor::getIphoneIpadSize(kButtonSize),
                                                             kBlue, "icon_add.png", true);
        if (add != nullptr) {
            add->setPosition(middle, size.height - s(kButtonDrop));
            putPanelNode("addItem", add);
            _itemButton = add;
            const ZQUserGameFunction* r = record(kItemFunction);
            const ZQGameFunction* row = r != nullptr ? r->getGameFunction() : nullptr;
            // A locked function is shown when its catalogue row says so: locked with getShow() of
            // 1 gives a visible button in the locked colour, locked with 0 a hidden one. An open
            // function is shown whatever the row says.
            const bool shown = r != nullptr && ((row != nullptr && row->getShow() == 1) || r->isOpen());
            add->setVisible(shown);
            if (shown && r->getNew() == 1) addBadge(add);
            if (r != nullptr && r->isOpen()) {
                add->addTouchEndedListener([this](engine::Ref*, TouchType) { openChooser(true); });
            } else {
                add->setColor(kLocked);
                // A locked button stays touchable so that a tap can tell the player what unlocks
                // it. Which listener it gets is decided once, when the panel is built.
                add->addTouchEndedListener([](engine::Ref*, TouchType) {
                    const ZQUserGameFunction* now = record(kItemFunction);
                    const ZQGameFunction* target = now != nullptr ? now->getGameFunction() : nullptr;
                    if (target != nullptr) toast(text(target->getTarget()), kOrange);
                });
            }
        }
    } else {
        // Kept even when the item turns out not to be held, so the player can still open the
        // chooser; picture and count are then left out.
        _itemButton = createChangeButton();
        // A count of 0 passes: an item that has run out is still the team's choice and is shown as
        // a red "x0".
        if (const ZQUserItem* held = heldItem(item); held != nullptr && held->getValue() >= 0) {
            addItemPicture(held->getItemInfo()->getIcon(), held->getValue(), false);
            if (auto* count = dynamic_cast<engine::Label*>(getPanelNode("numLabel")); count != nullptr && held->getValue() < 1) {
                count->setColor(kRed);
            }
            description = text(held->getItemInfo()->getIntro());
        }
    }
    if (LabelEx* info = LabelEx::createWithBMFont(font(), description, engine::TextHAlignment::CENTER,
                                                  static_cast<int>(s(kLeftTextWidth)), engine::Vec2::ZERO)) {
        info->setFontSize(17);
        info->setColor(kTextGrey);
        // Anchored at its top edge, so a text that wraps to more lines grows downwards, away from
        // the button and picture.
        info->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        info->setPosition(middle, s(kTextRise));
        putPanelNode("leftinfo", info);
    }
}

ButtonNormal* PetMypetPartner::createChangeButton() {
    // Shared by the first build and by windowClose, so the background comes from the map. A null
    // result leaves _itemButton null as well.
    engine::Node* background = getPanelNode("_nodebg");
    if (background == nullptr) return nullptr;
    ButtonNormal* change = ButtonNormal::createWithFrameName(kButtonFrame, ScaleFactor::getIphoneIpadSize(kButtonSize),
                                                            kBlue, "icon_refresh.png", true);
    if (change == nullptr) return nullptr;
    change->setPosition(s(kChangeX), background->getContentSize().height - s(kButtonDrop));
    change->addTouchEndedListener([this](engine::Ref*, TouchType) { openChooser(true); });
    putPanelNode("butonleft", change);
    return change;
}

void PetMypetPartner::addItemPicture(const std::string& picture, int count, bool redPicture) {
    engine::Node* background = getPanelNode("_nodebg");
    if (background == nullptr) return;
    // A picture whose frame is not loaded becomes an empty sprite, so "content" exists all the
    // same and windowClose can give it a frame later.
    engine::Sprite* content = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture) != nullptr
                                  ? engine::Sprite::createWithSpriteFrameName(picture)
                                  : engine::Sprite::create();
    if (content == nullptr) return;
    const engine::Size side = content->getContentSize();
    // Width and height are fitted separately, so a picture that is not square is stretched: 128 by
    // 96 gets 0.5 and about 0.67 at a scale of 1. An empty sprite has no size to divide by and
    // keeps its scale.
    if (side.width > 0 && side.height > 0) {
        content->setScaleX(s(kPictureSize.width) / side.width);
        content->setScaleY(s(kPictureSize.height) / side.height);
    }
    content->setPosition(background->getContentSize().width / 4, s(kPictureRise));
    // Asked for by windowClose when the first chosen item has run out; the first build reddens the
    // count instead.
    if (redPicture) content->setColor(kRed);
    putPanelNode("content", content);
    if (LabelEx* number = label("x" + std::to_string(count), 18, engine::Color3B::WHITE)) {
        number->setAnchorPoint(engine::Vec2(1.f, 0.f));
        // The bounding box includes scale and position, so it is read after both are set. Around
        // (181.5, 116) a 64 unit picture ends at x = 213.5 and starts at y = 84, where the count's
        // lower right corner goes.
        const engine::Rect box = content->getBoundingBox();
        number->setPosition(box.getMaxX(), box.getMinY());
        putPanelNode("numLabel", number);
    }
}

void PetMypetPartner::openChooser(bool acknowledgeMark) {
    addChooseItem();
    if (acknowledgeMark) acknowledge(kItemFunction, _itemButton);
}

void PetMypetPartner::addChooseItem() {
    PartnerItem* chooser = PartnerItem::createItem(team());
    if (chooser == nullptr) return;
    // Set before the chooser is shown, so that its closing reaches windowClose and the panel is
    // refreshed.
    chooser->delegate = this;
    chooser->addAtSceneCenter(true, true);
}

void PetMypetPartner::windowClose(BaseWindow* /*window*/) {
    // The chooser's result is not passed in; it is read back from the team record, so this works
    // the same whether or not the choice changed. With no held item the panel stays as it is.
    const ZQPetPartner* t = team();
    const ZQUserItem* held = t != nullptr ? heldItem(t->getItem1()) : nullptr;
    if (held == nullptr) return;
    const int count = held->getValue();
    const ZQItemInfo* info = held->getItemInfo();
    // Three cases: a change button means the picture and count are updated in place, an add button
    // alone means the half is switched over, and neither means there is no panel to refresh.
    if (getPanelNode("butonleft") != nullptr) {
        if (auto* content = dynamic_cast<engine::Sprite*>(getPanelNode("content"))) {
            // An icon whose frame is not loaded leaves the previous picture standing.
            if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(info->getIcon()) != nullptr) {
                content->setSpriteFrame(info->getIcon());
            }
        }
        if (auto* number = dynamic_cast<engine::Label*>(getPanelNode("numLabel"))) {
            number->setString("x" + std::to_string(count));
            // The colour is set both ways because the label is reused: going from an item with 0
            // left to one with 3 has to take the red away again.
            number->setColor(count < 1 ? kRed : kCountAfterChange);
        }
    } else if (engine::Node* add = getPanelNode("addItem")) {
        // This records "butonleft", so the next close takes the branch above and no second change
        // button is made.
        _itemButton = createChangeButton();
        addItemPicture(info->getIcon(), count, count < 1);
        // Hidden, not removed, as the map still points at it.
        add->setVisible(false);
    } else {
        return;
    }
    if (auto* description = dynamic_cast<engine::Label*>(getPanelNode("leftinfo"))) {
        description->setString(text(info->getIntro()));
    }
}

// --- the friend-pet half -----------------------------------------------------------------------

void PetMypetPartner::createFriendHalf(engine::Node* background) {
    const engine::Size size = background->getContentSize();
    // The middle of the right half, 544.5 for a width of 726.
    const float middle = size.width * 3 / 4;
    if (LabelEx* title = label(text("TXT_FRIEND_PET_HELP"), 18, engine::Color3B::WHITE)) {
        title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        title->setPosition(middle, size.height - s(kTitleDrop));
        background->addChild(title);
    }
    if (LabelEx* tips = LabelEx::createWithBMFont(font(), text("TXT_FRIEND_PET_HELP_TIPS"), engine::TextHAlignment::CENTER,
                                                  static_cast<int>(s(kRightTextWidth)), engine::Vec2::ZERO)) {
        tips->setFontSize(17);
        tips->setColor(kTextGrey);
        tips->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        tips->setPosition(middle, s(kTextRise));
        // Added straight to the background without a name, since nothing updates this text later.
        background->addChild(tips);
    }
    _friendButton = ButtonNormal::createWithFrameName(kButtonFrame, ScaleFactor::getIphoneIpadSize(kButtonSize), kBlue,
                                                      "icon_add.png", true);
    if (_friendButton == nullptr) return;
    _friendButton->setPosition(middle, size.height - s(kButtonDrop));
    background->addChild(_friendButton);
    const ZQUserGameFunction* r = record(kFriendFunction);
    if (r == nullptr) {
        _friendButton->setVisible(false);
        return;
    }
    // The badge is a child of the button, so it disappears with it if the last case below hides
    // the button.
    if (r->getNew() == 1) addBadge(_friendButton);
    const ZQGameFunction* row = r->getGameFunction();
    // A missing catalogue row becomes -1, which matches none of the cases and ends in the hidden
    // button.
    const int catalogueState = row != nullptr ? row->getState() : -1;
    // Catalogue state 0 leaves the decision to the player's own record: locked gives a pale button
    // that names its target, open gives the plain one. Catalogue state 1 shows the locked look
    // whatever the player's record says.
    if (catalogueState == 0 && r->getState() == ZQUserGameFunction::kLocked) {
        _friendButton->setColor(kNotYetOpen);
        _friendButton->addTouchEndedListener([](engine::Ref* sender, TouchType) {
            const ZQUserGameFunction* now = record(kFriendFunction);
            const ZQGameFunction* target = now != nullptr ? now->getGameFunction() : nullptr;
            if (target != nullptr) toast(text(target->getTarget()), kOrange);
            // The listener captures nothing, so the button to run the mark on is recovered from
            // the sender.
            if (now != nullptr) AirBubblesManager::getInstance()->runScript(kBadgeCategory, now->getGfid(), dynamic_cast<engine::Node*>(sender));
        });
    } else if (catalogueState == 0 && r->isOpen()) {
        // Unlocked: the panel gives the button nothing to do.
    } else if (catalogueState == 1) {
        _friendButton->setColor(kLocked);
        if (GreySprite* icon = _friendButton->getIconSprite()) icon->setGray(true);
        _friendButton->addTouchEndedListener([](engine::Ref*, TouchType) { toast(text("TXT_GAME_FUNCTION_LOCKED"), kOrange); });
    } else {
        _friendButton->setVisible(false);
    }
}
