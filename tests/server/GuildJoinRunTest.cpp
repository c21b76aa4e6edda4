// From the town over the world map's kingdom island into an open kingdom, in process against the demo server, through the touch entries.
#include "DemoRunFixture.h"

#include "Features/Kingdom/GuildJoinInfoUi.h"
#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/GuildMembersNode.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/TableUi.h"
#include "UI/WindowManager.h"
#include "engine/ui/TableViewCell.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using demo::DemoData;
using demo::DemoServer;
using demo_test::showsText;
using demo_test::topWindow;
using demo_test::words;
using engine::test::Touches;

// The ids as the unsigned 32-bit words that words() yields, so the expected request bodies below
// can list them directly.
constexpr uint32_t kUid = static_cast<uint32_t>(DemoServer::kUid);
constexpr uint32_t kOpen = static_cast<uint32_t>(DemoData::kOpenKingdom);

// The first button under the node whose caption is that text.
ButtonNormal* buttonCaptioned(engine::Node* node, const std::string& caption) {
    // Depth first, the node itself before its children, and the whole caption must match. The node
    // must not be null: the cast would tolerate it, the walk over its children would not.
    if (auto* button = dynamic_cast<ButtonNormal*>(node); button != nullptr && button->getText() == caption) return button;
    for (engine::Node* child : node->getChildren()) {
        if (ButtonNormal* found = buttonCaptioned(child, caption)) return found;
    }
    return nullptr;
}

// Looks only at the notices held at the moment of the call, so ask soon after the event that
// raises the toast.
bool toastShown(const std::string& text) {
    for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
        if (showsText(notice, text)) return true;
    }
    return false;
}

class GuildJoinRunTest : public demo_test::DemoRunEnv {
protected:
    // Null when no window has the tag, which the test uses both to await a window and to see one
    // gone. Being static, it can be called from lambdas that capture nothing.
    static BaseWindow* window(int tag) { return WindowManager::getInstance()->getWindowByTag(tag); }

    /** The words of every request of that id the server holds. */
    std::vector<std::vector<uint32_t>> sent(uint32_t id) {
        // Keeps the server's order, so front() is the first request held and back() the latest.
        // The list is empty before a request arrives: assert untilReceived first, since front() on
        // an empty vector is undefined.
        std::vector<std::vector<uint32_t>> out;
        for (const auto& r : server->game().received(id)) out.push_back(words(r));
        return out;
    }
};

// One continuous path in which each step needs the state the previous one left, so the ASSERTs
// stop the test where a later step would use a null pointer or a missing request.
TEST_F(GuildJoinRunTest, TheKingdomIslandLeadsThroughTheListAndPreviewIntoTheOpenKingdomsWindow) {
    OperationScene* town = startInTown();
    ASSERT_NE(town, nullptr);
    ASSERT_NE(town->getUILayer()->getMapButton(), nullptr);
    tapSettled(town->getUILayer()->getMapButton());
    frames().run(10);
    WorldLayer* map = town->getWorldLayer();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());

    engine::Node* island = map->getIslandScene()->getChildByTag(20000);
    ASSERT_NE(island, nullptr);
    touches.tap(Touches::centreOf(island));
    frames().run(10);
    auto* home = dynamic_cast<GuildMainUi*>(window(GuildMainUi::kTag));
    ASSERT_NE(home, nullptr) << "the no-kingdom window";

    // Falls back to the whole window when there is no home page, because the search cannot take
    // null.
    ButtonNormal* join = buttonCaptioned(home->getHomePage() != nullptr ? home->getHomePage() : home, "Join");
    ASSERT_NE(join, nullptr);
    tapSettled(join);
    ASSERT_TRUE(untilReceived(327432));
    EXPECT_EQ(sent(327432).front(), (std::vector<uint32_t>{kUid, 0u}));
    auto* list = dynamic_cast<GuildJoinUi*>(home->getJoinPage());
    ASSERT_NE(list, nullptr);
    // A received request does not mean its answer has been applied here, so the wait is on the
    // page itself. The bound is 3000 frames with a 1 ms pause, about three seconds of pauses.
    ASSERT_TRUE(frames().runUntil([&] { return !list->isWaiting() && list->getTable() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)));
    for (const char* name : {DemoData::kOpenKingdomName, DemoData::kClosedKingdomName}) {
        EXPECT_TRUE(showsText(list->getTable(), name)) << name;
    }

    // The rows are no buttons: a tap on the open kingdom's row opens its preview.
    engine::TableViewCell* row = list->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The checks after the tap expect kOpen in the requests, so row 0 must be the open kingdom
    // before it is tapped.
    ASSERT_TRUE(showsText(row, DemoData::kOpenKingdomName));
    engine::Node* badge = nullptr;
    for (engine::Node* child : row->getChildren()) {
        // The badge sits two levels below the row, so each child is asked for it and the first hit
        // is kept.
        if (badge == nullptr) badge = child->getChildByName("headSp");
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getChildren().size(), 2u) << "the badge's back and front";
    tapSettled(row);
    ASSERT_TRUE(untilReceived(327435));
    ASSERT_TRUE(untilReceived(327443));
    EXPECT_EQ(sent(327435).front(), (std::vector<uint32_t>{kUid, kOpen}));
    EXPECT_EQ(sent(327443).front(), (std::vector<uint32_t>{kUid, kOpen}));
    auto* preview = dynamic_cast<GuildJoinInfoUi*>(home->getPreviewPage());
    ASSERT_NE(preview, nullptr);
    // Both requests have arrived by now, but the join button is read only once the page is laid
    // out.
    ASSERT_TRUE(frames().runUntil([&] { return preview->isLaidOut(); }, 3000, std::chrono::milliseconds(1)));
    ASSERT_NE(preview->getJoinButton(), nullptr);
    EXPECT_EQ(preview->getJoinButton()->getText(), "Join");

    tapSettled(preview->getJoinButton());
    ASSERT_TRUE(untilReceived(327429));
    EXPECT_EQ(sent(327429).front(), (std::vector<uint32_t>{kUid, kOpen}));
    ASSERT_TRUE(frames().runUntil([] { return window(KingDomUi::kTag) != nullptr; }, 3000, std::chrono::milliseconds(1)));
    EXPECT_TRUE(toastShown("You joined the kingdom"));
    EXPECT_EQ(window(GuildMainUi::kTag), nullptr);

    // The kingdom window asks again and now counts the player.
    ASSERT_TRUE(untilReceived(327435, 2));
    ASSERT_TRUE(untilReceived(327443, 2));
    EXPECT_EQ(sent(327435).back(), (std::vector<uint32_t>{kUid, kOpen}));
    auto* kingdom = dynamic_cast<KingDomUi*>(window(KingDomUi::kTag));
    ASSERT_NE(kingdom, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return kingdom->getKingdomPage() != nullptr; }, 3000, std::chrono::milliseconds(1)));
    KingdomNode* info = kingdom->getKingdomPage();
    EXPECT_TRUE(showsText(info, DemoData::kOpenKingdomName));
    // The joined player adds one: with 2 members before, the text would be "3 /20".
    EXPECT_TRUE(showsText(info, std::to_string(DemoData::kKingdomMembers + 1) + " /20"));
    // Either no edit button or a hidden one passes.
    EXPECT_TRUE(info->getEditButton() == nullptr || !info->getEditButton()->isVisible()) << "a civilian edits nothing";
    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    // Asserted before the guild info is dereferenced on the next line.
    ASSERT_TRUE(guilds->isJoinGuild());
    EXPECT_EQ(guilds->getGuildInfo()->getGuid(), DemoData::kOpenKingdom);
    EXPECT_TRUE(logs().contains("stage: kingdom " + std::to_string(DemoData::kOpenKingdom) + " joined"));
    const GuildMemberData* self = GuildMembersData::getInstce()->getSelfData(DemoServer::kUid);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->getusertype(), 0);

    // The members tab asks once more and lists everyone, the player among them.
    ASSERT_GE(kingdom->getTabBar()->getTabs().size(), 2u);
    tapSettled(kingdom->getTabBar()->getTabs()[1]);
    // Third in total, after the preview's and the kingdom window's.
    ASSERT_TRUE(untilReceived(327443, 3));
    // The page may not exist yet, so the null test must come before the row count.
    ASSERT_TRUE(frames().runUntil([&] { return kingdom->getMembersPage() != nullptr && kingdom->getMembersPage()->getRows().size() == 3; },
                                  3000, std::chrono::milliseconds(1)));
    std::vector<std::string> names;
    for (const GuildMemberData& member : kingdom->getMembersPage()->getRows()) names.push_back(member.getusername());
    EXPECT_NE(std::find(names.begin(), names.end(), DemoServer::kName), names.end()) << ::testing::PrintToString(names);

    // Read last, so that errors logged at any step above fail the test.
    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
