// Founding and editing a kingdom against the fake game server: the creation page, the badge chooser and the settings page.
#include "KingdomServerFixture.h"

#include "Features/Kingdom/ChooseBadgeUi.h"
#include "Features/Kingdom/EditAnnounUi.h"
#include "Features/Kingdom/EditKingDomNode.h"
#include "Features/Kingdom/GuildCreateUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KeyboardShield.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQGuildInfo.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/LoadTouchDevour.h"
#include "UI/ScrollViewPet.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/FakeJavaSide.h"

#include "user_guild.pb.h"

#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using kingdom_test::b64;
using kingdom_test::Toasts;
using protocol_test::kUid;

// The id of the kingdom whose settings are edited. A founded kingdom gets its id from the server's
// answer instead.
constexpr int kGuid = 77;
// Has to agree with the second number of the pay string in the fixture, since the expected coin
// totals are computed from this constant.
constexpr int kPrice = 200;
// The first number of the pay string. The purchase dialog is expected to ask for this id when
// coins are missing.
constexpr int kCoin = 1002;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kLightBlue(170, 249, 255);
// The colour the creation button takes while a creation is waiting for its answer.
const engine::Color3B kGrey(183, 184, 174);

// A badge's icon is the text of a JSON array with its two pictures. The same text serves as the
// name of the badge's button in the chooser and as the content of the "savePhoto" notification.
std::string icon(int n) { return "[\"lo_" + std::to_string(n) + ".png\",\"up_" + std::to_string(n) + ".png\"]"; }

/** Badge rows: nine juniors (1-9), two of level 3 and one whose icon holds one picture, none of
 *  level 5, one each of levels 8 and 10, and one of a level no class has. */
std::string symbolTable() {
    std::string rows;
    auto add = [&](int symbol, int required, const std::string& text) {
        std::string escaped;
        // The icon is JSON text inside a JSON string, so its quotes need a backslash: ["lo_1.png"
        // becomes [\"lo_1.png\" in the table.
        for (char c : text) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        rows += (rows.empty() ? "" : ",") + std::string(R"({"symbol":)") + std::to_string(symbol) + R"(,"required":)" +
                std::to_string(required) + R"(,"icon":")" + escaped + "\"}";
    };
    // There is no row for icon 16, although the sheet in SetUp has its pictures. Tests use it as a
    // well-formed text the table does not hold.
    for (int n = 1; n <= 9; ++n) add(n, 0, icon(n));
    add(10, 3, icon(10));
    add(11, 3, icon(11));
    add(15, 3, "[\"lo_15.png\"]");
    add(12, 8, icon(12));
    add(13, 10, icon(13));
    add(14, 99, icon(14));
    return R"({"s_symbol":{"symbol":[)" + rows + "]}}";
}

// Names the two pictures a badge shows, children 1 and 2, by comparing their sprite frames with
// the cached ones. A missing child adds nothing and an unknown frame adds an empty name, so either
// makes the comparison with picturesOf() fail.
std::vector<std::string> pictures(engine::Node* badge) {
    std::vector<std::string> out;
    for (int tag : {1, 2}) {
        auto* picture = dynamic_cast<engine::Sprite*>(badge ? badge->getChildByTag(tag) : nullptr);
        std::string name;
        for (int n = 1; n <= 16 && picture; ++n) {
            for (const char* side : {"lo_", "up_"}) {
                const std::string candidate = side + std::to_string(n) + ".png";
                if (picture->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(candidate)) {
                    name = candidate;
                }
            }
        }
        if (picture) out.push_back(name);
    }
    return out;
}
std::vector<std::string> picturesOf(int n) { return {"lo_" + std::to_string(n) + ".png", "up_" + std::to_string(n) + ".png"}; }

std::string labelText(engine::Node* parent, const char* name) {
    auto* label = parent ? dynamic_cast<engine::Label*>(parent->getChildByName(name)) : nullptr;
    return label ? label->getString() : "<none>";
}

/** The [uid, guild block] of a creation or edit frame. */
struct GuildFrame {
    int uid = 0;
    GUILD::mUserGuild guild;
};
// Reads the uid first and then the block, the order in which they were written. A missing or
// unreadable block is reported as a failure, and the caller still gets a default message to
// compare.
GuildFrame guildFrame(const std::vector<uint8_t>& body) {
    GuildFrame out;
    engine::test::BodyReader reader(body);
    out.uid = reader.i32().value_or(0);
    const auto block = reader.block();
    EXPECT_TRUE(block.has_value());
    if (block) {
        EXPECT_TRUE(out.guild.ParseFromArray(block->data(), static_cast<int>(block->size())));
    }
    return out;
}

// The arrow callbacks tell the direction from the sender's tag, so a bare node can stand for the
// button: 5 steps back and 10 steps forward.
engine::Node* tagged(int tag) {
    engine::Node* node = engine::Node::create();
    node->setTag(tag);
    return node;
}

class KingdomFoundingTest : public kingdom_test::KingdomServerTest {
protected:
    std::string globals() const override {
        // Puts the string together from the current pay, levels and classes at each call, so a
        // test can change one of them and call reload(). The values are arrays written as text,
        // hence the quotes around them.
        return baseGlobals(false) + R"(,"GLOBAL_CREATE_KINGDOM_PAY":")" + pay + R"(","GLOBAL_KINGDOM_JOIN_NEED_LEVEL":")" + levels +
               R"(","GLOBAL_GUILD_BADGE_CLASS":")" + classes + "\"";
    }
    void SetUp() override {
        KingdomServerTest::SetUp();
        std::vector<engine::test::FixtureTree::SheetFrame> frames;
        // All sixteen picture pairs are loaded, one more than the badge table uses, so that icon
        // 16 can be drawn although no row lists it.
        for (int n = 1; n <= 16; ++n) {
            for (const char* side : {"lo_", "up_"}) frames.push_back({side + std::to_string(n) + ".png", 8, 8});
        }
        frames.push_back({"icon_gcoin.png", 8, 8});  // the price's picture, without which the button shows no number
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/badges.plist", frames, engine::Size(512, 16)));
        reload();
    }
    // The keyboard height, the overlay and the windows do not belong to the fixture object and
    // would reach into the next test. The frames let the removed windows go before the base class
    // takes down what they use.
    void TearDown() override {
        engine::Device::setKeyboardHeight(0);
        LoadTouchDevour::destroyInstance();
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(w);
        for (int i = 0; i < 3; ++i) frames().step();
        KingdomServerTest::TearDown();
    }
    /** Tables and globals read again (after the values below changed), and a fresh account with coins. */
    void reload() {
        // The symbol table and the globals are in place before loadLogoSC() and the new account. A
        // test that changes the coins must do so after this call, because the fresh account starts
        // over.
        fixtures().json("res/sc/guildSymbol.sc", symbolTable());
        loadGlobals(globals());
        ScDataManager::getInstance()->loadLogoSC();
        newAccount();
        // Ten prices, or 2000 coins, so that a test can create several times. One paid creation
        // leaves 1800, which tests write as 9 * kPrice.
        myAccount->setGcoin(10 * kPrice);
    }

    // Opens the guild window and presses its right button, which leads to the creation page. The
    // result is null if any step fails, and tests assert on that.
    GuildCreateUi* openCreatePage() {
        GuildMainUi* window = GuildMainUi::createGuildUi();
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->addAtSceneCenter(true, true);
        frames().step();
        window->rightBtnCallBack();
        return dynamic_cast<GuildCreateUi*>(window->getCreatePage());
    }
    static void fill(GuildCreateUi* page, const std::string& name, const std::string& intro) {
        // Typing replaces what the box held, so one page can be filled again for case after case.
        page->getNameBox()->typeText(name);
        page->getIntroBox()->typeText(intro);
    }
    /** Waits until a request queued after everything so far has reached the server, so what is not there was not sent. */
    void drain() {
        // Works because requests arrive in the order they were queued. Once this one is in, a
        // count of zero or one for another request is final and needs no guessed waiting time.
        const std::size_t before = server().received(327429).size();
        OperationSceneServerLogic::requestAddGuild(1);
        ASSERT_TRUE(until([&] { return server().received(327429).size() > before; }));
    }
    std::vector<GuildFrame> guildFrames(uint32_t id) {
        std::vector<GuildFrame> out;
        for (const auto& r : server().received(id)) out.push_back(guildFrame(r.body));
        return out;
    }
    static std::string overlayText() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || !scene->getChildByTag(LoadTouchDevour::kOverlayTag)) return "<none>";
        engine::Label* label = LoadTouchDevour::getInstace()->getLabel();
        return label ? label->getString() : "";
    }
    // Null when no shield is on the scene, which is how the keyboard test sees that a window was
    // not raised.
    static engine::Node* shield() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(KeyboardShield::kTag) : nullptr;
    }
    static BuyResourceLayer* purchaseDialog() {
        return dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getTopWindow());
    }
    static ChooseBadgeUi* chooser() { return dynamic_cast<ChooseBadgeUi*>(WindowManager::getInstance()->getTopWindow()); }
    static void pick(const std::string& text) {
        // Posts what a choice in the chooser would post, without opening it. That lets a test send
        // texts the chooser does not offer.
        engine::NotificationCenter::getInstance()->postNotification("savePhoto", engine::String::create(text));
    }

    // --- the kingdom window of a king, for the settings page ---
    void serveKingdom(const std::string& description = "Hello", int required = 7) {
        // The default requirement of 7 is not one of the levels 1, 5 and 10, so a test that keeps
        // the default also covers the fallback to the first level.
        GUILD::mViewGuildInfo view;
        view.set_guid(kGuid);
        view.set_name(b64("Oak"));
        view.set_jointype(1);
        view.set_exp(150);
        view.set_required(required);
        view.set_symbol(4);
        view.set_membernum(1);
        view.set_maxmember(20);
        view.set_description(b64(description));
        GUILD::mGuildMemberList members;
        auto* king = members.add_memberlist();
        king->set_uid(kUid);
        king->set_usertype(1);
        king->set_username(b64("Player"));
        FakeServer& s = server();
        const std::string v = view.SerializeAsString();
        const std::string m = members.SerializeAsString();
        // Both answers are captured as serialized copies, because the handlers run after the
        // messages built above are gone.
        s.on(327435, [&s, v](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392715, BodyWriter().block(v).take()); });
        s.on(327443, [&s, m](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392723, BodyWriter().block(m).take()); });
    }
    /** The kingdom window with its settings page shown. */
    EditKingDomNode* openSettings() {
        // The record starts with just an id and a name. The description, join type, level and
        // symbol arrive with the served details, so serveKingdom() has to be called before this.
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        record->setName(b64("Oak"));
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
        KingDomUi* window = KingDomUi::createKingDomUi(record);
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->addAtSceneCenter(true, true);
        // The kingdom page is built only after the server has answered, and the settings can be
        // reached only from its edit button.
        EXPECT_TRUE(until([&] { return window->getKingdomPage() != nullptr; }));
        if (!window->getKingdomPage()) return nullptr;
        window->getKingdomPage()->editBtnCallBack();
        return window->getSettingsPage();
    }

    // Id and amount of the price. Changes to this and the next two strings take effect with the
    // next reload().
    std::string pay = "[1002,200]";
    std::string levels = "[1,5,10]";
    // One chooser section per entry, in this order. Badge rows are matched to a section by their
    // required level.
    std::string classes = "[0,3,5,8,10]";
};

// --- the creation page ---------------------------------------------------------------------------

TEST_F(KingdomFoundingTest, NamesAndDescriptionsAreCheckedByTheirBytes) {
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    // One character of three bytes. Seven of them are 21 bytes, which is over the name limit of 18
    // although the box accepts them as seven characters.
    const std::string euro = "\xe2\x82\xac";
    std::string sevenEuros;
    for (int i = 0; i < 7; ++i) sevenEuros += euro;
    struct Case {
        std::string name, intro;
        const char* refusal;  // null: the creation goes out
    };
    // Names pass with 3 and with 18 bytes and fail with 2 and with 21. Descriptions pass with 3
    // and with 240 and fail with 0 and with 2.
    const Case cases[] = {
        {"ab", "Fine", "TXT_KINGDOM_NAME_CHARACTERS_LIMIT_TIPS"},
        {"abc", "Fine", nullptr},
        {std::string(18, 'n'), "Fine", nullptr},
        {sevenEuros, "Fine", "TXT_KINGDOM_NAME_CHARACTERS_LIMIT_TIPS"},
        {"Oak", "", "TXT_KINGDOM_INTRO_CHARACTERS_LIMIT_TIPS"},
        {"Oak", "ab", "TXT_KINGDOM_INTRO_CHARACTERS_LIMIT_TIPS"},
        {"Oak", "abc", nullptr},
        {"Oak", std::string(240, 'd'), nullptr},
        {"\xff\xfe\xfd", "\x80\x81\x82", nullptr},  // any bytes travel as typed
    };
    std::vector<std::pair<std::string, std::string>> accepted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + std::to_string(c.intro.size()));
        fill(page, c.name, c.intro);
        page->createBtnCallBack();
        if (c.refusal) {
            EXPECT_EQ(toasts(), (Toasts{{c.refusal, kRed}}));
            EXPECT_FALSE(page->isWaiting());
        } else {
            EXPECT_TRUE(toasts().empty());
            EXPECT_TRUE(page->isWaiting());
            // Ends the wait by hand, so the page accepts the next creation, and the toast that
            // comes with it is thrown away. The five accepted cases cost 1000 of the 2000 coins,
            // so no case runs short.
            page->createGuildFail(nullptr);
            toasts();
            accepted.emplace_back(c.name, c.intro);
        }
    }
    // The box holds 18 characters, whatever their bytes.
    page->getNameBox()->typeText(std::string(19, 'x'));
    // The box cuts by characters while the page checks bytes: 19 letters lose one, but seven euro
    // signs stay whole at 21 bytes. That is why the page needs a check of its own.
    EXPECT_EQ(page->getNameBox()->getText(), std::string(18, 'x'));
    page->getNameBox()->typeText(sevenEuros);
    EXPECT_EQ(page->getNameBox()->getText(), sevenEuros);
    drain();
    const std::vector<GuildFrame> sent = guildFrames(327425);
    // Equal counts prove that no refused case was sent. The name and the description go out as
    // typed, without base64, unlike the name and description in the edit request.
    ASSERT_EQ(sent.size(), accepted.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].guild.name(), accepted[i].first) << i;
        EXPECT_EQ(sent[i].guild.description(), accepted[i].second) << i;
    }
}

TEST_F(KingdomFoundingTest, JoinTypeArrowsWrapAndLevelArrowsStop) {
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(labelText(page, "middleTypeLb"), "TXT_ANY_ONE_CAN_JOIN");
    EXPECT_EQ(labelText(page, "middleLevelLb"), "1");
    struct Press {
        int tag;
        const char* shown;
    };
    // Going forward the types run from anyone to verify to closed and around again. The first
    // press goes back from anyone and so lands on closed, and the last leaves verify, whose number
    // is 1.
    const Press types[] = {{5, "TXT_KINGDOM_CLOSED"}, {5, "TXT_KINGDOM_JOIN_NEED_VERIFY"}, {10, "TXT_KINGDOM_CLOSED"},
                           {10, "TXT_ANY_ONE_CAN_JOIN"}, {10, "TXT_KINGDOM_JOIN_NEED_VERIFY"}};
    for (const Press& p : types) {
        page->joinTypeBtnCallBack(tagged(p.tag));
        EXPECT_EQ(labelText(page, "middleTypeLb"), p.shown) << p.tag;
    }
    // The levels are 1, 5 and 10. Going back from 1 and forward from 10 change nothing, and the
    // stored requirement has to follow the label at each press.
    const Press levels[] = {{5, "1"}, {10, "5"}, {10, "10"}, {10, "10"}, {5, "5"}};
    for (const Press& p : levels) {
        page->levelBtnCallBack(tagged(p.tag));
        EXPECT_EQ(labelText(page, "middleLevelLb"), p.shown) << p.tag;
        EXPECT_EQ(std::to_string(page->getRequired()), p.shown);
    }
    EXPECT_EQ(page->getJoinType(), 1);

    // Empties the recorded calls first, so the single call found below must come from this press.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    page->infoBtnCallBack();
    const auto calls = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, R"({"showSingleFAQ":"33"})");
}

TEST_F(KingdomFoundingTest, ThePriceComesFromItsGlobalAndIsRedWhenShort) {
    // Holding exactly the price is enough, so the number is red at 199 coins but not at 200.
    for (const int held : {kPrice, kPrice - 1}) {
        SCOPED_TRACE(held);
        myAccount->setGcoin(held);
        GuildCreateUi* page = openCreatePage();
        ASSERT_NE(page, nullptr);
        ButtonWithResTopright* create = page->getCreateButton();
        ASSERT_NE(create, nullptr);
        ASSERT_NE(create->getNumberLabel(), nullptr);
        EXPECT_TRUE(create->getNumberLabel()->isVisible());
        EXPECT_EQ(create->getNumberLabel()->getString(), std::to_string(kPrice));
        EXPECT_EQ(create->getNumberLabel()->getColor() == kRed, held < kPrice);
        WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag)->removeWindowFromParent();
        // The next round opens a new window, so the test waits until the old instance is really
        // gone.
        ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    }
}

TEST_F(KingdomFoundingTest, ACreationOpensTheNewKingdom) {
    FakeServer& s = server();
    // The answer carries the id of the new kingdom. 42 differs from the ids the client uses
    // elsewhere, so it can be recognised in the record and in the next request.
    s.on(327425, [&s](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392705, BodyWriter().i32(42).take()); });
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    fill(page, "Oak", "Calm woods");
    // One step forward on each control: from anyone to verify, number 1, and from level 1 to level
    // 5.
    page->joinTypeBtnCallBack(tagged(10));
    page->levelBtnCallBack(tagged(10));
    page->createBtnCallBack();
    EXPECT_EQ(overlayText(), "TXT_SENDING_DATA_WAIT_TIPS");
    // The price is taken when the request is made and not when the answer arrives: 2000 - 200 =
    // 1800 while the overlay is still up.
    EXPECT_EQ(myAccount->getGcoin(), 9 * kPrice);

    ASSERT_TRUE(until([] { return KingDomUi::m_instance != nullptr; }));
    EXPECT_EQ(overlayText(), "<none>");
    EXPECT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag) == nullptr; }));
    EXPECT_EQ(toasts(), (Toasts{{"TXT_GUILD_CREATE_SUCCESS_TIPS", kLightBlue}}));
    const std::vector<GuildFrame> sent = guildFrames(327425);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].uid, kUid);
    const GUILD::mUserGuild& g = sent[0].guild;
    // The request itself goes out with guid 1. The real id, 42, is known only from the answer and
    // is checked on the record below.
    EXPECT_EQ(g.guid(), 1);
    EXPECT_EQ(g.name(), "Oak");
    EXPECT_EQ(g.description(), "Calm woods");
    EXPECT_EQ(g.jointype(), 1);
    EXPECT_EQ(g.required(), 5);
    EXPECT_EQ(g.symbol(), 1);
    EXPECT_EQ(g.announcement(), "");

    ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
    ASSERT_NE(record, nullptr);
    // The window must work on the very record held by the account, so that a later change to it is
    // seen by both.
    EXPECT_EQ(KingDomUi::m_instance->getGuildInfo(), record);
    EXPECT_EQ(record->getGuid(), 42);
    // Held as the server sends it, so the settings page decodes the typed name.
    EXPECT_EQ(record->getName(), b64("Oak"));
    EXPECT_EQ(record->getDescription(), b64("Calm woods"));
    // The new window asks for the kingdom's details and its members by itself, and the details
    // request must already use the new id.
    EXPECT_TRUE(until([&] { return !sent.empty() && !server().received(327435).empty() && !server().received(327443).empty(); }));
    EXPECT_EQ(kingdom_test::wordsOf(server().received(327435).front().body), (std::vector<int32_t>{kUid, 42}));
}

TEST_F(KingdomFoundingTest, ARefusedOrUnansweredCreationEndsTheWait) {
    // Set before reload() reads the globals. With a limit of 5, the wait must still be on after
    // 4.5 seconds and over after 5.5.
    net_test::ConnectionTest::globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "5";
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        // Each round needs the full 2000 coins again, because the total after the failure is
        // compared with the same 1800.
        reload();
        FakeServer& s = server();
        if (answered) {
            // An answer of 0 in place of an id is a refusal.
            s.on(327425, [&s](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392705, BodyWriter().i32(0).take()); });
        } else {
            // A handler that takes the request and replies with nothing, so that just the timeout
            // can end the wait.
            s.on(327425, [](const engine::test::Frame&, FakeServer::Conn&) {});
        }
        GuildCreateUi* page = openCreatePage();
        ASSERT_NE(page, nullptr);
        fill(page, "Oak", "Calm woods");
        page->createBtnCallBack();
        ASSERT_EQ(overlayText(), "TXT_SENDING_DATA_WAIT_TIPS");
        if (answered) {
            ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
        } else {
            frames().runFor(4.5);
            EXPECT_TRUE(page->isWaiting());
            frames().runFor(1.0);
        }
        EXPECT_FALSE(page->isWaiting());
        EXPECT_EQ(overlayText(), "<none>");
        EXPECT_EQ(toasts(), (Toasts{{"TXT_GET_DATA_FAILED", kRed}}));
        // What the request took and wrote stays.
        EXPECT_EQ(myAccount->getGcoin(), 9 * kPrice);
        EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo()->getName(), b64("Oak"));
        EXPECT_EQ(GuildMainUi::getInstance(), WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag));
        EXPECT_NE(GuildMainUi::getInstance(), nullptr);
        // The window stays open after a failed creation, so it has to be closed here before the
        // next round opens its own.
        GuildMainUi::getInstance()->removeWindowFromParent();
        ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    }
}

TEST_F(KingdomFoundingTest, AShortPriceGoesThroughThePurchaseFirst) {
    // 170 coins against a price of 200, so the dialog must ask for the missing 30 and not for the
    // whole price.
    myAccount->setGcoin(kPrice - 30);
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    fill(page, "Oak", "Calm woods");
    page->createBtnCallBack();
    BuyResourceLayer* dialog = purchaseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getIds(), std::vector<int>{kCoin});
    EXPECT_EQ(dialog->getCounts(), std::vector<int>{30});
    // The dialog reports back through its delegate, which is how a finished purchase reaches
    // GemsBuyBtnClick() on this page.
    EXPECT_EQ(dialog->delegate, page);
    drain();
    EXPECT_TRUE(server().received(327425).empty());

    myAccount->setGcoin(kPrice);  // what the purchase brings
    // The finished purchase goes on to the creation without a second press and uses the texts
    // already typed into the boxes.
    page->GemsBuyBtnClick(dialog);
    EXPECT_EQ(overlayText(), "TXT_SENDING_DATA_WAIT_TIPS");
    EXPECT_EQ(page->getCreateButton()->getColor(), kGrey);
    page->createGuildFail(nullptr);
    // After the failure another press brings up no overlay and sends nothing, so the server still
    // has the one request from the purchase.
    page->createBtnCallBack();
    EXPECT_EQ(overlayText(), "<none>");
    drain();
    EXPECT_EQ(server().received(327425).size(), 1u);
}

TEST_F(KingdomFoundingTest, AHoldingThatRoseToThePriceCreatesDirectly) {
    myAccount->setGcoin(kPrice - 1);
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    // The number was coloured when the page was built with 199 coins and stays red. The press has
    // to compare the coins held at that moment and must not go by the label.
    ASSERT_EQ(page->getCreateButton()->getNumberLabel()->getColor(), kRed);
    myAccount->setGcoin(kPrice);
    fill(page, "Oak", "Calm woods");
    page->createBtnCallBack();
    EXPECT_EQ(purchaseDialog(), nullptr);
    EXPECT_TRUE(page->isWaiting());
    EXPECT_EQ(myAccount->getGcoin(), 0);
    drain();
    EXPECT_EQ(server().received(327425).size(), 1u);
}

TEST_F(KingdomFoundingTest, ShortGlobalsLeaveThePagesUsable) {
    // The last fields tell whether the button shows a price, what the level label reads, which
    // requirement is sent and how many sections the chooser has.
    struct Case {
        const char* pay;
        const char* levels;
        const char* classes;
        bool priced;
        const char* level;
        int required;
        std::size_t sections;
    };
    // A price without an amount counts as none, and the creation is then free. An empty level list
    // shows nothing and sends 0. The number of sections follows the class list: five, two or none.
    const Case cases[] = {
        {"", "[1,5,10]", "[0,3,5,8,10]", false, "1", 1, 5},
        {"[1002]", "[1,5,10]", "[0,3,5,8,10]", false, "1", 1, 5},
        {"[1002,200]", "[]", "[0,3,5,8,10]", true, "", 0, 5},
        {"[1002,200]", "[1,5,10]", "[0,3]", true, "1", 1, 2},
        {"[1002,200]", "[1,5,10]", "", true, "1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pay) + " " + c.levels + " " + c.classes);
        pay = c.pay;
        levels = c.levels;
        classes = c.classes;
        reload();
        // Comes after reload(), which would put the coins back to 2000. With exactly one price
        // held, the rest is 0 if the creation was charged and 200 if it was free.
        myAccount->setGcoin(kPrice);
        GuildCreateUi* page = openCreatePage();
        ASSERT_NE(page, nullptr);
        LabelEx* price = page->getCreateButton()->getNumberLabel();
        EXPECT_EQ(price != nullptr && price->isVisible(), c.priced);
        EXPECT_EQ(labelText(page, "middleLevelLb"), c.level);
        // Forward and back again ends on the first level, 1 to 5 to 1. With an empty list both
        // presses have nowhere to go and must leave the requirement at 0.
        page->levelBtnCallBack(tagged(10));
        page->levelBtnCallBack(tagged(5));
        fill(page, "Oak", "Calm woods");
        page->createBtnCallBack();
        EXPECT_TRUE(page->isWaiting());
        EXPECT_EQ(myAccount->getGcoin(), c.priced ? 0 : kPrice);
        page->morBtnCallback();
        ChooseBadgeUi* badges = chooser();
        ASSERT_NE(badges, nullptr);
        engine::Node* sections = badges->getList()->getContainer();
        EXPECT_EQ(sections->getChildrenCount(), c.sections);
        drain();
        const std::vector<GuildFrame> sent = guildFrames(327425);
        // The server keeps the requests of all earlier cases, so the one of this case is the last.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().guild.required(), c.required);
        // Ends the wait, drops its toast and closes the windows, so the next case starts without
        // anything left open.
        page->createGuildFail(nullptr);
        toasts();
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(w);
        frames().step();
    }
}

// --- the badge chooser ---------------------------------------------------------------------------

TEST_F(KingdomFoundingTest, ClassesAboveTheKingdomLevelAreGrey) {
    struct Case {
        const char* classes;
        int level;
        std::vector<bool> grey;  // per section, top first
    };
    // A section is grey when its level is above the kingdom's: at level 3, classes 8 and 10 are.
    // In the last case class 3 stands first and is expected in colour even at level 1, so the top
    // section does not follow that comparison.
    const Case cases[] = {
        {"[0,3,5,8,10]", 1, {false, true, false, true, true}},  // level 5 has no rows: level 0, never grey
        {"[0,3,5,8,10]", 3, {false, false, false, true, true}},
        {"[0,3,5,8,10]", 8, {false, false, false, false, true}},
        {"[3,0,5,8,10]", 1, {false, false, false, true, true}},  // a class of level 0 is open to all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classes) + " at " + std::to_string(c.level));
        classes = c.classes;
        reload();
        ChooseBadgeUi* window = ChooseBadgeUi::createChooseUi(c.level);
        ASSERT_NE(window, nullptr);
        engine::Node* container = window->getList()->getContainer();
        for (std::size_t i = 0; i < c.grey.size(); ++i) {
            engine::Node* section = container->getChildByName("section" + std::to_string(i));
            ASSERT_NE(section, nullptr) << i;
            for (engine::Node* child : section->getChildren()) {
                auto* badge = dynamic_cast<ButtonNormal*>(child);
                // Skips the section's other children and looks at the badges alone. A section
                // without rows has none, so its entry in the case is not compared with anything.
                if (!badge || !badge->getSprite()) continue;
                EXPECT_EQ(badge->getSprite()->isGray(), c.grey[i]) << i << " " << badge->getName();
                // A badge without an icon sprite counts as not grey here, so in a grey section its
                // absence is reported as a failure.
                EXPECT_EQ(badge->getIconSprite() && badge->getIconSprite()->isGray(), c.grey[i]) << i;
            }
        }
    }
}

TEST_F(KingdomFoundingTest, SectionsLayOutTheirBadgesInRowsOfEight) {
    ChooseBadgeUi* window = ChooseBadgeUi::createChooseUi(1);
    ASSERT_NE(window, nullptr);
    engine::Node* container = window->getList()->getContainer();
    engine::Node* junior = container->getChildByName("section0");
    ASSERT_NE(junior, nullptr);
    std::vector<engine::Node*> badges;
    for (engine::Node* child : junior->getChildren()) {
        if (dynamic_cast<ButtonNormal*>(child)) badges.push_back(child);
    }
    // Nine badges fill a row of eight and put one into a second row, the smallest number that
    // shows both steps.
    ASSERT_EQ(badges.size(), 9u);
    // Neighbours are 64 + 13 = 77 units apart and rows 64 + 9 = 73, both scaled for the device.
    const float step = ScaleFactor::getIphoneIpadValue(64 + 13);
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_FLOAT_EQ(badges[i]->getPositionY(), badges[0]->getPositionY());
        EXPECT_FLOAT_EQ(badges[i]->getPositionX() - badges[i - 1]->getPositionX(), step);
    }
    EXPECT_FLOAT_EQ(badges[8]->getPositionX(), badges[0]->getPositionX());
    EXPECT_FLOAT_EQ(badges[0]->getPositionY() - badges[8]->getPositionY(), ScaleFactor::getIphoneIpadValue(64 + 9));
    // The name is the icon text, which is how the other tests find a badge in its section. The tag
    // counts from 0.
    EXPECT_EQ(badges[0]->getName(), icon(1));
    EXPECT_EQ(badges[0]->getTag(), 0);
    // The first section shows no required level, while the others do, even the one without badges.
    EXPECT_EQ(junior->getChildByName("levelText"), nullptr);

    // The class without rows: its title and level 0, no badges.
    engine::Node* empty = container->getChildByName("section2");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(labelText(empty, "levelText"), "TXT_KINGDOM_LEVEL 0");
    for (engine::Node* child : empty->getChildren()) EXPECT_EQ(dynamic_cast<ButtonNormal*>(child), nullptr);
    EXPECT_EQ(labelText(container->getChildByName("section1"), "levelText"), "TXT_KINGDOM_LEVEL 3");
    // The junior class is at the top of the view.
    const ScrollViewPet* list = window->getList();
    // The offset is that of the content's lower edge. Content 900 high in a view of 500 would need
    // an offset of -400 to have its top edge at the top of the view.
    EXPECT_FLOAT_EQ(list->getContentOffset().y + container->getContentSize().height, list->getViewSize().height);
    // The row of a level no class has is not shown.
    for (engine::Node* section : container->getChildren()) EXPECT_EQ(section->getChildByName(icon(14)), nullptr);
}

TEST_F(KingdomFoundingTest, APickReachesTheCreationPageAndAGreyTapOnlyTells) {
    // Gives the tip a placeholder, so the toast shows which level was put into it.
    texts(R"("TXT_KINGDOM_BADGE_USE_TIPS":"needs level <$1>")");
    GuildCreateUi* page = openCreatePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getSymbol(), 1);
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(1));
    page->morBtnCallback();
    ChooseBadgeUi* window = chooser();
    ASSERT_NE(window, nullptr);
    // The sections are waited for before any of them is looked up, as the tap below needs the
    // badge itself.
    ASSERT_TRUE(until([&] { return window->getList()->getContainer()->getChildByName("section1") != nullptr; }));
    engine::Node* container = window->getList()->getContainer();

    // Badge 10 needs level 3 and is grey here. The tap shows the tip, but the chooser stays open
    // and the page keeps its symbol.
    window->eachBtnCallBack(container->getChildByName("section1")->getChildByName(icon(10)));
    EXPECT_EQ(toasts(), (Toasts{{"needs level 3", kOrange}}));
    EXPECT_EQ(chooser(), window);
    EXPECT_EQ(page->getSymbol(), 1);

    // A badge in colour passes its icon text to the page, which finds the symbol in the table, and
    // the chooser closes.
    window->eachBtnCallBack(container->getChildByName("section0")->getChildByName(icon(7)));
    EXPECT_EQ(page->getSymbol(), 7);
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(7));
    EXPECT_TRUE(until([&] { return chooser() == nullptr; }));

    // Texts the table does not hold, or that are no pair of pictures, change nothing here.
    for (const std::string& text : {icon(16), std::string("[\"lo_15.png\"]"), std::string("not json"), std::string("[1,2]")}) {
        // Icon 16 has pictures but no row, and lo_15.png has a row but just one picture. The other
        // two are no JSON and an array without names. Symbol and pictures must stay together at 7.
        pick(text);
        EXPECT_EQ(page->getSymbol(), 7) << text;
        EXPECT_EQ(pictures(page->getBadge()), picturesOf(7)) << text;
    }
    fill(page, "Oak", "Calm woods");
    page->createBtnCallBack();
    drain();
    const std::vector<GuildFrame> sent = guildFrames(327425);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].guild.symbol(), 7);
}

// --- the settings page ---------------------------------------------------------------------------

TEST_F(KingdomFoundingTest, TheSettingsShowTheRecordDecodedAndTheFirstLevelForAnUnlistedOne) {
    // With levels 1, 5 and 10 the served 7 has no entry, so the label and the value to be saved
    // both fall back to 1.
    serveKingdom("Hello", 7);
    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(labelText(page, "nameLabel"), "Oak");
    EXPECT_EQ(page->getIntroBox()->getText(), "Hello");
    EXPECT_EQ(labelText(page, "middleTypeLb"), "TXT_KINGDOM_JOIN_NEED_VERIFY");
    EXPECT_EQ(labelText(page, "middleLevelLb"), "1");
    EXPECT_EQ(page->getRequired(), 1);
    EXPECT_EQ(page->getSymbol(), 4);
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(4));
    // Counts the edit boxes to make sure the description is the one text that can be changed. The
    // name is just a label.
    int boxes = 0;
    for (engine::Node* child : page->getChildren()) boxes += dynamic_cast<engine::EditBox*>(child) ? 1 : 0;
    EXPECT_EQ(boxes, 1);  // the name has none
}

TEST_F(KingdomFoundingTest, TheLevelStartsAtTheRecordsEntry) {
    serveKingdom("Hello", 10);
    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    // 10 is the last entry, so the step forward stays there and the step back gives 5. Had the
    // page started at the first entry, the arrows would give other values.
    EXPECT_EQ(labelText(page, "middleLevelLb"), "10");
    page->levelBtnCallBack(tagged(10));
    EXPECT_EQ(page->getRequired(), 10);
    page->levelBtnCallBack(tagged(5));
    EXPECT_EQ(page->getRequired(), 5);
}

TEST_F(KingdomFoundingTest, SavingSendsOneRequestWithTheDescriptionEncodedOnce) {
    serveKingdom();
    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    KingDomUi* window = KingDomUi::m_instance;

    // Two bytes are too short here as on the creation page. The refusal leaves the settings open
    // and must add nothing to the count of requests below.
    page->getIntroBox()->typeText("ab");
    page->saveBtnCallBack();
    EXPECT_EQ(toasts(), (Toasts{{"TXT_KINGDOM_INTRO_CHARACTERS_LIMIT_TIPS", kRed}}));
    EXPECT_TRUE(page->isVisible());

    // 240 bytes, the longest description used here. Its base64 form has 320 characters, so a
    // length check made on the encoded text would refuse it.
    const std::string plain = std::string(239, 'w') + "!";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The save and the reopening bring a new request for the details. Waiting for it at the
        // end of the round keeps its answer from falling into the next one.
        const std::size_t asked = server().received(327435).size();
        page->getIntroBox()->typeText(plain);
        page->saveBtnCallBack();
        EXPECT_EQ(toasts(), (Toasts{{"TXT_KINGDOM_INFO_EDIT_OK_TIPS", kLightBlue}}));
        EXPECT_FALSE(page->isVisible());
        EXPECT_TRUE(window->getKingdomPage()->isVisible());
        // Opened again at once: the box shows the plain text, not its encoding.
        window->setFirst1Show(true);
        EXPECT_EQ(page->getIntroBox()->getText(), plain);
        ASSERT_TRUE(until([&] { return server().received(327435).size() > asked; }));
    }
    drain();
    const std::vector<GuildFrame> sent = guildFrames(327426);
    // One request per round and none for the refused text. The second round would show a
    // description that was encoded again after the first save.
    ASSERT_EQ(sent.size(), 2u);
    for (const GuildFrame& f : sent) {
        EXPECT_EQ(f.uid, kUid);
        EXPECT_EQ(f.guild.guid(), kGuid);
        // The name goes back encoded as the record holds it, whereas a creation sends it as typed.
        EXPECT_EQ(f.guild.name(), b64("Oak"));
        EXPECT_EQ(f.guild.jointype(), 1);
        // The level shown is what gets saved, so the served 7 becomes 1 even though the level was
        // not touched.
        EXPECT_EQ(f.guild.required(), 1);
        EXPECT_EQ(f.guild.symbol(), 4);
        EXPECT_EQ(f.guild.description(), b64(plain));
        EXPECT_EQ(f.guild.announcement(), "");
    }
}

TEST_F(KingdomFoundingTest, BackSendsNothingAndShowingAgainKeepsTheChoicesButReadsTheDescription) {
    serveKingdom();
    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    // One step forward from verify gives closed, whose number 2 is expected in the request at the
    // end.
    page->joinTypeBtnCallBack(tagged(10));
    page->getIntroBox()->typeText("Typed and dropped");
    pick(icon(12));
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(12));
    page->backBtnCallBack();
    EXPECT_FALSE(page->isVisible());
    // Changes the record while the page is hidden, so the box can show "Fresh" only if it reads
    // the description again. The join type is kept from the page's own state.
    myAccount->getPGuildInfoManager()->getGuildInfo()->setDescription(b64("Fresh"));
    KingDomUi::m_instance->setFirst1Show(true);
    EXPECT_EQ(labelText(page, "middleTypeLb"), "TXT_KINGDOM_CLOSED");
    EXPECT_EQ(page->getIntroBox()->getText(), "Fresh");
    drain();
    EXPECT_TRUE(server().received(327426).empty());

    // The picked badge travels with the save; a text no row holds shows its pictures and keeps the id.
    EXPECT_EQ(page->getSymbol(), 12);
    // Here the page differs from the creation page: a pair of pictures without a row is shown, but
    // the symbol to be saved stays at 12. A single picture is ignored altogether.
    pick(icon(16));
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(16));
    EXPECT_EQ(page->getSymbol(), 12);
    pick("[\"lo_15.png\"]");
    EXPECT_EQ(pictures(page->getBadge()), picturesOf(16));
    page->saveBtnCallBack();
    drain();
    const std::vector<GuildFrame> sent = guildFrames(327426);
    // The steps before the save sent nothing, so this is the first request. It carries the kept
    // join type and symbol along with the description read anew.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].guild.symbol(), 12);
    EXPECT_EQ(sent[0].guild.jointype(), 2);
    EXPECT_EQ(sent[0].guild.description(), b64("Fresh"));
}

TEST_F(KingdomFoundingTest, AnEmptyLevelListShowsNothingAndSavesZero) {
    // The level list has to be emptied and reloaded before the page is built from it.
    levels = "";
    reload();
    serveKingdom();
    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(labelText(page, "middleLevelLb"), "");
    // Stepping through an empty list must do no harm, and the save then sends 0.
    page->levelBtnCallBack(tagged(10));
    page->saveBtnCallBack();
    drain();
    const std::vector<GuildFrame> sent = guildFrames(327426);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].guild.required(), 0);
}

// --- the keyboard --------------------------------------------------------------------------------

TEST_F(KingdomFoundingTest, EditingRaisesTheOwningWindowUnlessTheSettingsAreHiddenOrTheEditorIsOpen) {
    serveKingdom();
    engine::Device::setKeyboardHeight(200);
    // The height at which a window rests. The checks measure the lift from it and expect the
    // window back there after editing.
    const float centre = engine::Director::getInstance()->getWinSize().height / 2;
    // Starts and ends editing in one box and expects the window raised by the given lift in
    // between. The shield must be present exactly when there is a lift, so 0 stands for a window
    // that stays where it is.
    auto check = [&](engine::EditBox* box, engine::Node* window, float lift) {
        ASSERT_NE(box, nullptr);
        ASSERT_NE(window, nullptr);
        box->beginEditing();
        EXPECT_FLOAT_EQ(window->getPositionY(), centre + ScaleFactor::getIphoneIpadValue(lift));
        EXPECT_EQ(lift != 0, shield() != nullptr);
        box->endEditing();
        EXPECT_FLOAT_EQ(window->getPositionY(), centre);
        EXPECT_FLOAT_EQ(box->getKeyboardHight(), 0);
        // The shield is waited for because the next check would otherwise still find it and take
        // it for its own.
        ASSERT_TRUE(until([] { return shield() == nullptr; }));
    };
    GuildCreateUi* create = openCreatePage();
    ASSERT_NE(create, nullptr);
    // Waits until the window has been given its place, because the checks compare its position
    // with the centre.
    ASSERT_TRUE(until([] { return GuildMainUi::getInstance()->getPositionY() != 0; }));
    for (engine::EditBox* box : {create->getNameBox(), create->getIntroBox()}) check(box, GuildMainUi::getInstance(), 100);
    GuildMainUi::getInstance()->removeWindowFromParent();
    ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));

    EditKingDomNode* page = openSettings();
    ASSERT_NE(page, nullptr);
    // The settings window rises by 250 where the creation window rises by 100. The next two checks
    // use the same box and expect no movement at all.
    check(page->getIntroBox(), KingDomUi::m_instance, 250);
    // A hidden settings page must leave the window alone, even if its box is the one being edited.
    page->setVisible(false);
    check(page->getIntroBox(), KingDomUi::m_instance, 0);
    page->setVisible(true);
    // With the announcement editor open, the kingdom window must stay down although the settings
    // are visible again.
    EditAnnounUi* editor = EditAnnounUi::createEditUi("News");
    ASSERT_NE(editor, nullptr);
    editor->addAtSceneCenter(false, true);
    check(page->getIntroBox(), KingDomUi::m_instance, 0);
}

}  // namespace
