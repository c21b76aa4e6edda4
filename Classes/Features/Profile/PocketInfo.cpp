// PocketInfo: the panel's layout, the outside-touch close, and the use, sell, equip and research actions.
#include "Features/Profile/PocketInfo.h"

#include <array>
#include <string>

#include "Features/PetCare/PetMypetPartner.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQPetBreedInfo.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

// Lays out a panel for one inventory item and carries out the actions of its buttons. initWithinfo
// retains the item, sizes the panel from its texts and effects, and sets up two touch listeners,
// one that closes the panel and one that shields it. Use and sale follow the same path: send the
// request, look the item up again, report the remaining count to the delegate, and close at zero.
// Research instead stores an id and waits for a notification before it removes the pocket window.
// Callbacks that can take the panel off its parent hold a KeepAlive until they return.
constexpr int kModeResource = 1000;
constexpr int kModeItem = 3000;
constexpr int kPocketTag = 1023;
// Both ends are included in the search of touchResearchButton, so it tries at most 87 ids.
constexpr int kFirstResearchLevel = 8522;
constexpr int kLastResearchLevel = 8608;
constexpr int kUnresearchedCategory = 3034;
constexpr float kPanelWidth = 256;
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kSuccess(170, 249, 255);

ItemManager* itemManager() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }
// The height after scaling, which stacking needs: a label 40 high at scale 0.5 takes up 20.
float shownHeight(const engine::Node* n) { return n->getContentSize().height * n->getScaleY(); }

/** Holds a node alive while it may remove itself from its parent. */
struct KeepAlive {
    explicit KeepAlive(engine::Ref* r) : ref(r) { ref->retain(); }
    ~KeepAlive() { ref->release(); }
    // A copy would release the node a second time for a single retain, so copying is ruled out.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    engine::Ref* ref;
};

struct Effect {
    int mode;
    int id;
    int amount;
};

// The slot order is kept and unused slots are included, because the layout in initWithinfo depends
// on the slot index as well as on the mode.
std::array<Effect, 3> effectsOf(const ZQItemInfo* info) {
    return {Effect{info->getValue1mode(), info->getValue1id(), info->getValue1()},
            Effect{info->getValue2mode(), info->getValue2id(), info->getValue2()},
            Effect{info->getValue3mode(), info->getValue3id(), info->getValue3()}};
}

// Other modes get no icon in the panel and no notice after use.
bool shown(const Effect& e) { return e.mode == kModeResource || e.mode == kModeItem; }

// Any mode but kModeResource is looked up as an item id, so callers check shown() first. An
// unknown item gives an empty icon name.
std::string effectIcon(const Effect& e) {
    if (e.mode == kModeResource) return UiUtil::getResourceIconForId(e.id);
    ItemManager* items = itemManager();
    const ZQItemInfo* other = items != nullptr ? items->getItemInfoForIiid(e.id) : nullptr;
    return other != nullptr ? other->getIcon() : std::string();
}

// Fills the text's two placeholders, <$2> with the name and <$1> with the amount. An effect of
// another mode gives an empty string, which touchUseButton filters out by length.
std::string notice(const Effect& e) {
    std::string name;
    std::string key;
    if (e.mode == kModeResource) {
        key = "TXT_ITEM_USE_TIPS_RESOURCES";
        name = UiUtil::getResourceNameForId(e.id);
    } else if (e.mode == kModeItem) {
        key = "TXT_ITEM_USE_TIPS_ITEM";
        ItemManager* items = itemManager();
        const ZQItemInfo* other = items != nullptr ? items->getItemInfoForIiid(e.id) : nullptr;
        name = other != nullptr ? text(other->getName()) : std::string();
    } else {
        return std::string();
    }
    std::string out = UiUtil::stringByReplacingOccurrencesOfString(text(key), "<$2>", name.c_str());
    return UiUtil::stringByReplacingOccurrencesOfString(out, "<$1>", std::to_string(e.amount).c_str());
}

}  // namespace

// A failed panel is deleted directly, since it is not yet in the autorelease pool. The destructor
// then gives back the item if initWithinfo had already retained it.
PocketInfo* PocketInfo::createpohetinfo(ZQUserItem* item) {
    auto* panel = new PocketInfo();
    if (!panel->initWithinfo(item)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PocketInfo::~PocketInfo() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // A chooser still open must not call back into a panel that is gone.
    if (_chooser != nullptr) {
        // The delegate is cleared only while it is still this panel, so a different listener set
        // later is left alone.
        if (_chooser->delegate == this) _chooser->delegate = nullptr;
        _chooser->release();
    }
    if (_item != nullptr) _item->release();
}

bool PocketInfo::initWithinfo(ZQUserItem* item) {
    if (item == nullptr || item->getItemInfo() == nullptr || !init()) return false;
    _item = item;
    // Retained because the panel reads the record again after a use or sale, when the item manager
    // may no longer hold it. The destructor releases it.
    _item->retain();
    const ZQItemInfo* info = item->getItemInfo();
    const std::array<Effect, 3> effects = effectsOf(info);

    engine::Label* name = UiUtil::createWithBMFont(text(info->getName()), 18, engine::Color3B::WHITE,
                                                   engine::TextHAlignment::CENTER, static_cast<int>(s(230)));
    engine::Label* intro = UiUtil::createWithBMFont(text(info->getIntro()), 17, engine::Color3B(61, 146, 173),
                                                    engine::TextHAlignment::LEFT, static_cast<int>(s(230)));
    engine::Label* useCaption = UiUtil::createWithBMFont(text("TXT_BASE_USE") + ":", 17, engine::Color3B(102, 102, 102));
    // The count decides the extra height. Modes 1000, 3000 and 0 give n = 2, so one row of s(24 +
    // 65) plus the caption is added; three shown effects need s(24) more for a second row.
    int n = 0;
    for (const Effect& e : effects) n += shown(e) ? 1 : 0;
    float extra = 0;
    if (n == 3) extra = s(24 + 24 + 65) + shownHeight(useCaption);
    if (n == 1 || n == 2) extra = s(24 + 65) + shownHeight(useCaption);
    // The fixed s(170) covers the gaps above the name, the description and the caption (20 + 12 +
    // 16 = 48) and leaves 122 for the space below them, where the buttons sit.
    const float height = shownHeight(name) + shownHeight(intro) + s(170) + extra;
    const engine::Size size(s(kPanelWidth), height);
    setContentSize(size);

    _background = UiUtil::createShadowBg(engine::Color3B(241, 206, 141), size, 0, s(8), s(8), s(8), s(8), s(4), true);
    if (_background == nullptr) return false;
    addChild(_background);

    auto* outside = engine::EventListenerTouchOneByOne::create();
    // The touch that closes the panel is passed on, so whatever lies under it can still react.
    outside->setSwallowTouches(false);
    outside->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // close() may drop the last reference held by the parent, so the panel is kept until the
        // handler is done. The report goes out first, while the panel is still in place.
        const KeepAlive keep(this);
        report(kClosedByTouch);
        close();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside, this);

    // Transparent and above the background, this layer carries the buttons and marks the area that
    // counts as inside. It must exist before addActionButton is called, which adds to it.
    _buttonLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), s(262), height);
    addChild(_buttonLayer, 2);
    auto* inside = engine::EventListenerTouchOneByOne::create();
    // The layer is drawn above the panel node, so its listener is asked first. By swallowing
    // touches within its area it keeps them from the outside listener, which would close the
    // panel.
    inside->setSwallowTouches(true);
    inside->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = _buttonLayer->convertTouchToNodeSpace(touch);
        const engine::Size area = _buttonLayer->getContentSize();
        return engine::Rect(0, 0, area.width, area.height).containsPoint(at);
    };
    inside->onTouchEnded = [this](engine::Touch*, engine::Event*) { _buttonLayer->stopAllActions(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(inside, _buttonLayer);

    _useButton = addActionButton("TXT_BASE_USE");
    if (_useButton != nullptr) {
        _useButton->addTouchEndedListener([this](engine::Ref*, TouchType) { touchUseButton(); });
    }
    _sellButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", ScaleFactor::getIphoneIpadSize(51, 48),
                                                    engine::Color3B(186, 64, 64), "icon_sale2.png", true);
    if (_sellButton != nullptr) {
        const float useWidth = _useButton != nullptr ? _useButton->getContentSize().width : 0;
        // Leaves a gap of s(13) between the two buttons. With s() taken as 1:1, a use button 138
        // wide and a sell button 51 wide give 93 + 69 + 25.5 + 13 = 200.5 as the centre.
        _sellButton->setPosition(s(93) + useWidth / 2 + _sellButton->getContentSize().width / 2 + s(13), s(42));
        // The grey colour is also the record that the item has no sale price: touchshop and
        // addShowResearchButton test the colour, not the price. Recolouring this button elsewhere
        // would change what they do.
        if (info->getSellprice() < 1) _sellButton->setColor(kGrey);
        _sellButton->addTouchEndedListener([this](engine::Ref*, TouchType) { touchshop(); });
        _buttonLayer->addChild(_sellButton);
    }

    // Content, top down.
    name->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    name->setPosition(size.width / 2, height - s(20));
    _background->addChild(name, 1);
    intro->setAnchorPoint(engine::Vec2(0.f, 1.f));
    intro->setPosition(s(16), name->getPositionY() - shownHeight(name) - s(12));
    _background->addChild(intro, 1);
    useCaption->setAnchorPoint(engine::Vec2(0.f, 1.f));
    useCaption->setPosition(s(20), intro->getPositionY() - shownHeight(intro) - s(16));
    _background->addChild(useCaption, 1);
    // Without a shown effect there is nothing to list under the caption or to use, so both are
    // hidden; the sell button stays.
    if (n == 0) {
        useCaption->setVisible(false);
        if (_useButton != nullptr) _useButton->setVisible(false);
    }
    const engine::Vec2 origin(useCaption->getPositionX(), useCaption->getPositionY() - s(40));
    engine::Node* first = nullptr;
    int placed = 0;
    for (int i = 0; i < 3; ++i) {
        if (!shown(effects[i])) continue;
        engine::Node* entry = UiUtil::createGemsLable(effectIcon(effects[i]), effects[i].amount, true);
        // An entry that cannot be made takes no place: placed counts only the entries really
        // added, so first is set whenever placed is above zero.
        if (entry == nullptr) continue;
        engine::Vec2 at = origin;
        if (placed == 1 && i < 2) {
            at = first->getPosition() + engine::Vec2(first->getContentSize().width * first->getScaleX() + s(12), 0);
        } else if (i == 2 && placed == 1) {
            at = first->getPosition() + engine::Vec2(0, s(20));
        } else if (i == 2 && placed == 2) {
            // With two entries already side by side, the third slot starts a second row at the
            // caption's left edge, s(28) below the first row (68 - 40).
            at = engine::Vec2(useCaption->getPositionX(), useCaption->getPositionY() - s(68));
        }
        entry->setPosition(at);
        _background->addChild(entry, 1);
        if (first == nullptr) first = entry;
        ++placed;
    }
    return true;
}

// The use, equip and research buttons all get this same place, so one added later lies over the
// earlier ones. The caller attaches the action; null means no button was added.
ButtonNormal* PocketInfo::addActionButton(const char* captionKey) {
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(138, 47), kBlue,
                                                text(captionKey), -1);
    if (button == nullptr) return nullptr;
    button->setPosition(s(93), s(42));
    button->setSwallowTouchbutton(true);
    _buttonLayer->addChild(button, 1);
    return button;
}

void PocketInfo::report(int value) {
    // The delegate is not retained, so an owner that goes away first must reset it with
    // setDelegate(nullptr).
    if (_delegate != nullptr) _delegate->touchItemEnd(engine::Integer::create(value));
}

// May destroy the panel, so callers hold a KeepAlive across it. The button and layer pointers are
// not reset and must not be used afterwards.
void PocketInfo::close() {
    removeAllChildren();
    removeFromParent();
}

void PocketInfo::touchUseButton() {
    const KeepAlive keep(this);
    // The id is taken before the request, and the count is read from a fresh lookup after it,
    // since the request changes the model at once.
    const int iiid = _item->getIiid();
    OperationSceneServerLogic::requestUseItem(iiid);
    ItemManager* items = itemManager();
    ZQUserItem* after = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;

    engine::Vector<engine::FiniteTimeAction*> steps;
    for (const Effect& e : effectsOf(_item->getItemInfo())) {
        const std::string message = notice(e);
        // Spaces the notices 0.1 seconds apart. The three slots always give five steps: three
        // calls with a delay between each pair, even where a slot has no message.
        if (!steps.empty()) steps.pushBack(engine::DelayTime::create(0.1f));
        steps.pushBack(engine::CallFunc::create([message] {
            // Drops the empty text of an effect without a notice, and anything else under four
            // bytes.
            if (message.size() >= 4) toast(message, kSuccess);
        }));
    }
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        // Run on the scene rather than on the panel, which may close below before the later
        // notices are due. For the same reason the steps capture the message by value and not the
        // panel.
        scene->runAction(engine::Sequence::create(steps));
    }
    if (after == nullptr) return;
    const int left = after->getValue();
    report(left);
    if (left == 0) close();
}

void PocketInfo::touchshop() {
    if (_sellButton == nullptr) return;
    if (_sellButton->getColor() == kGrey) {
        toast(text("TXT_ITEM_CAN_NOT_SELL"), kRed);
        return;
    }
    PetSellWindown* chooser = PetSellWindown::createSell(text("TXT_BASE_SELL"), text("TXT_SELL_ITEMS_TIPS"));
    if (chooser == nullptr) return;
    chooser->delegate = this;
    if (_chooser != nullptr) _chooser->release();
    _chooser = chooser;
    // This reference lets the destructor reach the chooser and detach from it, even if its window
    // has closed by then.
    _chooser->retain();
    // The count held when the chooser opens is the upper limit for the sale.
    chooser->setMaxNumber(_item->getValue());
    chooser->createchange(_item->getItemInfo()->getSellprice(), text("TXT_BASE_G_COIN"));
    chooser->addAtSceneCenter(true, true);
}

void PocketInfo::SellWindownColse(PetSellWindown* /*window*/, int count) {
    const KeepAlive keep(this);
    const int iiid = _item->getIiid();
    // Unit price, multiplied by the count for the notice: 4 pieces at 25 announce 100.
    const int price = _item->getItemInfo()->getSellprice();
    OperationSceneServerLogic::requestSellItem(iiid, count);
    toast(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_ITEM_SELL_TIPS"), "<$1>", std::to_string(price * count).c_str()),
          kSuccess);
    ItemManager* items = itemManager();
    ZQUserItem* after = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    if (after == nullptr) return;
    const int left = after->getValue();
    report(left);
    if (left == 0) close();
}

void PocketInfo::showEquipButton() {
    ButtonNormal* equip = addActionButton("TXT_BASE_EQUIP");
    if (equip == nullptr) return;
    // Captures nothing from the panel, so the team window does not depend on the panel staying
    // open.
    equip->addTouchEndedListener([](engine::Ref*, TouchType) {
        PetMypetPartner* team = PetMypetPartner::createPartner(false);
        if (team == nullptr) return;
        team->setIsEquitScript(true);
        team->addAtSceneCenter(true, true);
    });
}

void PocketInfo::addShowResearchButton() {
    ButtonNormal* research = addActionButton("TXT_BASE_RESEARCH");
    if (research == nullptr) return;
    const bool grey = _sellButton != nullptr && _sellButton->getColor() == kGrey;
    const ZQItemType* type = _item->getItemType();
    // Hidden for an item that cannot be sold or whose type id is kUnresearchedCategory. The button
    // is still created and gets its listener, and the use button beneath it stays in view.
    if (grey || (type != nullptr && type->getItid() == kUnresearchedCategory)) research->setVisible(false);
    research->addTouchEndedListener([this](engine::Ref*, TouchType) { touchResearchButton(); });
}

// Finds the first research level that lists this item among its three materials and hands its
// research id to the script manager. Later matches are not looked at; without a match, or without
// an account, a notice is shown instead.
void PocketInfo::touchResearchButton() {
    ResearchManager* researches = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    const int iiid = _item->getIiid();
    for (int rlid = kFirstResearchLevel; researches != nullptr && rlid <= kLastResearchLevel; ++rlid) {
        // Levels the player has no record of are skipped.
        const ZQResearchInfoLevel* record = researches->getResearchInfoLevelForRlid(rlid);
        const ZQResearchLevel* level = record != nullptr ? record->getResearchLevel() : nullptr;
        if (level == nullptr) continue;
        if (iiid != level->getStuff1id() && iiid != level->getStuff2id() && iiid != level->getStuff3id()) continue;
        // Stored before the script starts, because addShowOver sends this id on.
        _riid = record->getRiid();
        // Registered before researchFinish, so a notification posted during that call is heard
        // too. The destructor removes the observer.
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PocketInfo::addShowOver),
                                                               "ResearchShowOver", nullptr);
        if (ScriptManager* script = myAccount->getPScriptManager()) script->researchFinish(_riid);
        return;
    }
    toast(text("TXT_LOCKED_RESEARCH_ITEM"), kOrange);
}

void PocketInfo::addShowOver(engine::Ref* /*sender*/) {
    // Removing the pocket window may release this panel along with it, so it is held until the
    // method ends.
    const KeepAlive keep(this);
    engine::NotificationCenter::getInstance()->postNotification("NOVICE_ACADEME_BUTTON", engine::Integer::create(_riid));
    ArrowsSprite::getInstance()->removeArrowShieldNode();
    ArrowsSprite::getInstance()->removeMaskNode();
    if (BaseWindow* pocket = WindowManager::getInstance()->getWindowByTag(kPocketTag)) pocket->removeWindowFromParent();
}
