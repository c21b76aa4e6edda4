// The experience transfer tab: its arithmetic and cost table, the boxes, the payment, the request and the result card.
#include "FusionFixture.h"

#include "Features/Fusion/ExpInherit.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "UI/CommonDialog.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/harness/LogCapture.h"

namespace fusion_test {
namespace {

// The feed table puts level L at 100 L experience; the species' top level 30 is at 2900.
constexpr int kTopExp = 2900;

// A transfer runs in this order: both pets are chosen, the two boxes appear, a box button leads to
// a dialog or straight to payment, the request goes out, the effect "heti" plays, and the result
// card appears on the scene. The helpers cover the first steps and read back the rest. pet(),
// choose(), tap(), settle() and until() come from the base fixture.
class ExpInheritTest : public FusionTest {
protected:
    /** The transfer tab of an open fusion window, chosen through its tab. */
    ExpInherit* openTab() {
        // No main pet is passed, since these tests do not use the fusion tab. A window that fails
        // to open comes back as null, which callers turn into a failed assertion instead of a
        // crash.
        FousionSelect* w = openFusion(nullptr);
        if (w == nullptr) return nullptr;
        tap(w->getTabBar()->getTabs().at(1));
        return w->getTransferTab();
    }
    /** Both pets chosen through the cards and the chooser. */
    void chooseBoth(ExpInherit* tab, int giver, int receiver) {
        // The transmitter is chosen first, so the receiver's choice completes the pair and brings
        // up the boxes. The test of the boxes chooses in the other order.
        tap(tab->getCard(ExpInherit::kTransmitterTag));
        choose(giver);
        tap(tab->getCard(ExpInherit::kReceiverTag));
        choose(receiver);
    }
    // Looks at the topmost window alone, so the result is null both when no window is open and
    // when a window of another type lies over a dialog.
    static CommonDialog* dialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    /** The transfer's result card on the running scene, or null. */
    static BattleEndAction* resultCard() {
        // The card is a direct child of the running scene and not of the fusion window, so the
        // children are searched one level deep and the first match is taken.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* card = dynamic_cast<BattleEndAction*>(child)) return card;
        }
        return nullptr;
    }
    static std::string running(const ExpInherit* tab) {
        // The effect node carries its animation manager as its user object. Without one the helper
        // returns a name that matches no sequence, so a comparison fails with a readable value.
        auto* timeline = dynamic_cast<engine::AnimationManager*>(tab->getEffect()->getUserObject());
        return timeline != nullptr ? timeline->getRunningSequenceName() : "<none>";
    }
    /** Opens the tab on a giver 1 (form 2001) and a receiver 2 (form 2002) of those experiences, both chosen. */
    ExpInherit* twoPets(int giverExp, int receiverExp) {
        // Experience is set before the tab opens, so that the cards, the chooser's order and the
        // costs are all worked out from these numbers.
        pet(1, 2001)->setExp(giverExp);
        pet(2, 2002)->setExp(receiverExp);
        ExpInherit* tab = openTab();
        if (tab != nullptr) chooseBoth(tab, 1, 2);
        return tab;
    }
};

// In the first case the receiver lacks 2900 - 2800 = 100, and at 50 % that takes 200 from the
// transmitter, who keeps 500 - 200 = 300. In the second the transmitter has less than the 200
// needed, so all 150 go and the receiver gains 75, ending at 2875. In the third 33 % of 7 is 2.31,
// which becomes 2.
TEST_F(ExpInheritTest, TheReceiverFillsUpToItsTopAndTheRestStaysWithTheTransmitter) {
    const struct {
        const char* why;
        int giver, receiver, top, percent;
        int keeps, receiverEnds, transferred;
    } cases[] = {
        {"100 below the top at 50 %: need 200", 500, 2800, kTopExp, 50, 300, kTopExp, 200},
        {"below the need: all of it, at the percent", 150, 2800, kTopExp, 50, 0, 2875, 150},
        {"the share truncated", 7, 0, 1000, 33, 0, 2, 7},
        {"a need past 32 bits", 2000000000, 0, 2000000000, 1, 0, 20000000, 2000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // In the last case a gap of 2000000000 at 1 % needs 200000000000, more than an int holds,
        // so the need has to be worked out in a wider type before it is compared with what the
        // transmitter owns.
        const ExpInherit::Transfer t = ExpInherit::compute(c.giver, c.receiver, c.top, c.percent);
        EXPECT_EQ(t.transmitterKeeps, c.keeps);
        EXPECT_EQ(t.receiverExp, c.receiverEnds);
        EXPECT_EQ(t.transferred, c.transferred);
        // The gain is what arrives at the receiver, not what leaves the transmitter: 100 against
        // 200 in the first case.
        EXPECT_EQ(t.gained, c.receiverEnds - c.receiver);
    }
    EXPECT_EQ(ExpInherit::cost(550, 100, 10), 10) << "550 / 100 raised to the minimum";
    EXPECT_EQ(ExpInherit::cost(550, 1000, 2), 2);
    EXPECT_EQ(ExpInherit::cost(5000, 100, 10), 50);
}

// Each string of the array holds a pair of numbers, and the table is their flat sequence. The bare
// 7 in the second case is not a string, so it adds nothing and is not logged. Text that is no JSON
// gives an empty table and a log entry.
TEST_F(ExpInheritTest, TheCostTableReadsEveryNumberOfItsTexts) {
    const struct {
        const char* value;  // the JSON text of the global
        std::vector<int> table;
        bool logged;
    } cases[] = {{R"([\"100,10\",\"1000,2\"])", {100, 10, 1000, 2}, false},
                 {R"([\"100,10\",7,\"1000,2\"])", {100, 10, 1000, 2}, false},
                 {"not json", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The array is itself the text of a JSON string, which is why its quotes are escaped
        // inside the raw literals. The reload is what makes the new file take effect.
        fixtures().json("res/sc/globals.sc", std::string(R"({"s_globals":{"GLOBAL_EXP_TRANSFER_COST":")") + c.value + "\"}}");
        ScDataManager::getInstance()->reLoadALLSC();
        // The capture starts after the reload, so a message found in it was logged while the table
        // was being read.
        engine::test::LogCapture log;
        EXPECT_EQ(ExpInherit::readCostTable(), c.table);
        EXPECT_EQ(log.contains(ExpInherit::kBadCostTable), c.logged);
    }
}

// One bad value takes away both boxes, not just the one it belongs to: a negative gem divisor
// removes the normal box too, and a normal percent of 0 removes the perfect one. The divisors 0
// and -5 cannot price a transfer, and a percent of 0 gives no finite need.
TEST_F(ExpInheritTest, OnlyACostTableAndPercentsThatCanPriceATransferOfferOne) {
    const struct {
        const char* why;
        const char* table;
        int normalPercent;
        bool boxes;
    } cases[] = {{"four numbers", R"([\"100,10\",\"1000,2\"])", 50, true},
                 {"three numbers", R"([\"100,10\",\"1000\"])", 50, false},
                 {"no coins per experience", R"([\"0,10\",\"1000,2\"])", 50, false},
                 {"no gems per experience", R"([\"100,10\",\"-5,2\"])", 50, false},
                 {"a percent of 0", R"([\"100,10\",\"1000,2\"])", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fixtures().json("res/sc/globals.sc", std::string(R"({"s_globals":{"GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":100,)") +
                                                 R"("GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":)" + std::to_string(c.normalPercent) +
                                                 R"(,"GLOBAL_EXP_TRANSFER_COST":")" + c.table + "\"}}");
        ScDataManager::getInstance()->reLoadALLSC();
        // Each case starts from an empty pet list, because twoPets() adds upids 1 and 2 again.
        pets().changeMyPetBreedInfoAllVector({});
        ExpInherit* tab = twoPets(500, 2800);
        ASSERT_NE(tab, nullptr);
        // The choice itself still works without boxes, which shows that missing boxes come from
        // the table or the percent and not from a pet that was not chosen.
        EXPECT_EQ(tab->getChosenUpids(), (std::array<int, 2>{1, 2}));
        EXPECT_EQ(tab->getBox(ExpInherit::kNormal) != nullptr, c.boxes);
        EXPECT_EQ(tab->getBox(ExpInherit::kPerfect) != nullptr, c.boxes);
        closeAllWindows();
    }
}

// The receiver is chosen first here, so the boxes hang on both sides being filled and not on the
// order. With experience 500, 2800 and 900 the chooser lists pets 2, 3, 1, highest first, and once
// 2 is the receiver the transmitter's list is 3, 1.
TEST_F(ExpInheritTest, BoxesAppearOnceBothPetsAreChosenAndFadeInTheFirstTime) {
    pet(1, 2001)->setExp(500);
    pet(2, 2002)->setExp(2800);
    pet(3, 2003)->setExp(900);
    ExpInherit* tab = openTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isVisible());
    tap(tab->getCard(ExpInherit::kReceiverTag));
    SelectPet* c = chooser();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(textOf(c->getHint()), "It gets the experience");
    EXPECT_EQ(upids(c->getCandidates()), (std::vector<int>{2, 3, 1})) << "every pet, in level order";
    choose(2);
    EXPECT_EQ(tab->getBox(ExpInherit::kNormal), nullptr) << "one pet: no boxes";
    EXPECT_EQ(textOf(tab->getLabel(ExpInherit::kReceiverTag)), "N2002");

    tap(tab->getCard(ExpInherit::kTransmitterTag));
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(upids(chooser()->getCandidates()), (std::vector<int>{3, 1})) << "never the other side's pet";
    // The chooser is worked step by step instead of through choose(), so that the box's opacity
    // can be read right after the confirming tap, while the fade is still under way.
    settle(chooser());
    tapCandidate(chooser(), 1);
    tap(chooser()->getContent()->getChildByName(SelectPet::kOkName));
    engine::Node* normal = tab->getBox(ExpInherit::kNormal);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(tab->getBox(ExpInherit::kPerfect), nullptr);
    EXPECT_EQ(tab->getChosenUpids(), (std::array<int, 2>{1, 2}));
    EXPECT_EQ(tab->getCoinCost(), 10) << "100 gained at 50 %: 1 coin, raised to 10";
    EXPECT_EQ(tab->getGemCost(), 2);
    EXPECT_EQ(tab->getTransferred(ExpInherit::kPerfect), 100) << "at 100 % the receiver needs 100 of the 500";
    EXPECT_EQ(tab->getTransferred(ExpInherit::kNormal), 200) << "at 50 %, 200";
    EXPECT_EQ(running(tab), "move");
    // Two readings are compared with each other instead of with fixed numbers, so the test does
    // not depend on the opacity at which the box comes to rest.
    const uint8_t early = normal->getOpacity();
    EXPECT_TRUE(until([normal] { return normal->getNumberOfRunningActions() == 0; }));
    const uint8_t shown = normal->getOpacity();
    EXPECT_LT(early, shown) << "fading in";

    // Choosing again replaces the boxes without a fade.
    tap(tab->getCard(ExpInherit::kTransmitterTag));
    choose(3);
    // The new box is looked up afresh and the old pointer is left alone, since the choice replaced
    // that node. The resting opacity was copied as a number beforehand.
    engine::Node* again = tab->getBox(ExpInherit::kNormal);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getOpacity(), shown);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0);
}

// Payment, request and clearing of the choice happen at the confirmation, while the card, the idle
// animation and the empty receiver label come when the effect ends. The checks before and after
// the wait keep those two moments apart.
TEST_F(ExpInheritTest, ANormalTransferPaysSendsAndShowsTheResultWhenTheEffectEnds) {
    connect();
    ExpInherit* tab = twoPets(500, 2800);
    ASSERT_NE(tab, nullptr);
    ButtonNormal* normal = tab->getBoxButton(ExpInherit::kNormal);
    ASSERT_NE(normal, nullptr);
    // 2800 + 100 = 2900 puts the receiver at its top level, and the button carries that level as
    // its tag.
    EXPECT_EQ(normal->getTag(), 30) << "the receiver's level after the transfer";
    tap(normal);
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getTextLabel()->getString(), "N2001 gives 200 to N2002");
    settle(confirm);
    tap(confirm->getRightButton());
    EXPECT_EQ(myAccount->getGcoin(), 990);
    // The receiver's upid comes before the transmitter's in the body, the reverse of the order in
    // which twoPets() takes them.
    EXPECT_EQ(bodiesAt(server, 326940, 1), (std::vector<std::vector<uint8_t>>{body({2, 1, 0})}));
    EXPECT_EQ(tab->getChosenUpids(), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(tab->getBox(ExpInherit::kNormal), nullptr);
    EXPECT_EQ(running(tab), "heti");
    EXPECT_EQ(tab->getCard(ExpInherit::kReceiverTag)->getColor(), (engine::Color3B{242, 146, 41})) << "filled until the effect ends";

    // The wait ends as soon as the card is on the scene, so the checks below see the state at the
    // very end of the effect.
    ASSERT_TRUE(until([] { return resultCard() != nullptr; }));
    BattleEndAction* card = resultCard();
    EXPECT_EQ(card != nullptr ? card->getLocalZOrder() : -1, 99);
    EXPECT_EQ(running(tab), "idle");
    EXPECT_EQ(tab->getCard(ExpInherit::kReceiverTag)->getColor(), (engine::Color3B{90, 170, 197}));
    EXPECT_EQ(textOf(tab->getLabel(ExpInherit::kReceiverTag)), "Taker");
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(2)->getLevel(), 30);
    // The card belongs to the scene, so closing the fusion window would not take it along.
    if (card != nullptr) card->removeFromParent();
}

// Each case breaks one condition and leaves the others met, so the reaction can be put down to
// that condition. Whatever the reaction, gems and coins stay as they were and no request reaches
// the server.
TEST_F(ExpInheritTest, GuardsKeepTheTopLevelLockedFunctionsAndShortFundsFromPaying) {
    connect();
    struct Case {
        const char* why;
        std::function<void()> arrange;
        int kind;
        int receiverExp;
        const char* said;     // the toast, or ""
        const char* dialogText;  // the dialog's text, or ""
        const char* opened;   // the top window's name after the right button, or ""
    };
    // -1 locks the perfect transfer and gives a toast. A receiver already at 2900 is offered its
    // evolution instead, whose right button leads to the pet window. Missing gems open the shop,
    // while missing coins open the purchase of that resource.
    const Case cases[] = {
        {"perfect while locked", [] { functions({{ExpInherit::kPerfectFunction, 1, -1}}, 6101, "TXT_"); }, ExpInherit::kPerfect,
         2800, "TXT_FUNCTION_PERFECT_EXP", "", ""},
        {"receiver at its top with a next form", [] {}, ExpInherit::kNormal, kTopExp, "", "N2002 can evolve", PetMypets::kName},
        {"too few gems", [] { myAccount->setGems(0); }, ExpInherit::kPerfect, 2800, "", "", GotoShopLayer::kName},
        {"too few coins", [] { myAccount->setGcoin(5); }, ExpInherit::kNormal, 2800, "", "", "buyThing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        pets().changeMyPetBreedInfoAllVector({});
        myAccount->setGems(100);
        myAccount->setGcoin(1000);
        functions({{ExpInherit::kPerfectFunction, 1, 0}}, 6101, "TXT_");
        // This has to follow the defaults above, or they would undo it, and come before the window
        // opens, so that the tab is built on the changed state.
        c.arrange();
        ExpInherit* tab = twoPets(500, c.receiverExp);
        ASSERT_NE(tab, nullptr);
        // Read after the arrangement, because two of the cases change the funds themselves and the
        // later comparison is against those amounts.
        const int gems = myAccount->getGems();
        const int coins = myAccount->getGcoin();
        tap(tab->getBoxButton(c.kind));
        const auto toasts = shownToasts();
        if (*c.said != '\0') {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0].first, c.said);
            EXPECT_EQ(toasts[0].second, (engine::Color3B{170, 249, 255}));
        }
        if (*c.dialogText != '\0') {
            CommonDialog* d = dialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->getTextLabel()->getString(), c.dialogText);
            settle(d);
            tap(d->getRightButton());
            EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), 60002) << "the evolve guide started";
        }
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        if (*c.opened != '\0') {
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->getName(), c.opened);
        }
        if (auto* buy = dynamic_cast<BuyResourceLayer*>(top)) {
            // With 5 coins owned and a cost of 10 the purchase is for 10, not for the missing 5.
            // The fusion's item check differs: it asks for the shortfall.
            EXPECT_EQ(buy->getIds(), (std::vector<int>{ExpInherit::kCoins}));
            EXPECT_EQ(buy->getCounts(), (std::vector<int>{10})) << "the whole coin cost";
        }
        EXPECT_EQ(myAccount->getGems(), gems) << "nothing taken";
        EXPECT_EQ(myAccount->getGcoin(), coins);
        // The server keeps what it received over all cases, so an empty list here also covers the
        // cases before.
        EXPECT_TRUE(server.received(326940).empty());
        closeAllWindows();
    }
}

// 10 experience at 50 % gives 5, so the receiver goes from 2750 to 2755 without a new level. The
// question about that stands in for the usual confirmation, and its right button pays at once. The
// price is still the minimum of 10 coins, as 5 / 100 is 0.
TEST_F(ExpInheritTest, AnUnchangedLevelAsksOnceAndThenPaysWithoutASecondConfirmation) {
    connect();
    ExpInherit* tab = twoPets(10, 2750);  // 5 more experience leaves level 28
    ASSERT_NE(tab, nullptr);
    tap(tab->getBoxButton(ExpInherit::kNormal));
    CommonDialog* ask = dialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getTextLabel()->getString(), "No change");
    settle(ask);
    tap(ask->getRightButton());
    // Gives the answered question time to close, so a dialog found afterwards would have to be a
    // new one.
    frames().runFor(0.5f);
    EXPECT_EQ(dialog(), nullptr) << "no second confirmation";
    EXPECT_EQ(myAccount->getGcoin(), 990);
    EXPECT_EQ(bodiesAt(server, 326940, 1), (std::vector<std::vector<uint8_t>>{body({2, 1, 0})}));
}

// The choice is cleared when the request is sent, so the result has to rest on the receiver
// remembered from then. Pet 3 has far less experience than pet 2, so a card built from the wrong
// pet would show other levels than 29 and 30.
TEST_F(ExpInheritTest, ACardTappedDuringTheEffectLeavesTheResultToTheSentReceiver) {
    connect();
    pet(3, 2003)->setExp(150);  // level 1
    ExpInherit* tab = twoPets(500, 2800);
    ASSERT_NE(tab, nullptr);
    tap(tab->getBoxButton(ExpInherit::kNormal));
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    settle(confirm);
    tap(confirm->getRightButton());
    ASSERT_EQ(running(tab), "heti");

    tap(tab->getCard(ExpInherit::kReceiverTag));
    // The test accepts either behaviour at this point, an ignored tap or a chooser, and checks
    // what must hold in both: the result is pet 2's and no choice is left over.
    if (chooser() != nullptr) choose(3);  // what a player does with a chooser that opens now
    ASSERT_TRUE(until([] { return resultCard() != nullptr; }));
    BattleEndAction* card = resultCard();
    EXPECT_EQ(textOf(card->getOldLevelLabel()), "Lv.29") << "the sent receiver's level at its choice";
    EXPECT_EQ(textOf(card->getNewLevelLabel()), "Lv.30");
    EXPECT_EQ(tab->getChosenUpids(), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(textOf(tab->getLabel(ExpInherit::kReceiverTag)), "Taker");
    card->removeFromParent();

    tap(tab->getCard(ExpInherit::kReceiverTag));
    EXPECT_NE(chooser(), nullptr) << "the cards answer once the effect is over";
}

// The typed name has the form of a text key. Looking it up like the game's own texts would show
// something else, so both the card's label and the confirmation must carry it unchanged.
TEST_F(ExpInheritTest, NamesThePlayerTypedAreShownAsTyped) {
    connect();
    ZQMyPetBreedInfo* giver = pet(1, 2001);
    giver->setExp(500);
    giver->setName("TXT_EXP_RECEIVER");
    // This flag marks the name as the player's own, and the species name N2001 gives way to it.
    giver->setIsChangeName(true);
    pet(2, 2002)->setExp(2800);
    ExpInherit* tab = openTab();
    ASSERT_NE(tab, nullptr);
    chooseBoth(tab, 1, 2);
    EXPECT_EQ(textOf(tab->getLabel(ExpInherit::kTransmitterTag)), "TXT_EXP_RECEIVER");
    tap(tab->getBoxButton(ExpInherit::kNormal));
    CommonDialog* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getTextLabel()->getString(), "TXT_EXP_RECEIVER gives 200 to N2002");
}

}  // namespace
}  // namespace fusion_test
