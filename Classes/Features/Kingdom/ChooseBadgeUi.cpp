// ChooseBadgeUi: the class sections, their grey state and the pick.
#include "Features/Kingdom/ChooseBadgeUi.h"

#include "Features/Kingdom/KingdomForm.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <array>

using kingdom::text;

namespace {

// Layout, in reference-screen units.
constexpr float kWidth = 600, kViewH = 420, kViewX = 22, kViewY = 10, kSectionGap = 26;
constexpr float kTitleFont = 20, kLevelGap = 10, kBadgesBelowTitle = 15;
constexpr float kBadgeSide = 64, kBadgeGapX = 13, kBadgeGapY = 9;
constexpr int kPerRow = 8;

// Indexed by a class's position in the configured list, not by its level. initChooseUi cuts that
// list to kClasses first, which keeps the index inside the array.
const std::array<const char*, ChooseBadgeUi::kClasses> kTitles = {"TXT_JUNIOR_BADGE", "TXT_NORMAL_BADGE", "TXT_MODERATE_BADGE",
                                                                  "TXT_ADVANCED_BADGE", "TXT_SUPER_BADGE"};

// Reads back the state that createEachBadge gave the badge, so a tap is judged by the same grey
// the player sees.
bool isGrey(const BaseButton* button, int level) {
    // A badge without pictures has no body to be grey; its class level decides alone.
    if (GreySprite* body = button->getSprite()) return body->isGray();
    // The tag holds the level the class needs, 0 for the junior class. For a kingdom of level 3, a
    // tag of 5 is grey and a tag of 0 is not.
    return level < button->getTag();
}

}  // namespace

// The window joins the autorelease pool only once its set-up has succeeded, so a failed one can be
// deleted directly without a second release later.
ChooseBadgeUi* ChooseBadgeUi::createChooseUi(int level) {
    auto* window = new ChooseBadgeUi();
    if (!window->initChooseUi(level)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool ChooseBadgeUi::initChooseUi(int level) {
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_SHOOSE_BADGE").c_str(), true)) return false;
    _level = level;
    std::vector<int> classes = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_GUILD_BADGE_CLASS");
    if (classes.size() > kClasses) classes.resize(kClasses);

    auto* holder = engine::Node::create();
    float height = 0;
    std::vector<engine::Node*> sections;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        std::vector<std::string> icons;
        for (const auto& row : ScDataManager::getInstance()->getSymbol().symbol) {
            if (row.required == classes[i]) icons.push_back(row.icon);
        }
        // A class that matches no row counts as level 0: its section is a heading without badges.
        const int classLevel = icons.empty() ? 0 : classes[i];
        const bool junior = i == 0;
        const std::string levelText = junior ? std::string() : text("TXT_KINGDOM_LEVEL") + " " + std::to_string(classLevel);
        engine::Node* section = createEachBadge(text(kTitles[i]), icons, levelText, !junior && level < classLevel,
                                                junior ? 0 : classLevel);
        section->setName("section" + std::to_string(i));
        sections.push_back(section);
        // A gap is counted before every section but the first. At scale 1, heights of 100, 200 and
        // 150 give 450 + 2 * 26 = 502.
        height += section->getContentSize().height + (i > 0 ? s(kSectionGap) : 0);
    }
    // Sections are placed from the top down, each by its lower edge. With the heights 100, 200 and
    // 150 and a total of 502, they land at 402, 176 and 0, so the last one ends exactly at the
    // holder's bottom.
    float top = height;
    for (engine::Node* section : sections) {
        top -= section->getContentSize().height;
        section->setPosition(0, top);
        holder->addChild(section);
        top -= s(kSectionGap);
    }
    holder->setContentSize(engine::Size(s(kWidth), height));

    // The view's height also gives the starting offset below: a 420 high view over 1000 of content
    // starts at -580, which brings the content's top edge to the view's top edge.
    const engine::Size view = ScaleFactor::getIphoneIpadSize(kWidth, kViewH);
    _list = ScrollViewPet::create(view, holder);
    if (!_list) return false;
    _list->setName(kListName);
    _list->setDirection(ScrollViewPet::kDirectionVertical);
    _list->setContentSize(holder->getContentSize());
    _list->setPosition(s(kViewX), s(kViewY));
    // The junior class first.
    _list->setContentOffset(engine::Vec2(0, view.height - height));
    getContent()->addChild(_list);
    return true;
}

engine::Node* ChooseBadgeUi::createEachBadge(const std::string& title, const std::vector<std::string>& icons,
                                             const std::string& levelText, bool locked, int requiredLevel) {
    const float side = s(kBadgeSide);
    // Rounds up to whole rows: 8 icons give 1 row, 9 give 2, and none gives 0.
    const std::size_t rows = (icons.size() + kPerRow - 1) / kPerRow;
    engine::Label* heading = UiUtil::createWithBMFont(title, kTitleFont, engine::Color3B::WHITE);
    const float titleH = heading->getContentSize().height * heading->getScaleY();
    // The test for zero rows matters because rows is unsigned: rows - 1 would wrap round to a huge
    // number.
    const float badgesH = rows == 0 ? 0 : rows * side + (rows - 1) * s(kBadgeGapY);
    const float height = titleH + (rows == 0 ? 0 : s(kBadgesBelowTitle) + badgesH);

    engine::Node* section = engine::Node::create();
    section->setContentSize(engine::Size(s(kWidth), height));
    heading->setAnchorPoint(engine::Vec2(0, 1));
    heading->setPosition(0, height);
    section->addChild(heading);
    if (!levelText.empty()) {
        engine::Label* level = UiUtil::createWithBMFont(levelText, kTitleFont, kingdom::kDarkText);
        level->setName("levelText");
        level->setAnchorPoint(engine::Vec2(0, 1));
        level->setPosition(heading->getContentSize().width * heading->getScaleX() + s(kLevelGap), height);
        section->addChild(level);
    }

    const float firstRowTop = height - titleH - s(kBadgesBelowTitle);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        std::vector<std::string> pictures;
        kingdom::form::badgePictures(icons[i], pictures);
        const std::string lower = pictures.empty() ? std::string() : pictures[0];
        const std::string upper = pictures.empty() ? std::string() : pictures[1];
        ButtonNormal* badge = ButtonNormal::createWithFrameName(lower, engine::Size(side, side), engine::Color3B::WHITE, upper, false);
        if (!badge) continue;
        // The name and the tag carry the data that eachBtnCallBack needs: the icon text to post
        // and the level to show in the refusal.
        badge->setName(icons[i]);
        badge->setTag(requiredLevel);
        // The touch is not swallowed, so a drag that begins on a badge can still reach the scroll
        // view around it.
        badge->setSwallowTouchbutton(false);
        badge->setMainSpChange(locked);
        if (GreySprite* top = badge->getIconSprite()) top->setGray(locked);
        // Filled row by row, with positions at the badge's centre. At scale 1, index 9 is row 1,
        // column 1: x is 77 + 32 = 109 and y is 73 + 32 = 105 below the first row's top.
        const std::size_t row = i / kPerRow, column = i % kPerRow;
        badge->setPosition(column * (side + s(kBadgeGapX)) + side / 2,
                           firstRowTop - row * (side + s(kBadgeGapY)) - side / 2);
        badge->addTouchEndedListener([this](engine::Ref* sender, TouchType) { eachBtnCallBack(sender); });
        section->addChild(badge);
    }
    return section;
}

// A grey badge only shows the level it needs and leaves the window open; a coloured one is posted
// and closes it.
void ChooseBadgeUi::eachBtnCallBack(engine::Ref* sender) {
    auto* badge = dynamic_cast<BaseButton*>(sender);
    if (!badge) return;
    if (isGrey(badge, _level)) {
        const std::string tip = UiUtil::stringByReplacingOccurrencesOfString(text("TXT_KINGDOM_BADGE_USE_TIPS"), "<$1>",
                                                                             std::to_string(badge->getTag()).c_str());
        toast(tip, kingdom::kOrange);
        return;
    }
    // Posted before the window is removed, because the icon text comes from a badge that belongs
    // to this window.
    engine::NotificationCenter::getInstance()->postNotification(kingdom::form::kBadgePicked, engine::String::create(badge->getName()));
    removeWindowFromParent();
}
