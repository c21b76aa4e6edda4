// Tests of evolving, renaming and releasing a pet from its detail page, through the touch entries, the frame driver
// and the fake game server: the evolve state, the evolution card and its purchase, the byte rule of names with the
// server's answers, and the release refusals, its order of notices and the grid after it.
#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Model/ItemManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "PetCareFixture.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/InputDialog.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/MyPetsButton.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "support/guide/GuideSteps.h"
#include "support/tables/FingerprintFiles.h"

namespace {

using engine::test::BodyReader;
using engine::test::BodyWriter;
using engine::test::Touches;
using engine::test::tables::base64;
using pet_care_test::PetCareTest;

// The ids tie the tests to the tables written in SetUp: both have an itemInfo row there, and 3050
// is also the value of GLOBAL_CHANGE_PET_NICKNAME_ITEM. Changing one side alone breaks the
// purchase checks.
constexpr int kEvolveItem = 3101;
constexpr int kNicknameItem = 3050;
// Colours the release button is expected to take: grey while the pet may not be released, red when
// it may.
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kRed(186, 64, 64);

// Fixture for the three actions on a pet's detail page. It adds items, texts and effect scenes to
// the pet catalogue of the base, opens the release function, and connects a receiver so that the
// fake server's answers reach the model and the page.
class PetChangesTest : public PetCareTest {
protected:
    // The order matters. The base loads the tables before the rows below exist, so they are
    // written first and then loaded again. The new account comes after that, and whatever is
    // stored on an account (script managers, function records) has to be set after freshAccount.
    // The receiver starts last, once the connection stands.
    void SetUp() override {
        PetCareTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_CHANGE_PET_NICKNAME_ITEM":"3050"}})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0})");
        rows("itemInfo.sc", "itemInfo", R"({"iiid":3101,"itid":3006,"buyprice":4,"icon":"icon_item.png"},
            {"iiid":3050,"itid":3006,"buyprice":4,"icon":"icon_item.png"})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_PET_LEVEL_MAX_TIPS":"Top level",
            "TXT_CHANGE_NICKNAME_LENGTH_NOTE":"3 to 18","TXT_CHANGE_NICKNAME_NOTE_USED":"Taken",
            "TXT_CHANGE_NICKNAME_NOTE_ERROR":"Bad name","TXT_RELEASE_MAIN_PET_TIPS":"Main",
            "TXT_RELEASE_BATTLE_PET_TIPS":"Team","TXT_RELEASE_LOVE_PET_TIPS":"Love","TXT_RELEASE_PET_CONTENT":"Free <$1>?",
            "TXT_PET_1001":"Bubbles","TXT_PET_1002":"Sparky"}})");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixtures().sheet(
            "res/ui/changes.plist",
            {{"icon_item.png", 16, 16}, {"button_style_revtrape_small.png", 44, 40}, {"icon_changename.png", 16, 16},
             {"icon_release_pet.png", 16, 16}},
            engine::Size(128, 64)));
        // The evolution card's effect: the new form shows at 0.1 s.
        fixtures().scene("pet_evovle_effect_back.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"}})");
        fixtures().scene("pet_evovle_effect_front.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"},
            "sequences": [{"name": "evolve", "duration": 0.3, "events": [{"time": 0.1, "name": "show"}]}],
            "autoPlay": "evolve"})");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        // Show 1 and state 0 is the open case of the unlock rule, so the other tests can tap the
        // release button without setting it up themselves.
        functions({{"FUNCTION_RELEASE_PET", 1, 0, 0}});
        ClewFont::getInstance()->reset();
        connect();
        // Passes incoming answers on during the test; the callback given to init does nothing. The
        // fixture holds this object by raw pointer and lets it go in TearDown.
        logic = new OperationSceneServerLogic();
        logic->init([](const std::string&) {});
        logic->startReceiveData();
    }
    void TearDown() override {
        // The receiver goes before the base tears down what the tests ran on. The null check
        // covers a set-up that stopped before creating it.
        if (logic != nullptr) logic->release();
        PetCareTest::TearDown();
    }

    /** Species 1001 evolving into 1002 for five of the evolve item. */
    static void evolvable(int next = 1002) {
        // The next form gets a text key as its name, so that the page can be seen to change to
        // "Sparky" after evolving. The setters work on the catalogue entry, not on one pet, so the
        // change stays for the rest of the test.
        pets().getZQPetInfo(1002)->setName("TXT_PET_1002");
        ZQPetInfo* form = pets().getZQPetInfo(1001);
        form->setEvolveiiid(kEvolveItem);
        form->setEvolvevalue(5);
        form->setNextpiid(next);
    }
    /** The buy dialog on top, once it has offered `count` of `item` and sent nothing of `request` meanwhile. */
    BuyResourceLayer* buyOffered(int item, int count, int request) {
        // A helper that returns a value cannot use the ASSERT macros, so a failed cast is recorded
        // with EXPECT and reported as null; callers assert on the result.
        auto* buy = dynamic_cast<BuyResourceLayer*>(top());
        EXPECT_NE(buy, nullptr);
        if (buy == nullptr) return nullptr;
        EXPECT_EQ(buy->getIds(), std::vector<int>{item});
        EXPECT_EQ(buy->getCounts(), std::vector<int>{count});
        // Gives a request sent too early time to reach the server before the check that none did.
        frames().runFor(0.3);
        EXPECT_TRUE(server.received(request).empty());
        return buy;
    }
    /** Taps a dialog's button once its slide-in is over. */
    void tapInDialog(const engine::Node* button) {
        frames().runFor(1.0);
        tap(button);
    }
    // Collects the texts of the notices on show, from labels that are notices themselves and from
    // labels directly below one. The reset at the end means that the next call returns what was
    // shown since this one, so a test must call it once per step to keep the steps apart.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            for (const engine::Node* child : n->getChildren()) {
                if (const auto* label = dynamic_cast<const engine::Label*>(child)) out.push_back(label->getString());
            }
            if (const auto* label = dynamic_cast<const engine::Label*>(n)) out.push_back(label->getString());
        }
        ClewFont::getInstance()->reset();
        return out;
    }
    static void give(int iiid, int n) { myAccount->getItemManager()->addUserItem(iiid, n, false); }
    // An item that was never given and one used up to zero both read as 0.
    static int held(int iiid) {
        const ZQUserItem* item = myAccount->getItemManager()->getUserItemForItemVector(iiid);
        return item != nullptr ? item->getValue() : 0;
    }
    static BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }
    // Finds the evolution card among the direct children of the running scene; a card placed
    // deeper in the tree would not be found. Null means that no evolution is being shown.
    static BattleEndAction* card() {
        for (engine::Node* n : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* c = dynamic_cast<BattleEndAction*>(n)) return c;
        }
        return nullptr;
    }
    /** The name in the rename requests that arrived, decoded from their text block. */
    std::vector<std::string> renames(std::size_t n) {
        // The returned names are still base64, as the client sends them: reading the text block
        // removes its framing only. Callers therefore compare with base64("Rexy"), not with
        // "Rexy".
        std::vector<std::string> out;
        for (const auto& b : bodiesAt(server, 326678, n)) {
            BodyReader r(b);
            // The reader moves forward through the body, so the fields must be taken in the order
            // uid, upid, name. The pet id is fixed at 7, which means that tests using this helper
            // must rename pet 7. An unreadable name becomes "?" so that the comparison fails
            // visibly.
            const auto uid = r.u32();
            const auto upid = r.i32();
            const auto name = r.text();
            EXPECT_EQ(uid, std::optional<uint32_t>(kUid));
            EXPECT_EQ(upid, std::optional<int32_t>(7));
            out.push_back(name ? *name : "?");
        }
        return out;
    }
    /** Answers every rename with `result`, and stores the new name as the server does on a success. */
    void answerRenames(int result) {
        server.on(326678, [this, result](const auto& frame, auto& conn) {
            // The uid is read just to step over it. Pet id and name go back as they came, the name
            // still in base64, and they do so for a refusal as well; the result number is what
            // tells the answers apart.
            BodyReader r(frame.body);
            r.u32();
            const int32_t upid = r.i32().value_or(0);
            const std::string name = r.text().value_or("");
            server.reply(conn, 391957, BodyWriter().i32(upid).i32(result).u32(0).text(name).take());
        });
    }

    OperationSceneServerLogic* logic = nullptr;
};

// A pet at the top level shows either the evolve button with its item or the top-level note, never
// both. The final form has to be the first case, because evolvable() changes the catalogue entry
// of species 1001 and nothing in the loop undoes it.
TEST_F(PetChangesTest, EvolveStateShowsTheItemOrTheTopLevelNote) {
    struct Case {
        const char* why;
        bool item;
        bool actionShown;
        bool noteShown;
    } cases[] = {{"a final form", false, false, true}, {"an evolve item and a next form", true, true, false}};
    for (const Case& c : cases) {
        if (c.item) evolvable();
        // A new manager per case starts with no passed steps, so the count below belongs to this
        // case.
        auto* novice = new NoviceScriptManager();
        myAccount->setPNoviceScriptManager(novice);
        // The same step is queued twice although one pass is expected. The page is filled on
        // creation and again by updadePetInfo, and a second report of the step would show up as
        // {100330, 100330}.
        engine::test::guide::awaitSteps(*novice, {100330, 100330});
        // Level 30 is stored as 100 * 30 - 50 = 2950 experience, which the feed table maps back to
        // level 30.
        PetMypetInfo* p = page(own(7, 1001, kMaxLevel));
        ASSERT_NE(p, nullptr) << c.why;
        p->updadePetInfo(pets().getMyPetBreedInfoForUpid(7));
        ASSERT_NE(p->getActionButton(), nullptr) << c.why;
        EXPECT_EQ(p->getActionButton()->isVisible(), c.actionShown) << c.why;
        EXPECT_FALSE(p->isActionFeedingNow()) << c.why;
        EXPECT_EQ(p->getMaxLevelNote() != nullptr && p->getMaxLevelNote()->isVisible(), c.noteShown) << c.why;
        if (c.noteShown && p->getMaxLevelNote() != nullptr) {
            EXPECT_EQ(p->getMaxLevelNote()->getString(), "Top level");
        }
        // An item node that was never created counts the same as a hidden one.
        EXPECT_EQ(p->getEvolveItem() != nullptr && p->getEvolveItem()->isVisible(), c.item) << c.why;
        if (c.item && p->getEvolveItem() != nullptr) {
            EXPECT_EQ(p->getEvolveItem()->getIiid(), kEvolveItem);
            EXPECT_EQ(p->getEvolveItem()->getNeed(), 5);
        }
        const std::vector<int> told = c.item ? std::vector<int>{100330} : std::vector<int>{};
        EXPECT_EQ(engine::test::guide::passedSteps(*novice), told) << c.why << ": once";
        p->removeFromParent();
        frames().step();
    }
}

// Follows an evolution from the tap to the card: the request, the spent items, the player's
// progress and the guide step change first, and the page and the grid take on the new form when
// the card's effect reaches its "show" event.
TEST_F(PetChangesTest, EvolvingWithEnoughItemsSendsAndTheCardShowsTheNewForm) {
    evolvable();
    // Exactly the price, so the balance must end at 0.
    give(kEvolveItem, 5);
    myAccount->setState(9);
    // The player's progress starts at 4 so that the evolution can be seen to move it on to 5.
    myAccount->setNewuser(4, false, false);
    auto* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {100350});
    own(7, 1001, kMaxLevel);
    PetMypets* w = openMyPets(7);
    ASSERT_NE(w, nullptr);
    // The page is taken from the grid of a real window, since the grid's selected button has to be
    // refreshed along with it.
    PetMypetInfo* p = w->getGrid()->getDetailPage();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getActionButton(), nullptr);
    tap(p->getActionButton());
    EXPECT_EQ(bodiesAt(server, 326671, 1), std::vector<std::vector<uint8_t>>{body({7})});
    EXPECT_EQ(held(kEvolveItem), 0);
    EXPECT_EQ(myAccount->getNewuser(), 5);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), std::vector<int>{100350});
    BattleEndAction* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getLocalZOrder(), PetMypetInfo::kEvolveCardZ);
    // The effect fires "show" at 0.1 s, so 0.15 s is enough to pass it.
    frames().runFor(0.15);  // the new form comes into view
    EXPECT_EQ(p->getNameLabel()->getString(), "Sparky");
    EXPECT_EQ(w->getGrid()->getSelectedButton()->getNumberLabel()->getString(),
              std::to_string(pets().getMyPetBreedInfoForUpid(7)->getLevel()));
    // Species 1002 has no evolve item of its own, so the item display must be gone or hidden after
    // the change.
    EXPECT_TRUE(p->getEvolveItem() == nullptr || !p->getEvolveItem()->isVisible());
}

// With 2 of the 5 items held, the tap offers the 3 that are lacking instead of sending. Confirming
// the purchase continues the evolution without a second tap on the action button.
TEST_F(PetChangesTest, ShortOfItemsBuysTheShortfallThenEvolves) {
    evolvable();
    give(kEvolveItem, 2);
    myAccount->setGems(1000);
    PetMypetInfo* p = page(own(7, 1001, kMaxLevel));
    ASSERT_NE(p, nullptr);
    tap(p->getActionButton());
    BuyResourceLayer* buy = buyOffered(kEvolveItem, 3, 326671);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getName(), PetMypetInfo::kBuyEvolveName);
    // In the buy dialog the left button confirms. The release warning is the other way round: its
    // right button confirms and its left one cancels.
    tapInDialog(buy->getLeftButton());
    EXPECT_EQ(bodiesAt(server, 326671, 1), std::vector<std::vector<uint8_t>>{body({7})});
    EXPECT_NE(card(), nullptr);
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(7)->getPetInfo()->getPiid(), 1002);
}

// An evolve item alone is enough to show the button, but with a next form of 0 the tap must have
// no effect: no request, no items spent, no card and no dialog.
TEST_F(PetChangesTest, AFormWithoutANextOneDoesNotEvolve) {
    evolvable(0);
    give(kEvolveItem, 5);
    PetMypetInfo* p = page(own(7, 1001, kMaxLevel));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getActionButton(), nullptr);
    EXPECT_TRUE(p->getActionButton()->isVisible());
    // Kept to show that the tap does not feed the pet instead of evolving it.
    const int exp = p->getPet()->getExp();
    tap(p->getActionButton());
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326671).empty());
    EXPECT_EQ(held(kEvolveItem), 5);
    EXPECT_EQ(p->getPet()->getPetInfo()->getPiid(), 1001);
    EXPECT_EQ(p->getPet()->getExp(), exp);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(top(), nullptr);
}

// The limits are 3 to 18 bytes inclusive, not characters. "ab" is too short at 2 and "abc" just
// fits. Six characters of 3 bytes make 18 and pass, while adding an "x" makes 19 and is refused,
// although that is just 7 characters.
TEST_F(PetChangesTest, NamesAreCountedInBytes) {
    struct Case {
        std::string name;
        bool sent;
    } cases[] = {
        {"ab", false},
        {"abc", true},
        {"abcdefghijklmnopqr", true},
        {"\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d" "x", false},  // 7 characters, 19 bytes
        {"\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d\xe5\x90\x8d", true},       // 18 bytes
    };
    // This pet has not been renamed yet, so its names go out without the nickname item. As no
    // answer is registered here, it stays in that state through all the cases.
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        tap(p->getRenameButton());
        InputDialog* dialog = p->getRenameDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTag(), PetMypetInfo::kRenameDialogTag);
        // Calls the edit box's change callback directly, which stands for typing the text.
        dialog->editBoxTextChanged(dialog->getpEditBox(), c.name);
        tapInDialog(dialog->rightButton);
        if (c.sent) {
            expected.push_back(base64(c.name));
            EXPECT_TRUE(toasts().empty());
            // While an answer is awaited the dialog is locked: both buttons are off and a spinner
            // takes the place of the text. This prevents a second request for the same dialog.
            EXPECT_FALSE(dialog->leftButton->isEnabled());
            EXPECT_FALSE(dialog->rightButton->isEnabled());
            EXPECT_FALSE(dialog->getContnetLabel()->isVisible());
            const engine::Node* spinner = dialog->getContent()->getChildByTag(PetMypetInfo::kSpinnerTag);
            ASSERT_NE(spinner, nullptr);
            EXPECT_NE(dynamic_cast<const LoadingSprite*>(spinner), nullptr);
            dialog->leftButton->setEnabled(true);  // no answer comes here: closed by hand
        } else {
            // A refused name leaves the dialog usable, so the player can correct the text.
            EXPECT_EQ(toasts(), std::vector<std::string>{"3 to 18"});
            EXPECT_TRUE(dialog->rightButton->isEnabled());
        }
        tap(dialog->leftButton);
        // The closing dialog needs time to leave before the page reports none, and the next case
        // needs that to open a new one.
        frames().runFor(1.0);
        EXPECT_EQ(p->getRenameDialog(), nullptr);
    }
    // The three accepted names must have arrived in order, with none of the refused ones among
    // them.
    EXPECT_EQ(renames(expected.size()), expected);
}

// Result 1 is a length refusal, 2 a name already taken and 0 a success. The refusals come first
// because they leave the dialog open for the next case to reuse; the success closes it and so
// comes last.
TEST_F(PetChangesTest, ServerAnswersCloseOrReopenTheDialog) {
    struct Case {
        int result;
        std::vector<std::string> toasts;
        bool closed;
    } cases[] = {{1, {"3 to 18"}, false}, {2, {"Taken"}, false}, {0, {}, true}};
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        answerRenames(c.result);
        // Taps for the first case; the later ones find the dialog still open.
        if (p->getRenameDialog() == nullptr) tap(p->getRenameButton());
        InputDialog* dialog = p->getRenameDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->editBoxTextChanged(dialog->getpEditBox(), "Rexy");
        tapInDialog(dialog->rightButton);
        // The dialog is looked up again: a success closes it.
        ASSERT_TRUE(until([&] {
            const InputDialog* open = p->getRenameDialog();
            return open == nullptr || open->leftButton->isEnabled();
        })) << "the answer re-enables or closes the dialog";
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(p->getRenameDialog() == nullptr, c.closed);
        if (!c.closed) {
            // Using the old pointer is valid here because a refusal keeps the same dialog; after a
            // success it must not be touched.
            EXPECT_TRUE(dialog->rightButton->isEnabled());
            EXPECT_EQ(dialog->getContent()->getChildByTag(PetMypetInfo::kSpinnerTag), nullptr);
        }
    }
    EXPECT_EQ(p->getNameLabel()->getString(), "Rexy");
    // The two buttons follow the end of the name, so a rename has to move them. If the name ends
    // at x = 100, the rename button sits at 128 and the release button at 184.
    const float nameRight = p->getNameLabel()->getPositionX() + p->getNameLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(p->getRenameButton()->getPositionX(), nameRight + 28);
    EXPECT_FLOAT_EQ(p->getReleaseButton()->getPositionX(), p->getRenameButton()->getPositionX() + 56);
}

// Once a pet has been renamed, another rename costs one nickname item. With none held, the
// dialog's text is kept while the item is bought, and it is sent after the purchase.
TEST_F(PetChangesTest, ALaterRenameWithoutTheItemBuysOneThenSends) {
    myAccount->setGems(1000);
    ZQMyPetBreedInfo* pet = own(7, 1001);
    // Marks the pet as already renamed, which is what makes this rename cost an item.
    pet->setIsChangeName(true);
    pet->setName("Old");
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    tap(p->getRenameButton());
    InputDialog* dialog = p->getRenameDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->editBoxTextChanged(dialog->getpEditBox(), "Rexy");
    tapInDialog(dialog->rightButton);
    BuyResourceLayer* buy = buyOffered(kNicknameItem, 1, 326678);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTag(), PetMypetInfo::kBuyNicknameTag);
    tapInDialog(buy->getLeftButton());
    EXPECT_EQ(renames(1), std::vector<std::string>{base64("Rexy")});

    // The text is checked again after the purchase.
    dialog->editBoxTextChanged(dialog->getpEditBox(), "R");
    // A second buy dialog serves as the argument for the purchase callback, which is called
    // directly below. The tag tells the page that the purchase was for a nickname.
    BuyResourceLayer* again = BuyResourceLayer::createBuyResourceLayer(kNicknameItem, 1);
    ASSERT_NE(again, nullptr);
    again->retain();  // never shown: kept past the frames below by hand
    again->setTag(PetMypetInfo::kBuyNicknameTag);
    p->GemsBuyBtnClick(again);
    frames().runFor(0.3);
    // Still the one request from before: "R" has 1 byte, below the minimum of 3. This path answers
    // with "Bad name", not with the length note that the dialog's own button gives.
    EXPECT_EQ(server.received(326678).size(), 1u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Bad name"});
    again->release();
}

// One page is refilled for every case. The last case sets both reasons and fixes their order:
// breeding is reported before team membership, and one notice is shown, not two.
TEST_F(PetChangesTest, ReleaseRefusalsAndTheButtonColour) {
    struct Case {
        const char* why;
        int getway;
        bool inTeam;
        int state;
        engine::Color3B colour;
        std::vector<std::string> toasts;
    } cases[] = {
        {"a free pet", 0, false, 0, kRed, {}},
        {"the starting pet", 1, false, 0, kGrey, {"Main"}},
        {"a team pet", 0, true, 0, kGrey, {"Team"}},
        {"a breeding pet", 0, false, 1, kGrey, {"Love"}},
        {"in a team and breeding", 0, true, 1, kGrey, {"Love"}},
    };
    // Pet 8 takes the team place in the cases where pet 7 is not a member, and pet 9 is what the
    // page shows before the first case.
    own(8, 1002);
    PetMypetInfo* p = page(own(9, 1002));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getReleaseButton(), nullptr);
    for (const Case& c : cases) {
        ZQMyPetBreedInfo* pet = own(7, 1001);
        pet->setGetway(c.getway);
        pet->setState(c.state);
        // Getway, state and team have to be set before updadePetInfo, since the button's colour is
        // checked right after that call. The zeros are empty places.
        team(0, {c.inTeam ? 7 : 8, 0, 0, 0, 0});
        p->updadePetInfo(pet);
        EXPECT_EQ(p->getReleaseButton()->getColor(), c.colour) << c.why;
        tap(p->getReleaseButton());
        EXPECT_EQ(toasts(), c.toasts) << c.why;
        EXPECT_EQ(top() != nullptr, c.toasts.empty()) << c.why << ": the warning only for a pet that may go";
        // An open warning would make the next case see a dialog that it did not open.
        if (BaseWindow* w = top()) w->removeWindowFromParent();
        frames().runFor(1.0);
    }
}

// Showing and opening are separate. Without a record, or locked with show 0, the button is hidden;
// locked with show 1 it is visible but its tap opens nothing; state 0 makes it work.
TEST_F(PetChangesTest, ReleaseIsUnderItsUnlockRule) {
    struct Case {
        const char* why;
        std::vector<pet_care_test::Function> rows;
        bool shown;
        bool opens;
    } cases[] = {
        {"no record", {}, false, false},
        {"locked, not shown", {{"FUNCTION_RELEASE_PET", 0, -1, 0}}, false, false},
        {"locked, shown", {{"FUNCTION_RELEASE_PET", 1, -1, 0}}, true, false},
        {"open", {{"FUNCTION_RELEASE_PET", 1, 0, 0}}, true, true},
    };
    for (const Case& c : cases) {
        // The rule is set before the page is created, and each case gets its own page, so the
        // visibility seen comes from these rows.
        functions(c.rows);
        PetMypetInfo* p = page(own(7, 1001));
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getReleaseButton(), nullptr);
        EXPECT_EQ(p->getReleaseButton()->isVisible(), c.shown) << c.why;
        if (c.shown) {
            tap(p->getReleaseButton());
            EXPECT_EQ(top() != nullptr, c.opens) << c.why;
            if (BaseWindow* w = top()) w->removeWindowFromParent();
            frames().runFor(1.0);
        }
        p->removeFromParent();
        frames().step();
    }
}

TEST_F(PetChangesTest, ReleasingTellsInOrderSendsAndTheGridMovesOn) {
    // The page's pet may be the last of its list: then the grid shows its empty label.
    for (bool another : {true, false}) {
        SCOPED_TRACE(another);
        // Pet 7 is released in each round, so the owned pets are set anew. With pet 8 present the
        // grid has somewhere to go; without it the list becomes empty.
        ownOnly(another ? std::vector<std::pair<int, int>>{{7, 1001}, {8, 1002}} : std::vector<std::pair<int, int>>{{7, 1001}});
        // The pet's name is a text key. The warning must show the translated name in place of
        // <$1>, giving "Free Bubbles?".
        pets().getMyPetBreedInfoForUpid(7)->setName("TXT_PET_1001");
        PetMypets* w = openMyPets(7);
        ASSERT_NE(w, nullptr);
        PetMypetInfo* p = w->getGrid()->getDetailPage();
        ASSERT_NE(p, nullptr);
        tap(p->getReleaseButton());
        auto* warning = dynamic_cast<CommonDialog*>(top());
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->getTextLabel() != nullptr ? warning->getTextLabel()->getString() : "", "Free Bubbles?");

        std::vector<std::string> order;
        // Records the two notices in order and, for the first, whether pet 7 could still be looked
        // up. Observers of "relesePet" may rely on the pet being there, so it must be sent before
        // the pet is removed.
        struct Listener : engine::Ref {
            std::vector<std::string>* out;
            void released(engine::Ref*) {
                out->push_back("relesePet " +
                               std::string(pets().getMyPetBreedInfoForUpid(7) != nullptr ? "while owned" : "after"));
            }
            void deleted(engine::Ref*) { out->push_back("DELETE_PET"); }
        } listener;
        listener.out = &order;
        auto* centre = engine::NotificationCenter::getInstance();
        centre->addObserver(&listener, ENGINE_SEL_CALLFUNC_O(Listener::released), "relesePet", nullptr);
        centre->addObserver(&listener, ENGINE_SEL_CALLFUNC_O(Listener::deleted), "DELETE_PET", nullptr);
        tapInDialog(warning->getRightButton());
        frames().step();
        // The listener lives on the stack of this round, so it has to be unregistered before the
        // scope ends.
        centre->removeAllObservers(&listener);
        EXPECT_EQ(order, (std::vector<std::string>{"relesePet while owned", "DELETE_PET"}));
        // The server keeps the requests of both rounds, so the second one expects two in total and
        // looks at the last.
        EXPECT_EQ(bodiesAt(server, 326661, another ? 1u : 2u).back(), body({7}));
        EXPECT_EQ(pets().getMyPetBreedInfoForUpid(7), nullptr);
        PetMypetInfo* shown = w->getGrid()->getDetailPage();
        if (another) {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getPet()->getUpid(), 8);
        } else {
            EXPECT_EQ(shown, nullptr);
            EXPECT_TRUE(w->getGrid()->getEmptyLabel()->isVisible());
        }
        // Closes the window before the next round replaces the pets it shows.
        w->removeWindowFromParent();
        frames().runFor(1.0);
    }
}

// The warning's left button must leave everything as it was: the dialog goes, the pet stays and
// the server hears nothing.
TEST_F(PetChangesTest, CancellingTheReleaseOnlyCloses) {
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    tap(p->getReleaseButton());
    auto* warning = dynamic_cast<CommonDialog*>(top());
    ASSERT_NE(warning, nullptr);
    tapInDialog(warning->getLeftButton());
    frames().runFor(1.0);
    EXPECT_EQ(top(), nullptr);
    EXPECT_NE(pets().getMyPetBreedInfoForUpid(7), nullptr);
    EXPECT_TRUE(server.received(326661).empty());
}

}  // namespace
