// The fusion window: the merge and its looks, the locked slots, a new main pet, the fusion's checks and request, the
// quality guide, the cues and the tabs.
#include <algorithm>

#include "FusionFixture.h"

#include "Features/Fusion/ExpInherit.h"
#include "Features/Fusion/FousionAction.h"
#include "Features/Fusion/ImageAndNumNode.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/TableUi.h"

namespace fusion_test {
namespace {

// Drives the fusion window mostly through taps on its cards, slots, buttons and tabs, and reads
// the outcome from its panel, the pet and item models, and the requests the server receives. A
// test usually owns a few pets, opens the window, and has pick() set a main pet and put vices into
// slots. A started fusion passes through the confirmation, the item check, the cards' flight, one
// request and a closing light, with touches off from the flight until the light ends. Tests run
// frames to move between these stages, so the order of waits and checks matters.
const engine::Color3B kIdle{183, 184, 174};
const engine::Color3B kOpen{90, 170, 197};
const engine::Color3B kStart{155, 155, 155};
const engine::Color3B kSteady{254, 224, 131};
const engine::Color3B kValue{51, 51, 51};

// The helpers read a window without changing it, apart from ownTheMergePets(), which fills the pet
// model and therefore has to run before the window opens.
class FousionSelectTest : public FusionTest {
protected:
    void SetUp() override {
        FusionTest::SetUp();
        // Unlocks slots 1 and 2: a last value of 0 opens the function, and the test of the locked
        // slots loads it again with -1.
        functions({{"FUNCTION_FUSION2", 1, 0}}, 6001, "TXT_");
    }
    static std::string label(FousionSelect* w, const char* name) { return textOf(w->getPanelLabel(name)); }
    // An empty slot reads as 0. The guide's preview pet has upid 0 too, so this helper cannot tell
    // it from an empty slot.
    static std::vector<int> slotUpids(FousionSelect* w) {
        return {w->getSlotUpid(0), w->getSlotUpid(1), w->getSlotUpid(2)};
    }
    /** Whether slot i carries a child of that tag, and it is shown. */
    static std::pair<bool, bool> icon(FousionSelect* w, int i, int tag) {
        // A missing slot, a missing icon and a hidden icon can be told apart only in part: the
        // first two give {false, false}, the last {true, false}.
        TameButton* slot = w->getSlot(i);
        engine::Node* child = slot != nullptr ? slot->getChildByTag(tag) : nullptr;
        return {child != nullptr, child != nullptr && child->isVisible()};
    }
    static CommonDialog* dialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    /** Main 1 {1, 2, 3} of form 2005; vices 2 {3, 4}, 3 {4, 5} and 4 {6} of its line. */
    static void ownTheMergePets() {
        // The qualities overlap on purpose: 3 is shared by the main pet and pet 2, and 4 is
        // brought by both pet 2 and pet 3. Merging 1, 2 and 3 gives 1 to 5, and pet 4 adds 6.
        pet(1, 2005, {1, 2, 3});
        pet(2, 2006, {3, 4});
        pet(3, 2007, {4, 5});
        pet(4, 2008, {6});
    }
};

// Follows one window from no pet through a main pet and two vices and back to the main pet alone.
// The button's colour goes from start to idle to open on the way, and the panel is worked out anew
// after each change of a slot.
TEST_F(FousionSelectTest, VicePetsMergeIntoTheMainPetsLettersLightsAndGain) {
    ownTheMergePets();
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getFusionButton()->getColor(), kStart);
    EXPECT_EQ(w->getMainPet(), nullptr);

    pick(w, 1, {});
    EXPECT_EQ(w->getFusionButton()->getColor(), kIdle) << "a main pet, no fusion pending";
    EXPECT_EQ(w->getChosenUpids(), (std::vector<int>{1}));
    ASSERT_NE(w->getItemNode(), nullptr);
    EXPECT_EQ(w->getItemNode()->getIiid(), kItem);
    EXPECT_EQ(w->getItemNode()->getNeed(), kNeed);

    pick(w, 1, {{0, 2}, {1, 3}});  // the main chooser again clears nothing yet to clear, then two vices
    EXPECT_EQ(w->getFusionButton()->getColor(), kOpen);
    EXPECT_EQ(w->getChosenUpids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->getMerged(), ids(1, 5));
    // The list of new qualities keeps duplicates, as pets 2 and 3 both bring 4. The gain counts 4
    // once: 4 and 5 make two qualities at 5 % each.
    EXPECT_EQ(w->getNewQualities(), (std::vector<int>{4, 4, 5}));
    EXPECT_EQ(w->getSharedQualities(), (std::vector<int>{3}));
    EXPECT_EQ(label(w, "damagelast"), "+10%") << "a gain of two at 5 % each";
    // Panel labels are found by their exact names, and these two differ in the case of their
    // "last".
    EXPECT_EQ(label(w, "healthLast"), "+10%");
    EXPECT_EQ(coloured(w->getLetterSprites()), ids(1, 5));
    EXPECT_EQ(coloured(w->getQualitySprites()), ids(1, 5));

    // Half of the 0.5 s fade, so a blinking light is caught partly transparent instead of at an
    // end of its cycle.
    frames().runFor(0.25f);
    FousionAction* lights = w->getLights();
    for (int q = 1; q <= 12; ++q) {
        SCOPED_TRACE(q);
        engine::Sprite* light = lights->getLight(q);
        ASSERT_NE(light, nullptr);
        // Quality 3 is in both the main pet and a vice and glows steadily; 4 and 5 are new and
        // blink. The main pet's own 1 and 2, which no vice shares, stay dark like the qualities
        // nobody has.
        const bool shared = q == 3;
        const bool blinking = q == 4 || q == 5;
        EXPECT_EQ(light->isVisible(), shared || blinking);
        if (shared) {
            EXPECT_EQ(light->getColor(), kSteady);
            EXPECT_EQ(light->getOpacity(), 255);
            EXPECT_EQ(light->getNumberOfRunningActions(), 0);
        }
        if (blinking) {
            EXPECT_LT(light->getOpacity(), 255) << "fading out over 0.5 s";
        }
    }

    // Taking the vices out again: the gain text empties and one badge stays, centred; the button keeps its colour.
    tap(w->getSlot(1));
    EXPECT_EQ(w->getMerged(), ids(1, 4));
    EXPECT_EQ(label(w, "damagelast"), "+5%");
    tap(w->getSlot(0));
    EXPECT_EQ(w->getMerged(), ids(1, 3));
    EXPECT_EQ(w->getChosenUpids(), (std::vector<int>{1}));
    // No gain is shown as empty text, not as "+0%".
    EXPECT_EQ(label(w, "damagelast"), "");
    engine::Node* panel = w->getRightPanel();
    // With no merge to show, the main badge moves to the middle of the panel, and the merged badge
    // and the arrow are hidden but remain as children.
    EXPECT_EQ(panel->getChildByTag(FousionSelect::kMainBadgeTag)->getPositionX(), panel->getContentSize().width / 2);
    EXPECT_FALSE(panel->getChildByTag(FousionSelect::kMergedBadgeTag)->isVisible());
    EXPECT_FALSE(panel->getChildByTag(FousionSelect::kBadgeArrowTag)->isVisible());
    EXPECT_EQ(w->getFusionButton()->getColor(), kOpen);
    EXPECT_EQ(coloured(w->getLetterSprites()), ids(1, 3));
}

// Two new qualities give 2 x 5 % = 10 %. Twelve would give 60 % by that rule, but gaining all of
// them counts as 100 %. A main pet that already has one gains eleven, so the share applies again
// with 55 %, even though the merge holds all twelve.
TEST_F(FousionSelectTest, TheGainIsEachQualitysShareOrTheMaximumForAllTwelve) {
    const struct {
        std::vector<int> main;
        std::vector<int> vice;
        const char* gain;
    } cases[] = {{{1, 2, 3}, {4, 5}, "+10%"}, {{}, ids(1, 12), "+100%"}, {{1}, ids(1, 12), "+55%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        pets().changeMyPetBreedInfoAllVector({});
        ZQMyPetBreedInfo* main = pet(1, 2005, c.main);
        pet(2, 2006, c.vice);
        FousionSelect* w = openFusion(main);
        ASSERT_NE(w, nullptr);
        pick(w, 1, {{0, 2}});
        EXPECT_EQ(label(w, "damagelast"), c.gain);
        w->removeFromParent();
        // One frame passes after the removal and before the pets behind the window are replaced by
        // the next case.
        frames().step();
    }
}

// The lock is checked before the main pet: slot 2 reports the locked function even while no main
// pet is chosen, whereas the open slot 0 asks for one.
TEST_F(FousionSelectTest, SlotTapsNeedAMainPetAndLockedSlotsToastTheirTarget) {
    functions({{"FUNCTION_FUSION2", 1, -1}}, 6001, "TXT_");
    ownTheMergePets();
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon(w, i, FousionSelect::kLockIconTag).first, i > 0) << i;
    tap(w->getSlot(0));
    tap(w->getSlot(2));
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{
                                 {"Choose a main pet first", kRed}, {"TXT_FUNCTION_FUSION2", kRed}}));
    pick(w, 1, {{0, 2}});
    tap(w->getSlot(1));
    // The list holds just the toast of this tap, so the two from before are no longer counted.
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_FUNCTION_FUSION2", kRed}}));
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w) << "no chooser for a locked slot";
}

// Slots 0 and 2 are filled and slot 1 is left empty, so the clearing has to reach past a gap. Pet
// 5 has the single quality 7, so anything left from the old vices would show up in the merge.
TEST_F(FousionSelectTest, ANewMainPetClearsEveryViceSlot) {
    ownTheMergePets();
    pet(5, 2010, {7});
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    pick(w, 1, {{0, 2}, {2, 3}});
    ASSERT_EQ(slotUpids(w), (std::vector<int>{2, 0, 3}));
    pick(w, 5, {});
    EXPECT_EQ(w->getMainPet()->getUpid(), 5);
    EXPECT_EQ(slotUpids(w), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(w->getChosenUpids(), (std::vector<int>{5}));
    EXPECT_EQ(w->getMerged(), (std::vector<int>{7}));
    // The slot's button is fetched after the change of main pet instead of being kept from before.
    const TameButton* last = w->getSlot(2);
    EXPECT_TRUE(last != nullptr && last->getIsGrey());
    EXPECT_TRUE(icon(w, 0, FousionSelect::kAddIconTag).second) << "slot 0 open again";
    EXPECT_TRUE(icon(w, 2, FousionSelect::kAddIconTag).second) << "open again, the second slots being unlocked";
}

// The checks run in a fixed order: first the main pet, then a vice, and the dialog only when both
// are there.
TEST_F(FousionSelectTest, TheFusionButtonChecksThePetsThenConfirmsNamingTheFirstVice) {
    ownTheMergePets();
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    tap(w->getFusionButton());
    pick(w, 1, {});
    tap(w->getFusionButton());
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"No main pet", kRed}, {"No vice pet", kRed}}));
    // Slot 0 stays empty and pet 3 sits before pet 2. The dialog names pet 3, form 2007, so it
    // goes by slot position and not by the lowest upid.
    pick(w, 1, {{1, 3}, {2, 2}});
    tap(w->getFusionButton());
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->getTextLabel(), nullptr);
    EXPECT_EQ(confirm->getTextLabel()->getString(), "N2007 Lv1 into N2005 Lv1") << "the vice of the first filled slot";
    ASSERT_NE(confirm->getWarningLabel(), nullptr);
    EXPECT_EQ(confirm->getWarningLabel()->getString(), "N2007 Lv1 goes");
    settle(confirm);
    tap(confirm->getLeftButton());
    // The cancelled dialog needs a moment to close before the fusion window is on top again.
    frames().runFor(0.5f);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w) << "cancel closes the dialog only";
    EXPECT_EQ(slotUpids(w), (std::vector<int>{0, 3, 2}));
}

// The fusion needs 5 of the item. Holding 3 asks for 2, and holding none asks for all 5, whether
// the pocket has a record of 0 or no record at all. With 5 or more no purchase window opens.
TEST_F(FousionSelectTest, TheItemCheckBuysOnlyWhatIsMissing) {
    ownTheMergePets();
    const struct {
        const char* why;
        int held;  // -1: no pocket record
        std::vector<int> bought;  // empty: the fusion starts at once
    } cases[] = {{"3 of 5", 3, {2}}, {"no record", -1, {5}}, {"a record of 0", 0, {5}}, {"all 5", 5, {}}, {"more", 9, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.held < 0) {
            // Only a new account has no pocket record. It also has neither guide manager nor pets,
            // so both are set up again.
            freshAccount();
            myAccount->setPGuideScriptManager(new GuideScriptManager());
            ownTheMergePets();
        } else {
            // held() gives 0 for a missing record as well as for an empty one, so a record is
            // added first and then hold() sets the count the case asks for.
            if (held(kItem) == 0) items().addUserItem(kItem, 1);
            hold(c.held);
        }
        ASSERT_EQ(held(kItem), std::max(c.held, 0));
        FousionSelect* w = openFusion(pets().getMyPetBreedInfoForUpid(1));
        ASSERT_NE(w, nullptr);
        pick(w, 1, {{0, 2}});
        // Called directly, which skips the button's checks and the confirmation and goes straight
        // to the item check.
        w->createqualityIng();
        auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getTopWindow());
        EXPECT_EQ(buy != nullptr, !c.bought.empty());
        if (buy != nullptr) {
            EXPECT_EQ(buy->getIds(), (std::vector<int>{kItem}));
            EXPECT_EQ(buy->getCounts(), c.bought);
            EXPECT_TRUE(w->getFusionButton()->isEnabled()) << "nothing starts before the purchase";
            ASSERT_NE(buy->delegate, nullptr);
            // The purchase window reports back through its delegate, here the fusion window, and
            // that call is what sets the cards flying.
            buy->delegate->GemsBuyBtnClick(buy);  // what a purchase calls
            buy->removeFromParent();
        }
        EXPECT_FALSE(w->getFusionButton()->isEnabled()) << "the cards fly with touches off";
        w->removeFromParent();
        // Lets more time pass with the window gone, so that anything it left running would show up
        // here and not in the middle of the next case.
        frames().runFor(1.f);
    }
}

// The body is the main pet's upid followed by three places for vices. Slots holding 2, 4, 3 are
// sent as 4, 3, 2, and a single vice 3 from slot 1 is sent as 3, 0, 0, so slot positions are not
// passed on and unused places are 0.
TEST_F(FousionSelectTest, TheFusionIsSentOnceWithTheViceUpidsSortedDescending) {
    connect();
    const struct {
        const char* why;
        std::vector<std::pair<int, int>> vices;  // slot, upid
        std::vector<int32_t> sent;
        std::vector<int> qualities;  // the main pet's afterwards
    } cases[] = {
        {"three vices", {{0, 2}, {1, 4}, {2, 3}}, {1, 4, 3, 2}, ids(1, 6)},
        {"one vice in slot 1", {{1, 3}}, {1, 3, 0, 0}, ids(1, 5)},
    };
    // The server is shared by both cases and keeps its messages, so the expected count grows with
    // each fusion.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The fusion before has used up its vices and changed the main pet, so the pets are built
        // again.
        pets().changeMyPetBreedInfoAllVector({});
        ownTheMergePets();
        if (held(kItem) == 0) items().addUserItem(kItem, 1);
        hold(kNeed);
        // Drops the earlier events, because the analytics check below expects exactly one for this
        // fusion.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        // The pet window is open beneath the fusion window so that its grid and detail page can
        // react to the finished fusion. The note log is set up after it, which keeps notes posted
        // during its opening out of the count.
        PetMypets* myPets = openMyPets(1);
        ASSERT_NE(myPets, nullptr);
        model_test::NoteLog refreshed({"CHANGE_PET_Attack_UP"});
        FousionSelect* w = openFusion(nullptr);
        ASSERT_NE(w, nullptr);
        pick(w, 1, c.vices);
        tap(w->getFusionButton());
        CommonDialog* confirm = dialog();
        ASSERT_NE(confirm, nullptr);
        settle(confirm);
        tap(confirm->getRightButton());
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w) << "the dialog closed";
        EXPECT_FALSE(w->getFusionButton()->isEnabled());
        // The confirmation starts the flight but sends nothing yet, so the count is still that of
        // the cases before.
        EXPECT_EQ(server.received(326689).size(), sent) << "nothing before a card arrives";

        // A little longer than the flight, so that the cards have landed.
        frames().runFor(FousionSelect::kFlySeconds + 0.1f);
        ++sent;
        const auto bodies = bodiesAt(server, 326689, sent);
        // In the first case three cards land, and still one request is added, so landing must not
        // send once per card.
        ASSERT_EQ(bodies.size(), sent) << "one request for all the cards";
        EXPECT_EQ(bodies.back(), body(c.sent));
        std::vector<int> qualities = w->getMainPet()->getQuality();
        std::sort(qualities.begin(), qualities.end());
        EXPECT_EQ(qualities, c.qualities);
        EXPECT_EQ(w->getMainCard()->getQuality(), static_cast<int>(c.qualities.size()));
        // The vices are gone from the player's pets as soon as the request is out.
        for (const auto& [slot, upid] : c.vices) EXPECT_EQ(pets().getMyPetBreedInfoForUpid(upid), nullptr) << upid;
        EXPECT_EQ(held(kItem), 0);
        EXPECT_EQ(slotUpids(w), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(w->getChosenUpids(), (std::vector<int>{1}));
        EXPECT_EQ(label(w, "damagelast"), "");
        EXPECT_EQ(w->getFusionButton()->getColor(), kIdle);
        EXPECT_EQ(refreshed.count({"CHANGE_PET_Attack_UP"}), 2) << "the grid's refresh and its detail page's, once";
        const auto flurry = flurryParams();
        EXPECT_EQ(std::count_if(flurry.begin(), flurry.end(), [](const std::string& p) {
                      // The quotes are searched for with their backslashes because the pet's form
                      // sits in the event as JSON inside a JSON string.
                      return p.find("FusionPets") != std::string::npos && p.find(R"({\"piid\":\"2005\"})") != std::string::npos;
                  }),
                  1)
            << ::testing::PrintToString(flurry);

        // The values blink five times (0.6 s each) and touches come back with the background light (1.5 s).
        engine::Label* damage = w->getPanelLabel("damageNum");
        EXPECT_GT(damage->getNumberOfRunningActions(), 0);
        EXPECT_GT(w->getPanelLabel("healthNum")->getNumberOfRunningActions(), 0);
        EXPECT_FALSE(w->getFusionButton()->isEnabled());
        // The light ends after 1.5 s and the blinking after 5 x 0.6 = 3 s, so touches return while
        // the values still blink. That is why there are two separate waits, and why the label's
        // colour is checked after the second.
        EXPECT_TRUE(until([&] { return w->getFusionButton()->isEnabled(); }));
        EXPECT_TRUE(w->getCloseButton()->isEnabled());
        EXPECT_TRUE(w->getTouchColse());
        EXPECT_TRUE(until([&] { return damage->getNumberOfRunningActions() == 0; }));
        EXPECT_EQ(damage->getColor(), kValue);
        w->removeFromParent();
        myPets->removeFromParent();
        frames().step();
    }
}

// During the guide the window ignores the pet it is given and starts without a main pet. The
// preview pet stands in as the vice and brings qualities 1 and 3, the item need drops to 0, and a
// request of its own kind is sent.
TEST_F(FousionSelectTest, TheQualityGuideFusesThePreviewPetWithoutDialogs) {
    connect();
    ZQMyPetBreedInfo* start = pet(1, 2003, {2}, 4);
    start->setGetway(1);
    pet(2, 2003, {5}, 9);
    // With no record of the item, an ordinary fusion would stop at the purchase window, so getting
    // past it shows that the guide skips that step.
    ASSERT_EQ(items().getUserItemForItemVector(kItem), nullptr) << "no record of the item";
    FousionSelect* w = openFusion(pets().getMyPetBreedInfoForUpid(2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getMainPet(), nullptr) << "whatever pet was passed";
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    EXPECT_EQ(guide->getScriptValue(), 1090010) << "the fusion guide is loaded";

    // The script is halted while the pets are picked, then started again below and moved to the
    // step of the fusion button.
    guide->stopScript();
    pick(w, 1, {{0, 0}});  // the preview pet has no upid
    EXPECT_EQ(w->getItemNode()->getNeed(), 0);
    EXPECT_EQ(w->getMerged(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->getNewQualities(), (std::vector<int>{1, 3}));

    guide->initFusionPet();
    guide->setScriptIndex(1090100);  // its cue marks the fusion button as the guide's
    ASSERT_EQ(w->getFusionButton()->getButtonType(), 1);
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    tap(w->getFusionButton());
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w) << "neither the confirmation nor the buy dialog";
    frames().runFor(FousionSelect::kFlySeconds + 0.1f);
    // After the main pet's upid 1 the body lists the new qualities 1 and 3. No vice upid is sent,
    // as the preview pet has none.
    EXPECT_EQ(bodiesAt(server, 326718, 1), (std::vector<std::vector<uint8_t>>{body({1, 1, 3})}));
    EXPECT_TRUE(server.received(326689).empty());
    EXPECT_EQ(start->getQuality().size(), 3u);
    // The script moved on from 1090100 by itself, without the test touching it after the tap.
    EXPECT_EQ(guide->getScriptValue(), 1090110) << "the window reported the fusion";
}

// Each cue is a posted notification, and the hand's shield must end up centred on the node it
// names.
TEST_F(FousionSelectTest, TheCuesPointTheHandAtTheirNodes) {
    ownTheMergePets();
    FousionSelect* w = openFusion(pets().getMyPetBreedInfoForUpid(1));
    ASSERT_NE(w, nullptr);
    const struct {
        const char* cue;
        engine::Node* node;
    } cases[] = {{"GUIDE_FUSION_ADD_HERO_PET_BUTTON", w->getMainCard()},
                 {"GUIDE_FUSION_PET_FUSION_ADD_PET", w->getSlot(0)},
                 {"GUIDE_FUSION_PET_FUSION_BUTTON", w->getFusionButton()},
                 {"GUIDE_PETS_FUSION_CLOSE_BUTTON", w->getCloseButton()}};
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        // The hand is a single shared object, so it is dismissed first; otherwise one still
        // showing from the previous cue would satisfy the check.
        hand->dismissArrowsSprite();
        post(c.cue);
        frames().step();
        ASSERT_TRUE(hand->isShowArrow());
        const engine::Vec2 centre = engine::test::Touches::centreOf(c.node);
        // The shield's middle is converted to world space, because it and the target hang under
        // different parents and their own positions cannot be compared.
        const engine::Vec2 shield = hand->getShield()->convertToWorldSpace(
            engine::Vec2(hand->getShield()->getContentSize().width / 2, hand->getShield()->getContentSize().height / 2));
        EXPECT_NEAR(shield.x, centre.x, 1.f);
        EXPECT_NEAR(shield.y, centre.y, 1.f);
    }
    // The cue for the fusion button also changes its type to 1, the state the quality guide test
    // relies on.
    EXPECT_EQ(w->getFusionButton()->getButtonType(), 1);
}

// Returning to the fusion tab rebuilds it instead of showing it as it was left, so the pet given
// at the opening is gone and the button is back in its start colour.
TEST_F(FousionSelectTest, TheTransferTabShowsAndTheFusionTabComesBackWithoutAMainPet) {
    ownTheMergePets();
    FousionSelect* w = openFusion(pets().getMyPetBreedInfoForUpid(1));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getMainPet(), nullptr);
    const auto& tabs = w->getTabBar()->getTabs();
    ASSERT_EQ(tabs.size(), 2u);
    tap(tabs[1]);
    EXPECT_TRUE(w->getTransferTab()->isVisible());
    EXPECT_FALSE(w->getThisContent()->isVisible());
    tap(tabs[0]);
    EXPECT_FALSE(w->getTransferTab()->isVisible());
    EXPECT_TRUE(w->getThisContent()->isVisible());
    EXPECT_EQ(w->getMainPet(), nullptr);
    EXPECT_TRUE(w->getChosenUpids().empty());
    EXPECT_EQ(w->getFusionButton()->getColor(), kStart);
    // The card is asked for again after the return, since the rebuild may have put a new one in
    // place. Picking pet 2 afterwards shows that the new nodes react to taps.
    ASSERT_NE(w->getMainCard(), nullptr);
    EXPECT_TRUE(w->getMainCard()->getChildByTag(FousionSelect::kAddIconTag)->isVisible());
    pick(w, 2, {});
    EXPECT_EQ(w->getMainPet()->getUpid(), 2) << "the rebuilt tab works";
}

// Obeying a tab press here would rebuild the fusion tab, as the test before shows, and lose the
// main pet while the flight or the light still needs it. The presses must therefore change nothing
// until the light ends.
TEST_F(FousionSelectTest, TabPressesWhileTheFusionRunsChangeNothingAndTheWindowClosesAgainAfterIt) {
    connect();
    ownTheMergePets();
    if (held(kItem) == 0) items().addUserItem(kItem, 1);
    hold(kNeed);
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    pick(w, 1, {{0, 2}});
    tap(w->getFusionButton());
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    settle(confirm);
    tap(confirm->getRightButton());
    const auto& tabs = w->getTabBar()->getTabs();
    ASSERT_EQ(tabs.size(), 2u);

    // To the transfer and back within the flight, then once more during the light.
    tap(tabs[1]);
    tap(tabs[0]);
    EXPECT_TRUE(w->getThisContent()->isVisible());
    EXPECT_FALSE(w->getTransferTab()->isVisible());
    EXPECT_EQ(bodiesAt(server, 326689, 1).size(), 1u) << "the flying card arrived and sent the fusion";
    ASSERT_NE(w->getMainPet(), nullptr) << "the fusion tab was not rebuilt";
    EXPECT_FALSE(w->getCloseButton()->isEnabled()) << "the light still runs";
    tap(tabs[1]);
    tap(tabs[0]);
    EXPECT_FALSE(w->getTransferTab()->isVisible());

    // The close button coming back marks the end of the light. Closing by touch, the fusion button
    // and the tabs must all work again from then on.
    EXPECT_TRUE(until([&] { return w->getCloseButton()->isEnabled(); }));
    EXPECT_TRUE(w->getTouchColse());
    EXPECT_TRUE(w->getFusionButton()->isEnabled());
    EXPECT_EQ(w->getMainPet()->getUpid(), 1);
    tap(tabs[1]);
    EXPECT_TRUE(w->getTransferTab()->isVisible()) << "the tabs answer again";
}

// Both names have the form of text keys. They pass through the chooser, the panel and the two
// texts of the confirmation, and a lookup at any of these places would replace what the player
// typed.
TEST_F(FousionSelectTest, ANameThePlayerTypedIsShownAsTypedNotAsTheTextOfThatKey) {
    ownTheMergePets();
    ZQMyPetBreedInfo* main = pets().getMyPetBreedInfoForUpid(1);
    ZQMyPetBreedInfo* vice = pets().getMyPetBreedInfoForUpid(2);
    main->setName("TXT_BASE_OK");
    main->setIsChangeName(true);
    vice->setName("TXT_BASE_CANCEL");
    vice->setIsChangeName(true);
    FousionSelect* w = openFusion(nullptr);
    ASSERT_NE(w, nullptr);
    // The chooser is opened and worked by hand for the main pet, because its name label has to be
    // read before OK closes it. The vice can go through choose().
    tap(w->getMainCard());
    SelectPet* c = chooser();
    ASSERT_NE(c, nullptr);
    settle(c);
    tapCandidate(c, 1);
    EXPECT_EQ(textOf(c->getContent()->getChildByTag(SelectPet::kNameTag)), "TXT_BASE_OK") << "the chooser";
    tap(c->getContent()->getChildByName(SelectPet::kOkName));
    frames().runFor(0.5);
    EXPECT_EQ(label(w, "namelabel"), "TXT_BASE_OK") << "the panel";
    tap(w->getSlot(0));
    choose(2);
    tap(w->getFusionButton());
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getTextLabel()->getString(), "TXT_BASE_CANCEL Lv1 into TXT_BASE_OK Lv1") << "the confirmation";
    EXPECT_EQ(confirm->getWarningLabel()->getString(), "TXT_BASE_CANCEL Lv1 goes");
}

}  // namespace
}  // namespace fusion_test
