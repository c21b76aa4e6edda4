// Tests of the research detail panel and its function button: the panel's variants, the left block, the count chooser
// and needs, starting and finishing researches as the fake game server reads them, and the tutorial around them.
#include "AcademyFixture.h"
#include "Heard.h"

#include "Features/Building/AcadmyViewObject.h"
#include "Features/Building/ItemShowView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Model/TimeManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/ColorButtonSmall.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace academy_test {
namespace {

using building_test::Heard;

// Message id of a start; its body holds the riid and the chosen count, such as {8301, 3}.
constexpr int kStart = 326657;
// Message id of a finish; its body holds the riid, a 1 and the price in gems, which is 0 for the
// free research.
constexpr int kFinish = 326658;
constexpr engine::Color3B kGreen{126, 210, 34};
constexpr engine::Color3B kBlue{90, 170, 197};
// The plus button's colour once the count has reached its maximum; below that it is kBlue.
constexpr engine::Color3B kGrey{183, 184, 174};
// Colour of a need's number while enough is held; kShort replaces it when the items do not
// suffice.
constexpr engine::Color3B kDark{51, 51, 51};
constexpr engine::Color3B kShort{173, 51, 51};

// Each test talks to a fake game server over a real connection, so starts and finishes are checked
// as the bytes that arrive. The search helpers walk the node tree by text, name or tag, which lets
// a test find parts the window has no getter for.
class ResearchPanelTest : public AcademyTest {
  protected:
    void SetUp() override {
        AcademyTest::SetUp();
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // Returns the research's first level row, which must exist. The row belongs to the shared
    // data, so a price or need set through it stays until it is set again, also across the cases
    // of one test.
    static ZQResearchLevel* row(int riid) { return research().getZQResearchLevelForRiid(riid).front(); }
    /** Only this research is open (and not new) in root 8001: it is the selection. */
    static ZQResearchInfoLevel* only(int riid) {
        ZQResearchInfoLevel* r = openResearch(riid);
        r->setNew(0);
        return r;
    }
    static std::string number(const ButtonWithResTopright* b) {
        return b != nullptr && b->getNumberLabel() != nullptr ? b->getNumberLabel()->getString() : "<none>";
    }
    // An icon that is absent and one that is hidden count alike as not shown.
    static bool iconShown(const ButtonWithResTopright* b) {
        return b != nullptr && b->getIcon() != nullptr && b->getIcon()->isVisible();
    }
    /** The labels anywhere under `node` whose text is `text`. */
    static int labelsReading(const engine::Node* node, const std::string& text) {
        // Counts the node itself and its whole subtree, matching the text exactly and ignoring
        // visibility. Callers compare with 1, so a text drawn twice fails as well as a missing
        // one. The node must not be null, since its children are read without a check.
        int found = 0;
        if (const auto* l = dynamic_cast<const engine::Label*>(node); l != nullptr && l->getString() == text) ++found;
        for (const engine::Node* child : node->getChildren()) found += labelsReading(child, text);
        return found;
    }
    // Searches depth first, testing a node before its children, and returns the first hit or null.
    // named and tagged rest on it, so with equal names or tags the one met first wins.
    static engine::Node* find(engine::Node* node, const std::function<bool(engine::Node*)>& is) {
        if (is(node)) return node;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Node* hit = find(child, is)) return hit;
        }
        return nullptr;
    }
    static engine::Node* named(engine::Node* node, const std::string& name) {
        return find(node, [&](engine::Node* n) { return n->getName() == name; });
    }
    static engine::Node* tagged(engine::Node* node, int tag) {
        return find(node, [&](engine::Node* n) { return n->getTag() == tag; });
    }
    // Null means either that no window has this name or that the one found is not a CommonDialog.
    static CommonDialog* dialog(const char* name) {
        return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getWindowByName(name));
    }
    static std::string toast() {
        const auto& shown = ClewFont::getInstance()->getShownNotices();
        const auto* l = shown.empty()
                            ? nullptr
                            : dynamic_cast<const engine::Label*>(shown.back()->getChildByName(ClewFont::kTextName));
        return l != nullptr ? l->getString() : "<none>";
    }
    // Falls back to black without a notice, a colour that none of the checks expects.
    static engine::Color3B toastColour() {
        const auto& shown = ClewFont::getInstance()->getShownNotices();
        const auto* l = shown.empty()
                            ? nullptr
                            : dynamic_cast<const engine::Label*>(shown.back()->getChildByName(ClewFont::kTextName));
        return l != nullptr ? l->getColor() : engine::Color3B{0, 0, 0};
    }
    /** Presses the button and lets a dialog it opens slide in. */
    void press(const engine::Node* button) {
        tap(button);
        // The wait also carries a second press of the same button past its guard against double
        // clicks.
        frames().runFor(0.6);
    }
    /** The left button of a shown dialog, pressed after its slide-in. */
    void confirm(CommonDialog* d) {
        // A failing ASSERT leaves only this function, so the calling test carries on with its next
        // line.
        ASSERT_NE(d, nullptr);
        press(d->getLeftButton());
    }
    /** The bodies the server read of that id, waiting for `expected` of them. */
    std::vector<std::vector<uint8_t>> sent(int id, std::size_t expected) { return bodiesAt(server, id, expected); }
    // Looks at messages still waiting to go out. Tests pair it with the server's received list, so
    // that neither a delayed nor a delivered message goes unnoticed.
    static bool nothingQueued() {
        return net_test::queuedFrames(kStart).empty() && net_test::queuedFrames(kFinish).empty();
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

// --- the panel ---------------------------------------------------------------------------------

TEST_F(ResearchPanelTest, ThePanelShowsOneVariantOfTheFunctionButton) {
    myAccount->setNewuser(50, false, false);  // research 8106 is still the tutorial's free one
    const int now = TimeManager::getInstance()->getCurrentTime();
    const struct {
        const char* name;
        int riid;
        // Runs after the row's requirements are cleared and before the window opens, so the panel
        // is built from the state it sets.
        std::function<void(ZQResearchInfoLevel*)> setUp;
        const char* button;  // its name, or "" for none
        const char* caption;
        engine::Color3B colour;
        std::string number;
        bool icon;
        const char* warning;
        // The tag the button must carry: 1 when the academy's level is too low, 2 when the
        // player's is. 0 means that the tag is not checked and no press is tried.
        int tag;
    } cases[] = {
        {"top level",
         8301,
         [](ZQResearchInfoLevel* r) { r->setIsAcademyMaxLevel(true); },
         "",
         "",
         {},
         "",
         false,
         "Top reached",
         0},
        {"running", 8301,
         [now](ZQResearchInfoLevel* r) {
             // A research counts as running through state 1 together with a finish time ahead; 600
             // seconds is also the time the expected price is worked out from.
             r->setState(1);
             r->setFinishtime(now + 600);
         },
         "funcBtn", "Finish now", kGreen, std::to_string(UiUtil::getGemsForTime(600)), true, nullptr, 0},
        {"free, running at its first level", 8106,
         [now](ZQResearchInfoLevel* r) {
             r->setState(1);
             r->setFinishtime(now + 600);
         },
         "funcBtn", "Finish now", kGreen, "", false, nullptr, 0},
        {"academy too low",
         8301,
         [](ZQResearchInfoLevel*) { row(8301)->setAcademylevel(5); },
         "levelNo",
         "Research",
         {143, 143, 143},
         "",
         false,
         "Academy level 5 needed",
         1},
        {"player too low",
         8301,
         [](ZQResearchInfoLevel*) { row(8301)->setUserlevel(40); },
         "levelNo",
         "Research",
         {143, 143, 143},
         "",
         false,
         "Player level 40 needed",
         2},
        {"startable", 8301,
         [](ZQResearchInfoLevel*) {
             // The price of 2000 exceeds the 1000 coins held, yet the button stays the blue start
             // button. The shortage shows only in the number's red.
             row(8301)->setPaymode(1002);
             row(8301)->setPrice(2000);
         },
         "funcBtn", "Research", kBlue, "2000", true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        academyAt(2);
        ZQResearchLevel* level = row(c.riid);
        // 8301 serves several cases, so the requirement of level 5 or 40 set by one must be
        // cleared before the next, or its button would stay "levelNo".
        level->setAcademylevel(0);
        level->setUserlevel(0);
        level->setPrice(0);
        ZQResearchInfoLevel* r = only(c.riid);
        c.setUp(r);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        // Once 8106 has been opened by its case it stays in the list beside 8301, so the research
        // is selected by riid instead of relying on its place.
        w->setfirstSelectBuild(c.riid);
        ButtonWithResTopright* b = w->getFunctionButton();
        // An empty name stands for no button at all, as at the top level, where the panel shows
        // the warning alone.
        if (*c.button == '\0') {
            EXPECT_EQ(b, nullptr);
        } else {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getName(), c.button);
            EXPECT_EQ(b->getLabel()->getString(), c.caption);
            EXPECT_EQ(b->getColor(), c.colour);
            // An empty number is not compared, so such a case says nothing about the label; the
            // icon is checked either way.
            if (!c.number.empty()) {
                EXPECT_EQ(number(b), c.number);
            }
            if (c.number == "2000") {
                EXPECT_EQ(b->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0)) << "1000 coins held";
            }
            EXPECT_EQ(iconShown(b), c.icon);
            if (c.tag != 0) {
                EXPECT_EQ(b->getTag(), c.tag);
            }
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(labelsReading(w->getPanel(), c.warning), 1);
        }
        if (c.tag != 0) {
            // The button for a level that is too low still takes presses: it answers with the
            // panel's warning as a red notice and sends no start.
            press(b);
            EXPECT_EQ(toast(), c.warning);
            EXPECT_EQ(toastColour(), engine::Color3B(255, 0, 0));
            EXPECT_TRUE(server.received(kStart).empty());
        }
        closeAllWindows();
        // The research outlives its window, so its state, finish time and top-level flag are put
        // back for the next case.
        r->setState(0);
        r->setFinishtime(0);
        r->setIsAcademyMaxLevel(false);
        ClewFont::getInstance()->reset();
    }
}

TEST_F(ResearchPanelTest, TheGemTreeResearchShowsTheShopInsteadOfAStart) {
    only(8199);
    AcadmyMainUI* academy = openAcademy();
    ASSERT_NE(academy, nullptr);
    AcadmyPropsUI* w = openList(8002);
    ASSERT_NE(w, nullptr);
    // This research has its own button in place of the function button, so the two getters must
    // not both return one.
    EXPECT_EQ(w->getFunctionButton(), nullptr);
    ASSERT_NE(w->getGemTreeButton(), nullptr);
    EXPECT_EQ(labelsReading(w->getGemTreeButton(), "Show me"), 1);
    EXPECT_EQ(named(w->getPanel(), AcadmyPropsUI::kTimeBarName), nullptr);
    EXPECT_EQ(labelsReading(w->getPanel(), "X 1"), 0) << "no time and no count";
    tap(w->getGemTreeButton());
    frames().runFor(0.5);
    EXPECT_EQ(AcadmyPropsUI::m_myInstance, nullptr);
    EXPECT_EQ(AcadmyMainUI::m_myInstance, nullptr) << "both academy windows close";
    auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindowByName(ShopLayer::kName));
    ASSERT_NE(shop, nullptr);
    // The mode, tab, source and flag are what the shop was opened with. They are checked one by
    // one, as a shop opened on another page would still be found under its name.
    EXPECT_EQ(shop->getMode(), 1008);
    EXPECT_EQ(shop->getTab(), 0);
    EXPECT_EQ(shop->getSource(), 8);
    EXPECT_FALSE(shop->getFlag());
}

TEST_F(ResearchPanelTest, TheLeftBlockShowsPictureAndTimeOrTheCountdown) {
    // The scene is registered under the name the cases use, and before the first window asks for
    // it.
    fixtures().scene("research_anim.ccbi", kFaceScene);
    // The 90 seconds reappear below as a tag: the time text carries the total seconds as its tag,
    // which is how the test finds it.
    row(8301)->setResearchtime(90);
    ZQResearchInfoLevel* r = only(8301);
    const struct {
        const char* name;
        const char* icon;
        bool picture;
        const char* timeline;
        bool time;
    } cases[] = {
        {"sprite frame", "item_3100.png", true, nullptr, true},
        {"scene file and timeline", "research_anim.ccbi,frown", true, "frown", true},
        {"three parts", "research_anim.ccbi,frown,smile", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of parts split by commas decides: one is a sprite frame, two are a scene file
        // and its timeline, and three give neither picture nor time.
        r->getResearchInfo()->setIcon(c.icon);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        engine::Node* left = w->getPanel()->getChildByName(AcadmyPropsUI::kLeftName);
        ASSERT_NE(left, nullptr);
        engine::Node* picture = left->getChildByName(AcadmyPropsUI::kPictureName);
        EXPECT_EQ(picture != nullptr, c.picture);
        // The scene's animation manager hangs on the picture as its user object, and the timeline
        // it runs must be the second part of the icon text, "frown".
        if (c.timeline != nullptr && picture != nullptr) {
            auto* timeline = dynamic_cast<engine::AnimationManager*>(picture->getUserObject());
            ASSERT_NE(timeline, nullptr);
            EXPECT_EQ(timeline->getRunningSequenceName(), c.timeline);
        }
        engine::Node* time = tagged(left, 90);
        EXPECT_EQ(time != nullptr, c.time) << "the time text holds the total seconds";
        EXPECT_EQ(left->getChildByTag(AcadmyPropsUI::kClockTag) != nullptr, c.time);
        EXPECT_EQ(labelsReading(left, "X 1"), c.time ? 1 : 0);
        closeAllWindows();
    }
}

TEST_F(ResearchPanelTest, TheFinishPriceDropsEverySecondButAFreeResearchIsNeverRepriced) {
    myAccount->setNewuser(50, false, false);
    const int now = TimeManager::getInstance()->getCurrentTime();
    const struct {
        const char* name;
        int riid;
        bool repriced;
    } cases[] = {{"paid", 8301, true}, {"free", 8106, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQResearchInfoLevel* r = only(c.riid);
        r->setState(1);
        // Three hours leave about two after the jump of 3600 seconds, so the research still runs
        // and its price has moved.
        r->setFinishtime(now + 3 * 3600);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        w->setfirstSelectBuild(c.riid);
        auto* bar = dynamic_cast<TimeProgress*>(named(w->getPanel(), AcadmyPropsUI::kTimeBarName));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getContentSize(), engine::Size(s(142), s(20)));
        const std::string before = number(w->getFunctionButton());
        ASSERT_NE(bar->getTimeLabel(), nullptr);
        const std::string barBefore = bar->getTimeLabel()->getString();
        // Far enough for the price of the time left to change.
        frames().clock().advance(3600.0);
        // Slightly more than a second, so that the update that comes once a second has run at
        // least once after the jump.
        frames().runFor(1.05);
        const std::string expected =
            c.repriced ? std::to_string(
                             UiUtil::getGemsForTime(r->getFinishtime() - TimeManager::getInstance()->getCurrentTime()))
                       : "<none>";
        EXPECT_EQ(number(w->getFunctionButton()), expected);
        EXPECT_EQ(iconShown(w->getFunctionButton()), c.repriced);
        EXPECT_NE(bar->getTimeLabel()->getString(), barBefore) << "the panel's bar counts down too";
        if (c.repriced) {
            // Shows that the jump really changed the price; otherwise a label that was never
            // updated could match by chance.
            EXPECT_NE(number(w->getFunctionButton()), before);
        }
        closeAllWindows();
        r->setState(0);
        r->setFinishtime(0);
    }
}

// --- the count chooser and the needs -------------------------------------------------------------

TEST_F(ResearchPanelTest, TheChooserStepsTheCountUpToTheAcademysMaximum) {
    // An academy of level 2 allows three copies, the maximum that the steps below run into.
    academyAt(2);
    ZQResearchLevel* level = row(8301);
    level->setPaymode(1002);
    level->setPrice(30);
    level->setResearchtime(90);
    level->setStuff1id(3100);
    level->setStuff1value(4);
    // Six held against four per copy: enough for one copy, short for two (8) and for three (12).
    items().addUserItem(3100, 6);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getManyMaximum(), 3);
    engine::Node* plus = tagged(w->getPanel(), AcadmyPropsUI::kPlusTag);
    engine::Node* minus = tagged(w->getPanel(), AcadmyPropsUI::kMinusTag);
    ASSERT_TRUE(plus != nullptr && minus != nullptr);
    EXPECT_FLOAT_EQ(w->getFunctionButton()->getPositionX(), s(148)) << "the button makes room for the chooser";
    // The need's label is found by its text "4", which is right only while the count is 1. The
    // pointer is kept and read after each step, so the chooser has to rewrite this label and not
    // replace it.
    engine::Node* need = find(w->getPanel(), [](engine::Node* n) {
        auto* l = dynamic_cast<engine::Label*>(n);
        return l != nullptr && l->getString() == "4";
    });
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->getColor(), kDark) << "4 of 6 held";
    // The steps build on each other, with the count going 1, 2, 3, 3, 2. The third press meets the
    // maximum and must leave the count and the colours as they were.
    const struct {
        engine::Node* button;
        int count;
        engine::Color3B plusColour;
        engine::Color3B minusColour;
    } steps[] = {
        {plus, 2, kBlue, kBlue},
        {plus, 3, kGrey, kBlue},
        {plus, 3, kGrey, kBlue},
        {minus, 2, kBlue, kBlue},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        press(step.button);  // and past the button's guard against double clicks
        EXPECT_EQ(w->getChosenCount(), step.count);
        EXPECT_EQ(
            labelsReading(tagged(w->getPanel(), AcadmyPropsUI::kCountTag)->getParent(), std::to_string(step.count)), 1);
        EXPECT_EQ(dynamic_cast<BaseButton*>(plus)->getColor(), step.plusColour);
        EXPECT_EQ(dynamic_cast<BaseButton*>(minus)->getColor(), step.minusColour);
        // Price, time, count and need must follow the count together: at 3 they read 90, the text
        // for 270 seconds, "X 3" and 12.
        EXPECT_EQ(number(w->getFunctionButton()), std::to_string(30 * step.count));
        EXPECT_EQ(labelsReading(w->getPanel(), UiUtil::timeStringFromSecond(90 * step.count, 1)), 1);
        EXPECT_EQ(labelsReading(w->getPanel(), "X " + std::to_string(step.count)), 1);
        EXPECT_EQ(dynamic_cast<engine::Label*>(need)->getString(), std::to_string(4 * step.count));
        // With 8 or 12 needed and 6 held, the number turns to kShort in these steps, and the step
        // back from 3 to 2 does not bring kDark back.
        EXPECT_EQ(need->getColor(), step.count == 1 ? kDark : kShort);
    }
}

TEST_F(ResearchPanelTest, TheMaximumIsOneWithoutAnAcademyOrAnEntryForItsLevel) {
    const struct {
        const char* name;
        int academy;  // 0: none
    } cases[] = {{"no academy", 0}, {"level past the list", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.academy == 0) {
            // Leaves the account without an academy building, so the window has no level to look a
            // maximum up for and has to fall back to 1.
            myAccount->setPAcademyBuilding(nullptr);
        } else {
            academyAt(c.academy);
        }
        only(8301);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getManyMaximum(), 1);
        // The plus button is there even with a maximum of 1; pressing it must leave the count
        // alone.
        press(tagged(w->getPanel(), AcadmyPropsUI::kPlusTag));
        EXPECT_EQ(w->getChosenCount(), 1);
        closeAllWindows();
    }
}

TEST_F(ResearchPanelTest, ACategoryWithoutSeveralCopiesHasNoChooser) {
    only(8201);
    AcadmyPropsUI* w = openList(8002);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getFunctionButton(), nullptr);
    EXPECT_EQ(tagged(w->getPanel(), AcadmyPropsUI::kPlusTag), nullptr);
    // Without a chooser the button keeps its place at 0, where a category with one moves it to
    // s(148).
    EXPECT_FLOAT_EQ(w->getFunctionButton()->getPositionX(), 0.f);
}

TEST_F(ResearchPanelTest, ANeedColumnOpensTheItemTileWhoseButtonLeadsToTheMap) {
    ZQResearchLevel* level = row(8301);
    level->setStuff1id(3100);
    level->setStuff1value(4);
    level->setStuff2id(9999);  // no item row
    level->setStuff2value(1);
    items().addUserItem(3100, 1);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    // The needs come in the order of the row's fields. 3100 is short with 1 of 4 held, and 9999,
    // which has no item row, still gets an entry, with the gem icon in place of its own.
    const std::vector<AcadmyPropsUI::Exthing> needs = w->getNeedData(w->getSelection());
    ASSERT_EQ(needs.size(), 2u);
    EXPECT_EQ(needs[0].icon, "item_3100.png");
    EXPECT_FALSE(needs[0].enough);
    EXPECT_EQ(needs[1].icon, "icon_gems.png");
    engine::Node* count = find(w->getPanel(), [](engine::Node* n) {
        auto* l = dynamic_cast<engine::Label*>(n);
        return l != nullptr && l->getString() == "4";
    });
    ASSERT_NE(count, nullptr);
    // The column has no name to look for, so it is reached as the parent of its count label.
    engine::Node* column = count->getParent();
    const struct {
        const char* name;
        int kingdomState;
        const char* toast;
        int posts;
    } cases[] = {{"kingdom locked", 1, "Kingdom locked", 0}, {"kingdom open", 0, "<none>", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kingdom(c.kingdomState);
        ClewFont::getInstance()->reset();
        Heard map("ITEM_MAP_SHOW");
        // The column's upper left corner in world space, taken before the touch. The tile has to
        // stand s(80) to the left of it at the same height.
        const engine::Vec2 corner = column->convertToWorldSpace(engine::Vec2(0, column->getContentSize().height));
        // Down and up are sent apart, because the tile must appear on the touch itself and not
        // when the finger lifts.
        const int finger = touches.down(engine::test::Touches::centreOf(column));
        frames().step();
        ItemShowView* tile = dynamic_cast<ItemShowView*>(
            find(w, [](engine::Node* n) { return dynamic_cast<ItemShowView*>(n) != nullptr; }));
        ASSERT_NE(tile, nullptr);
        const engine::Vec2 at = tile->getParent()->convertToWorldSpace(tile->getPosition());
        EXPECT_NEAR(at.x, corner.x - s(80), 0.01);
        EXPECT_NEAR(at.y, corner.y, 0.01);
        touches.up(finger);
        frames().runFor(0.3);
        ASSERT_EQ(tile->getParent(), w) << "the tile stays until its own next touch";
        tap(tile->getActionButton());
        EXPECT_EQ(toast(), c.toast);
        if (c.posts != 0) {
            // The map cue has to carry the id of the item whose column was touched.
            EXPECT_EQ(map.last, 3100);
        } else {
            EXPECT_EQ(toastColour(), engine::Color3B(242, 146, 40));
        }
        EXPECT_EQ(map.count, c.posts);
        // The tile goes away after its button is used, whether the kingdom was open or not, so the
        // next pass finds only its own tile.
        EXPECT_EQ(find(w, [](engine::Node* n) { return dynamic_cast<ItemShowView*>(n) != nullptr; }), nullptr);
    }
}

// --- starting ----------------------------------------------------------------------------------

TEST_F(ResearchPanelTest, AStartIsSentAndThePanelThenOffersToFinish) {
    // A research without a time would end at once, and the panel would have nothing left to
    // finish.
    row(8301)->setResearchtime(120);
    ZQResearchInfoLevel* r = only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    press(w->getFunctionButton());
    EXPECT_EQ(sent(kStart, 1), (std::vector<std::vector<uint8_t>>{body({8301, 1})}));
    // The research runs as soon as the start is sent; the fake server is given no reply to send
    // here.
    EXPECT_EQ(r->getState(), 1);
    EXPECT_EQ(w->getFunctionButton()->getLabel()->getString(), "Finish now");
    EXPECT_NE(named(w->getPanel(), AcadmyPropsUI::kTimeBarName), nullptr);
    // The start has to reach the card in the list as well, which gets its own time bar, and not
    // just the panel.
    EXPECT_NE(w->getCardTable()->cardAt(0)->getChildByName(ColorButtonSmall::kTimeBarName), nullptr);
}

TEST_F(ResearchPanelTest, AShortfallIsBoughtExactlyAndThePurchaseStartsTheResearch) {
    academyAt(2);
    ZQResearchLevel* level = row(8301);
    level->setPaymode(1002);
    level->setPrice(100);
    level->setStuff1id(3100);
    level->setStuff1value(5);
    // Three copies cost 300 coins and 15 items. The account gets 250 and 13, so exactly 50 coins
    // and 2 items are missing.
    myAccount->setGcoin(3 * 100 - 50);
    myAccount->setGems(10000);
    items().addUserItem(3100, 3 * 5 - 2);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    engine::Node* plus = tagged(w->getPanel(), AcadmyPropsUI::kPlusTag);
    press(plus);
    press(plus);
    ASSERT_EQ(w->getChosenCount(), 3);
    press(w->getFunctionButton());
    auto* buy = dynamic_cast<BuyResourceLayer*>(dialog(AcadmyPropsUI::kBuyDialogName));
    ASSERT_NE(buy, nullptr);
    // The currency stands before the item in the ids, and the counts follow the same order,
    // holding the shortfall and not the full cost.
    EXPECT_EQ(buy->getIds(), (std::vector<int>{1002, 3100}));
    EXPECT_EQ(buy->getCounts(), (std::vector<int>{50, 2}));
    EXPECT_TRUE(nothingQueued());
    EXPECT_TRUE(server.received(kStart).empty());
    // One press buys what is missing and then starts the research, still with the count of 3
    // chosen before the dialog opened.
    confirm(buy);
    EXPECT_EQ(sent(kStart, 1), (std::vector<std::vector<uint8_t>>{body({8301, 3})}));
    EXPECT_EQ(w->getSelection()->getState(), 1);
}

TEST_F(ResearchPanelTest, AGemShortfallOpensTheShopPromptEvenWithItemsMissing) {
    ZQResearchLevel* level = row(8301);
    // The price is in gems here and the items are missing too. The gem shortage is handled first,
    // so the prompt for the shop appears and no purchase of the items is offered.
    level->setPaymode(1001);
    level->setPrice(150);
    level->setStuff1id(3100);
    level->setStuff1value(5);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    press(w->getFunctionButton());
    EXPECT_NE(WindowManager::getInstance()->getWindowByName(GotoShopLayer::kName), nullptr);
    EXPECT_EQ(dialog(AcadmyPropsUI::kBuyDialogName), nullptr);
    EXPECT_TRUE(nothingQueued());
    EXPECT_TRUE(bodiesAt(server, kStart, 0).empty());
}

TEST_F(ResearchPanelTest, WithEveryQueueBusyTheResearchEndingFirstIsOfferedForFinishing) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    academyAt(2);
    myAccount->setGems(10000);
    // This one running research fills the queue, so the start of 8301 cannot go ahead directly.
    ZQResearchInfoLevel* busy = running(8107);
    busy->setNew(0);
    busy->setFinishtime(now + 1800);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    w->setfirstSelectBuild(8301);
    ASSERT_EQ(w->getSelection()->getRiid(), 8301);
    // Two copies are chosen to show that the count survives the detour through the offer: the
    // start sent at the end still says 2.
    press(tagged(w->getPanel(), AcadmyPropsUI::kPlusTag));
    ASSERT_EQ(w->getChosenCount(), 2);
    press(w->getFunctionButton());
    CommonDialog* offer = dialog(AcadmyPropsUI::kFinishFirstDialogName);
    ASSERT_NE(offer, nullptr);
    const int price = UiUtil::getGemsForTime(1800);
    EXPECT_EQ(labelsReading(offer->getLeftButton(), std::to_string(price)), 1);
    // Up to a second may pass while the dialog opens, so 1799 is accepted as well as 1800.
    EXPECT_GE(offer->getPayTime(), 1799) << "counting down from the time left";
    EXPECT_LE(offer->getPayTime(), 1800);
    confirm(offer);
    // A single confirmation sends both messages: the finish of 8107 at the price shown, which
    // frees the queue, and the start of 8301 that had been held back.
    EXPECT_EQ(sent(kFinish, 1), (std::vector<std::vector<uint8_t>>{body({8107, 1, price})}));
    EXPECT_EQ(sent(kStart, 1), (std::vector<std::vector<uint8_t>>{body({8301, 2})}));
    frames().runFor(0.5);
    EXPECT_EQ(dialog(AcadmyPropsUI::kFinishFirstDialogName), nullptr);
}

TEST_F(ResearchPanelTest, TheOfferClosesOnceItsFinishIsSentEvenWhenTheStartThenLacksItems) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    running(8107)->setFinishtime(now + 60);
    row(8301)->setStuff1id(3100);
    row(8301)->setStuff1value(5);
    // Exactly the five items needed are held, so the press gets past the check of the needs and
    // reaches the offer.
    items().addUserItem(3100, 5);
    only(8301);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    w->setfirstSelectBuild(8301);
    press(w->getFunctionButton());
    CommonDialog* offer = dialog(AcadmyPropsUI::kFinishFirstDialogName);
    ASSERT_NE(offer, nullptr);
    // Two of five remain, so the start attempted after the finish lacks 3, the count expected in
    // the purchase below.
    items().removeUserItem(3100, 3);  // spent elsewhere while the offer is open
    confirm(offer);
    // The finish goes out even though the start that follows it cannot, so the offer has done its
    // work and must close.
    EXPECT_EQ(sent(kFinish, 1).size(), 1u);
    frames().runFor(0.5);
    EXPECT_EQ(dialog(AcadmyPropsUI::kFinishFirstDialogName), nullptr);
    auto* buy = dynamic_cast<BuyResourceLayer*>(dialog(AcadmyPropsUI::kBuyDialogName));
    ASSERT_NE(buy, nullptr) << "the purchase of what the start lacks stays";
    EXPECT_EQ(buy->getCounts(), std::vector<int>{3});
    EXPECT_TRUE(server.received(kStart).empty());
}

TEST_F(ResearchPanelTest, BusyQueuesWithNothingRunningShowNothingButTheFreeResearchStarts) {
    myAccount->setNewuser(50, false, false);
    // No queue exists, so a start is refused although nothing runs, and there is no research the
    // offer could name.
    myAccount->setResearchqueue(0);
    const struct {
        const char* name;
        // Starts the server has received by the end of the case. The total runs through the whole
        // test, so the paid case with 0 has to come before the free one.
        int riid;
        std::size_t starts;
    } cases[] = {{"paid", 8301, 0}, {"free, first level", 8106, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        only(c.riid);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        w->setfirstSelectBuild(c.riid);
        press(w->getFunctionButton());
        EXPECT_EQ(dialog(AcadmyPropsUI::kFinishFirstDialogName), nullptr);
        // The list window must still be on top, which rules out a dialog of another name as well.
        EXPECT_EQ(top(), w);
        EXPECT_EQ(bodiesAt(server, kStart, c.starts).size(), c.starts);
        closeAllWindows();
    }
}

// --- finishing ---------------------------------------------------------------------------------

TEST_F(ResearchPanelTest, FinishingNowAsksForTheGemsOfTheTimeLeftOrNothingForTheFreeResearch) {
    myAccount->setNewuser(50, false, false);
    const int now = TimeManager::getInstance()->getCurrentTime();
    const struct {
        const char* name;
        int riid;
        // The text on the confirm button; null means that the price itself is the text, as in the
        // paid case.
        const char* caption;
        int price;
    } cases[] = {{"paid", 8301, nullptr, UiUtil::getGemsForTime(300)}, {"free", 8106, "Free", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQResearchInfoLevel* r = only(c.riid);
        r->setState(1);
        r->setFinishtime(now + 300);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        w->setfirstSelectBuild(c.riid);
        press(w->getFunctionButton());
        CommonDialog* d = dialog(AcadmyPropsUI::kFinishDialogName);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(labelsReading(d->getLeftButton(), c.caption != nullptr ? c.caption : std::to_string(c.price)), 1);
        // Free or not, the dialog counts down the research's time left and goes with it.
        EXPECT_NEAR(d->getPayTime(), r->getFinishtime() - TimeManager::getInstance()->getCurrentTime(), 1);
        // The cue makes the tutorial's arrow point at the dialog's left button, and pressing that
        // button must take the arrow away again.
        post("GUIDE_CONFIRM_BUTTON");
        ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
        EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), d->getLeftButton()->getContentSize());
        // The server keeps the messages of earlier cases, so the wait is for one more than it had
        // and the last body is the one compared.
        const std::size_t before = server.received(kFinish).size();
        confirm(d);
        EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
        const std::vector<std::vector<uint8_t>> finishes = sent(kFinish, before + 1);
        ASSERT_FALSE(finishes.empty());
        // The free research sends a finish like the paid one, with 0 as its price.
        EXPECT_EQ(finishes.back(), body({c.riid, 1, c.price}));
        EXPECT_EQ(r->getState(), 0);
        frames().runFor(0.5);
        EXPECT_EQ(dialog(AcadmyPropsUI::kFinishDialogName), nullptr);
        closeAllWindows();
    }
}

TEST_F(ResearchPanelTest, AFinishDialogWhoseResearchEndedMeanwhileOnlyCloses) {
    myAccount->setNewuser(50, false, false);
    academyAt(2);
    TimeManager* clock = TimeManager::getInstance();
    const struct {
        const char* name;
        int riid;
        const char* dialogName;
        bool queuesBusy;
    } cases[] = {{"free finish", 8106, AcadmyPropsUI::kFinishDialogName, false},
                 {"paid finish", 8301, AcadmyPropsUI::kFinishDialogName, false},
                 {"the offer to free a queue", 8302, AcadmyPropsUI::kFinishFirstDialogName, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gems are set in each pass, so the check for 10000 at the end shows that the late
        // confirmation charged nothing.
        myAccount->setGems(10000);
        const int now = clock->getCurrentTime();
        ZQResearchInfoLevel* ending = only(c.riid);
        ending->setState(1);
        ending->setFinishtime(now + 300);
        if (c.queuesBusy) {
            // Both queues busy; the offer names the research that ends first, the other runs on.
            ZQResearchInfoLevel* later = running(8304);
            later->setNew(0);
            later->setFinishtime(now + 900);
            openResearch(8303)->setNew(0);
            // Two queues, filled by the case's research with 300 seconds left and 8304 with 900.
            // The first ends sooner, so it is the one the offer is about.
            myAccount->setResearchqueue(2);
        }
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        // In the offer's case the research pressed is 8303, the one waiting to start, and not the
        // one that is running out.
        w->setfirstSelectBuild(c.queuesBusy ? 8303 : c.riid);
        press(w->getFunctionButton());
        CommonDialog* d = dialog(c.dialogName);
        ASSERT_NE(d, nullptr);
        const std::size_t finishes = server.received(kFinish).size();
        const std::size_t starts = server.received(kStart).size();

        // The server clock moves past the end and the one-second tick finishes the research by itself.
        clock->setTimeValue(clock->getTimeValue() + 301);
        // The update is called directly with the new time instead of waiting for it. At 301
        // seconds the research is one second past its end.
        myAccount->updateAccount(clock->getCurrentTime());
        // This finish comes from the update and not from the dialog. It has to arrive first, so
        // that any further one can be put down to the confirmation.
        ASSERT_EQ(sent(kFinish, finishes + 1).size(), finishes + 1) << "the research ended on its own";
        ASSERT_EQ(dialog(c.dialogName), d) << "its dialog still shows";
        confirm(d);
        EXPECT_EQ(dialog(c.dialogName), nullptr);
        frames().runFor(0.3);
        EXPECT_EQ(server.received(kFinish).size(), finishes + 1) << "no second finish";
        // For the offer this also means that the held start of 8303 is dropped, although a queue
        // has become free in the meantime.
        EXPECT_EQ(server.received(kStart).size(), starts) << "no start";
        EXPECT_EQ(myAccount->getGems(), 10000);
        closeAllWindows();
        // Puts the clock back by the same 301 seconds, so the next case starts from an unshifted
        // time.
        clock->setTimeValue(clock->getTimeValue() - 301);
    }
}

TEST_F(ResearchPanelTest, ConfirmingAFinishWithTooFewGemsOpensThePromptAndSendsNothing) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    ZQResearchInfoLevel* r = only(8301);
    r->setState(1);
    r->setFinishtime(now + 3600);
    // Two gems short of the price for the whole hour, so the second or so that passes before the
    // confirmation should not make the gems suffice.
    myAccount->setGems(UiUtil::getGemsForTime(3600) - 2);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    press(w->getFunctionButton());
    // The finish dialog opens whatever the account holds; the gems are checked when it is
    // confirmed.
    confirm(dialog(AcadmyPropsUI::kFinishDialogName));
    EXPECT_NE(WindowManager::getInstance()->getWindowByName(GotoShopLayer::kName), nullptr);
    EXPECT_TRUE(nothingQueued());
    EXPECT_TRUE(bodiesAt(server, kFinish, 0).empty());
    // The research must go on running locally as well, since no finish was sent.
    EXPECT_EQ(r->getState(), 1);
}

TEST_F(ResearchPanelTest, InTheTutorialAFinishGoesAtOnceAndAtStage14OnlyTheFirstPressCounts) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    const struct {
        const char* name;
        int state;
        int stage;
        std::vector<int> guide;
    } cases[] = {{"state 9, stage 14", 9, 14, {}}, {"feature guide", 0, 200, {1020090, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.stage, false, false);
        machines({}, c.guide, {});
        ZQResearchInfoLevel* r = only(8301);
        r->setIsAcademyMaxLevel(false);  // its one level was finished by the case before
        r->setState(1);
        r->setFinishtime(now + 300);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        const std::size_t before = server.received(kFinish).size();
        // The cue selects 8301 and prepares its button for the tutorial, so it has to come before
        // the press.
        post("NOVICE_ACADEME_BUTTON", engine::Integer::create(8301));
        ASSERT_NE(w->getFunctionButton(), nullptr);
        press(w->getFunctionButton());
        // The tutorial skips the dialog: the press itself sends the finish, at the full price of
        // the 300 seconds left.
        EXPECT_EQ(dialog(AcadmyPropsUI::kFinishDialogName), nullptr);
        EXPECT_EQ(sent(kFinish, before + 1).back(), body({8301, 1, UiUtil::getGemsForTime(300)}));
        EXPECT_EQ(w->getCloseButton()->getButtonType(), 1);
        EXPECT_EQ(r->getState(), 0);
        closeAllWindows();
    }
    // At stage 14 the second press of one window does nothing.
    myAccount->setState(0);
    // The same stage but with state 0, where the first press opens the dialog as usual instead of
    // finishing at once.
    myAccount->setNewuser(14, false, false);
    machines({}, {}, {});
    ZQResearchInfoLevel* r = only(8301);
    r->setIsAcademyMaxLevel(false);
    r->setState(1);
    r->setFinishtime(now + 300);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    press(w->getFunctionButton());
    CommonDialog* first = dialog(AcadmyPropsUI::kFinishDialogName);
    ASSERT_NE(first, nullptr);
    // The dialog is removed without being confirmed, so the research still runs. Only the first
    // press of this window can then be the reason why the second opens nothing.
    first->removeWindowFromParent();
    frames().runFor(0.5);
    press(w->getFunctionButton());
    EXPECT_EQ(dialog(AcadmyPropsUI::kFinishDialogName), nullptr);
}

// --- the tutorial ------------------------------------------------------------------------------

TEST_F(ResearchPanelTest, AStartMovesTheTutorialOnByStageAndResearch) {
    // Stage and research must fit together: 8111 at 105 moves the stage to 106 and the step from
    // 101630 to 7, while 8112 at 105 moves neither. A running guide advances itself, from 1020040
    // to 9, and leaves both alone. In state 9 the step moves but the stage stays at 14.
    const struct {
        const char* name;
        int state;
        int stage;
        int riid;
        std::vector<int> guide;
        std::vector<int> novice;
        int stageAfter;
        int guideAfter;
        int noviceAfter;
    } cases[] = {
        {"105, 8111", 0, 105, 8111, {}, {101630, 7}, 106, 0, 7},
        {"102, 8106", 0, 102, 8106, {}, {102030, 7}, 103, 0, 7},
        {"115, 8112", 0, 115, 8112, {}, {200430, 7}, 116, 0, 7},
        {"114, 8108", 0, 114, 8108, {}, {200530, 7}, 115, 0, 7},
        {"no row", 0, 105, 8112, {}, {101630, 7}, 105, 0, 101630},
        {"feature guide", 0, 105, 8111, {1020040, 9}, {101630, 7}, 105, 9, 101630},
        {"state 9, stage 14", 9, 14, 8111, {}, {101330, 7}, 14, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.stage, false, false);
        row(c.riid)->setResearchtime(60);  // a research of no time would end at once
        only(c.riid);
        AcadmyPropsUI* w = openList(8001);
        ASSERT_NE(w, nullptr);
        w->setfirstSelectBuild(c.riid);
        ASSERT_EQ(w->getSelection()->getRiid(), c.riid);
        // Loaded after the window is open, because entering it can run steps too; what changes
        // from here on comes from the cue and the press.
        const auto [task, guide, novice] = machines({}, c.guide, c.novice);
        // As the tutorial does: a plain button would stop a running feature guide.
        post("NOVICE_ACADEME_BUTTON", engine::Integer::create(c.riid));
        press(w->getFunctionButton());
        // The start has to succeed in each case, also where the tutorial stays put, so an
        // unchanged stage cannot be blamed on a refused start.
        EXPECT_EQ(w->getSelection()->getState(), 1) << "started";
        EXPECT_EQ(myAccount->getNewuser(), c.stageAfter);
        EXPECT_EQ(guide->getScriptCount(), c.guideAfter);
        EXPECT_EQ(novice->getScriptValue(), c.noviceAfter);
        closeAllWindows();
        for (ZQResearchInfoLevel* r : research().getResearchInfoLevelVector())
            r->setState(0);  // every queue free again
    }
}

TEST_F(ResearchPanelTest, TheTutorialsCuesPointAtThePanelsButtons) {
    // The two researches belong to different roots, one for each window of this test: 8301 shows
    // in 8001 and 8199 in 8002.
    only(8301);
    only(8199);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    post("ADD_RESEARCH_TYPE_ARROWS3", engine::String::create("8301"));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), w->getFunctionButton()->getContentSize());
    // A guide is loaded between the two cues, so the type 1 checked below belongs to a button
    // pointed at while a guide runs.
    machines({}, {1020090, 9}, {});
    post("NOVICE_ACADEME_BUTTON", engine::Integer::create(8301));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_EQ(w->getFunctionButton()->getButtonType(), 1) << "a feature guide runs";
    closeAllWindows();

    // Empties the machines, so the gem tree's button is pointed at without a guide and must keep
    // type 0.
    machines({}, {}, {});
    AcadmyPropsUI* trees = openList(8002);
    ASSERT_NE(trees, nullptr);
    // Removes an arrow that may still show from before, so the one found below was put up by this
    // cue.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    post("NOVICE_ACADEME_BUTTON", engine::Integer::create(8199));
    ASSERT_NE(trees->getGemTreeButton(), nullptr);
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), trees->getGemTreeButton()->getContentSize());
    EXPECT_EQ(trees->getGemTreeButton()->getButtonType(), 0);
}

TEST_F(ResearchPanelTest, AFinishDialogBuiltAtStage106RunsTheTutorialsStep) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    myAccount->setNewuser(106, false, false);
    ZQResearchInfoLevel* r = only(8301);
    r->setState(1);
    r->setFinishtime(now + 300);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    // The step is loaded after the window opens and before the press, so the move from 101640 to 7
    // comes from building the dialog, without confirming it.
    NoviceScriptManager* novice = machines({}, {}, {101640, 7}).novice;
    press(w->getFunctionButton());
    ASSERT_NE(dialog(AcadmyPropsUI::kFinishDialogName), nullptr);
    EXPECT_EQ(novice->getScriptValue(), 7);
}

}  // namespace
}  // namespace academy_test
