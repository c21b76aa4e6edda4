// VipUi: reading the privileges, the pages and their slide, the bottom panel and its action.
#include "Features/Shop/VipUi.h"

#include <algorithm>
#include <cstdlib>

#include "Features/Building/BuildInfoFactor.h"
#include "Features/Profile/TuJianParts.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

// Builds the window in one pass: the privilege texts are loaded into a map by level, the level and
// page are clamped to that map, and then the figure, the page panel and the bottom panel are
// created from the clamped values. The map is not read again from the account, so a page is
// rebuilt from it whenever it is turned to. An arrow changes the page number, creates the new page
// and slides both pages inside a clipping node until the old one is removed. A busy flag spans the
// slide, so at most two pages exist at once. The action button closes the window before it opens
// the next one.
constexpr int kShopMode = 1008;
constexpr int kShopSource = 7;
constexpr int kListZ = 12;
constexpr const char* kPagesName = "mainNode";
// Names the current page among the children of the clipping node. The name passes from the old
// page to the new one at the start of a slide, and getShownPage relies on no other child having
// it.
constexpr const char* kPageName = "firstNode";
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kRed(173, 51, 51);
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kArrowColor(244, 166, 80);
const engine::Color3B kActionColor(126, 210, 34);

using tujian::text;

using tujian::label;

// The bounding box takes the node's scale into account, which the content size does not.
float heightOf(const engine::Node* n) { return n->getBoundingBox().size.height; }

}  // namespace

// Until autorelease is called the window belongs to this function, so a failed setup deletes it
// directly. After that the caller must add or retain it before the autorelease pool is drained.
VipUi* VipUi::createVipUi(int level, bool showButton, bool) {
    auto* window = new VipUi();
    if (!window->initmySelf(level, showButton)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

// The order matters here. The privileges give the level count, the count limits _level and _page,
// and both panels read those when they are built. The first page comes last because it is added to
// _main, which initMainNode creates.
bool VipUi::initmySelf(int level, bool showButton) {
    _level = level == -1 ? (myAccount != nullptr ? myAccount->getVip() : 0) : level;
    // Level 0 has no page of its own, so it opens on page 1 while _level stays 0 and selects the
    // introduction text in the bottom panel.
    _page = _level == 0 ? 1 : _level;
    _showButton = showButton;
    const std::string title = text("TXT_VIP_PRIVILEGES");
    if (!initWindow(DataDef::bigNormalWindow, title.c_str(), true)) return false;
    readPrivileges();
    _levelCount = static_cast<int>(_privileges.size());
    _level = std::min(_level, _levelCount);
    // With 10 levels, a request for level 12 gives level 10 and page 10. With no levels at all,
    // _level is at most 0, but the outer max keeps the page at 1.
    _page = std::max(1, std::min(_page, _levelCount));
    createRoleFigure();
    if (!initMainNode() || !initdownNode()) return false;
    initMainShowVipData();
    return true;
}

// Each level from 1 to the maximum gets an entry, even one without tips, so the size of the map
// equals the highest level. Without an account or manager the map stays empty and the window still
// opens, with a page that has a title and no entries.
void VipUi::readPrivileges() {
    VipSettingManager* manager = myAccount != nullptr ? myAccount->getPVipSettingManager() : nullptr;
    if (manager == nullptr) return;
    const int max = manager->getVipMax();
    for (int i = 1; i <= max; ++i) {
        std::vector<ZQVipSetting*> settings = manager->getVipSettingForIdx(i);
        // Higher sort values come first. The stable sort keeps settings with equal values in the
        // order the manager gave them.
        std::stable_sort(settings.begin(), settings.end(),
                         [](const ZQVipSetting* a, const ZQVipSetting* b) { return a->getSort() > b->getSort(); });
        std::vector<std::string> tips;
        for (const ZQVipSetting* setting : settings) {
            if (const ZQVipSetting* first = VipSettingManager::getVipSettingForGfid(settings, setting->getGfid())) {
                tips.push_back(first->getViptips());
            }
        }
        // The settings are released once their tips are held as strings in the vector. Anything
        // that reads a setting has to stay above this loop.
        for (ZQVipSetting* setting : settings) setting->release();
        _privileges[i] = std::move(tips);
    }
}

// The figure is optional: any missing piece ends the method early and the window is built without
// it. That is why it returns nothing and initmySelf does not check it.
void VipUi::createRoleFigure() {
    // atoi gives 0 for an empty or non-numeric value, and 0 skips the lookup below.
    const int ppid = std::atoi(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_NPC_ELSA_ID").c_str());
    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    const ZQPeopleInfo* person = ppid != 0 && people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
    if (person == nullptr) return;
    const int index = person->getRandomIndex();
    // This local object must outlive face, which is a reference into its buildingTips.
    const PeopleInfoSay lines = person->getPeopleInfoSay();
    // The index comes from the person and the list from its lines, so the two are checked against
    // each other before the access.
    if (index < 0 || index >= static_cast<int>(lines.buildingTips.size())) return;
    const std::string& face = lines.buildingTips[static_cast<size_t>(index)].face;
    if (person->getRsbase().empty() || face.empty()) return;
    engine::Node* image = SceneFileFactory::createNode(person->getRsbase() + "_face.ccbi");
    if (image == nullptr) return;
    image->setAnchorPoint(engine::Vec2(0, 0));
    image->setScale(1);
    image->setPosition(0, 0);
    image->setName("image");
    content->addChild(image);
    // The animation manager is the user object of the loaded node. The face string doubles as the
    // name of the sequence to run, and without a manager the image stays as loaded.
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(image->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(face);
    }
}

bool VipUi::initMainNode() {
    _main = UiUtil::createShadowBg(engine::Color3B(90, 170, 197), engine::Size(s(560), s(408)), 4, s(8), s(8), s(8), s(8),
                                   s(4), true);
    if (_main == nullptr) return false;
    const engine::Size c = content->getContentSize();
    _main->setPosition(c.width - s(33) - s(560), s(146));
    content->addChild(_main);
    const engine::Size panel = _main->getContentSize();
    // Both arrows use the same right-pointing frame, and the left one is mirrored. A null result
    // is passed back so that the method can fail as a whole.
    auto arrow = [this](bool left) {
        ButtonNormal* b = ButtonNormal::createWithFrameName("button_style_triangle_right_small.png",
                                                            engine::Size(s(42), s(80)), kArrowColor, "", true);
        if (b == nullptr) return b;
        if (left) b->setFlippedX(true);
        // The listener captures nothing and finds the window from the sender at the time of the
        // touch, so it holds no pointer to the window.
        b->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            if (type != TouchReleased) return;
            if (auto* window = tujian::ownerOf<VipUi>(sender)) window->btnCallBack(sender);
        });
        _main->addChild(b);
        return b;
    };
    _left = arrow(true);
    _right = arrow(false);
    if (_left == nullptr || _right == nullptr) return false;
    _left->setPosition(0, panel.height / 2);
    _right->setPosition(panel.width, panel.height / 2);
    // The starting visibility follows the rule btnCallBack keeps later: no left arrow on page 1
    // and no right arrow on the last page. With one level or none, both are hidden.
    _left->setVisible(_page > 1);
    _right->setVisible(_page < _levelCount);
    return true;
}

void VipUi::initMainShowVipData() {
    // The clip rectangle has the size of one page. A slide moves pages by exactly this width, so a
    // page that is one step aside lies wholly outside and is not drawn.
    auto* pages = engine::ClippingRectangleNode::create(engine::Rect(0, 0, s(495), s(350)));
    pages->setContentSize(engine::Size(s(495), s(350)));
    pages->setPosition(s(31), s(24));
    pages->setName(kPagesName);
    _main->addChild(pages);
    _pages = pages;
    engine::Node* first = createShowNode(_page);
    first->setName(kPageName);
    first->setCascadeOpacityEnabled(true);
    _pages->addChild(first);
}

engine::Node* VipUi::getShownPage() const { return _pages != nullptr ? _pages->getChildByName(kPageName) : nullptr; }

engine::Node* VipUi::createTextLb(const std::string& tip) {
    engine::Node* line = engine::Node::create();
    engine::Label* words = label(tip, 19, kGrey, 460);
    // The minimum of 16 units keeps room for the dot when the text is short or its label is
    // missing.
    const float height = std::max(s(16), words != nullptr ? heightOf(words) : 0.f);
    line->setContentSize(engine::Size(s(490), height));
    if (engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("icon_green_dot.png")) {
        ScaleFactor::setScaleNumber(dot, s(16), s(16));
        // Measured from the top of the line, so the dot stays beside the first row when the text
        // wraps.
        dot->setPosition(s(8), height - s(10));
        line->addChild(dot);
    }
    if (words != nullptr) {
        words->setAnchorPoint(engine::Vec2(0, 1));
        words->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        words->setPosition(s(24), height);
        line->addChild(words);
    }
    return line;
}

// Builds a detached page for a level and leaves placing and naming it to the caller. A level that
// is not in the map still gives a page, with an empty list.
engine::Node* VipUi::createShowNode(int level) {
    if (level == 0) level = 1;
    engine::Node* page = engine::Node::create();
    const engine::Size size(s(495), s(350));
    page->setContentSize(size);

    engine::Label* name = label(text("TXT_BASE_VIP") + " " + std::to_string(level), 20, kDark);
    engine::Label* need = label("(" + StringHelper::replaceAll(text("TXT_REQUIRE_GEM_TREE_LEVEL"), "<$1>", std::to_string(level)) + ")", 20, kRed);
    if (name != nullptr && need != nullptr) {
        // The two labels are centred as a pair. On a page 495 wide, widths of 60 and 140 put the
        // first at (495 - 200) / 2 = 147.5 and the second at 207.5. If either label is missing,
        // neither is added.
        const float wide = name->getBoundingBox().size.width + need->getBoundingBox().size.width;
        name->setAnchorPoint(engine::Vec2(0, 1));
        need->setAnchorPoint(engine::Vec2(0, 1));
        name->setPosition((size.width - wide) / 2, size.height);
        need->setPosition(name->getPositionX() + name->getBoundingBox().size.width, size.height);
        page->addChild(name);
        page->addChild(need);
    }

    engine::Node* list = engine::Node::create();
    float height = 0;
    const auto found = _privileges.find(level);
    if (found != _privileges.end()) {
        // Lines are stacked upwards from y = 0, so the tips are taken in reverse: the lowest sort
        // value lands at the bottom and the highest at the top.
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
            const std::string shown = text(*it);
            // The stored tip is a text key. One that resolves to nothing is skipped before the
            // height grows, so it leaves no gap.
            if (shown.empty()) continue;
            engine::Node* line = createTextLb(shown);
            line->setPosition(0, height);
            list->addChild(line);
            height += line->getContentSize().height + s(16);
        }
    }
    // Each line added a gap of 16, including the topmost, and 14 of it comes off again. Scaling
    // aside, three lines of height 20 start at 0, 36 and 72 and give 108 - 14 = 94, which leaves 2
    // above the last. The max keeps an empty list at 0 instead of -14.
    height = std::max(0.f, height - s(14));
    list->setContentSize(engine::Size(s(490), height));
    // The view takes 312 of the page's 350 units and leaves the upper 38 for the title.
    auto* view = engine::ScrollView::create(engine::Size(s(495), s(312)), list);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->setPosition(0, 0);
    // The smallest offset lines up the top of the list with the top of the view, so reading starts
    // at the first privilege and not at the bottom.
    view->setContentOffset(view->minContainerOffset());
    page->addChild(view, kListZ);
    return page;
}

bool VipUi::initdownNode() {
    const engine::Size c = content->getContentSize();
    _bottom = UiUtil::createShadowBg(engine::Color3B(242, 207, 137), engine::Size(c.width - s(28), s(108)), 4, s(7), s(8),
                                     s(7), s(8), s(4), true);
    if (_bottom == nullptr) return false;
    const engine::Size panel = _bottom->getContentSize();
    _bottom->setPosition(c.width / 2 - panel.width / 2, s(14));
    content->addChild(_bottom);
    // The division takes the device scale out of the panel width before the plain 46 is
    // subtracted. label therefore gets an unscaled number, like the 460 in createTextLb.
    const float wide = panel.width / ScaleFactor::getIphoneIpadValue(1) - 46;
    std::string action;
    if (_level > 0) {
        engine::Label* you = label(text("TXT_YOU_ARE_VIP_X"), 18, kDark, wide);
        if (you != nullptr) {
            you->setAnchorPoint(engine::Vec2(0, 0.5f));
            // The two rows sit on either side of the middle. Scaling aside, with a panel 108 high
            // and text 22 high, this one is centred at 54 + 22 - 4 = 72 and the lower one at 54 -
            // 22 + 4 = 36. The lower row needs the height of this label, so it is created inside
            // the same check.
            you->setPosition(s(21), panel.height / 2 + heightOf(you) - s(4));
            _bottom->addChild(you);
            if (engine::Label* vip = label(" VIP " + std::to_string(_level), 18, kRed)) {
                vip->setAnchorPoint(engine::Vec2(0, 0.5f));
                vip->setPosition(you->getPositionX() + you->getBoundingBox().size.width + s(4), you->getPositionY());
                _bottom->addChild(vip);
            }
            const bool top = _level == _levelCount;
            if (engine::Label* more = label(text(top ? "TXT_MAXIUM_VIP_LEVEL" : "TXT_TO_GET_MORE_VIP_PRIVILEGE"), 18, kDark, wide)) {
                more->setAnchorPoint(engine::Vec2(0, 0.5f));
                more->setPosition(s(21), panel.height / 2 - heightOf(you) + s(4));
                _bottom->addChild(more);
            }
        }
        action = text("TXT_BASE_UPGRADE");
    } else {
        if (engine::Label* intro = label(text("TXT_VIP_INTRO"), 18, kDark, panel.width / ScaleFactor::getIphoneIpadValue(1) - 200)) {
            intro->setAnchorPoint(engine::Vec2(0, 0.5f));
            intro->setPosition(s(21), panel.height / 2);
            _bottom->addChild(intro);
        }
        // touchButton compares the caption with this same text to choose the shop. If the key
        // changes here, it has to change there too.
        action = text("TXT_SHOW_ME");
    }
    _action = ButtonNormal::create(DataDef::ButtonShape(0), ScDataManager::getInstance()->getButtonSize_166X64(), kActionColor,
                                   action, -1);
    if (_action == nullptr) return false;
    _action->setPosition(panel.width - _action->getContentSize().width / 2 - s(24), s(54));
    // The player's own level decides here, not _level, because the window may have been opened for
    // another level. The button is created even when it stays hidden.
    const int ownVip = myAccount != nullptr ? myAccount->getVip() : 0;
    _action->setVisible(_showButton && ownVip != _levelCount);
    _action->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (auto* window = tujian::ownerOf<VipUi>(sender)) window->touchButton(sender);
    });
    _bottom->addChild(_action);
    return true;
}

void VipUi::touchButton(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr) return;
    // The caption must be read before the window is removed, since the removal may destroy both
    // the button and this object. From there on the method uses constants, locals and the global
    // account, but no member data.
    const bool toShop = button->getText() == text("TXT_SHOW_ME");
    removeWindowFromParent();
    if (toShop) {
        if (ShopLayer* shop = ShopLayer::createShopLayer(kShopMode, 0, kShopSource, false)) shop->addAtSceneCenter(true, true);
        return;
    }
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    // Picks the highest-level building of this type. If the player has none, the window has closed
    // and nothing opens in its place.
    ZQUserBuilding* tree = buildings != nullptr ? buildings->getMaxLevelUserBuildForBtid(kGemTreeType) : nullptr;
    if (tree == nullptr) return;
    if (BaseWindow* upgrade = BuildInfoFactor::creatUpgradeUi(tree)) {
        upgrade->setTag(kGemTreeType);
        upgrade->addAtSceneCenter(true, true);
    }
}

// Turning left gives d = 1 and turning right d = -1, which is also the direction in which the
// pages move. From page 3 the right arrow leads to 3 - (-1) = 4. With 5 levels, going from 4 to 5
// takes the last branch, which hides the right arrow and shows the left.
void VipUi::btnCallBack(engine::Ref* sender) {
    if (_sliding || _pages == nullptr) return;
    const int d = sender == _left ? 1 : -1;
    const int old = _page;
    _page -= d;
    if (_page < _levelCount) {
        if (_page > 1) {
            _left->setVisible(true);
        } else {
            _page = 1;
            _left->setVisible(false);
        }
        _right->setVisible(true);
    } else {
        _page = _levelCount;
        _right->setVisible(false);
        _left->setVisible(true);
    }
    // A step past the end is clamped back to the page already shown, for example from 5 to 6 and
    // back to 5 of 5, and must not start a slide.
    if (_page == old) return;
    doLeftOrRightAction(getShownPage(), createShowNode(_page), d);
}

void VipUi::doLeftOrRightAction(engine::Node* oldPage, engine::Node* newPage, int d) {
    // Leaves before _sliding is set. Otherwise no callback would clear the flag and the arrows
    // would stay blocked.
    if (oldPage == nullptr) return;
    const float width = _pages->getContentSize().width;
    const engine::Vec2 by(static_cast<float>(d) * width, 0);
    _sliding = true;
    newPage->setCascadeOpacityEnabled(true);
    newPage->setOpacity(0);
    // The new page starts one width away on the side opposite to the movement and ends at 0. For a
    // right turn d is -1: it moves from +width to 0 while the old page moves from 0 to -width.
    newPage->setPosition(-static_cast<float>(d) * width, 0);
    _pages->addChild(newPage);
    newPage->runAction(engine::Spawn::create(engine::FadeIn::create(kSlideSeconds), engine::MoveBy::create(kSlideSeconds, by)));
    // The old page fades through its direct children, while the new page fades as a whole and
    // passes its opacity down by cascading.
    for (engine::Node* child : oldPage->getChildren()) child->runAction(engine::FadeOut::create(kSlideSeconds));
    // Renaming before the slide ends means getShownPage already returns the incoming page while
    // both are present.
    oldPage->setName("");
    newPage->setName(kPageName);
    oldPage->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, by), engine::CallFunc::create([oldPage] {
        // The page runs this while it lives, and it lives inside the window.
        if (auto* window = tujian::ownerOf<VipUi>(oldPage)) window->actionOverDoThing(oldPage);
    })));
}

// Ends the slide and lets the arrows work again. The removal stays last because it can destroy the
// old page, which must not be used afterwards.
void VipUi::actionOverDoThing(engine::Node* oldPage) {
    _sliding = false;
    oldPage->removeFromParent();
}
