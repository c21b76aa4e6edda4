// The academy, the love house and the fusion house of the town, in process against the demo server, through the touch entries.
#include "DemoRunFixture.h"

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AcadmyPropsUI.h"
#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveHouseLoveUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/PetButtonScUi.h"
#include "Features/Building/PetLoveCell.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/SelectPet.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/TameButton.h"
#include "UI/TableViewPet.h"
#include "UI/WindowManager.h"
#include "engine/effects/Armature.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using demo::DemoData;
using demo_test::words;
using engine::test::Touches;

// Depth-first search that tests a node before its children, so the outermost match wins and, among
// siblings, the one that comes first in getChildren(). A null root gives null, which lets a failed
// lookup travel on to the null check in press().
engine::Node* find(engine::Node* node, const std::function<bool(engine::Node*)>& is) {
    if (node == nullptr) return nullptr;
    if (is(node)) return node;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* hit = find(child, is)) return hit;
    }
    return nullptr;
}
// The match is exact, and when several nodes carry the name the first one in find()'s order is
// returned.
engine::Node* named(engine::Node* node, const std::string& name) {
    return find(node, [&](engine::Node* n) { return n->getName() == name; });
}
BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }
// An item without a record counts as 0, so a used-up item reads the same whether its record was
// removed or stays with the value 0.
int held(int iiid) {
    const ZQUserItem* item = myAccount->getItemManager()->getUserItemForItemVector(iiid);
    return item != nullptr ? item->getValue() : 0;
}

// The helpers use ASSERT macros, which leave only the helper and not the test that called it. The
// tests therefore check again after a helper, usually by casting top() to the window that should
// now be open, before they use the result.
class HouseWindowsRunTest : public demo_test::DemoRunEnv {
protected:
    // Frames (each after a real pause) that a wait for the server's threads may take: far more than a
    // loaded machine needs, and still far short of the data set's answer time-out in game time.
    static constexpr int kNetworkFrames = 20000;

    void SetUp() override {
        DemoRunEnv::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can take a
        // running town for granted.
        ASSERT_NE(startInTown(), nullptr);
    }
    /** Taps the node's centre and lets what it opens slide in. */
    void press(const engine::Node* node) {
        // A null node is reported here, so callers may pass a lookup's result straight in.
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().run(40);
    }
    /** Taps the building and then its action menu's button of that type. */
    void openFromMenu(int bdid, OperationBuildButtonType type) {
        ASSERT_NE(tapBuilding(bdid), nullptr) << "the building's action menu";
        auto* town = dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(town, nullptr);
        ButtonNormal* button = town->getOperationLayer()->getBuildMenu()->getButtonForMenu(type);
        ASSERT_NE(button, nullptr) << "the action menu's button " << type;
        // press() reads the button's centre at the moment of the tap, so the menu gets these
        // frames to come to rest first.
        frames().run(20);
        press(button);
    }
    /** The bodies of that request as words, once `count` of them arrived. */
    std::vector<std::vector<uint32_t>> sent(uint32_t id, std::size_t count) {
        // The send pump runs on the frames; the bound only ends a run that never gets there.
        EXPECT_TRUE(frames().runUntil([&] { return server->game().received(id).size() >= count; }, kNetworkFrames,
                                      std::chrono::milliseconds(1)))
            << id;
        // Everything received under the id is returned, not only the first `count` bodies. A
        // button that sent its request twice by now gives two entries and fails a comparison with
        // a one-element list. After a timeout the list holds what did arrive, for the failure
        // text.
        std::vector<std::vector<uint32_t>> out;
        for (const auto& r : server->game().received(id)) out.push_back(words(r));
        return out;
    }
    // Builds the body a request should have: the user id first, then the values in order, each as
    // one 32-bit word. For example, request({7, 1}) gives {kUid, 7, 1}.
    static std::vector<uint32_t> request(std::initializer_list<int> values) {
        std::vector<uint32_t> out{static_cast<uint32_t>(demo::DemoServer::kUid)};
        for (int v : values) out.push_back(static_cast<uint32_t>(v));
        return out;
    }
    /** In the open chooser: the card of that pet, then "ok_button". */
    void choosePet(int upid) {
        auto* chooser = dynamic_cast<SelectPet*>(top());
        ASSERT_NE(chooser, nullptr) << upid;
        // The cards move with the window, so a tap before the slide has ended could land beside
        // the wanted card.
        ASSERT_TRUE(frames().runUntil([&] { return chooser->getIsMoveOver(); }, 120));
        const auto& list = chooser->getCandidates();
        const auto at = std::find_if(list.begin(), list.end(), [upid](const ZQMyPetBreedInfo* p) { return p->getUpid() == upid; });
        ASSERT_NE(at, list.end()) << upid;
        // The table's rows follow the candidates' order, so the distance from the list's start is
        // the row index: the third candidate has index 2. The helper does not scroll, so the pet
        // has to be among the cards on screen.
        engine::TableViewCell* cell = chooser->getTable()->cellAtIndex(at - list.begin());
        ASSERT_NE(cell, nullptr) << "the card is in sight";
        press(cell->getChildByTag(SelectPet::kCardTag));
        ASSERT_NE(chooser->getChosenPet(), nullptr);
        EXPECT_EQ(chooser->getChosenPet()->getUpid(), upid);
        press(named(chooser, SelectPet::kOkName));
        // Only the addresses are compared, because the chooser may no longer exist once its button
        // was pressed.
        EXPECT_NE(top(), chooser);
    }
    /** The partner list's row node of that kind for which `is` holds; null when none is shown. */
    template <class Row>
    static Row* partnerRow(DoPetLoveUi* page, const std::function<bool(Row*)>& is) {
        // Only the cells in use are looked at, so a row scrolled out of sight is not found. The
        // rows of both kinds sit under the same child name, and the cast tells them apart; a cell
        // without such a child gives null and is passed over.
        for (engine::TableViewCell* cell : page->getTable()->getCellsUsed()) {
            auto* row = dynamic_cast<Row*>(cell->getChildByName(DoPetLoveUi::kCellName));
            if (row != nullptr && is(row)) return row;
        }
        return nullptr;
    }
    // The hatching layer hangs on the running scene and is no window of the WindowManager, so
    // top() stays null while it shows.
    static GetPetUi* eggLayer() {
        return dynamic_cast<GetPetUi*>(engine::Director::getInstance()->getRunningScene()->getChildByName(GetPetUi::kName));
    }
    void expectTownAndNoFault() {
        // The extra frames give a late error the chance to be logged before the lines are read.
        frames().run(30);
        EXPECT_TRUE(townRuns());
        const std::vector<std::string> bad = errorLines();
        EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
    }
};

// One function button serves both steps: with the research at rest it starts it, and while it runs
// it opens the dialog for the paid finish. The state checked between the two presses decides which
// one the second press is.
TEST_F(HouseWindowsRunTest, AResearchIsStartedAndFinishedAtOnceInTheAcademy) {
    openFromMenu(DemoData::kAcademyBdid, OperationBuildResearch);
    auto* academy = dynamic_cast<AcadmyMainUI*>(top());
    ASSERT_NE(academy, nullptr) << ::testing::PrintToString(errorLines());
    press(academy->getButtonNormalForRtid(DemoData::kResearchType));
    auto* list = dynamic_cast<AcadmyPropsUI*>(top());
    ASSERT_NE(list, nullptr);
    // No row is tapped in this test, so the list has to open with a selection already made.
    ASSERT_NE(list->getSelection(), nullptr);
    EXPECT_EQ(list->getSelection()->getRiid(), DemoData::kResearch);

    // The balance is read just before the press, so the difference checked below belongs to the
    // start alone.
    const int coins = myAccount->getGcoin();
    press(list->getFunctionButton());
    EXPECT_EQ(sent(326657, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kResearch, 1})}));
    EXPECT_TRUE(logs().contains("stage: research " + std::to_string(DemoData::kResearch) + " started, "));
    // The space after the id keeps a longer id from matching: "research 12 " does not match a line
    // for research 120.
    EXPECT_NE(reportLine(sceneReport(), "countdown research " + std::to_string(DemoData::kResearch) + " "), "");
    EXPECT_EQ(myAccount->getGcoin(), coins - DemoData::kResearchPrice);
    ASSERT_EQ(list->getSelection()->getState(), 1) << "the research runs";

    const int gems = myAccount->getGems();
    press(list->getFunctionButton());
    auto* finish = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getWindowByName(AcadmyPropsUI::kFinishDialogName));
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(finish->getLeftButton(), nullptr);
    EXPECT_EQ(finish->getLeftButton()->getName(), "leftBtn");
    press(finish->getLeftButton());
    const std::vector<std::vector<uint32_t>> finished = sent(326658, 1);
    // The sizes are asserted because the price is then read by index, which would run out of
    // bounds on a missing or short body.
    ASSERT_EQ(finished.size(), 1u);
    ASSERT_EQ(finished[0].size(), 4u);
    // The test sets no fixed price but takes it from the request's last word: the body is user id,
    // research, 1, price, so the index is 3. The log line and the gems must then agree with it;
    // with 500 gems and a price of 12, 488 must be left.
    const int price = static_cast<int>(finished[0][3]);
    EXPECT_GT(price, 0) << "a paid finish";
    EXPECT_EQ(finished[0], request({DemoData::kResearch, 1, price}));
    EXPECT_TRUE(logs().contains("stage: research " + std::to_string(DemoData::kResearch) + " finished early for " +
                                std::to_string(price) + " gems"));
    EXPECT_EQ(myAccount->getGems(), gems - price);
    const ZQResearchInfoLevel* record = myAccount->getPResearchManager()->getResearchInfoLevelForRiid(DemoData::kResearch);
    ASSERT_NE(record, nullptr);
    // The finish must bring the record back to state 0 and give it the first level's id, so the
    // research counts as done and not merely stopped.
    EXPECT_EQ(record->getState(), 0);
    EXPECT_EQ(record->getRlid(), DemoData::kResearchFirstLevel);

    // The windows are closed from the top down: the list gives way to the academy beneath it, and
    // after that no window may be left.
    press(named(list, AcadmyPropsUI::kBackName));
    EXPECT_EQ(top(), academy);
    press(academy->getCloseButton());
    EXPECT_EQ(top(), nullptr);
    expectTownAndNoFault();
}

// Runs the whole breeding in order: choose the pet, receive the offers, choose form and partner,
// start, wait for the countdown, open the egg and take the card. Each step needs the state the one
// before it left.
TEST_F(HouseWindowsRunTest, APetBreedsWithItsOwnPartnerInTheLoveHouseUpToTheHatchedPet) {
    PetsManager* pets = myAccount->getPetsManager();
    openFromMenu(DemoData::kLoveHouseBdid, OperationBuildLove);
    auto* love = dynamic_cast<LoveMainUi*>(top());
    ASSERT_NE(love, nullptr) << ::testing::PrintToString(errorLines());
    auto* first = dynamic_cast<LoveHouseLoveUi*>(love->getContent()->getChildByName(LoveMainUi::kFirstName));
    ASSERT_NE(first, nullptr);
    const auto& listed = first->getPets();
    const auto at = std::find_if(listed.begin(), listed.end(),
                                 [](const ZQMyPetBreedInfo* p) { return p->getUpid() == DemoData::kLovePet; });
    ASSERT_NE(at, listed.end());
    engine::TableViewCell* cell = first->getTable()->cellAtIndex(at - listed.begin());
    ASSERT_NE(cell, nullptr) << "the pet's card is in sight";
    press(cell->getChildByName(LoveHouseLoveUi::kCardName));
    EXPECT_EQ(first->getSelectedIndex(), at - listed.begin());
    press(first->getNextButton());

    EXPECT_EQ(sent(326692, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kLovePet})}));
    auto* page = dynamic_cast<DoPetLoveUi*>(love->getContent()->getChildByName(LoveMainUi::kSecondName));
    ASSERT_NE(page, nullptr);
    // The page exists before the server's answer does, so the form row and the partner rows are
    // used only after the offers have arrived.
    ASSERT_TRUE(frames().runUntil([&] { return page->offersReceived(); }, kNetworkFrames, std::chrono::milliseconds(1)));
    ASSERT_NE(page->getFormRow(), nullptr);
    // Start before a partner form is chosen: the refusal's toast says why, logged and on screen.
    press(page->getStartButton());
    EXPECT_TRUE(logs().contains("stage: toast \"Choose a partner form first\"")) << ::testing::PrintToString(logs().lines());
    EXPECT_NE(sceneReport().find("scene: toast \"Choose a partner form first\"\n"), std::string::npos);
    press(page->getFormRow()->getTameButtonForPiid(DemoData::kPartnerForm));
    // The friend's offer is only checked for its name and not tapped; the partner chosen below is
    // one of the player's own pets.
    const PetLoveCell* offer = partnerRow<PetLoveCell>(page, [](PetLoveCell* r) { return r->getOffer() != nullptr; });
    ASSERT_NE(offer, nullptr) << "the friend's row";
    const auto* name = dynamic_cast<const engine::Label*>(offer->getChildByName(PetLoveCell::kNameName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), DemoData::kLoveFriendName);
    MyPetLoveCell* own = partnerRow<MyPetLoveCell>(
        page, [](MyPetLoveCell* r) { return r->getPet() != nullptr && r->getPet()->getUpid() == DemoData::kLovePartner; });
    ASSERT_NE(own, nullptr) << "the own partner's row";
    press(own);
    ASSERT_NE(page->getChosenOwn(), nullptr);
    EXPECT_EQ(page->getChosenOwn()->getUpid(), DemoData::kLovePartner);
    // Read after the refused start, so the difference covers the accepted one only.
    const int coins = myAccount->getGcoin();
    press(page->getStartButton());
    // This also proves that the refused start sent nothing, since a body from it would stand in
    // the same list as a second entry.
    EXPECT_EQ(sent(326702, 1),
              (std::vector<std::vector<uint32_t>>{request({DemoData::kLovePet, DemoData::kLovePartner})}));
    EXPECT_EQ(myAccount->getGcoin(), coins - DemoData::kLovePrice);
    EXPECT_EQ(love->getPage(), 3);
    EXPECT_TRUE(logs().contains("stage: breeding started, pet " + std::to_string(DemoData::kLovePet) + " with pet " +
                                std::to_string(DemoData::kLovePartner) + ", "))
        << ::testing::PrintToString(logs().lines());
    EXPECT_NE(reportLine(sceneReport(), "countdown breeding " + std::to_string(DemoData::kLovePet) + " "), "");

    // The breeding's few seconds run out on page 3: the window goes and the egg comes.
    ASSERT_TRUE(frames().runUntil([] { return LoveMainUi::m_instance == nullptr && eggLayer() != nullptr; }, 1200));
    // The window is gone from here on, so `love`, `first` and `page` must not be used any more.
    EXPECT_EQ(top(), nullptr);
    GetPetUi* hatch = eggLayer();
    ASSERT_NE(hatch->getEgg(), nullptr);
    // The egg's position is read for the tap right after this, so the layer first gets time to
    // settle.
    frames().run(60);
    // The egg's point: its touch box reaches past it on every side.
    touches.tap(hatch->convertToWorldSpace(hatch->getEgg()->getPosition()));
    EXPECT_EQ(sent(326696, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kLovePet})}));
    // The card waits for the server's answer, hence the real pause per frame. The countdown above
    // needed only game time and ran without one.
    ASSERT_TRUE(frames().runUntil([&] { return hatch->getCard() != nullptr; }, kNetworkFrames, std::chrono::milliseconds(1)));
    EXPECT_TRUE(logs().contains("stage: breeding claimed, new pet " + std::to_string(DemoData::kHatchedUpid)));
    // The card's reported point takes it and the layer away.
    const std::optional<engine::Vec2> card = reportedPoint(sceneReport(), "hatch card ");
    // Asserted because the optional is dereferenced for the tap.
    ASSERT_TRUE(card.has_value());
    touches.tap(*card);
    frames().run(5);
    EXPECT_EQ(eggLayer(), nullptr);
    const ZQMyPetBreedInfo* born = pets->getMyPetBreedInfoForUpid(DemoData::kHatchedUpid);
    ASSERT_NE(born, nullptr);
    ASSERT_NE(born->getPetInfo(), nullptr);
    EXPECT_EQ(born->getPetInfo()->getPiid(), DemoData::kHatchedForm);
    EXPECT_EQ(pets->getUpid(), 0) << "the breeding ended";
    expectTownAndNoFault();
}

// The vice is used up by the fusion while the main pet's record lives on with one quality more.
// The counts and the record's pointer are therefore taken before the window opens.
TEST_F(HouseWindowsRunTest, AViceOfTheMainPetsLineIsFusedIntoItInTheFusionHouse) {
    PetsManager* pets = myAccount->getPetsManager();
    const ZQMyPetBreedInfo* mainPet = pets->getMyPetBreedInfoForUpid(DemoData::kFusionMain);
    ASSERT_NE(mainPet, nullptr);
    ASSERT_NE(pets->getMyPetBreedInfoForUpid(DemoData::kFusionVice), nullptr);
    const std::size_t qualities = mainPet->getQuality().size();
    // The starting stock is pinned so that the 0 at the end shows the fusion took exactly
    // kFusionItemCount.
    ASSERT_EQ(held(DemoData::kFusionItem), DemoData::kFusionItemCount);

    openFromMenu(DemoData::kFusionHouseBdid, OperationBuildFusion);
    auto* fusion = dynamic_cast<FousionSelect*>(top());
    ASSERT_NE(fusion, nullptr) << ::testing::PrintToString(errorLines());
    press(fusion->getMainCard());
    choosePet(DemoData::kFusionMain);
    // Compares pointers: the window must hold the account's own record, not another object with
    // the same id.
    ASSERT_EQ(fusion->getMainPet(), mainPet);
    press(fusion->getSlot(0));
    choosePet(DemoData::kFusionVice);
    EXPECT_EQ(fusion->getSlotUpid(0), DemoData::kFusionVice);
    press(fusion->getFusionButton());
    auto* confirm = dynamic_cast<CommonDialog*>(top());
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->getRightButton(), nullptr);
    EXPECT_EQ(confirm->getRightButton()->getName(), "rightBtn");
    press(confirm->getRightButton());

    // Only slot 0 was filled, and the two values after the vice are 0.
    EXPECT_EQ(sent(326689, 1),
              (std::vector<std::vector<uint32_t>>{request({DemoData::kFusionMain, DemoData::kFusionVice, 0, 0})}));
    EXPECT_EQ(pets->getMyPetBreedInfoForUpid(DemoData::kFusionVice), nullptr);
    EXPECT_TRUE(logs().contains("stage: fusion of pet " + std::to_string(DemoData::kFusionVice) + " into pet " +
                                std::to_string(DemoData::kFusionMain) + ", "));
    // The record must still be the same object, because the next line reads the new quality
    // through the pointer taken at the start. With 2 qualities before, 3 are expected.
    ASSERT_EQ(pets->getMyPetBreedInfoForUpid(DemoData::kFusionMain), mainPet);
    EXPECT_EQ(mainPet->getQuality().size(), qualities + 1);
    EXPECT_EQ(held(DemoData::kFusionItem), 0);
    // The close button is disabled for a while after the fusion, possibly longer than the frames
    // press() runs, and a tap in that time would not close the window.
    ASSERT_TRUE(frames().runUntil([&] { return fusion->getCloseButton()->isEnabled(); }, 600)) << "touches come back";
    press(fusion->getCloseButton());
    EXPECT_EQ(top(), nullptr);
    expectTownAndNoFault();
}

}  // namespace
