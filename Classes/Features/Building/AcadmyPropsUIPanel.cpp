// AcadmyPropsUI: the detail panel of the selected research: picture and time, name, needed items, the count chooser and
// the function button.
#include "Features/Building/AcadmyPropsUI.h"

#include <algorithm>
#include <cstdio>

#include "Features/Building/AcadmyPropsUIParts.h"
#include "Features/Building/AcadmyViewObject.h"
#include "Features/Building/ItemShowView.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Net/ProtocolFamilyHelpers.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/SceneFileFactory.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

using namespace acadmy_props;

namespace {

// Layout, in reference units.
constexpr float kPanelInset = 14.f;
// Half of kPanelInset, so the panel keeps an equal margin of 7 on both sides.
constexpr float kPanelLeft = 7.f;
// Height kept free above the panel: a content height of 600 reference units leaves 170 for it, and
// one below 430 leaves 0.
constexpr float kPanelBelowTop = 430.f;
constexpr float kSeparatorW = 4.f;
constexpr float kSeparatorShort = 31.f;
constexpr float kLeftW = 180.f;
constexpr float kLeftH = 155.f;
constexpr float kPictureSide = 64.f;
constexpr float kSceneRise = 20.f;
constexpr float kBarW = 142.f;
constexpr float kBarH = 20.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 4.f;
constexpr float kCountInset = 10.f;
constexpr float kRightShare = 0.7f;
constexpr float kRightGap = 24.f;
constexpr float kNameGap = 9.f;
constexpr float kBottomGap = 12.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
// Moves the function button right when the chooser is shown. The plus button's position is at 20 +
// 82 = 102, so a wider chooser needs a larger shift.
constexpr float kChooserShift = 148.f;
constexpr float kChooserX = 20.f;
constexpr float kChooserY = 30.f;
constexpr float kStepW = 44.f;
constexpr float kStepH = 40.f;
constexpr float kCountX = 40.f;
constexpr float kPlusX = 82.f;
constexpr float kNeedGap = 12.f;
constexpr float kNeedSide = 40.f;
constexpr float kTileLeft = 80.f;
constexpr float kTilePointer = 96.f;
constexpr float kPressScale = 0.93f;
constexpr float kPressTime = 0.1f;
constexpr int kNameFont = 18;
constexpr int kSmallFont = 17;

constexpr engine::Color3B kPanelColor{242, 207, 137};
constexpr engine::Color3B kGreyText{102, 102, 102};
constexpr engine::Color3B kCountColor{170, 249, 255};
constexpr engine::Color3B kGreyButton{143, 143, 143};
constexpr engine::Color3B kStepGrey{183, 184, 174};
constexpr engine::Color3B kWarning{173, 51, 51};
constexpr engine::Color3B kEnough{51, 51, 51};
constexpr engine::Color3B kKingdomLocked{242, 146, 40};

// Tags for a locked button, read back in downNodeBtnCallBack to pick the warning. That code has
// its own copy of this value.
constexpr int kAcademyTooLow = 1;
constexpr int kPlayerTooLow = 2;
constexpr int kShowMeMode = 1008;
constexpr int kShowMeSource = 8;

// The gem tree is known by a riid from the global table. It gets a shop button and shows neither a
// time nor a count.
bool isGemTree(int riid) {
    return riid == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_RIID");
}

int payHeld(int payMode) {
    return myAccount != nullptr ? myAccount->getResourceValue(payMode) : 0;
}

/** The academy level's entry of the many-research list; 1 without an academy or an entry. */
int manyMaximum() {
    const ZQUserBuilding* academy = myAccount != nullptr ? myAccount->getPAcademyBuilding() : nullptr;
    const ZQBuilding* row = academy != nullptr ? academy->getBuilding() : nullptr;
    const int level = row != nullptr ? row->getLevel() : 0;
    const std::vector<int> maxima =
        ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_RESEARCH_MANY_ACADEMY_LEVEL");
    // Levels count from 1 and the list from 0. With a list of 1, 3, 5, level 2 gives 3, while
    // level 0 or 4 lies outside it and gives 1.
    if (level < 1 || level > static_cast<int>(maxima.size())) return 1;
    // The lower bound keeps an entry of 0 or less from pulling the chosen count below 1 in
    // touchAddButton.
    return std::max(1, maxima[static_cast<std::size_t>(level - 1)]);
}

std::string countText(int count) {
    // The longest int takes 11 characters, so with the prefix and the terminator 14 of the 32
    // bytes are used.
    char line[32];
    std::snprintf(line, sizeof line, "X %d", count);
    return line;
}

}  // namespace

// --- building the panel ----------------------------------------------------------------------

void AcadmyPropsUI::InitDownShowNode() {
    // Built once: a second call finds _panel set and returns, so the background is not added
    // twice.
    if (content == nullptr || _panel != nullptr) return;
    const engine::Size area = content->getContentSize();
    const engine::Size size(area.width - s(kPanelInset), std::max(0.f, area.height - s(kPanelBelowTop)));
    _panel = engine::Node::create();
    _panel->setName(kPanelName);
    _panel->setContentSize(size);
    _panel->setPosition(s(kPanelLeft), 0.f);
    if (engine::Node* bg = UiUtil::createShadowBg(kPanelColor, size, 0, s(4), s(4), s(4), s(4), s(3), false)) {
        // The name is what lets downTipNodeRemoveChild spare the background when it empties the
        // panel.
        bg->setName(kPanelBgName);
        _panel->addChild(bg);
    }
    content->addChild(_panel);
}

void AcadmyPropsUI::downTipNodeRemoveChild() {
    // These members point at nodes that are about to go. They are cleared first so that updataTime
    // and updateChooser find null or an empty list instead of a removed node.
    _panelResearch = nullptr;
    _functionButton = nullptr;
    _gemTreeButton = nullptr;
    _needLabels.clear();
    _timeLabels.clear();
    if (_panel == nullptr) return;
    // The children are gathered before removal, because removing one changes the list that the
    // loop is walking.
    std::vector<engine::Node*> parts;
    for (engine::Node* child : _panel->getChildren()) {
        if (child->getName() != kPanelBgName) parts.push_back(child);
    }
    for (engine::Node* part : parts) part->removeFromParent();
}

TimeProgress* AcadmyPropsUI::getTimeBar() const {
    // Looked up by name on each call, so no pointer to the bar has to be cleared with the panel.
    // Null when the research is not running or the left part shows no bar.
    const engine::Node* left = _panel != nullptr ? _panel->getChildByName(kLeftName) : nullptr;
    return left != nullptr ? dynamic_cast<TimeProgress*>(left->getChildByName(kTimeBarName)) : nullptr;
}

void AcadmyPropsUI::InitDownTipShowData(ZQResearchInfoLevel* sel) {
    // Rebuilds the panel from nothing for the given research. Chooser taps do not come through
    // here; updateChooser changes the existing labels instead.
    if (sel == nullptr || _panel == nullptr) return;
    updateUpButtonList();
    // Must come before nextOf, which writes _chosenCount into the record it returns. The other way
    // round, the count of the previous selection would be carried over.
    _chosenCount = sel->getAcademyNum();
    ZQResearchInfoLevel* next = nextOf(sel);
    downTipNodeRemoveChild();
    // Set after the clearing call, which resets it to null.
    _panelResearch = sel;
    // With no next record the panel keeps just its background.
    if (next == nullptr) return;
    const engine::Size size = _panel->getContentSize();
    if (engine::Scale9Sprite* line = engine::Scale9Sprite::createWithSpriteFrameName("separator_background01.png")) {
        line->setContentSize(engine::Size(s(kSeparatorW), std::max(0.f, size.height - s(kSeparatorShort))));
        line->setPosition(size.width / 4, size.height / 2);
        _panel->addChild(line);
    }
    const bool running = sel->getState() != 0;
    // Built before the right side, because the running case below fetches the time bar from this
    // part.
    InitDownLeftImageShow(next, running);

    // The name block over one of the four bottoms, right of the separator.
    const float width = size.width * kRightShare;
    engine::Node* right = engine::Node::create();
    const ZQResearchInfo* info = next->getResearchInfo();
    engine::Label* name = UiUtil::createWithBMFont(info != nullptr ? text(info->getName()) : "", kNameFont, kWhite);
    engine::Label* tip = UiUtil::createWithBMFont(info != nullptr ? text(info->getIntro()) : "", kNameFont, kGreyText,
                                                  engine::TextHAlignment::LEFT, static_cast<int>(width));
    if (tip != nullptr) tip->setName(kTipName);

    // The bottom row takes one of four forms, tested in this order: maximum reached, running,
    // locked, ready to start. The order matters, as a running research must show its finish price
    // even if it would also count as locked.
    engine::Node* bottom = engine::Node::create();
    const ZQResearchLevel* row = next->getResearchLevel();
    engine::Node* aside = nullptr;  // the warning or need row right of the button
    BaseButton* button = nullptr;
    float buttonX = 0.f;
    if (next->getIsAcademyMaxLevel()) {
        aside = InitWaringStr(text("TXT_HAS_REACHED_MAXIMUM_NUMBER"));
    } else if (running) {
        const int price = finishPrice(sel, next);
        // The bar carries the finish time as its tag, so the end can be read from the node itself.
        if (TimeProgress* bar = getTimeBar()) bar->setTag(next->getFinishtime());
        button = InitFunctionButton(text("TXT_BASE_FINISH_NOW"), price, "icon_gems.png", kPayGreen,
                                    myAccount != nullptr && price <= myAccount->getGems());
    } else if (row != nullptr && !next->getIsAcademy()) {
        const int payMode = row->getPaymode();
        // Grey, but it still reacts to a press: the name and tag set below make
        // downNodeBtnCallBack answer with the matching warning instead of a start.
        button = InitFunctionButton(text("TXT_BASE_RESEARCH"), row->getPrice(), UiUtil::getResourceIconForId(payMode),
                                    kGreyButton, row->getPrice() <= payHeld(payMode));
        // Replaces the name that InitFunctionButton gave it, so this has to follow the creation.
        if (button != nullptr) button->setName(kLevelNoName);
        // The academy level is tested first. If both levels are too low, the player is told about
        // the academy.
        if (!next->isAcademyMaxAcademyLevel()) {
            if (button != nullptr) button->setTag(kAcademyTooLow);
            aside = InitWaringStr(textWith("TXT_UPGRADE_ACADEMY_TO_RESEARCH_MORE", row->getAcademylevel()));
        } else {
            if (button != nullptr) button->setTag(kPlayerTooLow);
            aside = InitWaringStr(textWith("TXT_UPGRADE_PLAYER_LEVEL_TO_RESEARCH_MORE", row->getUserlevel()));
        }
    } else if (row != nullptr) {
        const std::vector<Exthing> needs = getNeedData(next);
        if (!needs.empty()) aside = InitNeedMoreThing(needs);
        // The chooser is added to the bottom row by this call. When it declines, buttonX stays 0
        // and the button starts at the left edge.
        if (getMoreResearch(next, bottom)) buttonX = s(kChooserShift);
        if (isGemTree(sel->getRiid())) {
            // Kept apart from _functionButton, which stays null here, so updataTime returns early
            // and updateChooser leaves this button's face alone.
            _gemTreeButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)),
                                                  kPayGreen, text("TXT_SHOW_ME"), -1);
            if (_gemTreeButton != nullptr) {
                _gemTreeButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
                    if (type == TouchReleased) gemTreeButtonCallBack();
                });
            }
            button = _gemTreeButton;
        } else {
            const int payMode = row->getPaymode();
            button =
                InitFunctionButton(text("TXT_BASE_RESEARCH"), row->getPrice(), UiUtil::getResourceIconForId(payMode),
                                   kBlue, row->getPrice() <= payHeld(payMode));
        }
    }
    if (button != nullptr) {
        button->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        button->setPosition(buttonX, 0.f);
        bottom->addChild(button);
    }
    if (aside != nullptr) {
        aside->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // With the chooser, and a button of the requested width, this gives 148 + 166 + 12 = 326
        // reference units; without the chooser 178. With no button the warning starts at 0.
        aside->setPosition(button != nullptr ? buttonX + button->getContentSize().width + s(kBottomGap) : 0.f, 0.f);
        bottom->addChild(aside);
    }

    // Stacked from the bottom: the bottom row, the description, the name.
    float y = s(kButtonH) / 2;
    bottom->setPosition(0.f, y);
    right->addChild(bottom);
    y += s(kButtonH) / 2 + s(kBottomGap);
    // The description comes first because the stack grows upwards, which leaves the name on top. A
    // label that could not be made takes no space.
    for (engine::Label* label : {tip, name}) {
        if (label == nullptr) continue;
        label->setAnchorPoint(engine::Vec2(0.f, 0.f));
        label->setPosition(0.f, y);
        right->addChild(label);
        y += label->getContentSize().height + s(kNameGap);
    }
    right->setContentSize(engine::Size(width, y));
    right->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    // The separator stands at a quarter of the width and the block starts 24 right of it. On a
    // panel 1000 wide it runs from 274 to 974, so a larger kRightShare soon leaves the panel.
    right->setPosition(size.width / 4 + s(kRightGap), size.height / 2);
    _panel->addChild(right);
}

void AcadmyPropsUI::InitDownLeftImageShow(ZQResearchInfoLevel* next, bool running) {
    engine::Node* left = engine::Node::create();
    left->setName(kLeftName);
    const engine::Size size(s(kLeftW), s(kLeftH));
    left->setContentSize(size);
    left->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // An eighth of the width is the middle of the quarter left of the separator.
    left->setPosition(_panel->getContentSize().width / 8, _panel->getContentSize().height / 2);
    _panel->addChild(left);

    const ZQResearchInfo* info = next->getResearchInfo();
    // The icon text has three forms: an image name with .png, a scene file and timeline joined by
    // a comma, or a scene file alone. An empty one gives no picture.
    const std::string icon = info != nullptr ? info->getIcon() : std::string();
    engine::Node* picture = nullptr;
    // Just the all-lower and all-upper spellings are recognised. Something like .Png falls through
    // and is treated as a scene file.
    if (icon.find(".png") != std::string::npos || icon.find(".PNG") != std::string::npos) {
        picture = engine::Sprite::createWithSpriteFrameName(icon);
        if (picture != nullptr) ScaleFactor::setScaleNumber(picture, s(kPictureSide), s(kPictureSide));
        if (picture != nullptr) picture->setPosition(size.width / 2, size.height / 2);
    } else if (icon.find(',') != std::string::npos) {
        std::vector<std::string> parts;
        BaseWindow::split(icon, ",", parts);
        // Leaving here also skips the time and the count, so getTimeBar finds no bar for such a
        // research. The left node itself is already on the panel.
        if (parts.size() != 2) return;  // a name that is neither a file nor "file,timeline"
        picture = SceneFileFactory::createNode(parts[0]);
        if (picture != nullptr) {
            // A scene may come without an animation manager; it is then shown standing still.
            if (auto* timeline = dynamic_cast<engine::AnimationManager*>(picture->getUserObject())) {
                timeline->runAnimationsForSequenceNamed(parts[1]);
            }
            picture->setPosition(size.width / 2, size.height / 2);
        }
    } else if (!icon.empty()) {
        picture = SceneFileFactory::createNode(icon);
        // A bare scene is placed 20 above the bottom edge, whereas the other two forms go to the
        // middle.
        if (picture != nullptr) picture->setPosition(size.width / 2, s(kSceneRise));
    }
    if (picture != nullptr) {
        picture->setName(kPictureName);
        left->addChild(picture);
    }
    if (isGemTree(next->getRiid())) return;

    const ZQResearchLevel* row = next->getResearchLevel();
    // Time for the whole batch: 600 seconds a piece with a count of 3 makes 1800. A missing row
    // gives 0.
    const int total = protocol_family::mul(row != nullptr ? row->getResearchtime() : 0, next->getAcademyNum());
    if (running) {
        // The bar gets both the time left and the batch total, so it can show how far the research
        // has come.
        if (TimeProgress* bar = TimeProgress::createTimeProgress(engine::Size(s(kBarW), s(kBarH)),
                                                                 next->getFinishtime() - now(), total, true)) {
            bar->setName(kTimeBarName);
            bar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            bar->setPosition(size.width / 2, 0.f);
            left->addChild(bar);
        }
    } else if (engine::Label* time =
                   UiUtil::createWithBMFont(UiUtil::timeStringFromSecond(total, 1), kSmallFont, kWhite)) {
        time->setTag(total);
        time->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        time->setPosition(size.width / 2, 0.f);
        left->addChild(time);
        // The time is pushed before the count below, and updateChooser relies on that order: the
        // first entry is the time and the second the count.
        _timeLabels.push_back(time);
        if (engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) {
            ScaleFactor::setScaleNumber(clock, s(kClockSide), s(kClockSide));
            clock->setTag(kClockTag);
            left->addChild(clock);
        }
        // Called after the clock is attached, since placeClock finds it by tag among the children
        // of the label's parent.
        placeClock(time);
    }
    if (next->getAcademyNum() > 0) {
        if (engine::Label* count =
                UiUtil::createWithBMFont(countText(next->getAcademyNum()), kSmallFont, kCountColor)) {
            count->setAnchorPoint(engine::Vec2(1.f, 1.f));
            count->setPosition(size.width - s(kCountInset), size.height - s(kCountInset));
            left->addChild(count);
            _timeLabels.push_back(count);
        }
    }
}

void AcadmyPropsUI::placeClock(engine::Label* time) {
    engine::Node* clock =
        time != nullptr && time->getParent() != nullptr ? time->getParent()->getChildByTag(kClockTag) : nullptr;
    if (clock == nullptr) return;
    // Content size ignores scaling, so the width is multiplied by the scale that setScaleNumber
    // gave the sprite.
    const float clockW = clock->getContentSize().width * clock->getScaleX();
    // Counts on the label being anchored at its bottom middle. A label at x 90 and 60 wide, with a
    // gap of 4 and a clock 24 wide, puts the clock at 90 + 30 + 4 + 12 = 136.
    clock->setPosition(time->getPositionX() + time->getContentSize().width / 2 + s(kClockGap) + clockW / 2,
                       time->getPositionY() + time->getContentSize().height / 2);
}

ButtonWithResTopright* AcadmyPropsUI::InitFunctionButton(const std::string& caption, int number,
                                                         const std::string& icon, const engine::Color3B& colour,
                                                         bool enough) {
    ButtonWithResTopright* button = ButtonWithResTopright::create(
        DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), colour, caption, number, icon);
    if (button == nullptr) return nullptr;
    button->setName(kFunctionName);
    // Finish, research and locked buttons share this one handler, which tells them apart by name
    // and by the time left.
    button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) { downNodeBtnCallBack(sender, type); });
    if (!enough) button->setNumberColor(kRed);
    // Remembered so that updateChooser and updataTime can change the number without building the
    // button again. downTipNodeRemoveChild resets it.
    _functionButton = button;
    return button;
}

engine::Label* AcadmyPropsUI::InitWaringStr(const std::string& warning) {
    return UiUtil::createWithBMFont(warning, kSmallFont, kWarning, engine::TextHAlignment::LEFT);
}

// --- the needed items ------------------------------------------------------------------------

std::vector<AcadmyPropsUI::Exthing> AcadmyPropsUI::getNeedData(ZQResearchInfoLevel* next) const {
    // Entries keep the order of stuffOf with unused ones left out. updateChooser matches them to
    // _needLabels by position, so the same filter has to apply on both occasions.
    std::vector<Exthing> needs;
    const ZQResearchLevel* row = next != nullptr ? next->getResearchLevel() : nullptr;
    if (row == nullptr) return needs;
    const auto stuff = stuffOf(*row);
    const ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    for (const auto& [iiid, value] : stuff) {
        if (value <= 0) continue;  // the tables write -1 for no item
        Exthing need;
        // For the whole batch: 5 a piece with a count of 3 makes 15.
        need.count = protocol_family::mul(value, _chosenCount);
        need.iiid = iiid;
        const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
        need.icon = item != nullptr ? item->getIcon() : "icon_gems.png";
        // The first test keeps an item of which none is held from being marked as enough, whatever
        // the count comes to.
        need.enough = heldItem(iiid) > 0 && heldItem(iiid) >= need.count;
        needs.push_back(need);
    }
    return needs;
}

engine::Node* AcadmyPropsUI::InitNeedMoreThing(const std::vector<Exthing>& needs) {
    engine::Node* row = engine::Node::create();
    float x = 0.f;
    float height = 0.f;
    for (const Exthing& need : needs) {
        engine::Node* column = engine::Node::create();
        engine::Label* count =
            UiUtil::createWithBMFont(std::to_string(need.count), kSmallFont, need.enough ? kEnough : kWarning);
        const float textW = count != nullptr ? count->getContentSize().width : 0.f;
        const float textH = count != nullptr ? count->getContentSize().height : 0.f;
        // A column is at least as wide as its picture and grows with a long number, so
        // neighbouring numbers do not run into each other.
        const engine::Size size(std::max(s(kNeedSide), textW), s(kNeedSide) + textH);
        column->setContentSize(size);
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(need.icon)) {
            ScaleFactor::setScaleNumber(picture, s(kNeedSide), s(kNeedSide));
            picture->setPosition(size.width / 2, textH + s(kNeedSide) / 2);
            column->addChild(picture);
        }
        if (count != nullptr) {
            count->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            count->setPosition(size.width / 2, 0.f);
            column->addChild(count);
            // Kept in the order of needs, so that updateChooser can rewrite the numbers by index.
            _needLabels.push_back(count);
        }
        column->setPosition(x, 0.f);
        row->addChild(column);
        x += size.width + s(kNeedGap);
        height = std::max(height, size.height);

        auto* listener = engine::EventListenerTouchOneByOne::create();
        // A touch that a column claims is not passed on to listeners beneath it.
        listener->setSwallowTouches(true);
        // The listener lives and dies with the column, which lives inside this window.
        const int iiid = need.iiid;
        const int needed = need.count;
        listener->onTouchBegan = [this, column, iiid, needed](engine::Touch* touch, engine::Event*) {
            // Converted to the column's own space, so the rectangle can start at 0,0 wherever the
            // column has been placed in the row.
            const engine::Vec2 p = column->convertTouchToNodeSpace(touch);
            const engine::Size& area = column->getContentSize();
            if (!column->isVisible() || !engine::Rect(0.f, 0.f, area.width, area.height).containsPoint(p)) return false;
            column->runAction(engine::ScaleTo::create(kPressTime, kPressScale));
            createTouchBaen(iiid, needed, column);
            // Claiming the touch is what brings the ended or cancelled event, and with it the
            // return to full size.
            return true;
        };
        // Shared by ended and cancelled. If a cancelled touch were left out, the column would stay
        // shrunk.
        auto release = [column](engine::Touch*, engine::Event*) {
            column->runAction(engine::ScaleTo::create(kPressTime, 1.f));
        };
        listener->onTouchEnded = release;
        listener->onTouchCancelled = release;
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, column);
    }
    // The gap after the last column is taken off again: two columns of 40 bring x to 104 and the
    // row to 92. With no columns x is 0, and the lower bound prevents a negative width.
    row->setContentSize(engine::Size(std::max(0.f, x - s(kNeedGap)), height));
    return row;
}

void AcadmyPropsUI::createTouchBaen(int iiid, int count, engine::Node* column) {
    const int have = heldItem(iiid);
    // With 15 needed and 4 held, 11 are missing; with 20 held the answer is 0 and not -5.
    const int missing = have >= count ? 0 : count - have;
    // rearchButtonTouch receives just the tile as its sender, so the item is remembered here for
    // the notification it posts.
    _lastItemId = iiid;
    ItemShowView* tile = ItemShowView::createItemShowView(
        iiid, missing,
        [this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) rearchButtonTouch(sender);
        },
        s(kTilePointer));
    if (tile == nullptr) return;
    // The column's top left corner goes through world space, because the column sits several nodes
    // deep while the tile is added to the window itself.
    const engine::Vec2 corner = column->convertToWorldSpace(engine::Vec2(0.f, column->getContentSize().height));
    tile->setPosition(convertToNodeSpace(corner - engine::Vec2(s(kTileLeft), 0.f)));
    addChild(tile, 100);
}

void AcadmyPropsUI::rearchButtonTouch(engine::Ref* tile) {
    // The tile goes away first, whether the map is then shown or the player is told that the
    // kingdom is locked.
    if (auto* node = dynamic_cast<engine::Node*>(tile)) node->removeFromParent();
    const GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    const ZQUserGameFunction* kingdom =
        functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOM") : nullptr;
    // A state other than 0 counts as locked. If no entry is found, the request goes through.
    if (kingdom != nullptr && kingdom->getState() != 0) {
        ClewFont::getInstance()->addClewFont(text("TXT_FUNCTION_KINGDOM_LOCKED"), kKingdomLocked, kToastSeconds,
                                             kToastFont);
        return;
    }
    engine::NotificationCenter::getInstance()->postNotification("ITEM_MAP_SHOW", engine::Integer::create(_lastItemId));
}

// --- the count chooser -----------------------------------------------------------------------

bool AcadmyPropsUI::getMoreResearch(ZQResearchInfoLevel* next, engine::Node* node) {
    const ZQResearchType* kind = next != nullptr ? next->getResearchType() : nullptr;
    const ZQResearchLevel* row = next != nullptr ? next->getResearchLevel() : nullptr;
    // False means that nothing was added to node, and the caller then leaves no room for a
    // chooser.
    if (kind == nullptr || row == nullptr || node == nullptr) return false;
    const std::vector<int> roots =
        ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_RESEARCH_MANY_RTID");
    // The chooser is offered just for kinds whose prertid is in the global list; other researches
    // keep the count they came with.
    if (std::find(roots.begin(), roots.end(), kind->getPrertid()) == roots.end()) return false;
    // Limit, unit price and pay mode are stored because the taps come later, when touchAddButton
    // and updateChooser no longer have the row at hand.
    _manyMax = manyMaximum();
    _perPrice = row->getPrice();
    _payMode = row->getPaymode();
    _chosenCount = next->getAcademyNum();

    engine::Node* group = engine::Node::create();
    group->setPosition(s(kChooserX), s(kChooserY));
    const engine::Size step(s(kStepW), s(kStepH));
    ButtonNormal* minus =
        ButtonNormal::createWithFrameName("button_style_revtrape_small.png", step, kStepGrey, "icon_minus.png", true);
    if (minus != nullptr) {
        // The three parts of the chooser carry tags because updateChooser is given the group alone
        // and finds them through it.
        minus->setTag(kMinusTag);
        minus->setPosition(0.f, 0.f);
        minus->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchRecButton(sender);
        });
        group->addChild(minus);
    }
    if (engine::Label* count = UiUtil::createWithBMFont(std::to_string(_chosenCount), kSmallFont, kGreyText)) {
        count->setTag(kCountTag);
        count->setPosition(s(kCountX), 0.f);
        group->addChild(count);
    }
    ButtonNormal* plus =
        ButtonNormal::createWithFrameName("button_style_revtrape_small.png", step, kBlue, "icon_add.png", true);
    if (plus != nullptr) {
        plus->setTag(kPlusTag);
        plus->setPosition(s(kPlusX), 0.f);
        plus->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchAddButton(sender);
        });
        group->addChild(plus);
    }
    node->addChild(group);
    return true;
}

void AcadmyPropsUI::touchAddButton(engine::Ref* sender) {
    // The limit is enforced here, not by disabling the button: at a maximum of 5, a tap on 5 stays
    // at 5.
    _chosenCount = std::min(_chosenCount + 1, _manyMax);
    // The button's parent is the group made in getMoreResearch, which holds the count label and
    // both step buttons.
    if (auto* button = dynamic_cast<engine::Node*>(sender)) updateChooser(button->getParent());
}

void AcadmyPropsUI::touchRecButton(engine::Ref* sender) {
    // From 3 to 2, from 2 to 1, and 1 stays 1. A count of 0 is also brought to 1.
    _chosenCount = _chosenCount >= 2 ? _chosenCount - 1 : 1;
    if (auto* button = dynamic_cast<engine::Node*>(sender)) updateChooser(button->getParent());
}

void AcadmyPropsUI::updateChooser(engine::Node* group) {
    if (group == nullptr) return;
    // Grey marks the end of the range but does not block the tap; the two touch handlers hold the
    // count within its limits.
    if (auto* minus = dynamic_cast<BaseButton*>(group->getChildByTag(kMinusTag)))
        minus->setColor(_chosenCount <= 1 ? kStepGrey : kBlue);
    if (auto* plus = dynamic_cast<BaseButton*>(group->getChildByTag(kPlusTag))) {
        plus->setColor(_chosenCount >= _manyMax ? kStepGrey : kBlue);
    }
    if (auto* count = dynamic_cast<engine::Label*>(group->getChildByTag(kCountTag)))
        count->setString(std::to_string(_chosenCount));
    // Null when the panel shows the gem tree's button, which carries no price.
    if (_functionButton != nullptr) {
        // A unit price of 200 with a count of 3 shows 600. It goes red if less than that is held
        // in the stored pay mode.
        const int price = protocol_family::mul(_perPrice, _chosenCount);
        _functionButton->setNumber(price);
        _functionButton->setNumberColor(payHeld(_payMode) < price ? kWarning : kWhite);
    }
    // nextOf also writes the new count into the research record, so the record and the labels
    // change together.
    const std::vector<Exthing> needs = getNeedData(nextOf(getNowSelectInfo()));
    // Bounded by both lengths, since a column whose label could not be made has no entry in
    // _needLabels.
    for (std::size_t k = 0; k < needs.size() && k < _needLabels.size(); ++k) {
        _needLabels[k]->setString(std::to_string(needs[k].count));
        _needLabels[k]->setColor(needs[k].enough ? kEnough : kWarning);
    }
    if (!_timeLabels.empty()) {
        engine::Label* time = _timeLabels.front();
        time->setString(UiUtil::timeStringFromSecond(protocol_family::mul(time->getTag(), _chosenCount), 1));
        // The new text may be wider or narrower, so the clock is set against its edge again.
        placeClock(time);
    }
    // The count label may be missing, for it is made just for a count above 0.
    if (_timeLabels.size() > 1) _timeLabels[1]->setString(countText(_chosenCount));
}

// --- the gem tree and the finish price ---------------------------------------------------------

void AcadmyPropsUI::gemTreeButtonCallBack() {
    // This window is taken down before the shop opens, and no member is used after that.
    removeWindowFromParent();
    if (ShopLayer* shop = ShopLayer::createShopLayer(kShowMeMode, 0, kShowMeSource, false))
        shop->addAtSceneCenter(true, true);
}

void AcadmyPropsUI::updataTime(float /*dt*/) {
    // Does nothing without a priced button or while the table is hidden, so no lookup is made for
    // a price that is not in view.
    if (_functionButton == nullptr || _table == nullptr || !_table->isVisible()) return;
    const engine::Sprite* icon = _functionButton->getIcon();
    // The green colour tells a finish price from a research price, as research buttons are blue or
    // grey. Giving those the same green would let this overwrite their cost with a gem price.
    if (icon == nullptr || !icon->isVisible() || _functionButton->getInitColor() != kPayGreen) return;
    ZQResearchInfoLevel* next = nextOf(getNowSelectInfo());
    if (next != nullptr) _functionButton->setNumber(UiUtil::getGemsForTime(next->getFinishtime() - now()));
}
