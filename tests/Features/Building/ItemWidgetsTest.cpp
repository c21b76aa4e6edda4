// Tests of the item card and the item requirement node on a running scene: texts, size, touches, the lock and where the card's button leads.
#include "AcademyFixture.h"
#include "platform/Entries.h"
#include "Heard.h"

#include "Features/Building/ItemShowView.h"
#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/Shop/GotoShopLayer.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "support/ui/ToastText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace academy_test {
namespace {

using building_test::Heard;
using engine::test::Touches;
using ui_test::toastTexts;

// Drives the item card and the requirement node through real touches and frames on the running
// scene, then reads back labels, sizes, positions and shared state. A test builds a card directly
// or creates a node and presses it, in which case the card that appears is looked up among the
// scene's children. Cards and nodes share singletons: the touch lock in ScaleFactor, the toasts in
// ClewFont, the script manager of the account and the window stack. Loops over cases therefore
// remove what they put on the scene, and reset those singletons where a later case would read
// them.
class ItemWidgetsTest : public AcademyTest {
protected:
    ItemShowView* card(int iiid, int missing, BaseButton::Listener callback = nullptr) {
        // The checks here are EXPECT and not ASSERT because a helper that returns a value can't
        // use ASSERT. A null card is reported and handed back, and the caller's own ASSERT_NE ends
        // the test.
        ItemShowView* c = ItemShowView::createItemShowView(iiid, missing, std::move(callback), s(96));
        EXPECT_NE(c, nullptr);
        if (c != nullptr) {
            c->setPosition(s(20), s(20));
            scene()->addChild(c);
        }
        frames().step();
        return c;
    }
    ImageAndNumNode* node(int iiid, int need, const engine::Vec2& at = engine::Vec2(300, 200)) {
        ImageAndNumNode* n = ImageAndNumNode::create(iiid, need);
        EXPECT_NE(n, nullptr);
        if (n != nullptr) {
            n->setPosition(at);
            scene()->addChild(n);
        }
        frames().step();
        return n;
    }
    /** The card the last press put on the running scene, or null. */
    ItemShowView* tileOnScene() const {
        // Looks at direct children of the scene and keeps the last match, so a card left over from
        // an earlier press would be returned as if it were new. That is why the tests remove the
        // card before they press again.
        ItemShowView* found = nullptr;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* c = dynamic_cast<ItemShowView*>(child)) found = c;
        }
        return found;
    }
    /** Presses and releases the node, leaving its card up. */
    ItemShowView* openTile(ImageAndNumNode* n) {
        // The 0.2 s outlast the press animation: the lock test below sees the node shrunk after
        // 0.03 s and back at full scale within 0.1 s of the release. The release itself doesn't
        // close the card.
        touches.tap(Touches::centreOf(n));
        frames().runFor(0.2);
        return tileOnScene();
    }
};

TEST_F(ItemWidgetsTest, CardShowsHeldAndMissingCountsAndTheButtonOfTheItemsKind) {
    // Item 3300 gets a record of 4 and item 3100 gets none, so the two rows cover a held count
    // read from a record and the 0 shown when there is no record.
    items().addUserItem(3300, 4);
    const struct {
        int iiid;
        int missing;
        const char* have;
        const char* lack;
        const char* caption;
    } cases[] = {
        {3100, 3, "Have 0", "Missing 3", "Search"},    // a material the player has none of
        {3300, 0, "Have 4", "Missing 0", "Research"},  // any other item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iiid);
        ItemShowView* v = card(c.iiid, c.missing);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(labelText(v, ItemShowView::kHaveName), c.have);
        EXPECT_EQ(labelText(v, ItemShowView::kMissingName), c.lack);
        EXPECT_EQ(labelText(v, ItemShowView::kNameName), c.iiid == 3100 ? "Iron" : "Scroll");
        ASSERT_NE(v->getActionButton(), nullptr);
        EXPECT_EQ(v->getActionButton()->getText(), c.caption);
        EXPECT_EQ(v->getItemIID(), 0) << "the caller's slot is empty until set";
        // The slot is filled by whoever opens the card, not by the factory. A card opened through
        // ImageAndNumNode already carries its item id, as the test of the needed count checks.
        v->setItemIID(c.iiid);
        EXPECT_EQ(v->getItemIID(), c.iiid);
        v->removeFromParent();
    }
}

TEST_F(ItemWidgetsTest, CardIsSizedByTheTallerOfPictureAndTextAndALongNameWraps) {
    ItemShowView* brief = card(3100, 1);
    ASSERT_NE(brief, nullptr);
    // One line of 40 at the scale 2 on each text row: the picture (80 s) is the taller.
    EXPECT_EQ(brief->getContentSize().width, s(420));
    // In pixels: 2 * 40 of margin + 160 of picture + 144 for the rest = 384. The text block would
    // be 40 + 24 + 40 = 104, less than the picture, so it has no influence on the height.
    EXPECT_EQ(brief->getContentSize().height, s(20) * 2 + s(80) + s(72));
    auto* name = dynamic_cast<engine::Label*>(brief->getChildByName(ItemShowView::kNameName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getStringNumLines(), 1);

    ItemShowView* wrapped = card(3500, 1);
    ASSERT_NE(wrapped, nullptr);
    auto* longName = dynamic_cast<engine::Label*>(wrapped->getChildByName(ItemShowView::kNameName));
    ASSERT_NE(longName, nullptr);
    // Two lines would not prove the wrap changes the size: at 40 a line, 80 + 24 + 40 = 144 still
    // fits beside the picture's 160. Three lines give 120 + 24 + 40 = 184 and make the text the
    // taller side.
    EXPECT_GE(longName->getStringNumLines(), 3);
    EXPECT_LE(longName->getContentSize().width * longName->getScaleX(), s(290));
    // The label's content size is unscaled, so it is multiplied by the label's scale to get
    // pixels. Added to it are the gap of s(12) and the 40 of the single-line second row.
    const float block = longName->getContentSize().height * longName->getScaleY() + s(12) + 40.f;
    EXPECT_GT(block, s(80));
    // The sum can have a fraction because of the label's scale, while the card's height is
    // expected in whole pixels, rounded down.
    EXPECT_EQ(wrapped->getContentSize().height, std::floor(s(20) * 2 + block + s(72)));
    EXPECT_EQ(wrapped->getContentSize().width, s(420));
}

TEST_F(ItemWidgetsTest, CardClosesOnAnyTouchItsButtonLeavesAndTheButtonCallsBack) {
    std::vector<std::pair<engine::Ref*, TouchType>> calls;
    auto record = [&calls](engine::Ref* sender, TouchType type) { calls.emplace_back(sender, type); };
    // The card starts at x = 40 and is 840 wide. The body point lies 600 to the right and 300 up
    // inside it, away from the button; x = 1000 is beyond its right edge at 880. A touch inside
    // the card closes it just as one outside does.
    const struct {
        const char* name;
        std::function<engine::Vec2(ItemShowView*)> where;
        bool stays;
    } cases[] = {
        {"body", [](ItemShowView* v) { return v->convertToWorldSpace(engine::Vec2(s(300), s(150))); }, false},
        {"elsewhere", [](ItemShowView*) { return engine::Vec2(1000, 700); }, false},
        {"button", [](ItemShowView* v) { return Touches::centreOf(v->getActionButton()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ItemShowView* v = card(3100, 1, record);
        ASSERT_NE(v, nullptr);
        // The tap may take the card off the scene, and the scene could hold the last reference.
        // The extra reference keeps the pointer valid for getParent() and is given back after the
        // final removal.
        v->retain();
        touches.tap(c.where(v));
        frames().step();
        EXPECT_EQ(v->getParent() != nullptr, c.stays);
        if (c.stays) {
            ASSERT_EQ(calls.size(), 1u);
            // The callback receives the card as sender, not the button inside it, so a listener
            // can read the item id from the card.
            EXPECT_EQ(calls[0].first, v);
            EXPECT_EQ(calls[0].second, TouchReleased);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        v->removeFromParent();
        v->release();
    }
}

TEST_F(ItemWidgetsTest, CardOfAnUnknownItemIsEmptyAndTakesNoTouch) {
    // An id without item data still yields a card object, not null, but one without children.
    // Callers can't use the null check to detect an unknown item; the missing action button shows
    // it.
    ItemShowView* v = card(9999, 2);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->getChildren().empty());
    EXPECT_EQ(v->getActionButton(), nullptr);
    touches.tap(v->convertToWorldSpace(engine::Vec2(1, 1)));
    frames().step();
    EXPECT_EQ(v->getParent(), scene()) << "it never closes itself";
}

TEST_F(ItemWidgetsTest, NodeShowsTheNeededCountRedWhileTooFewAreHeld) {
    const engine::Color3B red{173, 51, 51};
    const engine::Color3B dark{51, 51, 51};
    // The missing count is need minus held, with 0 as its floor: 5 - 3 = 2, and 2 - 5 shows 0. The
    // colour follows another rule in the last row, where nothing is missing and yet the number is
    // red because the player has no record of the item.
    const struct {
        const char* name;
        int held;  // -1: no record at all
        int need;
        engine::Color3B colour;
        const char* missing;
    } cases[] = {
        {"need 5, 3 held", 3, 5, red, "Missing 2"},
        {"need 2, 5 held", 5, 2, dark, "Missing 0"},
        {"need 0, a record of 0", 0, 0, dark, "Missing 0"},
        {"need 0, no record", -1, 0, red, "Missing 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new account the last row would find the record of 0 made by the row before it,
        // and would show the dark colour.
        freshAccount();
        if (c.held >= 0) items().addUserItem(3100, c.held);
        // Confirms that adding 0 really leaves a record. If it did not, the third row would
        // silently test the same state as the fourth.
        if (c.held == 0) {
            ASSERT_NE(items().getUserItemForItemVector(3100), nullptr);
        }
        ImageAndNumNode* n = node(3100, c.need);
        ASSERT_NE(n, nullptr);
        ASSERT_NE(n->getCountLabel(), nullptr);
        EXPECT_EQ(n->getCountLabel()->getString(), std::to_string(c.need));
        EXPECT_EQ(n->getCountLabel()->getColor(), c.colour);
        ItemShowView* tile = openTile(n);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(labelText(tile, ItemShowView::kMissingName), c.missing);
        EXPECT_EQ(tile->getItemIID(), 3100);
        tile->removeFromParent();
        n->removeFromParent();
    }
}

TEST_F(ItemWidgetsTest, TileStandsAboveTheNodeAndKeepsClearOfTheRightEdge) {
    const float screen = engine::Director::getInstance()->getWinSize().width;
    // In the middle the card's left edge is 300 - 192 = 108. Near the edge the node stands at
    // screen - 60, so the same rule would give screen - 252 and push an 840 wide card off the
    // screen; it is moved to screen - 880 instead, which leaves 40 free.
    const struct {
        const char* name;
        float x;
        float left;  // expected left edge of the tile
    } cases[] = {
        {"in the middle", s(150), s(150) - s(96)},
        {"near the right edge", screen - s(30), screen - s(20) - s(420)},  // 840 wide at this scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageAndNumNode* n = node(3100, 1, engine::Vec2(c.x, s(100)));
        ASSERT_NE(n, nullptr);
        ItemShowView* tile = openTile(n);
        ASSERT_NE(tile, nullptr);
        EXPECT_FLOAT_EQ(tile->getPositionX(), c.left);
        EXPECT_FLOAT_EQ(tile->getPositionY(), s(100) + n->getContentSize().height + s(20));
        tile->removeFromParent();
        n->removeFromParent();
    }
}

TEST_F(ItemWidgetsTest, PressTakesTheTouchLockAndScalesUntilTheRelease) {
    ImageAndNumNode* n = node(3100, 1);
    ASSERT_NE(n, nullptr);
    std::vector<TouchType> heard;
    n->addTouchLister([&heard](engine::Ref*, TouchType type) { heard.push_back(type); });

    // The lock is one value for all buttons. Setting it by hand stands for a press held elsewhere,
    // and it must be put back to 0 by hand as well, or the real press further down would be
    // ignored too.
    ScaleFactor::getInstance()->touchLock = 1;  // another button holds it
    const int ignored = touches.down(Touches::centreOf(n));
    frames().runFor(0.05);
    touches.up(ignored);
    frames().step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(tileOnScene(), nullptr);
    EXPECT_FLOAT_EQ(n->getScale(), 1.f);
    ScaleFactor::getInstance()->touchLock = 0;

    // The checks follow the order of a press: the lock is taken at once, the shrinking needs a few
    // frames, and the card is up before the finger lifts. On release the lock is freed before the
    // next frame, while the scale returns over time.
    const int id = touches.down(Touches::centreOf(n));
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 1);
    frames().runFor(0.03);
    EXPECT_FLOAT_EQ(n->getScale(), 0.9f);
    ASSERT_NE(tileOnScene(), nullptr);
    touches.up(id);
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 0);
    frames().runFor(0.1);
    EXPECT_FLOAT_EQ(n->getScale(), 1.f);
    EXPECT_EQ(heard, (std::vector<TouchType>{TouchBegan, TouchReleased}));
    // Has to go before the next press, or the check that no card opens would find this one.
    tileOnScene()->removeFromParent();

    n->setIsOpenBox(false);
    // The touch is left down on purpose, with its id dropped: the node is removed while pressed,
    // so the lock can't be freed by a release.
    touches.down(Touches::centreOf(n));
    EXPECT_EQ(tileOnScene(), nullptr) << "no card without the open-box flag";
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 1);
    n->removeFromParent();
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 0) << "leaving the scene frees the lock";
}

TEST_F(ItemWidgetsTest, APressCancelledByThePauseEndsLikeARelease) {
    ImageAndNumNode* n = node(3100, 1);
    ASSERT_NE(n, nullptr);
    n->setIsOpenBox(false);
    std::vector<TouchType> heard;
    n->addTouchLister([&heard](engine::Ref*, TouchType type) { heard.push_back(type); });
    touches.down(Touches::centreOf(n));
    frames().runFor(0.03);
    ASSERT_EQ(ScaleFactor::getInstance()->touchLock, 1);
    engine::platform::onPause();  // the app goes to the background: every touch is cancelled
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 0) << "no button would take a press again";
    frames().runFor(0.1);
    EXPECT_FLOAT_EQ(n->getScale(), 1.f);
    // A cancelled touch reaches the listener as TouchReleased, so listeners need no separate case
    // for cancelling, but they can't tell the two apart either.
    EXPECT_EQ(heard, (std::vector<TouchType>{TouchBegan, TouchReleased}));
}

TEST_F(ItemWidgetsTest, UpdatedContentKeepsTheSize) {
    items().addUserItem(3300, 9);
    ImageAndNumNode* n = node(3100, 4);
    ASSERT_NE(n, nullptr);
    const engine::Size before = n->getContentSize();
    // Changes item and count together. With 9 held, a need of 12345678 is short and a need of 9 is
    // exactly enough, which pins the comparison at its edge. Eight digits in place of one must not
    // alter the node's size.
    n->updataContent(3300, 12345678);
    EXPECT_EQ(n->getCountLabel()->getString(), "12345678");
    EXPECT_EQ(n->getCountLabel()->getColor(), ImageAndNumNode::kShortColor);
    EXPECT_EQ(n->getIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("item_3300.png"));
    EXPECT_EQ(n->getContentSize(), before);
    n->updataContent(3300, 9);
    EXPECT_EQ(n->getCountLabel()->getColor(), ImageAndNumNode::kEnoughColor);
}

TEST_F(ItemWidgetsTest, TileButtonLeadsToTheMapTheAcademyOrARefusal) {
    // Research 8106 is the id that the research item row expects to find in the script manager
    // after its button was pressed.
    ZQResearchInfoLevel* yields = openResearch(8106);
    yields->setRlid(8600);
    const struct {
        const char* name;
        int iiid;
        int kingdomState;
        const char* toast;  // null: none
        bool map;
        bool academy;
    } cases[] = {
        {"material, kingdom locked", 3100, -1, "Kingdom locked", false, false},
        {"material, kingdom open", 3100, 0, nullptr, true, false},
        {"research item", 3300, -1, nullptr, false, true},
        {"nothing yields it", 3400, -1, "Not researchable", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets keep the rows apart. The row after the academy expects research id 0 and
        // would otherwise read the 8106 left there, and toasts of an earlier row would show up in
        // toastTexts().
        ClewFont::getInstance()->reset();
        myAccount->setPScriptManager(new ScriptManager());
        kingdom(c.kingdomState);
        // Puts one ordinary window under the card. It makes the difference visible between the
        // academy, which closes all windows (count 0), and the other outcomes, which leave this
        // one open (count 1).
        GotoShopLayer* below = GotoShopLayer::createGotoShopLayer(false);
        ASSERT_NE(below, nullptr);
        below->addAtSceneCenter(false, false);
        frames().runFor(0.5);
        ImageAndNumNode* n = node(c.iiid, 1);
        ASSERT_NE(n, nullptr);
        ItemShowView* tile = openTile(n);
        ASSERT_NE(tile, nullptr);
        // Registers as observer on construction and leaves at the end of the loop body, so its
        // count starts at 0 for each row. It must exist before the tap, since the post comes while
        // the press is handled.
        Heard map("ITEM_MAP_SHOW");
        tap(tile->getActionButton());
        frames().runFor(0.5);
        EXPECT_EQ(tileOnScene(), nullptr) << "the card goes first";
        EXPECT_EQ(toastTexts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        if (c.toast != nullptr) {
            auto* label = dynamic_cast<engine::Label*>(
                ClewFont::getInstance()->getShownNotices().at(0)->getChildByName(ClewFont::kTextName));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getColor(), ImageAndNumNode::kToastColor);
        }
        EXPECT_EQ(map.count, c.map ? 1 : 0);
        if (c.map) {
            EXPECT_EQ(map.last, 3100);
        }
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), c.academy ? 0 : 1) << "all windows close";
        EXPECT_EQ(myAccount->getPScriptManager()->getResearchId(), c.academy ? 8106 : 0);
        closeAllWindows();
        n->removeFromParent();
    }
}

}  // namespace
}  // namespace academy_test
