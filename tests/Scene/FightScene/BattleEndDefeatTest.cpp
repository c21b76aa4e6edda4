// The defeat panel: the after-defeat guide, the gated shortcuts and their actions, the OK button's way back, the grey badge.
#include <gtest/gtest.h>

#include "App/Bridges/AdvertManager.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Model/EventInfo.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LabelEx.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Sprite.h"
#include "platform/FakeJavaSide.h"
#include "support/battle/BattleFixture.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

namespace battle_test {
namespace {

using engine::platform::FakeJavaSide;

// Each test opens the panel in the scene, drives it by taps, direct calls or notifications, and
// then reads the traces left in shared objects: the script queue, banner requests, windows and
// calls to the Java side. These outlive a single panel, so SetUp resets several of them and the
// loops clear what they are about to count.
class BattleEndDefeatTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        // The guide list mixes good and bad entries. "1,1002,100" means 1 defeat, type 1002,
        // amount 100, and 3 defeats give 1003 and 50. The bare 7 and the pair "2,1002" must be
        // skipped without spoiling the entry after them.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_ISLAND_PVE_LOSE_GUIDE":"[\"1,1002,100\",7,\"2,1002\",\"3,1003,50\"]"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TARGET_SKILL":"Reach level 5"}})");
        fixtures().file("res/shader/gray.fsh", "void main() { /* grey */ }");
        // The tables are dropped and read again only after the files above are written; otherwise
        // the panel could see values loaded earlier.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        ScDataManager::getInstance()->loadShaderFile();
        clearModel();
        fixtures().sheet("res/ui/defeat.plist", {{"badge_part.png", 20, 20}}, engine::Size(32, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/defeat.plist");
        // The badge test relies on this shape and order: child 0 is a plain node holding the tag
        // 8888 node and a sprite, child 1 is a sprite at opacity 51 with another sprite inside it.
        fixtures().scene("res/all/ccbi/battle_result_badge.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "Node", "children": [
            { "class": "Node", "children": [ { "class": "Node", "tag": 8888 },
              { "class": "Sprite", "frame": { "sheet": "res/ui/defeat.plist", "name": "badge_part.png" } } ] },
            { "class": "Sprite", "opacity": 51, "frame": { "sheet": "res/ui/defeat.plist", "name": "badge_part.png" },
              "children": [ { "class": "Sprite", "frame": { "sheet": "res/ui/defeat.plist", "name": "badge_part.png" } } ] } ] },
          "sequences": [ { "name": "in", "duration": 0.5 } ] })");
        EventInfoManager::destroy();
        AdvertManager::getInstance()->clearRequests();
        FakeJavaSide::getInstance().clearOutgoing();
    }
    void TearDown() override {
        EventInfoManager::destroy();
        BattleTest::TearDown();
    }

    /** The gate records: each (key, show, state). */
    static void functions(std::initializer_list<std::tuple<const char*, int, int>> rows) {
        // All records carry the same text key, TARGET_SKILL, which text.sc turns into "Reach level
        // 5", the words a locked shortcut shows. An empty list stands for no records at all.
        gameFunctions(rows, "TARGET_SKILL");
    }

    // The fight type is set before the panel joins the scene: createBattleDefeat takes none, and
    // the panel must know it by the time it chooses between guide and banner.
    BattleEndDefeat* panel(int fightType) {
        BattleEndDefeat* p = BattleEndDefeat::createBattleDefeat();
        if (p == nullptr) return nullptr;
        p->setFightType(fightType);
        scene()->addChild(p);
        return p;
    }
    // Finds the button through its group, which is looked up by the tip key, and returns null when
    // there is no such group. The buttons share one name, so the name alone could not tell them
    // apart.
    static ButtonNormal* showMe(BattleEndDefeat* p, const char* tip) {
        engine::Node* group = p->getGroup(tip);
        return group != nullptr ? group->getChildByName<ButtonNormal*>(BattleEndDefeat::kShowMeName) : nullptr;
    }
    // Keeps only the FlurryCall messages, so other calls sent to the Java side by the same action
    // do not change the count.
    static std::vector<std::string> flurry() {
        std::vector<std::string> out;
        for (const auto& m : FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) out.push_back(m.params);
        return out;
    }
    /** A battle scene node holding a running battle layer, as the battle builds it. */
    engine::Node* battleScene() {
        engine::Node* holder = engine::Node::create();
        scene()->addChild(holder);
        FightLayer* layer = FightLayer::create();
        holder->addChild(layer);
        // The layer is registered with the manager, but the tests look at the node above it:
        // leaving the battle must take that whole holder out of the scene.
        FightManager::getInstance()->setFightScene(layer);
        return holder;
    }
    // Looks at the node itself, then goes through its subtree depth first. A label must match
    // exactly; a part of a longer text does not count.
    static bool hasText(const engine::Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && label->getString() == text) return true;
        for (const engine::Node* child : node->getChildren()) {
            if (hasText(child, text)) return true;
        }
        return false;
    }
    static bool bannerShown() {
        for (const auto& r : AdvertManager::getInstance()->getRequests()) {
            // Both halves must match, so a request for AdvertBattleResult paired with true does
            // not count.
            if (r == std::make_pair(AdvertBattleResult, false)) return true;
        }
        return false;
    }

    engine::test::Touches touches;
};

// A guide needs fight type 0, an account outside the tutorial and an entry for exactly this number
// of defeats: 2 defeats do not fall back to the entry for 1. Where the fight type or the entry
// fails, the banner takes its place. In the tutorial neither appears, although 3 defeats have an
// entry.
TEST_F(BattleEndDefeatTest, AfterDefeatGuideOrBanner) {
    struct Case {
        int fightType, accountState, defeats;
        bool guide, banner;
        const char* why;
    } cases[] = {
        {0, 0, 3, true, false, "the entry for 3 defeats"},
        {0, 0, 1, true, false, "the entry for 1 defeat"},
        {0, 0, 2, false, true, "the entry of two numbers is skipped"},
        {1, 0, 3, false, true, "a player battle"},
        {0, 9, 3, false, false, "the tutorial"},
    };
    for (const Case& c : cases) {
        // The wipe keeps the scripts and the resource of the previous case from passing for this
        // one's. State and defeats are then set before panel(), because the choice has been made
        // by the time it returns.
        clearModel();
        AdvertManager::getInstance()->clearRequests();
        account()->setState(c.accountState);
        account()->getUserCount()->setPvelose(c.defeats);
        BattleEndDefeat* p = panel(c.fightType);
        ASSERT_NE(p, nullptr);
        const std::vector<int> loseFeed = c.guide ? std::vector<int>{1080010, 1080020} : std::vector<int>{};
        EXPECT_EQ(account()->getPGuideScriptManager()->getScriptVector(), loseFeed) << c.why;
        EXPECT_EQ(bannerShown(), c.banner) << c.why;
        // The entry "3,1003,50" is the one taken, and its last two numbers end up in the account.
        if (c.guide && c.defeats == 3) {
            EXPECT_EQ(account()->getLoseResourceType(), 1003);
            EXPECT_EQ(account()->getLoseResourceCount(), 50);
        }
        p->removeFromParent();
        frames().step();
    }
}

// With show and state at 0 and 0 the shortcut works, at 1 and 2 it is grey and answers a tap with
// a notice, at 0 and 2 a tap does nothing. The button is found in all three cases, so "hidden"
// here does not mean a missing node.
TEST_F(BattleEndDefeatTest, ShortcutGates) {
    struct Case {
        int show, state;
        bool listens, grey;
        const char* why;
    } cases[] = {
        {0, 0, true, false, "open"},
        {1, 2, true, true, "locked but shown"},
        {0, 2, false, false, "locked and hidden"},
    };
    for (const Case& c : cases) {
        functions({{"FUNCTION_PET_SKILL", c.show, c.state}});
        BattleEndDefeat* p = panel(1);
        ASSERT_NE(p, nullptr);
        ButtonNormal* talent = showMe(p, "TXT_BATTLE_DEFEAT_TIPS2");
        ASSERT_NE(talent, nullptr);
        EXPECT_EQ(talent->getColor() == engine::Color3B(183, 184, 174), c.grey) << c.why;
        // Calls and notices from opening the panel are cleared first, so that only the tap can
        // account for those checked below.
        FakeJavaSide::getInstance().clearOutgoing();
        ClewFont::getInstance()->reset();
        touches.tap(engine::test::Touches::centreOf(talent));
        const bool faq = !FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall").empty();
        EXPECT_EQ(faq, c.listens && !c.grey) << c.why;
        const auto& notices = ClewFont::getInstance()->getShownNotices();
        EXPECT_EQ(notices.size(), c.grey ? 1u : 0u) << c.why;
        if (c.grey && !notices.empty()) {
            EXPECT_TRUE(hasText(notices.at(0), "Reach level 5"));
        }
        p->removeFromParent();
        frames().step();
    }
    // Without any record the treasure shortcut has no action; feeding always has one.
    functions({});
    BattleEndDefeat* p = panel(1);
    touches.tap(engine::test::Touches::centreOf(showMe(p, "TXT_TREASURE_HUNT")));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
    touches.tap(engine::test::Touches::centreOf(showMe(p, "TXT_BATTLE_DEFEAT_TIPS1")));
    // The window is looked up only after a frame has run, to give it time to open.
    frames().step();
    ASSERT_NE(WindowManager::getInstance()->getTopWindow(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow()->getName(), PetMypets::kName);
    while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) w->removeFromParent();
    frames().step();
}

TEST_F(BattleEndDefeatTest, FeedingAndTreasureLeaveTheBattleForTheirWindows) {
    // The log texts hold real backslashes, since they are raw strings: the logged JSON sits as a
    // string inside the params, where its quotes are escaped.
    struct Case {
        void (BattleEndDefeat::*action)(engine::Ref*);
        const char* window;
        const char* log;
    } cases[] = {
        {&BattleEndDefeat::button_02_Click, PetMypets::kName, R"({\"feed\":\"feed\"})"},
        {&BattleEndDefeat::button_03_Click, "MysteriousTree", R"({\"treasure\":\"treasure\"})"},
    };
    for (const Case& c : cases) {
        engine::Node* battle = battleScene();
        BattleEndDefeat* p = panel(0);
        ASSERT_NE(p, nullptr);
        FakeJavaSide::getInstance().clearOutgoing();
        // The action takes the panel out of the scene, which could free it. The extra reference
        // keeps it alive until its parent has been read.
        p->retain();
        (p->*c.action)(nullptr);
        EXPECT_EQ(p->getParent(), nullptr) << c.window;
        p->release();
        EXPECT_EQ(battle->getParent(), nullptr) << c.window;
        frames().step();
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getName(), c.window);
        // The cast succeeds only for the feeding window, so the tree window passes over these
        // checks.
        if (auto* pets = dynamic_cast<PetMypets*>(top)) {
            EXPECT_TRUE(pets->getIsAernaClose());
            ASSERT_NE(pets->getGrid(), nullptr);
            EXPECT_EQ(pets->getGrid()->getSelectedIndex(), 0) << "the first pet";
        }
        const std::vector<std::string> logged = flurry();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.log), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("BattleLoseguide"), std::string::npos);
        // The window is closed before the next case, where it could otherwise still be the top
        // one.
        top->removeFromParent();
        frames().step();
    }
}

// Only the key ADVENTURE_BATTLE_PEOPLE_MEET leads back into the adventure: isVF becomes 0, one
// resume is counted and the open window stays. Another key, or no event, gives isVF 1, no resume
// and no open windows. The battle and the panel leave the scene in all three cases.
TEST_F(BattleEndDefeatTest, GoBackResumesAPeopleMeetFightAndClosesOtherAdventures) {
    struct Case { const char* key; bool withEvent; int isVF; int moves; } cases[] = {
        {"ADVENTURE_BATTLE_PEOPLE_MEET", true, 0, 1},
        {"ADVENTURE_BATTLE_MONSTER", true, 1, 0},
        {"", false, 1, 0},
    };
    adventureMusic();
    for (const Case& c : cases) {
        EventInfoManager::destroy();
        EventInfoManager* adventure = EventInfoManager::getInstance();
        if (c.withEvent) {
            EventInfo* event = EventInfo::create();
            event->setEventUnkey(c.key);
            adventure->setCurrentEvent(event);
        }
        // 5 is neither of the expected results, so finding 0 or 1 later proves that the value was
        // written again.
        adventure->setIsVF(5);
        BaseWindow* window = BaseWindow::create(DataDef::bigNormalWindow);
        window->addAtSceneCenter(false, false);
        frames().step();
        engine::Node* battle = battleScene();
        BattleEndDefeat* p = panel(0);
        ASSERT_NE(p, nullptr);
        // Both nodes are read after a frame step, when the scene has already let go of them, so
        // each needs a reference of its own until the checks are done.
        battle->retain();
        p->retain();
        // Only the difference is compared, so resumes from earlier cases do not count.
        const int resumes = adventureResumes();
        touches.tap(engine::test::Touches::centreOf(p->getOkButton()));
        frames().step();
        EXPECT_EQ(adventure->getIsVF(), c.isVF) << c.key;
        EXPECT_EQ(adventureResumes() - resumes, c.moves) << c.key;
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), c.moves == 1 ? 1 : 0) << c.key;
        EXPECT_EQ(battle->getParent(), nullptr) << c.key;
        EXPECT_EQ(p->getParent(), nullptr) << c.key;
        battle->release();
        p->release();
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) w->removeFromParent();
        frames().step();
    }
}

// The hand sits above the button's position by half the button's height plus 120: for a button 80
// high that is 160. The shield takes the exact size of the button.
TEST_F(BattleEndDefeatTest, TutorialHandsPointAtTheOkAndTheFeedingButtons) {
    BattleEndDefeat* p = panel(1);
    ASSERT_NE(p, nullptr);
    engine::NotificationCenter::getInstance()->postNotification(BattleEndDefeat::kFailArrowNotification);
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    const engine::Vec2 ok = p->getOkButton()->getPosition();
    const engine::Size okSize = p->getOkButton()->getContentSize();
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), p);
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getPosition(), engine::Vec2(ok.x, ok.y + okSize.height / 2 + 120));
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), okSize);

    // This is posted while the first hand is still showing, so the hand has to move and the shield
    // has to take the new button's size.
    engine::NotificationCenter::getInstance()->postNotification(BattleEndDefeat::kFeedArrowNotification);
    ButtonNormal* feed = showMe(p, "TXT_BATTLE_DEFEAT_TIPS1");
    ASSERT_NE(feed, nullptr);
    // The feeding button lies inside a group and its position is relative to that group, so it is
    // converted before the comparison. The OK button's position is used as it is.
    const engine::Vec2 at = feed->getParent()->convertToWorldSpace(feed->getPosition());
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getPosition(),
              engine::Vec2(at.x, at.y + feed->getContentSize().height / 2 + 120));
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), feed->getContentSize());
}

TEST_F(BattleEndDefeatTest, BadgeSpritesTurnGreyWithTheirOpacity) {
    BattleEndDefeat* p = panel(1);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getBadge(), nullptr);
    // The program comes from the cache under one name, so comparing pointers is enough to tell
    // which sprites were turned grey.
    engine::GLProgram* grey = engine::GLProgramCache::getInstance()->getGLProgram("myShader");
    ASSERT_NE(grey, nullptr);
    auto& children = p->getBadge()->getChildren();
    auto* nested = dynamic_cast<engine::Sprite*>(children.at(0)->getChildren().at(1));
    auto* direct = dynamic_cast<engine::Sprite*>(children.at(1));
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(direct, nullptr);
    auto* insideSprite = dynamic_cast<engine::Sprite*>(direct->getChildren().at(0));
    ASSERT_NE(insideSprite, nullptr);
    EXPECT_EQ(nested->getGLProgram(), grey) << "reached through a plain node";
    EXPECT_EQ(direct->getGLProgram(), grey);
    const engine::UniformValue* alpha = direct->getGLProgramState()->getUniformValue("u_alpha");
    ASSERT_NE(alpha, nullptr);
    // The scene file gives this sprite opacity 51, and 51 / 255 = 0.2 is the value the shader must
    // receive.
    EXPECT_FLOAT_EQ(alpha->v[0], 0.2f);
    EXPECT_NE(insideSprite->getGLProgram(), grey) << "a sprite's own children are not visited";
    engine::Node* holder = children.at(0)->getChildByTag(8888);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    // The key itself is the visible text, because the text.sc written in SetUp translates only
    // TARGET_SKILL.
    EXPECT_TRUE(hasText(holder, "TXT_BASE_DEFEAT"));
}

}  // namespace
}  // namespace battle_test
