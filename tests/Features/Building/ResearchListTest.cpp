// Tests of the research list window: tabs and badges, the selection and its new marks, back and close, instances and the tutorial hooks.
#include "AcademyFixture.h"
#include "Heard.h"

#include "Features/Building/AcadmyViewObject.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ColorButtonSmall.h"
#include "UI/CommonDialog.h"
#include "engine/base/Boxed.h"
#include "support/harness/LogCapture.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace academy_test {
namespace {

using building_test::Heard;

/** Hears the list window's closes. */
struct Opener : WinddowDelegate {
    // Counts the closes instead of setting a flag, so a window that told its delegate twice would
    // fail the check for exactly 1.
    void windowClose(BaseWindow* /*window*/) override { ++closed; }
    int closed = 0;
};

// Adds lookups that read a list window without changing it. ResearchMarkTest derives from this
// class to add a server connection.
class ResearchListTest : public AcademyTest {
protected:
    // Returns the first tab with this tag, which is kAllTab or a child category such as 8011, and
    // null when no tab carries it.
    static ButtonNormal* tab(const AcadmyPropsUI* w, int tag) {
        for (ButtonNormal* t : w->getTabs()) {
            if (t->getTag() == tag) return t;
        }
        return nullptr;
    }
    // Maps a missing research to 0, so comparing an empty selection with an expected riid fails
    // the check instead of dereferencing null.
    static int riidOf(const ZQResearchInfoLevel* r) { return r != nullptr ? r->getRiid() : 0; }
    static const engine::Node* panelOf(const AcadmyPropsUI* w) { return w->getContent()->getChildByName(AcadmyPropsUI::kPanelName); }
};

TEST_F(ResearchListTest, EmptyCategoryShowsTabsPulldownAndTheNoResearchTextOnly) {
    AcadmyPropsUI* w = openList(8003);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->getTabs().size(), 1u);
    EXPECT_EQ(w->getTabs()[0]->getName(), AcadmyPropsUI::kAllTabName);
    EXPECT_NE(pulldownOf(w), nullptr);
    EXPECT_EQ(labelText(w->getContent(), AcadmyPropsUI::kNoResearchName), "Nothing here");
    EXPECT_EQ(w->getContent()->getChildByName(AcadmyPropsUI::kTableName), nullptr);
    ASSERT_NE(panelOf(w), nullptr);
    // The panel node stays in the tree when there is nothing to show and is merely hidden, so its
    // presence is asserted first and its visibility second.
    EXPECT_FALSE(panelOf(w)->isVisible());
    EXPECT_EQ(w->getNowSelectInfo(), nullptr);
}

TEST_F(ResearchListTest, TabsCountNewResearchesAndAnEmptyChildTabEmptiesThePanel) {
    // Two researches are open but one mark is cleared here, so the badges must read 1. A badge
    // that counted open researches would read 2 on the tab of all.
    openResearch(8106)->setNew(0);
    openResearch(8301);  // new: the first of the sorted list, so the selection
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->getTabs().size(), 3u);
    ButtonNormal* all = tab(w, AcadmyPropsUI::kAllTab);
    ButtonNormal* full = tab(w, 8011);
    ButtonNormal* empty = tab(w, 8012);
    ASSERT_TRUE(all != nullptr && full != nullptr && empty != nullptr);
    EXPECT_EQ(all->getNumber(), 1);
    EXPECT_EQ(full->getNumber(), 1);
    // -1 is the number of a tab without a badge; the test keeps it apart from a count of 0.
    EXPECT_EQ(empty->getNumber(), -1) << "no research, no badge";
    EXPECT_EQ(riidOf(w->getSelection()), 8301);
    EXPECT_EQ(riidOf(w->getPanelResearch()), 8301);
    EXPECT_EQ(empty->getPositionX() - full->getPositionX(), s(138 + 6));

    // 8301 is selected and still new at this point. Moving to the empty tab takes the selection
    // away from it, and that is what clears the mark, so the mark is read after the tap.
    tap(empty);
    EXPECT_EQ(myAccount->getPResearchManager()->getResearchInfoLevelForRiid(8301)->getNew(), 0)
        << "leaving a new selection clears its mark";
    EXPECT_EQ(w->getSelectTab(), 8012);
    EXPECT_EQ(w->getPanelResearch(), nullptr);
    EXPECT_FALSE(panelOf(w)->isVisible());
    EXPECT_EQ(labelText(w->getContent(), AcadmyPropsUI::kNoResearchName), "Nothing here");
    // The colours swap with the selection: the tapped tab takes the green and the tab of all,
    // selected until now, shows the blue.
    EXPECT_EQ(empty->getInitColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(all->getInitColor(), engine::Color3B(90, 170, 197));

    // Going from the empty tab back to a filled one must bring the hidden panel back and give it a
    // research again.
    tap(full);
    EXPECT_EQ(w->getCardTable()->numberOfCellsInTableView(w->getCardTable()->getTable()), 1);
    EXPECT_TRUE(panelOf(w)->isVisible());
    EXPECT_NE(w->getPanelResearch(), nullptr);
}

TEST_F(ResearchListTest, PressingTheSelectedTabAgainOnlyScrollsBack) {
    for (int riid : {8101, 8106, 8301, 8302, 8303, 8304}) openResearch(riid)->setNew(0);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    TableViewPet* table = w->getCardTable()->getTable();
    // The offset is moved to -40 and asserted before the tap. Without that check a table that
    // refused to scroll would still sit at 0 and the test would pass without proving anything.
    table->setContentOffset(engine::Vec2(-40, 0), false);
    ASSERT_FLOAT_EQ(table->getContentOffset().x, -40);
    ZQResearchInfoLevel* before = w->getSelection();
    tap(tab(w, AcadmyPropsUI::kAllTab));
    EXPECT_EQ(table->getContentOffset(), engine::Vec2(0, 0));
    // Comparing the pointers shows that the tap did not rebuild the table; a rebuilt one would
    // also start at offset 0.
    EXPECT_EQ(w->getCardTable()->getTable(), table) << "the same table";
    EXPECT_EQ(w->getSelection(), before);
}

TEST_F(ResearchListTest, ACallFromAnotherRootKeepsTheFirstResearchSelected) {
    openResearch(8106);
    openResearch(8201);
    // The second argument asks for a research to select. 8201 is open but not in root 8001, so the
    // window falls back to its first research, 8106 at index 0.
    AcadmyPropsUI* w = openList(8001, 8201);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(riidOf(w->getSelection()), 8106);
    EXPECT_EQ(riidOf(w->getNowSelectInfo()), 8106);
    EXPECT_EQ(w->getSelectIndex(), 0);

    // With 8301 open as well, 8106 is no longer first in the list, so finding it selected proves
    // that the argument was followed.
    openResearch(8301);
    AcadmyPropsUI* preselected = openList(8001, 8106);  // 8301 sorts first
    ASSERT_NE(preselected, nullptr);
    EXPECT_EQ(riidOf(preselected->getSelection()), 8106);
    EXPECT_EQ(riidOf(preselected->getPanelResearch()), 8106);
}

TEST_F(ResearchListTest, BackLeavesTheAcademyOpenAndCloseShutsBoth) {
    const struct {
        const char* name;
        bool back;
    } cases[] = {{"back", true}, {"close", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcadmyMainUI* academy = openAcademy();
        ASSERT_NE(academy, nullptr);
        AcadmyPropsUI* list = openList(8003);
        ASSERT_NE(list, nullptr);
        Opener opener;
        // The window keeps a bare pointer to a local of this pass, so the list has to be closed
        // before the pass ends; the checks below confirm that it is.
        list->delegate = &opener;
        tap(c.back ? list->getContent()->getChildByName(AcadmyPropsUI::kBackName) : list->getCloseButton());
        frames().runFor(0.5);
        EXPECT_EQ(opener.closed, 1);
        EXPECT_EQ(AcadmyPropsUI::m_myInstance, nullptr);
        // The expected value is the case's own flag: back leaves the academy instance set and on
        // top, close leaves it null.
        EXPECT_EQ(AcadmyMainUI::m_myInstance != nullptr, c.back);
        EXPECT_EQ(top() == academy, c.back);
        closeAllWindows();
    }
}

TEST_F(ResearchListTest, ClosingClearsTheSelectionsMarkAndRefreshesTheAcademy) {
    openResearch(8301);
    AcadmyMainUI* academy = openAcademy();
    ASSERT_NE(academy, nullptr);
    ButtonNormal* tools = academy->getButtonNormalForRtid(8001);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->getNumber(), 1);
    AcadmyPropsUI* list = openList(8001);
    ASSERT_NE(list, nullptr);
    // Without the callback the window is removed by itself and the academy stays open, so its
    // button can be read again afterwards.
    list->closeCallBack = nullptr;
    list->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_EQ(myAccount->getPResearchManager()->getResearchInfoLevelForRiid(8301)->getNew(), 0);
    // The academy's button drops from 1 to -1 while its window stays open, so closing the list
    // must refresh it and not just the research data.
    EXPECT_EQ(tools->getNumber(), -1);
}

TEST_F(ResearchListTest, ASecondListWindowIsLoggedAndOutlivesTheFirst) {
    AcadmyPropsUI* first = openList(8003);
    // The capture starts after the first window is open, so the logged line can come only from
    // opening the second.
    engine::test::LogCapture log;
    AcadmyPropsUI* second = openList(8004);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.contains("error .............!!!!!!!!!!"));
    first->closeCallBack = nullptr;
    first->removeWindowFromParent();
    frames().runFor(0.5);
    // By now the static instance names the second window, so closing the first must not reset it
    // to null.
    EXPECT_EQ(AcadmyPropsUI::m_myInstance, second);
}

TEST_F(ResearchListTest, CuesSelectTheirResearchAndPointAtTheCloseButton) {
    for (int riid : {8101, 8106, 8301}) openResearch(riid)->setNew(0);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    // This cue carries the riid as a boxed Integer, the one below as a String holding the same
    // kind of number; each is posted in its own form.
    post("NOVICE_ACADEME_BUTTON", engine::Integer::create(8106));
    EXPECT_EQ(riidOf(w->getSelection()), 8106);
    // The window and its card table each hold an index, and a cue has to move both together.
    EXPECT_EQ(w->getCardTable()->getSelectIndex(), w->getSelectIndex());
    post("ADD_RESEARCH_TYPE_ARROWS3", engine::String::create("8101"));
    EXPECT_EQ(riidOf(w->getSelection()), 8101);
    post("NOVICE_ACADEME_FINISH_CLOSE_BUTTON");
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    // The arrow's target is recognised by size: its shield takes the content size of the node it
    // points at.
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), w->getCloseButton()->getContentSize());
}

TEST_F(ResearchListTest, EnteringRunsTheStepOfTheRunningGuideOrStageAndTellsItIsShown) {
    const struct {
        const char* name;
        int state;
        int stage;
        // The steps loaded into the three script machines. A machine given an empty list reads 0,
        // which is why 0 appears among the expected values.
        std::vector<int> task;
        std::vector<int> guide;
        std::vector<int> novice;
        bool research8101;
        // The step each machine stands at after the window opens. With {10002, 10003}, 10003 means
        // that the step ran and 10002 that it did not.
        int taskAfter;
        int guideAfter;
        int noviceAfter;
    } cases[] = {
        {"tutorial, stage 13", 9, 13, {10002, 10003}, {}, {101320, 7}, false, 10002, 0, 7},
        {"tutorial, stage 14", 9, 14, {}, {}, {7, 101340, 8}, false, 0, 0, 101340},
        {"task at 10002", 0, 105, {10002, 10003}, {}, {101620, 7}, false, 10003, 0, 101620},
        {"task at 10004", 0, 105, {10004, 10003}, {}, {101620, 7}, false, 10003, 0, 101620},
        {"task elsewhere", 0, 105, {10005, 10003}, {1020030, 9}, {101620, 7}, false, 10005, 1020030, 101620},
        {"feature guide, 8101 idle", 0, 105, {}, {1020030, 1020040, 1020050}, {101620, 7}, false, 0, 1020040, 101620},
        {"feature guide, 8101 runs", 0, 105, {}, {1020030, 1020040, 1020050}, {}, true, 0, 1020050, 0},
        {"stage 105", 0, 105, {}, {}, {101620, 7}, false, 0, 0, 7},
        {"stage 106", 0, 106, {}, {}, {7, 101640, 8}, false, 0, 0, 101640},
        {"stage 102", 0, 102, {}, {}, {102020, 7}, false, 0, 0, 7},
        {"stage 103", 0, 103, {}, {}, {7, 102050, 8}, false, 0, 0, 102050},
        {"stage 115", 0, 115, {}, {}, {200420, 7}, false, 0, 0, 7},
        {"stage 114", 0, 114, {}, {}, {200520, 7}, false, 0, 0, 7},
    };
    // A non-empty task list keeps the guide and the stage from moving, and a guide keeps the stage
    // from moving: at stage 105, 101620 becomes 7 only when both are empty. Some stages advance by
    // one step, others jump to a listed one, as stage 14 turns {7, 101340, 8} into 101340. With
    // 8101 running the guide goes two steps on, to 1020050, otherwise one, to 1020040.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.stage, false, false);
        // The research's state outlives the window, so a case that wants 8101 idle resets it. The
        // lookup may return null, and then there is nothing to reset.
        if (c.research8101) {
            running(8101);
        } else if (ZQResearchInfoLevel* r = myAccount->getPResearchManager()->getResearchInfoLevelForRiid(8101)) {
            r->setState(0);
        }
        // The machines are loaded before the window opens, because entering it is what runs the
        // step.
        const auto [task, guide, novice] = machines(c.task, c.guide, c.novice);
        Heard shown("ResearchShowOver");
        openList(8003);
        EXPECT_EQ(shown.count, 1);
        EXPECT_EQ(task->getScriptCount(), c.taskAfter);
        EXPECT_EQ(guide->getScriptCount(), c.guideAfter);
        EXPECT_EQ(novice->getScriptValue(), c.noviceAfter);
        closeAllWindows();
    }
}

TEST_F(ResearchListTest, DialogsOfTheWindowTakeTheTutorialsStepWhenBuilt) {
    AcadmyPropsUI* w = openList(8003);
    ASSERT_NE(w, nullptr);
    const struct {
        const char* dialog;
        int stage;
        int step;    // the tutorial's current step before
        int after;   // and after
        bool hand;
    } cases[] = {
        {"finishNow", 106, 101640, 7, false}, {"finishNow", 103, 102050, 7, false}, {"finishNow", 115, 200450, 7, false},
        {"finishNow", 105, 101640, 101640, false}, {"buyThing", 106, 101640, 101640, true},
        {"buyThing", 105, 101640, 101640, false}, {"other", 106, 101640, 101640, false},
    };
    // The name and the stage decide together: "finishNow" at 106 moves 101640 to 7, the same name
    // at 105 leaves it, and "buyThing" at 106 shows the arrow without moving the step.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.stage));
        // An arrow left by the "buyThing" case at 106 would make the next case, which expects
        // none, fail.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        myAccount->setNewuser(c.stage, false, false);
        NoviceScriptManager* novice = machines({}, {}, {c.step, 7}).novice;
        ButtonType ok;
        CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, "t", "x", 1, &ok, nullptr);
        ASSERT_NE(dialog, nullptr);
        // The dialogs are built alike and differ only in name, so the name has to be set before
        // the window is told about them.
        dialog->setName(c.dialog);
        w->windowCreateOver(dialog);
        EXPECT_EQ(novice->getScriptValue(), c.after);
        EXPECT_EQ(ArrowsSprite::getInstance()->isShowArrow(), c.hand);
        if (c.hand) {
            EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), dialog->getLeftButton()->getContentSize());
        }
    }
}

class ResearchMarkTest : public ResearchListTest {
protected:
    void SetUp() override {
        ResearchListTest::SetUp();
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // Waits until the link is up, since the test reads the messages that reach the server.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(ResearchMarkTest, ChoosingANewCardClearsItsMarkOnce) {
    openResearch(8301)->setNew(0);  // the first, selected
    openResearch(8106);              // new
    openResearch(8101)->setNew(0);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(riidOf(w->getSelection()), 8301);
    // The sorted list: 8301, 8106, 8101.
    tap(w->getCardTable()->cardAt(1));
    EXPECT_EQ(riidOf(w->getSelection()), 8106);
    // Choosing 8106 sends one message with its riid. Leaving 8301 adds none, as its mark was
    // cleared at the start.
    EXPECT_EQ(bodiesAt(server, 326659, 1), (std::vector<std::vector<uint8_t>>{body({8106})}));
    tap(w->getCardTable()->cardAt(2));
    EXPECT_EQ(riidOf(w->getSelection()), 8101);
    // The queue is checked besides the server's count, so a message created but not yet delivered
    // would be noticed too.
    EXPECT_TRUE(net_test::queuedFrames(326659).empty()) << "nothing more to clear";
    EXPECT_EQ(server.received(326659).size(), 1u);
}

}  // namespace
}  // namespace academy_test
