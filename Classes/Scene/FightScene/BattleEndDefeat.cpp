// BattleEndDefeat: the panel's layout, its gated shortcuts, the OK action and the after-defeat guide.
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include "App/Bridges/AdvertManager.h"
#include "App/Bridges/HelpshiftBridge.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/EventInfo.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/BattleResultPanel.h"
#include "Scene/FightScene/BattleTexts.h"
#include "Scene/FightScene/FightManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/UiShorthands.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Sprite.h"

namespace {
using battle::account;
// Runs the script step only while the account's newuser value equals the given stage. With stage
// 8, an account at 7 or 9 gets nothing, so callers can report without testing first. A null
// account or script manager is skipped too.
void reportNovice(int stage, int step) {
    ZQAccount* a = account();
    if (a != nullptr && a->getNewuser() == stage && a->getPNoviceScriptManager() != nullptr) {
        a->getPNoviceScriptManager()->runScript(step);
    }
}
}  // namespace

// The panel is built in two phases. Until autorelease is called nothing else owns it, so a failed
// init has to delete it by hand. On success the caller receives an autoreleased panel and must add
// it to a parent or retain it before the pool drains.
BattleEndDefeat* BattleEndDefeat::createBattleDefeat() {
    auto* panel = new BattleEndDefeat();
    if (!panel->initWithBattle()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

BattleEndDefeat::~BattleEndDefeat() {
    AdvertManager::getInstance()->hideAds(AdvertBattleResult, true);
    // The default fight type is 0, so a panel whose creator never called setFightType also takes
    // this branch. The adventure manager is peeked at and tested for null, because the panel can
    // be destroyed when there is none.
    if (fightType == 0) {
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        if (adventure != nullptr && adventure->getChapterType() == 1) AdvertManager::getInstance()->interstitialClearingShow();
    }
    // The notification centre was given a bare pointer to this panel in initWithBattle. Without
    // this removal, a later arrow notification would call into a destroyed object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool BattleEndDefeat::initWithBattle() {
    if (!engine::Node::init()) return false;
    // This has to come first: createBg sets the panel's content size, and the badge, the OK button
    // and createLabel all work out their positions from it.
    BattleResultPanel::createBg(this, "battle_result_background_defeat.png");
    badge = BattleResultPanel::createBadge(this);
    if (badge != nullptr) {
        // The greying runs before labelBadge adds its text, so the label is not part of this pass
        // and keeps the orange colour given below.
        for (engine::Node* child : badge->getChildren()) garyColor(child);
    }
    BattleResultPanel::labelBadge(badge, "TXT_BASE_DEFEAT", engine::Color3B(242, 146, 40));
    okButton = BattleResultPanel::createOkButton(this);
    // Capturing this is enough here, because the button is a child of the panel and leaveBattle
    // keeps the panel alive while the handler runs.
    if (okButton != nullptr) okButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { goBack(sender); });
    createLabel();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BattleEndDefeat::addFailButtonArrow), kFailArrowNotification, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BattleEndDefeat::addShowMePeedArrow), kFeedArrowNotification, nullptr);
    return true;
}

// Walks down the tree until it meets a sprite and stops there, so children of a sprite are not
// visited. If "myShader" is not in the cache, the sprite keeps its current program.
void BattleEndDefeat::garyColor(engine::Node* node) {
    if (node == nullptr) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        if (engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram("myShader")) {
            sprite->setGLProgram(program);
            if (auto* state = sprite->getGLProgramState()) {
                // The uniform takes the opacity as it is at this moment; an opacity of 128 gives
                // about 0.5. A later opacity change needs another call to reach the shader.
                state->setUniformFloat("u_alpha", static_cast<float>(sprite->getOpacity()) / 255.0f);
            }
        }
        return;
    }
    for (engine::Node* child : node->getChildren()) garyColor(child);
}

void BattleEndDefeat::createLabel() {
    const engine::Size screen = getContentSize();
    const engine::Vec2 c(screen.width / 2, screen.height / 2);
    LabelEx* heading = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                                 text("TXT_HOW_TO_GET_MORE_POWER_PET"), 20, engine::Color3B::WHITE);
    heading->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    heading->setPosition(c.x, c.y + s(80));
    addChild(heading, 10);
    struct Shortcut {
        float dx;
        const char* tip;
        void (BattleEndDefeat::*action)(engine::Ref*);
        const char* name;
    } shortcuts[] = {
        {-260, "TXT_BATTLE_DEFEAT_TIPS1", &BattleEndDefeat::button_02_Click, kFeedGroupName},
        {0, "TXT_BATTLE_DEFEAT_TIPS2", &BattleEndDefeat::button_01_Click, nullptr},
        {260, "TXT_TREASURE_HUNT", &BattleEndDefeat::button_03_Click, nullptr},
    };
    for (const Shortcut& sc : shortcuts) {
        engine::Node* group = createButton(sc.tip, "TXT_SHOW_ME", sc.action);
        group->setPosition(c.x + s(sc.dx), c.y - s(20));
        // The group's name is how getGroup and the arrow code find it again. Without a name of its
        // own a group takes its tip key, so a new row can be looked up by that key with no change
        // to getGroup.
        group->setName(sc.name != nullptr ? sc.name : sc.tip);
        addChild(group, 10);
    }
}

engine::Node* BattleEndDefeat::getGroup(const std::string& tipKey) const {
    if (tipKey == "TXT_BATTLE_DEFEAT_TIPS1") return getChildByName(kFeedGroupName);
    return getChildByName(tipKey);
}

// Builds one shortcut as a group with the button at its origin and the tip above it. The group is
// returned in every case, empty if the button could not be made, so createLabel can place it
// without a null test.
engine::Node* BattleEndDefeat::createButton(const std::string& tipKey, const std::string& buttonKey,
                                            void (BattleEndDefeat::*action)(engine::Ref*)) {
    auto* group = engine::Node::create();
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_138X47(),
                                                engine::Color3B(90, 170, 197), text(buttonKey), -1);
    if (button == nullptr) return group;
    button->setName(kShowMeName);
    group->addChild(button);
    LabelEx* tip = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text(tipKey), 20,
                                             engine::Color3B::WHITE);
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tip->setPosition(0, button->getContentSize().height + s(10));
    group->addChild(tip);

    auto act = [this, action](engine::Ref* sender, TouchType) { (this->*action)(sender); };
    // Two tips depend on a game function's record. The feeding tip has no gate, so its button gets
    // its action at once, whatever the account's state.
    const char* gate = tipKey == "TXT_TREASURE_HUNT"         ? "FUNCTION_LOTTERY_TREE"
                       : tipKey == "TXT_BATTLE_DEFEAT_TIPS2" ? "FUNCTION_PET_SKILL"
                                                             : nullptr;
    if (gate == nullptr) {
        button->addTouchEndedListener(act);
        return group;
    }
    ZQAccount* a = account();
    GameFunctionManager* functions = a != nullptr ? a->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* record = functions != nullptr ? functions->getUserGameFunctionForUnkey(gate) : nullptr;
    if (record == nullptr) return group;
    ZQGameFunction* function = record->getGameFunction();
    const int show = function != nullptr ? function->getShow() : 0;
    // State 0 gives the button its action, whatever show says. With another state, show decides: 1
    // goes on to the grey button that answers with a toast, and any other value leaves the button
    // without a listener.
    if (show != 1 && record->getState() != 0) return group;
    if (record->getState() == 0) {
        button->addTouchEndedListener(act);
        return group;
    }
    button->setColor(engine::Color3B(183, 184, 174));
    // The text is looked up now and captured by value, so the listener does not depend on the
    // function record still existing when the button is tapped.
    const std::string target = function != nullptr ? text(function->getTarget()) : std::string();
    button->addTouchEndedListener([target](engine::Ref*, TouchType) {
        toast(target, engine::Color3B(242, 146, 40));
    });
    return group;
}

void BattleEndDefeat::addButtonTouchListener(const BaseButton::Listener& fn) {
    if (okButton != nullptr) okButton->addTouchEndedListener(fn);
}

void BattleEndDefeat::leaveBattle() {
    // Leaving the parent may drop the last reference while a button handler of this panel is still
    // on the stack. The extra retain keeps the panel alive through both removals, and the closing
    // autorelease hands that reference to the pool, to be released after the handler has returned.
    retain();
    removeFromParent();
    FightManager::getInstance()->removeFightScene();
    autorelease();
}

// Unlike the other two shortcuts, this one does not call leaveBattle, so the panel is still there
// after the help page.
void BattleEndDefeat::button_01_Click(engine::Ref* /*sender*/) {
    HelpshiftBridge::showSingleFAQ("32");
    PluginFlurryManager::getInstance()->logEvent("BattleLoseguide", std::map<std::string, std::string>{{"talent", "talent"}});
}

void BattleEndDefeat::button_02_Click(engine::Ref* /*sender*/) {
    WindowManager::getInstance()->closeWindow(1);
    // The hook is optional: when none is set, the window is still closed and the battle is still
    // left.
    if (const auto& open = seams().openPetsAfterDefeat) open();
    PluginFlurryManager::getInstance()->logEvent("BattleLoseguide", std::map<std::string, std::string>{{"feed", "feed"}});
    leaveBattle();
}

void BattleEndDefeat::button_03_Click(engine::Ref* /*sender*/) {
    WindowManager::getInstance()->closeWindow(1);
    if (const auto& open = seams().openMysteriousTree) open();
    PluginFlurryManager::getInstance()->logEvent("BattleLoseguide",
                                                 std::map<std::string, std::string>{{"treasure", "treasure"}});
    leaveBattle();
}

void BattleEndDefeat::goBack(engine::Ref* /*sender*/) {
    EventInfoManager* adventure = EventInfoManager::getInstance();
    ZQAccount* a = account();
    QuestManager* quests = a != nullptr ? a->getPQuestManager() : nullptr;
    // The adventure's current qiid selects the quest to update. Its state goes back to 0 unless
    // the chapter type is 1, while the cpid is copied for both kinds.
    if (ZQUserQuest* quest = quests != nullptr ? quests->getUserQuestForQiid(adventure->getQiid()) : nullptr) {
        if (adventure->getChapterType() != 1) quest->setState(0);
        quest->setCpid(adventure->getCpid());
    }
    EventInfo* event = adventure->getCurrentEvent();
    // A missing event is handled like an ordinary one: the window closes and the home music
    // starts. Only the people-meet event keeps the adventure moving.
    if (event == nullptr || event->getEventUnkey() != "ADVENTURE_BATTLE_PEOPLE_MEET") {
        adventure->setIsVF(1);
        WindowManager::getInstance()->closeWindow(1);
        PetSoundManager::getInstance()->playBGMusic("home_music", true);
    } else {
        adventure->setIsVF(0);
        adventure->goOnMove();
    }
    reportNovice(8, 101031);
    leaveBattle();
}

void BattleEndDefeat::onEnter() {
    engine::Node::onEnter();
    ZQAccount* a = account();
    // State 9 gets only the novice step; the early return skips both the feeding offer and the
    // banner.
    if (a != nullptr && a->getState() == 9) {
        reportNovice(8, 101034);
        return;
    }
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    const int chapterType = adventure != nullptr ? adventure->getChapterType() : 0;
    // fightType is read here, so a creator must set it before the panel enters the scene, or the
    // default 0 makes the offer possible.
    if (a != nullptr && fightType == 0 && chapterType == 0) {
        const int defeats = a->getUserCount() != nullptr ? a->getUserCount()->getPvelose() : 0;
        for (const BattleTexts::LoseOffer& offer : BattleTexts::loseOffers(text(kLoseGuideKey))) {
            // The count must match exactly: an offer for 3 defeats applies at 3, not at 4. The
            // first match stores its type and amount before the guide starts, then returns without
            // showing the banner.
            if (offer.defeats != defeats) continue;
            a->setLoseResourceType(static_cast<eResourcesType>(offer.type));
            a->setLoseResourceCount(offer.amount);
            if (a->getPGuideScriptManager() != nullptr) a->getPGuideScriptManager()->initLoseFeed();
            return;
        }
    }
    BattleResultPanel::showBanner(this);
}

void BattleEndDefeat::addFailButtonArrow(engine::Ref* /*sender*/) {
    if (okButton == nullptr) return;
    const engine::Vec2 at = okButton->getPosition();
    const engine::Size size = okButton->getContentSize();
    // The arrow point is s(60) above the button's top edge, taking the position as its centre.
    // With s(60) equal to 60, a button 64 high at y 100 gives 100 + 32 + 60 = 192.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(this, engine::Vec2(at.x, at.y + size.height / 2 + s(60)), 0, false,
                                                       size, at);
}

void BattleEndDefeat::addShowMePeedArrow(engine::Ref* /*sender*/) {
    engine::Node* group = getChildByName(kFeedGroupName);
    engine::Node* button = group != nullptr ? group->getChildByName(kShowMeName) : nullptr;
    if (button == nullptr) return;
    // The button's position is relative to its group, so it is converted first; the OK button sits
    // directly in the panel and needs no such step.
    const engine::Vec2 at = group->convertToWorldSpace(button->getPosition());
    const engine::Size size = button->getContentSize();
    ArrowsSprite::getInstance()->showArrowsSpritePoint(this, engine::Vec2(at.x, at.y + size.height / 2 + s(60)), 0, false,
                                                       size, at);
}
