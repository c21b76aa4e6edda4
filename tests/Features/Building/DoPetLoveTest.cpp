// Tests of the partner choice page: the offers at the fake game server, the partner rows, Start's states and the breeding requests.
#include "LoveFixture.h"
#include "Model/TimeManager.h"

#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/LoveHatchUi.h"
#include "Features/Building/PetLoveCell.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "Net/MsgError.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/ui/TableViewCell.h"
#include "support/guide/GuideSteps.h"
#include "support/net/QueuedFrames.h"

#include "user_function.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace love_test {
namespace {

using engine::test::BodyWriter;

struct Offer {
    int fuid;
    std::string name;
    int lovetime;
};

class DoPetLoveTest : public LoveTest {
protected:
    void SetUp() override {
        LoveTest::SetUp();
        connectTo(server);
    }
    /** The offers answer: per form, its offers. */
    static std::vector<uint8_t> offers(const std::vector<std::pair<int, std::vector<Offer>>>& forms) {
        FUNCTION::mUserPetLoveList list;
        for (const auto& [piid, users] : forms) {
            FUNCTION::mUserPetLove* entry = list.add_lovelist();
            entry->set_piid(piid);
            for (const Offer& o : users) {
                FUNCTION::mUserPetLove::PetUserList* user = entry->add_userlist();
                user->set_fuid(o.fuid);
                user->set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(o.name.data()),
                                                    static_cast<int>(o.name.size())));
                user->set_userexp(100);
                user->set_lovetime(o.lovetime);
            }
        }
        return BodyWriter().block(list.SerializeAsString()).take();
    }
    void answerWith(std::vector<uint8_t> body) {
        server.on(DoPetLoveUi::kOffersId, [this, body](const engine::test::Frame&, engine::test::FakeServer::Conn& conn) {
            server.reply(conn, DoPetLoveUi::kOffersReplyId, body);
        });
    }
    /** With gems enough, Finish now of the chosen resting partner; its dialog, or null. */
    CommonDialog* pressFinish(DoPetLoveUi* page) {
        myAccount->setGems(10000);
        frames().clock().advance(1);
        tap(page->getFinishButton());
        frames().runFor(0.5);
        return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getWindowByName(DoPetLoveUi::kFinishDialogName));
    }
    /** Page 2 for the pet, through page 1's window. */
    DoPetLoveUi* openFor(ZQMyPetBreedInfo* p) {
        LoveMainUi* w = openLove(1, loveHouse());
        if (w == nullptr || !w->updateUi(2, p)) return nullptr;
        frames().step();
        return dynamic_cast<DoPetLoveUi*>(w->getContent()->getChildByName(LoveMainUi::kSecondName));
    }
    DoPetLoveUi* openAnswered(ZQMyPetBreedInfo* p) {
        DoPetLoveUi* page = openFor(p);
        EXPECT_NE(page, nullptr);
        if (page != nullptr) {
            EXPECT_TRUE(until([&] { return page->offersReceived(); }));
        }
        return page;
    }
    static void choose(DoPetLoveUi* page, int piid) { page->petButtonClickBack(pets().getPetBreedInfoForPiid(piid)); }
    static engine::TableViewCell* row(const DoPetLoveUi* page, int index) { return page->getTable()->cellAtIndex(index); }
    static void touchRow(DoPetLoveUi* page, int index) { page->tableCellTouched(page->getTable(), row(page, index)); }
    static std::string rowText(const DoPetLoveUi* page, int index) { return labelText(row(page, index), DoPetLoveUi::kRowTextName); }
    void pressStart(DoPetLoveUi* page) {
        frames().clock().advance(1);
        tap(page->getStartButton());
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(DoPetLoveTest, TheOffersComeOnceByFormAndReplaceTheSpinnerOfTheChosenForm) {
    ZQMyPetBreedInfo* mine = pet(1, 1001, 4);
    server.holdReplies(true);
    answerWith(offers({{2001, {{70, "Bob", kNow - 5}, {71, "Cy", kNow + 60}}}, {2001, {{72, "Dan", 0}}}, {1002, {}}}));
    DoPetLoveUi* page = openFor(mine);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bodiesAt(server, DoPetLoveUi::kOffersId, 1), (std::vector<std::vector<uint8_t>>{body({1})}));
    choose(page, 2001);
    ASSERT_NE(page->getTable(), nullptr);
    ASSERT_NE(row(page, 3), nullptr);
    EXPECT_NE(row(page, 3)->getChildByName(DoPetLoveUi::kSpinnerName), nullptr) << "before the answer";
    server.releaseReplies();
    ASSERT_TRUE(until([&] { return page->offersReceived(); }));
    ASSERT_EQ(page->getOffers().count(2001), 1u);
    const std::vector<messageStFdT>& shown = page->getOffers().at(2001);
    ASSERT_EQ(shown.size(), 2u) << "a repeated form keeps its first list";
    EXPECT_EQ(shown[0].username, "Bob");
    EXPECT_EQ(shown[1].fuid, 71);
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 5);
    EXPECT_EQ(row(page, 3)->getChildByName(DoPetLoveUi::kSpinnerName), nullptr);
    auto* first = dynamic_cast<PetLoveCell*>(row(page, 3)->getChildByName(DoPetLoveUi::kCellName));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOffer()->username, "Bob");
}

TEST_F(DoPetLoveTest, APetWhoseBreedHasNoLoveTargetsGetsAnEmptyFormRow) {
    ZQMyPetBreedInfo* lone = pet(1, 3001, 4);
    answerWith(offers({}));
    DoPetLoveUi* page = openAnswered(lone);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getFormRow(), nullptr);
    EXPECT_TRUE(page->getFormRow()->getTable()->getCellsUsed().empty());
    pressStart(page);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Pick a partner kind"}));
    EXPECT_TRUE(net_test::queuedFrames(326702).empty());
}

TEST_F(DoPetLoveTest, AnAnswerThatDoesNotParseAddsNothingAndCountsAsReceived) {
    ZQMyPetBreedInfo* mine = pet(1, 1001, 4);
    answerWith(BodyWriter().block(std::string("\xff\xff\xff\xff garbage", 12)).take());
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getOffers().empty());
}

TEST_F(DoPetLoveTest, PartnerRowsHaveHeadersTextsAndAlternatingColours) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    pet(2, 1001, 4);
    pet(3, 1001, 5);
    answerWith(offers({{1001, {{70, "Bob", 0}, {71, "Cy", 0}, {72, "Dan", 0}}}}));
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 1002);
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 4);
    EXPECT_EQ(rowText(page, 0), "Mine");
    EXPECT_EQ(rowText(page, 1), "You have no No.1002");
    EXPECT_EQ(rowText(page, 2), "Friends");
    EXPECT_EQ(rowText(page, 3), "Nobody offers No.1002");
    const float heights[] = {45, 36, 45, 73};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page->tableCellSizeForIndex(page->getTable(), i).height, s(heights[i])) << i;

    choose(page, 1001);
    EXPECT_EQ(page->getOwnPartners().size(), 2u);
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 7);
    const engine::Color3B a{227, 237, 229};
    const engine::Color3B b{255, 251, 239};
    const struct {
        int row;
        engine::Color3B colour;
    } colours[] = {{1, a}, {2, b}, {4, a}, {5, b}, {6, a}};
    for (const auto& c : colours) {
        auto* cell = dynamic_cast<LoveCellBase*>(row(page, c.row)->getChildByName(DoPetLoveUi::kCellName));
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->getBackground()->getColor(), c.colour) << c.row;
    }
    choose(page, 2001);
    ASSERT_EQ(page->getOwnPartners().size(), 1u);
    EXPECT_EQ(page->getOwnPartners()[0], mine) << "the page's own pet is among its partners";
}

TEST_F(DoPetLoveTest, StartRefusesWhatCannotBreedAndBreedsWithAFriendsPet) {
    ZQMyPetBreedInfo* mine = pet(1, 1001, 4);
    pet(2, 2001, 4);
    answerWith(offers({{2001, {{70, "Bob", kNow - 5}, {71, "Cy", kNow + 600}}}}));
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    pressStart(page);
    EXPECT_EQ(toasts().back(), "Pick a partner kind");
    choose(page, 2001);
    pressStart(page);
    EXPECT_EQ(toasts().back(), "Pick a partner");
    touchRow(page, 4);  // Cy's pet still rests
    EXPECT_EQ(page->getChosenOffer()->fuid, 71);
    EXPECT_EQ(page->getStartButton()->getColor(), engine::Color3B(143, 143, 143));
    pressStart(page);
    EXPECT_EQ(toasts().back(), "Friend's pet rests");
    EXPECT_TRUE(net_test::queuedFrames(326693).empty());

    touchRow(page, 3);
    EXPECT_EQ(page->getStartButton()->getColor(), kIdle);
    const int coins = myAccount->getGcoin();
    pressStart(page);
    EXPECT_EQ(myAccount->getGcoin(), coins - 50);
    ASSERT_NE(LoveMainUi::m_instance, nullptr);
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 3);
    EXPECT_EQ(bodiesAt(server, 326693, 1), (std::vector<std::vector<uint8_t>>{body({1, 2001, 70})}));
}

TEST_F(DoPetLoveTest, AnOwnPartnerBreedsWhenReadyAndItsLevelAllows) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    pet(2, 1001, 2);  // below its breed's love level 3
    pet(3, 1001, 5);
    answerWith(offers({}));
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 1001);
    touchRow(page, 1);
    EXPECT_EQ(page->getChosenOwn()->getUpid(), 2);
    EXPECT_EQ(page->getStartButton()->getColor(), engine::Color3B(143, 143, 143));
    pressStart(page);
    EXPECT_EQ(toasts().back(), "Level must reach 3");
    touchRow(page, 2);
    EXPECT_EQ(page->getStartButton()->getColor(), kIdle);
    pressStart(page);
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 3);
    EXPECT_EQ(bodiesAt(server, 326702, 1), (std::vector<std::vector<uint8_t>>{body({1, 3})}));
}

TEST_F(DoPetLoveTest, AShortPriceLeadsToTheShopOrToAPurchaseThatBreeds) {
    enum Opens { Breeds, Purchase, Shop };
    const struct {
        const char* what;
        int form;  // of the page's pet; its partner is 2001 (coins, breed 10) or 1001 (gems, breed 20)
        int partnerForm;
        int stage;
        Opens opens;
    } cases[] = {{"coins short", 1001, 2001, 200, Purchase},
                 {"gems short", 2001, 1001, 200, Shop},
                 {"free while the tutorial breeds", 2001, 1001, 100, Breeds}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pets().changeMyPetBreedInfoAllVector({});
        ZQMyPetBreedInfo* mine = pet(1, c.form, 4);
        pet(2, c.partnerForm, 5);
        myAccount->setGcoin(10);
        myAccount->setGems(1);
        myAccount->setNewuser(c.stage, false, false);
        server.holdReplies(false);
        answerWith(offers({}));
        DoPetLoveUi* page = openAnswered(mine);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getShortfall() > 0, c.opens != Breeds);
        choose(page, c.partnerForm);
        touchRow(page, 1);
        pressStart(page);
        frames().runFor(0.5);
        if (c.opens == Breeds) {
            EXPECT_EQ(LoveMainUi::m_instance->getPage(), 3);
        } else {
            ASSERT_NE(top(), nullptr);
            EXPECT_EQ(dynamic_cast<BuyResourceLayer*>(top()) != nullptr, c.opens == Purchase);
            EXPECT_EQ(top()->getName() == GotoShopLayer::kName, c.opens == Shop);
            EXPECT_EQ(LoveMainUi::m_instance->getPage(), 2) << "nothing sent, the page stays";
        }
        if (auto* buy = dynamic_cast<BuyResourceLayer*>(top())) {
            EXPECT_EQ(buy->getCounts(), (std::vector<int>{40}));
            myAccount->setGems(10000);
            frames().clock().advance(1);
            tap(buy->getLeftButton());
            frames().runFor(0.5);
            EXPECT_EQ(LoveMainUi::m_instance->getPage(), 3) << "the purchase breeds";
            EXPECT_EQ(bodiesAt(server, 326702, 1).size(), 1u);
        }
        closeAllWindows();
    }
}

TEST_F(DoPetLoveTest, ARestingOwnPartnerOffersFinishNowAndAPairWithoutOffspringStillMovesOn) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    ZQMyPetBreedInfo* resting = pet(2, 2001, 5, kNow + 600);
    answerWith(offers({}));
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 2001);
    touchRow(page, 2);
    ASSERT_EQ(page->getChosenOwn(), resting);
    EXPECT_FALSE(page->getStartButton()->isVisible());
    ASSERT_TRUE(page->getFinishButton()->isVisible());
    EXPECT_EQ(page->getFinishButton()->getNumberLabel()->getString(),
              std::to_string(UiUtil::getGemsForTime(resting->getLovetime() - now())));
    CommonDialog* dialog = pressFinish(page);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getLeftButton());
    EXPECT_EQ(bodiesAt(server, 326695, 1), (std::vector<std::vector<uint8_t>>{body({2, 1})}));
    EXPECT_TRUE(page->getStartButton()->isVisible());
    EXPECT_EQ(page->getStartButton()->getColor(), kIdle);

    pressStart(page);  // 2001 with 2001 has no offspring form
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 3);
    EXPECT_TRUE(net_test::queuedFrames(326702).empty());
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326702).empty());
}

TEST_F(DoPetLoveTest, APartnersRestThatEndedWhileTheDialogWasOpenIsNotPaidOff) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    pet(2, 2001, 5, kNow + 600);
    answerWith(offers({}));
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 2001);
    touchRow(page, 2);
    CommonDialog* dialog = pressFinish(page);
    ASSERT_NE(dialog, nullptr);
    TimeManager* clock = TimeManager::getInstance();
    clock->setTimeValue(clock->getTimeValue() + 601);  // the server clock moves past the rest
    tap(dialog->getLeftButton());
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(DoPetLoveUi::kFinishDialogName), nullptr);
    EXPECT_EQ(myAccount->getGems(), 10000);
    EXPECT_TRUE(net_test::queuedFrames(326695).empty());
    EXPECT_TRUE(server.received(326695).empty());
    clock->setTimeValue(clock->getTimeValue() - 601);
}

TEST_F(DoPetLoveTest, WithoutAnAnswerTheSpinnerStaysUntilTheTimeOutsNetworkError) {
    ZQMyPetBreedInfo* mine = pet(1, 1001, 4);
    DoPetLoveUi* page = openFor(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 2001);
    const int seconds = 30 + 30 + 1;  // GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30
    ASSERT_TRUE(until([&] { return !MsgError::records().empty(); }, seconds * 60 + 60));
    EXPECT_FALSE(page->offersReceived());
}

TEST_F(DoPetLoveTest, AnAnswerAfterThePageWentReachesNobody) {
    ZQMyPetBreedInfo* mine = pet(1, 1001, 4);
    server.holdReplies(true);
    answerWith(offers({{2001, {{70, "Bob", 0}}}}));
    ASSERT_NE(openFor(mine), nullptr);
    ASSERT_TRUE(until([&] { return !server.received(DoPetLoveUi::kOffersId).empty(); }));
    closeAllWindows();
    server.releaseReplies();
    frames().runFor(0.5);
    EXPECT_EQ(LoveMainUi::m_instance, nullptr);
}

/** The species-details function as the player has it: no record (state 1), or locked (-1) or open (0). */
void details(int state, int show, int isNew) {
    std::vector<ZQGameFunction*> catalogue;
    std::vector<ZQUserGameFunction*> records;
    if (state != 1) {
        auto* row = new ZQGameFunction();
        row->setGfid(6001);
        row->setUnkey("FUNCTION_PETS_DETAILS");
        row->setShow(show);
        row->setTarget("TXT_DETAILS_TARGET");
        catalogue.push_back(row);
        auto* record = new ZQUserGameFunction();
        record->setGfid(6001);
        record->setState(state);
        record->setNew(isNew);
        record->setGameFunction(row);
        records.push_back(record);
    }
    myAccount->getPGameFunctionManager()->setGameFunctionScVector(catalogue);
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector(records);
}

TEST_F(DoPetLoveTest, ThePreviewShowsBothParentsAndTheOffspringByTheDetailsFunction) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    answerWith(offers({}));
    // The pager opens at a place in the catalogue sorted by pet number: the offspring's is 2 of 4 here.
    pets().getPetBreedInfoForPiid(1002)->getPetInfo()->setPetno(2);
    enum Tap { Nothing, Toast, Pager };
    const struct {
        const char* what;
        int state, show, isNew;
        bool visible;
        bool badge;
        Tap tap;
    } cases[] = {{"no record", 1, 0, 0, false, false, Nothing},
                 {"locked, not shown", -1, 0, 0, false, false, Nothing},
                 {"locked, shown", -1, 1, 0, true, false, Toast},
                 {"open and new", 0, 0, 1, true, true, Pager}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        details(c.state, c.show, c.isNew);
        DoPetLoveUi* page = openAnswered(mine);
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->getChildByName(DoPetLoveUi::kPlaceholderName), nullptr);
        choose(page, 2001);
        EXPECT_EQ(page->getChildByName(DoPetLoveUi::kPreviewName), nullptr) << "no offspring of 2001 and 2001";
        EXPECT_EQ(page->getChildByName(DoPetLoveUi::kPlaceholderName), nullptr);
        choose(page, 1001);
        engine::Node* preview = page->getChildByName(DoPetLoveUi::kPreviewName);
        ASSERT_NE(preview, nullptr);
        std::vector<TameButton*> cards;
        for (engine::Node* child : preview->getChildren()) {
            if (auto* card = dynamic_cast<TameButton*>(child)) cards.push_back(card);
        }
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(cards[0]->getTag(), 2001);
        EXPECT_EQ(cards[2]->getTag(), 1001);
        EXPECT_EQ(cards[0]->isVisible(), c.visible);
        EXPECT_EQ(cards[0]->getChildByName("newBadge") != nullptr, c.badge);
        if (c.tap != Nothing) {
            ClewFont::getInstance()->reset();
            frames().clock().advance(1);
            tap(cards[1]);
            frames().runFor(0.5);
            if (c.tap == Toast) {
                ASSERT_FALSE(toasts().empty());
                EXPECT_EQ(toasts().back(), "Needs details");
            } else {
                ASSERT_NE(top(), nullptr);
                EXPECT_EQ(top()->getName(), PetPageView::kName);
            }
        }
        closeAllWindows();
    }
}

TEST_F(DoPetLoveTest, TutorialStepsCuesAndTheStageOfTheBreeding) {
    ZQMyPetBreedInfo* mine = pet(1, 2001, 4);
    pet(2, 1001, 5);  // the first pet of breed 10
    pet(3, 1002, 5);
    answerWith(offers({}));
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {101850, 101860});
    myAccount->setNewuser(108, false, false);
    DoPetLoveUi* page = openAnswered(mine);
    ASSERT_NE(page, nullptr);
    choose(page, 1001);
    post("GUIDE_CHOOSE_PET_LOVE_3", engine::Integer::create(10));
    ASSERT_NE(page->getMyPetLoveCellForPiid(1001), nullptr);
    expectHandOver(page->getMyPetLoveCellForPiid(1001));
    EXPECT_FALSE(page->getTable()->getIsMove());
    touchRow(page, 1);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101850, 101860}));
    post("GUIDE_PET_LOVE_START_BUTTON");
    expectHandOver(page->getStartButton());
    pressStart(page);
    EXPECT_EQ(myAccount->getNewuser(), 109);
    EXPECT_EQ(bodiesAt(server, 326702, 1), (std::vector<std::vector<uint8_t>>{body({1, 2})}));
}

}  // namespace
}  // namespace love_test
