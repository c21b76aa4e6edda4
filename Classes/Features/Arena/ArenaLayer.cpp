// ArenaLayer: the main page, the keeper, the page switch, the buttons and the tutorial hooks.
#include "Features/Arena/ArenaLayer.h"

#include <memory>
#include <new>

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Arena/ArenaLogs.h"
#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/ArenaWidgets.h"
#include "Features/Arena/ChoosePlayer.h"
#include "Features/Arena/TableWindow.h"
#include "Features/PetCare/PetMypetPartner.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserCount.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/text/Label.h"

namespace {

using arena::plainLabel;
using arena::kBlue;
using arena::kGreen;

// Marks a start button with no battles left. attackTouch tests only whether the colour is still
// kGreen, so this colour is what blocks the fight.
const engine::Color3B kGreyButton(143, 143, 143);
const engine::Color3B kDark(51, 51, 51);
constexpr const char* kArenaFunction = "FUNCTION_ARENA";
constexpr const char* kPartnerArrowNote = "NOVICE_ARROW_PARENER_BUTTON";
constexpr const char* kAttackArrowNote = "ARENA_ATTACK_BUTTON";
constexpr int kTaskStep = 91001;

/** The arena's function record when it is open and newly so; else null. */
ZQUserGameFunction* newArenaFunction() {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* arena = functions != nullptr ? functions->getUserGameFunctionForUnkey(kArenaFunction) : nullptr;
    return arena != nullptr && arena->getState() == 0 && arena->getNew() == 1 ? arena : nullptr;
}

// Reads the count afresh on each call, so it serves both when the window is built and when the
// rewards window closes. Without an account or counts it gives 0.
int rankingBadge() {
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    return counts != nullptr ? counts->getNewBubbleData("ranka") : 0;
}

}  // namespace

ArenaLayer* ArenaLayer::createArenaLayer() {
    auto* window = new (std::nothrow) ArenaLayer();
    if (window == nullptr) return nullptr;
    // Held in a local so that the pointer from c_str stays valid for the whole initWindow call.
    const std::string title = text("TXT_BASE_ARENA");
    // initData runs only after initWindow has succeeded, because it hangs everything on the
    // content node.
    if (!window->initWindow(DataDef::middleNormalWindow, title.c_str(), true) || !window->initData()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The notification center keeps a plain pointer to its observer. Without this removal, a later
// arrow note would call into a destroyed window.
ArenaLayer::~ArenaLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool ArenaLayer::initData() {
    if (content == nullptr) return false;
    setTag(kTag);
    setName(kName);
    // The buttons are built before the observers are registered, so _partner and _start already
    // have their values when the first arrow note arrives.
    createButtonBg();
    auto* notes = engine::NotificationCenter::getInstance();
    notes->addObserver(this, ENGINE_SEL_CALLFUNC_O(ArenaLayer::addPartnerArrow), kPartnerArrowNote, nullptr);
    notes->addObserver(this, ENGINE_SEL_CALLFUNC_O(ArenaLayer::attackButtonArrow), kAttackArrowNote, nullptr);
    return true;
}

void ArenaLayer::createButtonBg() {
    const int allowance = myAccount != nullptr ? myAccount->getVipValue("FUNCTION_ARENA_DALIY_NUMBER") : 0;
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    // Battles left are the account's allowance minus those already counted today: 10 allowed and 3
    // fought give 7. Without an account both parts are 0, and the start button turns grey.
    _battlesLeft = allowance - (counts != nullptr ? counts->getLDailyarena() : 0);

    const engine::Size c = content->getContentSize();
    const engine::Size panelSize(s(442.f), s(360.f));
    engine::Node* panel = UiUtil::createShadowBg(engine::Color3B(66, 158, 189), panelSize, 0, 0, 0, 0, 0, 0, false);
    if (panel == nullptr) panel = engine::Node::create();
    // Set for both cases, since the plain fallback node has no size of its own and the children
    // are placed from panelSize.
    panel->setContentSize(panelSize);
    panel->setAnchorPoint(engine::Vec2::ZERO);
    // With the anchor at the lower left corner, this leaves 12 free to the right of the panel and
    // 58 above it.
    panel->setPosition(c.width - s(12.f) - panelSize.width, c.height - s(58.f) - panelSize.height);
    content->addChild(panel, 12);
    // _mainNodes lists what attackTouch hides and touchBack shows again. Children of the panel
    // follow it, but anything else put directly on the content for the main page has to be added
    // to this list.
    _mainNodes.push_back(panel);

    _info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44.f), s(40.f)), kBlue,
                                              "icon_info.png", true);
    if (_info != nullptr) {
        const engine::Size b = _info->getContentSize();
        _info->setPosition(panelSize.width - s(22.f) - b.width / 2, panelSize.height - s(22.f) - b.height / 2);
        _info->addTouchListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) infoTouch();
        });
        panel->addChild(_info);
    }

    // The same height as the middle of an info button 40 high, so the ranking line and the button
    // share a row: 360 - 22 - 20 = 318 at scale 1.
    const float lineY = panelSize.height - s(22.f) - s(20.f);
    engine::Label* rankTitle = plainLabel(text("TXT_YOUR_RANKING") + ": ", 17.f, engine::Color3B::WHITE);
    rankTitle->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    rankTitle->setPosition(s(22.f), lineY);
    panel->addChild(rankTitle);
    const int rank = myAccount != nullptr ? myAccount->getUserCurrRank() : 0;
    const int yesterday = myAccount != nullptr ? myAccount->getUserYesterdayRank() : 0;
    // The dash appears only when both ranks are 0. A player with no rank today but 5 yesterday
    // still goes through createRank.
    if (rank == 0 && yesterday == 0) {
        _rankNode = plainLabel("-", 17.f, engine::Color3B::WHITE);
    } else {
        _rankNode = UiUtil::createRank(rank, yesterday);
    }
    if (_rankNode != nullptr) {
        _rankNode->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // The bounding box includes the label's scale, so the rank starts 4 after the title as
        // drawn, whatever the length of the translation.
        _rankNode->setPosition(rankTitle->getPositionX() + rankTitle->getBoundingBox().size.width + s(4.f), lineY);
        panel->addChild(_rankNode, 20);
    }

    _start = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(166.f), s(64.f)), kGreen, text("TXT_BASE_START"), -1);
    if (_start != nullptr) {
        const float h = _start->getContentSize().height;
        // At scale 1 a button 64 high has its centre at 360 - 80 - 32 = 248 and its lower edge at
        // 216. The rows below are measured from that edge.
        _start->setPosition(panelSize.width / 2, panelSize.height - s(80.f) - h / 2);
        _start->addTouchListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) attackTouch();
        });
        panel->addChild(_start);
        // The button turns grey but still takes touches, so that attackTouch can explain with a
        // toast why no battle starts.
        if (_battlesLeft < 1) _start->setColor(kGreyButton);
    }
    // If the start button could not be made, the middle of the panel stands in for its lower edge
    // and the rest of the layout still works.
    const float startBottom = _start != nullptr ? _start->getPositionY() - _start->getContentSize().height / 2 : panelSize.height / 2;
    engine::Label* left = plainLabel(text("TXT_BASE_LEFT1") + ": " + std::to_string(_battlesLeft) + " " + text("TXT_BASE_TIMES"), 17.f, kDark);
    left->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    left->setPosition(panelSize.width / 2, startBottom - s(20.f));
    left->setName("battlesLeft");
    panel->addChild(left);

    const engine::Size small(s(138.f), s(47.f));
    // With the start button ending at 216, the rows are centred at 216 - 80 - 23.5 = 112.5 and
    // 112.5 - 47 - 16 = 49.5. The columns are centred at 70 + 69 = 139 and 139 + 138 + 32 = 309.
    const float firstY = startBottom - s(80.f) - small.height / 2;
    const float leftX = s(70.f) + small.width / 2;
    const float rightX = leftX + small.width + s(32.f);
    const float secondY = firstY - small.height - s(16.f);
    // Capturing by reference is fine for this helper, which is used only inside this method. The
    // touch listener within it lives longer and so copies this and the handler pointer.
    auto add = [&](const char* label, float x, float y, void (ArenaLayer::*handler)()) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, small, kBlue, text(label), -1);
        if (b == nullptr) return b;
        b->setPosition(x, y);
        b->addTouchListener([this, handler](engine::Ref*, TouchType t) {
            if (t == TouchReleased) (this->*handler)();
        });
        panel->addChild(b);
        return b;
    };
    _partner = add("TXT_BASE_BATTLE_PARTNER", leftX, firstY, &ArenaLayer::partnerTouch);
    _logs = add("TXT_BASE_LOGS", rightX, firstY, &ArenaLayer::logsTouch);
    _rewards = add("TXT_BASE_REWARDS", leftX, secondY, &ArenaLayer::rewardsTouch);
    _ranking = add("TXT_BASE_RANKING", rightX, secondY, &ArenaLayer::rankingTouch);
    if (_rewards != nullptr) _rewards->setNumber(rankingBadge());

    // Adds the speech bubble and the face to _mainNodes, so both leave the screen with the panel
    // when the opponent page opens.
    createKeeper();

    _back = ButtonNormal::createWithFrameName("button_style_revtrape_medium.png", engine::Size(s(84.f), s(54.f)), kBlue,
                                              "icon_back.png", true);
    if (_back != nullptr) {
        const engine::Size b = _back->getContentSize();
        _back->setPosition(b.width / 2, c.height + s(4.f) - b.height / 2);
        // Hidden until attackTouch opens the opponent page. It is kept out of _mainNodes because
        // it must be visible exactly when those nodes are not.
        _back->setVisible(false);
        _back->addTouchListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) touchBack();
        });
        // One layer above the chooser, which is added at 100, so the chooser cannot cover the way
        // back.
        content->addChild(_back, 101);
    }
}

void ArenaLayer::createKeeper() {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    // The keeper is reached through a chain: the highest arena building, its table row, and the
    // person that row names. If any link is missing, the page opens without keeper and bubble.
    const ZQUserBuilding* arena = buildings != nullptr ? buildings->getMaxLevelUserBuildForBtid(kArenaBuilding) : nullptr;
    const ZQBuilding* row = arena != nullptr ? arena->getBuilding() : nullptr;
    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    const ZQPeopleInfo* keeper = row != nullptr && people != nullptr ? people->getPeopleInfoForPpid(row->getPpid()) : nullptr;
    if (keeper == nullptr) return;
    const int index = keeper->getRandomIndex();
    // A local object, so the reference to one of its tips below stays valid to the end of the
    // method.
    const PeopleInfoSay lines = keeper->getPeopleInfoSay();
    // Without a tip that can be drawn the keeper has nothing to say.
    if (index < 0 || static_cast<std::size_t>(index) >= lines.buildingTips.size()) return;
    const BuildingTips& tip = lines.buildingTips[static_cast<std::size_t>(index)];
    // The bubble comes before the face is loaded, so the keeper's line is shown even if the face
    // file is missing or cannot be read.
    createSayBg(tip.say);
    if (keeper->getRsbase().empty() || tip.face.empty()) return;
    const std::string file = keeper->getRsbase() + "_face.ccbi";
    engine::SceneReader* reader = SceneFileFactory::newReader(file);
    if (reader == nullptr) return;
    engine::Node* face = reader->readNodeGraphFromFile(file, nullptr);
    // Runs before the check on the face, so the loaded sheets are handed over even when no node
    // came out of the file.
    addRemovePlist(reader->getLoadedSpriteSheets());
    engine::AnimationManager* animation = reader->getAnimationManager();
    if (face != nullptr) {
        face->setAnchorPoint(engine::Vec2::ZERO);
        face->setScale(s(1.f));
        face->setPosition(engine::Vec2::ZERO);
        face->setName(kFaceName);
        content->addChild(face);
        _mainNodes.push_back(face);
        _face = face;
        // The sequence name comes from the same tip as the text in the bubble, so the expression
        // and the words belong together.
        if (animation != nullptr) animation->runAnimationsForSequenceNamed(tip.face);
    }
    // Balances newReader. Every path after the null check must reach this line, and the animation
    // manager obtained from the reader is used before it.
    reader->release();
}

void ArenaLayer::createSayBg(const std::string& key) {
    const engine::Size c = content->getContentSize();
    // Spans the content with 12 free on each side. For content 700 wide the bubble is 676 and its
    // text wraps at 652.
    const engine::Size size(c.width - 2 * s(12.f), s(111.f));
    engine::Node* bubble = UiUtil::createShadowBg(engine::Color3B(242, 207, 137), size, 0, 0, 0, 0, 0, 0, false);
    if (bubble == nullptr) return;
    bubble->setAnchorPoint(engine::Vec2::ZERO);
    bubble->setPosition(s(12.f), s(12.f));
    // An empty key gives an empty line instead of a text lookup.
    engine::Label* line = UiUtil::createWithBMFont(key.empty() ? std::string() : text(key),
                                                   ResourceManager::getInstance()->getBMFontFileName(), 18.f, kDark,
                                                   engine::TextHAlignment::LEFT, static_cast<int>(size.width - s(24.f)));
    line->setAnchorPoint(engine::Vec2(0.f, 1.f));
    line->setPosition(s(20.f), size.height - s(18.f));
    line->setName("sayText");
    bubble->addChild(line);
    // Drawn on layer 12, above the face, which is added on the default layer, so the bubble covers
    // the lower part of the keeper where they overlap.
    content->addChild(bubble, 12);
    _mainNodes.push_back(bubble);
    _sayBg = bubble;
}

// --- handlers --------------------------------------------------------------------------------

void ArenaLayer::infoTouch() { HelpshiftBridge::showSingleFAQ("38"); }

void ArenaLayer::attackTouch() {
    if (_start == nullptr) return;
    // The colour set in createButtonBg serves as the state here. Giving the button any other
    // colour, even for looks alone, would block the battle and show the toast.
    if (_start->getColor() != kGreen) {
        toast(text("TXT_ARENA_BATTLE_TIMES_END_TIPS"), engine::Color3B(255, 0, 0));
        return;
    }
    for (engine::Node* n : _mainNodes) n->setVisible(false);
    if (_choose != nullptr) {
        // The chooser is built on the first visit and then kept. Later visits only ask it for new
        // data, so touchBack must hide it and not remove it.
        _choose->requestData();
    } else {
        _choose = ChoosePlayer::createChoose(content->getContentSize());
        // Becomes a child of the content above the main nodes. If it could not be made, _choose
        // stays null and the next press tries again.
        if (_choose != nullptr) content->addChild(_choose, 100);
    }
    if (_choose != nullptr) _choose->setVisible(true);
    setTitle(text("TXT_CHOOSE_OTHER_PLAYERS"));
    // Shown whether or not a chooser exists, so the player can get back to the main nodes hidden
    // above.
    if (_back != nullptr) _back->setVisible(true);
}

void ArenaLayer::touchBack() {
    // Undoes attackTouch step by step: main nodes, back button, chooser and title. Anything new
    // that attackTouch switches needs its counterpart here.
    for (engine::Node* n : _mainNodes) n->setVisible(true);
    if (_back != nullptr) _back->setVisible(false);
    if (_choose != nullptr) _choose->setVisible(false);
    setTitle(text("TXT_BASE_ARENA"));
}

void ArenaLayer::partnerTouch() {
    ZQUserGameFunction* arena = newArenaFunction();
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    // The bubble script runs only while the arena is newly open and the player owns an arena
    // building. The partner window opens in either case.
    if (arena != nullptr && buildings != nullptr && buildings->getAllUserBuildForBtid(kArenaBuilding) != nullptr) {
        AirBubblesManager* bubbles = AirBubblesManager::getInstance();
        bubbles->runScript(AirGameFunction, arena->getGfid(), bubbles->getButton(AirShowArena));
    }
    if (PetMypetPartner* team = PetMypetPartner::createPartner(true)) team->addAtSceneCenter(true, true);
}

void ArenaLayer::logsTouch() {
    if (ArenaLogs* logs = ArenaLogs::createLogs()) logs->addAtSceneCenter(true, true);
}

void ArenaLayer::rankingTouch() {
    if (TableWindow* rankings = TableWindow::create()) rankings->addAtSceneCenter(true, true);
}

void ArenaLayer::rewardsTouch() {
    ArenaRewardLayer* rewards = ArenaRewardLayer::createArenaRewardLayer(ArenaRewardLayer::kArena);
    if (rewards == nullptr) return;
    if (_rewards != nullptr) {
        // The rewards window may outlive this one: it holds the badge's button, not the window.
        _rewards->retain();
        // The deleter gives back the reference taken by retain. The callback may be copied, but
        // its copies share this one pointer, so the release happens once, when the last copy is
        // gone.
        std::shared_ptr<ButtonNormal> badge(_rewards, [](ButtonNormal* b) { b->release(); });
        // The count is read when the rewards window closes, not now, so rewards collected in
        // between are reflected. The callback is set before the window is put on the scene.
        rewards->closeCallBack = [badge](BaseWindow*) { badge->setNumber(rankingBadge()); };
    }
    rewards->addAtSceneCenter(true, true);
}

// --- tutorial --------------------------------------------------------------------------------

void ArenaLayer::onEnter() {
    BaseWindow::onEnter();
    if (myAccount == nullptr) return;
    // The observers were registered in initData, before the window could enter a scene, so arrow
    // notes that follow from this guide step find a listener.
    if (newArenaFunction() != nullptr) {
        if (GuideScriptManager* guide = myAccount->getPGuideScriptManager()) guide->initArenaFightParinerNoveiceVector();
    }
    ScriptManager* tasks = myAccount->getPScriptManager();
    // The task step is reported only while a script is running. This is independent of the guide
    // above, so both can happen on one entry.
    if (tasks != nullptr && tasks->isRunScript()) tasks->runScript(kTaskStep);
}

void ArenaLayer::pointAt(ButtonNormal* button) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (button == nullptr || running == nullptr || button->getParent() == nullptr) return;
    const engine::Size size = button->getContentSize();
    // A node's position is given in its parent's space, so the parent does the conversion.
    // Converting through the button itself would add its own offset.
    const engine::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    // Puts the hand 60 plus half the button's height above the centre: 83.5 for the partner
    // button, 47 high, and 92 for the start button, 64 high.
    const engine::Vec2 hand(centre.x, centre.y + s(120.f) / 2 + size.height / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(running, hand, 0, false, size, centre);
}

void ArenaLayer::addPartnerArrow(engine::Ref*) {
    // Needed although pointAt checks for null as well, because the button type is set before that
    // call.
    if (_partner == nullptr) return;
    _partner->setButtonType(1);
    pointAt(_partner);
}

// Needs no check of its own: pointAt returns when _start is null, has no parent, or no scene is
// running.
void ArenaLayer::attackButtonArrow(engine::Ref*) { pointAt(_start); }
