// The scene report's own rules: its kinds of line as the README lists them, a window's texts and captions, and the toasts.
#include "Scene/Town/TownReport.h"

#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneReport.h"
#include "support/harness/SceneLineKinds.h"
#include "support/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::test::readmeSceneLineKinds;
using engine::test::unknownSceneLines;

// Copies the kinds through iterators, so the container behind lineKinds() may change type as long
// as its elements convert to std::string. Duplicates and order are kept, which the duplicate check
// below relies on.
std::vector<std::string> codeKinds() {
    const auto& kinds = TownReport::lineKinds();
    return std::vector<std::string>(kinds.begin(), kinds.end());
}

// Each call reports the running scene afresh into an empty string, so a test can call it again
// after stepping frames and see the new state.
std::string report() {
    std::string out;
    engine::reportScene(engine::Director::getInstance()->getRunningScene(), out);
    return out;
}

TEST(TownReportKindsTest, TheReadmeListsExactlyTheKindsTheReportWritesEachOnce) {
    const std::vector<std::string> code = codeKinds();
    const std::vector<std::string> readme = readmeSceneLineKinds(std::string(PI_SOURCE_DIR) + "/engine/README.md");
    // Stops here on an empty list; otherwise the loop over the code's kinds would fail once for
    // each kind and bury the real cause.
    ASSERT_FALSE(readme.empty()) << "the README's section of the scene report's lines";
    const std::set<std::string> codeSet(code.begin(), code.end());
    const std::set<std::string> readmeSet(readme.begin(), readme.end());
    // A set drops repeats while the vector keeps them, so a kind listed twice among five gives 4
    // against 5.
    EXPECT_EQ(codeSet.size(), code.size()) << "a kind listed twice in the code";
    EXPECT_EQ(readmeSet.size(), readme.size()) << "a kind listed twice in the README";
    // Both directions are needed: equal sizes alone would still pass if one kind were renamed on
    // only one side.
    for (const std::string& kind : code) EXPECT_TRUE(readmeSet.count(kind)) << "not in the README: " << kind;
    for (const std::string& kind : readme) EXPECT_TRUE(codeSet.count(kind)) << "not in the code: " << kind;
}

TEST(TownReportKindsTest, APrintedLineIsKnownOnlyWhenItHasAKindsWholeForm) {
    const std::vector<std::string> kinds = codeKinds();
    struct Row {
        const char* line;
        bool known;
    };
    // Many rows are near twins that differ in one detail. "covered stock 50" is known but "stock
    // 50 covered" is not, so the order of optional parts counts; a cut-off line or an extra last
    // word fails too. Quotes inside a quoted text must not end it early.
    const Row rows[] = {
        {"scene: building bdid 12 id 1003 type 2028 level 1 at 1.0 -2.5 stock 50 name TXT_FOOD \"Food mill\"", true},
        {"scene: building bdid 12 id 1003 type 2028 level 1 at 1.0 -2.5", true},
        {"scene: building bdid 12 id 1003 type 2028 level 1 at 1.0 -2.5 covered stock 50", true},
        {"scene: building bdid 12 id 1003 type 2028 level 1 at 1.0 -2.5 stock 50 covered", false},
        {"scene: building bdid 12 at 3.0 4.0", true},  // a visited town's
        {"scene: building bdid 12 id 1003", false},
        {"scene: bar gems 50 at 1.0 2.0", true},
        {"scene: bar stones 50 at 1.0 2.0", false},
        {"scene: chat row 0 name \"Ash \"A\" Willow\" text \"say \"hi\"\"", true},
        {"scene: caption TXT_BASE_OK at 1.0 2.0 text \"OK\" grey", true},
        {"scene: caption TXT_BASE_OK at 1.0 2.0 text \"OK\" blue", false},
        {"scene: cartoon page 2 waiting at 512.0 384.0", true},
        {"scene: cartoon page 2 waiting", false},
        {"scene: battle auto at 1.0 2.0 label \"Auto\" maybe", false},
        {"scene: running OperationScene", true},
        {"scene: layer OperationLayer tag 1 z 0 visible", true},
        {"scene: end", true},
        {"stage: town shown", true},  // not a scene line
    };
    engine::test::SceneLineChecker checker(kinds);
    // An empty result from unknown() means the line was recognised. EXPECT lets the remaining rows
    // run after a mismatch, and the printed line tells which row failed.
    for (const Row& row : rows) EXPECT_EQ(checker.unknown(row.line).empty(), row.known) << row.line;
}

class TownReportWindowTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        TownReport::install();
    }
    // The observer is set on the class, not on one instance, so it would outlast the test; an
    // empty one replaces it before the base fixture is torn down.
    void TearDown() override {
        ClewFont::setShownObserver({});
        WindowKitTest::TearDown();
    }
};

TEST_F(TownReportWindowTest, ADialogShowsItsTitleTextAndTheWordsOfEachButtonAPriceToo) {
    // Both buttons are passed by address and stay in scope until after the dialog is removed at
    // the end of the test.
    ButtonType pay;
    pay.kind = 1;
    pay.caption = "30";
    pay.iconName = "icon_gems.png";
    ButtonType cancel;
    cancel.caption = "Cancel";
    CommonDialog* dialog = CommonDialog::CreateWaringDlg("Buy energy", "Ten energy for 30 gems?", "", &pay, &cancel, false);
    ASSERT_NE(dialog, nullptr);
    dialog->addAtSceneCenter(false, true);
    frames().step();
    const std::string out = report();
    EXPECT_TRUE(unknownSceneLines(out, codeKinds()).empty()) << out;
    // The newline in the searched text pins the end of the line, so anything printed after the
    // closing quote fails the test.
    EXPECT_NE(out.find("scene: window title \"Buy energy\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: dialog text \"Ten energy for 30 gems?\"\n"), std::string::npos) << out;
    // The button's position is left unchecked: the line is found by its start, cut at its newline
    // and compared only by its ending. The assert must come before substr, which throws when given
    // npos.
    const std::size_t left = out.find("scene: window button name leftBtn at ");
    ASSERT_NE(left, std::string::npos);
    EXPECT_TRUE(out.substr(left, out.find('\n', left) - left).ends_with(" text \"30\"")) << out;
    const std::size_t right = out.find("scene: window button name rightBtn at ");
    ASSERT_NE(right, std::string::npos);
    EXPECT_TRUE(out.substr(right, out.find('\n', right) - right).ends_with(" text \"Cancel\"")) << out;
    dialog->removeWindowFromParent();
}

TEST_F(TownReportWindowTest, AToastIsLoggedAsItShowsAndReportedWhileItStays) {
    ClewFont::getInstance()->addClewFont("Choose a partner first", engine::Color3B(255, 0, 0), 3.f, 17);
    // Checked before any frame is stepped, so the log line has to be written during the add call
    // itself.
    EXPECT_TRUE(logs().contains("stage: toast \"Choose a partner first\"")) << ::testing::PrintToString(logs().lines());
    EXPECT_NE(report().find("scene: toast \"Choose a partner first\"\n"), std::string::npos) << report();
    // It stays its 3 s and fades in 1 s; then it is gone from the report.
    frames().runFor(4.5);
    // Searches for the bare prefix, so a toast with any text would fail.
    EXPECT_EQ(report().find("scene: toast "), std::string::npos) << report();
}

}  // namespace
