// Ranking window tests: the rows, the row menu, and the four tabs' requests, kept lists and own places against the fake game server.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/RankCells.h"
#include "Features/Arena/RankTabs.h"
#include "Features/Arena/TableWindow.h"
#include "Features/Kingdom/KingdomServerFixture.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Message/MessageCodec.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "UI/ButtonNormal.h"
#include "UI/MenuList.h"
#include "UI/TableUi.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/FakeJavaSide.h"
#include "support/harness/Touches.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using kingdom_test::b64;
using kingdom_test::Toasts;
using protocol_test::kUid;

// The grey that the tests expect on a locked rewards button and on a locked menu entry. Toasts
// that refuse a locked function or a player without arena or kingdom are expected in kOrange, and
// the confirmation of a friend request in kLightBlue.
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kLightBlue(170, 249, 255);

// One row of a faked player list. Everything after the place has a default, so a test that only
// cares about who stands where can write {1002, 2} and gets a player "Ann" with value 0, no
// kingdom and no experience.
struct Ranked {
    int uid;
    int place;
    int value = 0;
    std::string name = "Ann";
    std::string kingdom = "";
    int exp = 0;
};

// Builds the body of a 392459 answer: the item, the sub list and the own place as three words,
// then the encoded rows as one block. Item and sub say which list the rows belong to, so a test
// can pass values that no tab is waiting for. An own place of 0 stands for a player without a
// place.
std::vector<uint8_t> playerBody(int item, int sub, int own, const std::vector<Ranked>& rows) {
    FUNCTION::mUserRankData m;
    for (const Ranked& r : rows) {
        auto* row = m.add_ranklist();
        row->set_ruid(r.uid);
        row->set_rsort(r.place);
        row->set_rvalue(r.value);
        // Names and kingdom names travel as base64, so they are encoded here and come back as
        // plain text on the client side.
        row->set_username(b64(r.name));
        row->set_guidname(b64(r.kingdom));
        row->set_userexp(r.exp);
    }
    return BodyWriter().u32(item).u32(sub).u32(own).block(MessageCodec::encode(m)).take();
}

// Rows with uids from 1001, places from 1 and values of ten times the place: players(2) gives
// {1001, 1, 10} and {1002, 2, 20}. A count of 0 gives an empty list.
std::vector<Ranked> players(int count) {
    std::vector<Ranked> out;
    for (int i = 1; i <= count; ++i) out.push_back({1000 + i, i, i * 10});
    return out;
}

// A row of the kingdom list. Kingdom id, 7 of 20 members and king "Rex" are fixed, which is where
// the expected second line "7/20, King: Rex" comes from. The id 70 is also the one given to the
// member's own kingdom in the kingdom tab test.
GUILD::mKingdomRankData_kingdomRank kingdomRow(int place, int value, const std::string& name) {
    GUILD::mKingdomRankData_kingdomRank row;
    row.set_guid(70);
    row.set_rsort(place);
    row.set_rvalue(value);
    row.set_gname(b64(name));
    row.set_gmaxuser(20);
    row.set_nowuser(7);
    row.set_kingname(b64("Rex"));
    return row;
}

// Builds the body of a 392968 answer: type and own place as two words, then the rows. The rows are
// alike in everything but their place, so a test can tell two lists apart by the type of their
// rows and not by their number or names.
std::vector<uint8_t> kingdomBody(int type, int own, int count) {
    GUILD::mKingdomRankData m;
    for (int i = 1; i <= count; ++i) *m.add_ranklist() = kingdomRow(i, 12345, "Realm");
    return BodyWriter().u32(type).u32(own).block(MessageCodec::encode(m)).take();
}

// A record as the cells take it, already decoded: the name is plain text here, unlike in
// playerBody. The value is also taken as it stands, since the scaling of the power value happens
// when an answer is read and not in the cell.
QualifyData record(int uid, int place, const std::string& kingdom = "", int value = 0, int item = 0) {
    QualifyData d;
    d.ruid = uid;
    d.rsort = place;
    d.rvalue = value;
    d.username = "Ann";
    d.guidname = kingdom;
    d.item = item;
    return d;
}

// Gives the text of a row's label as a player would see it. A null row, a tag without a label and
// a hidden label all give "", so an expected "" means that nothing can be read there, whichever of
// these is the reason.
std::string labelText(engine::Node* row, int tag) {
    auto* label = row != nullptr ? dynamic_cast<engine::Label*>(row->getChildByTag(tag)) : nullptr;
    return label != nullptr && label->isVisible() ? label->getString() : "";
}

engine::SpriteFrame* frame(const char* name) { return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }

class RankingTest : public kingdom_test::KingdomServerTest {
protected:
    // A friend list holds one friend by default here, so a single addFriend call is enough to fill
    // it for the "full list" case of the row menu.
    std::string globals() const override { return baseGlobals() + R"(,"GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":1)"; }
    // Prepares the tables, sprite frames and texts first and creates the account and the running
    // scene last. Tests that call newAccount() again get a fresh account on the same tables, with
    // a record for each of the four functions listed below.
    void SetUp() override {
        KingdomServerTest::SetUp();
        // An arena building stands on islands that build one.
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[{"buildingid":1,"btid":2026,"level":1}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2026}]}})");
        loadGlobals(globals());
        ScDataManager::getInstance()->loadLogoSC();
        // The sheet carries the frame names that the medal test looks up. That test compares frame
        // pointers, so the four medals need frames of their own.
        fixtures().sheet("res/ui/ranking.plist",
                         {{"panel.png", 30, 30}, {"title_bg.png", 30, 30}, {"title_shadow.png", 31, 30},
                          {"button_base_cancel.png", 30, 27}, {"button_tips.png", 13, 13},
                          {"button_style_paralle_left.png", 20, 64}, {"button_style_paralle_center.png", 20, 64},
                          {"button_style_paralle_right.png", 20, 64}, {"button_style_revtrape_small.png", 44, 40},
                          {"icon_info.png", 16, 16}, {"icon_loading_windmill.png", 40, 40}, {"icon_rank_gold.png", 48, 48},
                          {"icon_rank_silver.png", 48, 48}, {"icon_rank_copper.png", 48, 48}, {"icon_rank_other.png", 48, 48},
                          {"icon_user_info.png", 24, 24}, {"icon_my_friend.png", 24, 24}, {"icon_ranking_global.png", 24, 24},
                          {"icon_rangking_region.png", 24, 24}, {"icon_rank_rise.png", 24, 24}},
                         engine::Size(1024, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ranking.plist");
        // Four functions, open at state 0 and shown. Their targets name the text that a locked
        // function puts into its toast: TXT_ADD_LOCKED reads "Friends later" and TXT_BOOK_LOCKED
        // reads "Books later".
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":7001,"state":0,"unkey":"FUNCTION_ARENA","target":"TXT_ARENA_LOCKED","show":1,"viptips":""},
            {"gfid":7002,"state":0,"unkey":"FUNCTION_VISIT_TOWN","target":"TXT_VISIT_LOCKED","show":1,"viptips":""},
            {"gfid":7003,"state":0,"unkey":"FUNCTION_GUESTBOOK","target":"TXT_BOOK_LOCKED","show":1,"viptips":""},
            {"gfid":7004,"state":0,"unkey":"FUNCTION_ADD_FRIENDS","target":"TXT_ADD_LOCKED","show":1,"viptips":""}]}})");
        texts(R"("TXT_VISIT_ISLAND":"Visit","TXT_BASE_DETAIL":"Detail","TXT_BASE_GUESTBOOK":"Book","TXT_ADD_TO_FRIEND":"Befriend",)"
              R"("TXT_RECEIVE_HEARTS":"Hearts","TXT_BASE_POWER":"Power","TXT_BASE_TAME":"Tamed","TXT_HELP_POINTS":"Help",)"
              R"("TXT_BASE_KING":"King","TXT_ADD_FRIEND_TIPS":"Request sent","TXT_ADD_LOCKED":"Friends later",)"
              R"("TXT_BOOK_LOCKED":"Books later","TXT_ADD_FRIEND_MY_MAX":"Too many friends",)"
              R"("TXT_RANKING_ARENA_NO_TIPS":"No arena","TXT_KINGDOMS_HELP_REWARDS_NOJOIN_TIPS":"No kingdom")");
        newAccount();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
    }

    /** 327179 recorded and never answered. */
    void serveNothing() {
        server().on(327179, [](const engine::test::Frame&, FakeServer::Conn&) {});
        // The kingdom request gets the same silent handler, so no tab receives an answer unless
        // the test sends one by hand.
        server().on(327688, [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    /** 327179 answered from its words [uid, item, sub, 0, rows] by `make`. */
    void serveRanks(std::function<std::vector<uint8_t>(int item, int sub)> make) {
        // The handler runs after this method has returned, so it takes `make` by value. The server
        // is held by reference, as it belongs to the fixture and not to this call.
        FakeServer& s = server();
        s.on(327179, [&s, make](const engine::test::Frame& f, FakeServer::Conn& c) {
            const auto w = kingdom_test::wordsOf(f.body);
            // Echoes the item and sub of the request to `make`, so an answer normally matches the
            // list that was asked for. A request with fewer than three words gets no answer.
            if (w.size() >= 3) s.reply(c, 392459, make(w[1], w[2]));
        });
    }
    // Answers 327688 with three rows of the type asked for and the same own place for any type.
    // Calling it again puts in a handler with the new own place, which the kingdom test does for
    // its second account.
    void serveKingdoms(int own) {
        FakeServer& s = server();
        s.on(327688, [&s, own](const engine::test::Frame& f, FakeServer::Conn& c) {
            const auto w = kingdom_test::wordsOf(f.body);
            if (w.size() >= 2) s.reply(c, 392968, kingdomBody(w[1], own, 3));
        });
    }
    // Opens the window and waits until its opening movement is over, so that taps hit buttons at
    // their final position. It returns a value, so it can only use EXPECT; the caller has to check
    // for nullptr with ASSERT_NE before using the window.
    TableWindow* open() {
        TableWindow* w = TableWindow::create();
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        EXPECT_TRUE(until([&] { return w->getIsMoveOver(); }));
        return w;
    }
    // Chooses a tab without a touch: the index is set on the bar first, because the callback
    // called next gets nothing but the bar to read the choice from.
    static void pickTab(TableWindow* w, int index) {
        w->getTabBar()->setTouchIndex(index);
        w->tableIndex(w->getTabBar());
    }
    // Gives nullptr when the tab at the index is of another type than Tab. The index has to fit
    // the type: 0 QualifyLayer, 1 HeIperLayer, 2 PlayerLayer, 3 KingDomLayer.
    template <class Tab>
    static Tab* tab(TableWindow* w, int index) {
        return dynamic_cast<Tab*>(w->getTab(index));
    }
    // Waits until the spinner is gone and a table exists, which together mean that an answer was
    // taken. An empty list passes too, since a table is made for it as well. The tab must not be
    // null.
    template <class Tab>
    bool shown(Tab* t) {
        return until([&] { return t->getSpinner() == nullptr && t->getTable() != nullptr; });
    }
    static engine::Node* rowAt(TableViewPet* table, ssize_t index) {
        engine::TableViewCell* cell = table != nullptr ? table->cellAtIndex(index) : nullptr;
        return cell != nullptr ? cell->getChildByTag(123) : nullptr;
    }
    // Passes a row's cell to the tab's touch callback directly. The ASSERT here ends only this
    // helper, not the calling test, so a test goes on to its own checks after a failure.
    static void touchRow(PlayerRankTab* t, ssize_t index) {
        engine::TableViewCell* cell = t->getTable()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        t->tableCellTouched(t->getTable(), cell);
    }
    // Chooses an entry of the open row menu: 0 is the visit, 1 the detail, and 2 the guestbook for
    // a friend or the friend request for others. The index is set before the callback, which
    // receives only the menu.
    static void pick(PlayerRankTab* t, int index) {
        MenuList* menu = t->getMenu();
        ASSERT_NE(menu, nullptr);
        menu->setMenuCurrIndex(index);
        t->menuListIndex(menu);
    }
    // The menu's texts from first to last. No menu gives an empty vector, so a comparison with
    // expected entries fails cleanly instead of crashing.
    static std::vector<std::string> entries(const MenuList* menu) {
        std::vector<std::string> out;
        if (menu != nullptr) {
            for (const engine::Label* l : menu->getLabels()) out.push_back(l->getString());
        }
        return out;
    }
    // The account's record of a function. Do not use the result after the function vector was
    // emptied, as the "no record" cases do; they skip this call for that reason.
    static ZQUserGameFunction* fn(const char* key) { return myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key); }
    // Counts the requests of one id that the server has received so far. The count runs on through
    // the passes of a test's loop, so looped tests remember the number before an action and
    // compare with that.
    std::size_t count(uint32_t id) { return server().received(id).size(); }

    engine::test::Touches touches;
};

// --- rows ------------------------------------------------------------------------------------

TEST_F(RankingTest, MedalsAndPlaceNumbersFollowThePlaceOnFreshAndRecycledRows) {
    struct Case {
        int place;
        const char* medal;
    };
    const Case cases[] = {{1, "icon_rank_gold.png"},  {2, "icon_rank_silver.png"}, {3, "icon_rank_copper.png"},
                          {4, "icon_rank_other.png"}, {0, "icon_rank_other.png"},  {-1, "icon_rank_other.png"}};
    // Starts on the silver medal, so that the first case, place 1, already has to change it.
    QualifyCell* recycled = QualifyCell::createQuaCell(record(9, 2));
    ASSERT_NE(recycled, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        QualifyCell* fresh = QualifyCell::createQuaCell(record(9, c.place));
        ASSERT_NE(fresh, nullptr);
        recycled->updataQuaCell(record(9, c.place));
        for (QualifyCell* row : {fresh, recycled}) {
            auto* medal = dynamic_cast<engine::Sprite*>(row->getChildByTag(rankrow::kMedalTag));
            ASSERT_NE(medal, nullptr);
            EXPECT_EQ(medal->getSpriteFrame(), frame(c.medal));
            EXPECT_EQ(labelText(row, rankrow::kPlaceTag), std::to_string(c.place));
        }
    }
}

// Walks one row through three records: a kingdom member who is no friend, a friend without
// kingdom, then a member again. Going there and back shows that the badge and the friend mark are
// switched off as well as on.
TEST_F(RankingTest, KingdomNameAndBadgeAndFriendMarkFollowTheRecordOnRecycling) {
    QualifyCell* row = QualifyCell::createQuaCell(record(9, 1, "Realm"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelText(row, rankrow::kSecondLineTag), "Realm");
    ASSERT_NE(row->getKingdomBadge(), nullptr);
    EXPECT_TRUE(row->getKingdomBadge()->isVisible());
    ASSERT_NE(row->getFriendMark(), nullptr);
    EXPECT_FALSE(row->getFriendMark()->isVisible());

    // The friend is added after the row was made, so the mark must come from the friend list as it
    // is at the time of the update.
    addFriend(10, 0, 0, 0);
    row->updataQuaCell(record(10, 2, ""));
    EXPECT_EQ(labelText(row, rankrow::kSecondLineTag), "");
    EXPECT_FALSE(row->getKingdomBadge()->isVisible());
    EXPECT_TRUE(row->getFriendMark()->isVisible());

    row->updataQuaCell(record(9, 3, "Other"));
    EXPECT_EQ(labelText(row, rankrow::kSecondLineTag), "Other");
    EXPECT_TRUE(row->getKingdomBadge()->isVisible());
    EXPECT_FALSE(row->getFriendMark()->isVisible());

    // Despite the variable's name this is uid 10, the friend added above. A new row must show the
    // same marks as a recycled one.
    QualifyCell* stranger = QualifyCell::createQuaCell(record(10, 1, ""));
    ASSERT_NE(stranger, nullptr);
    EXPECT_FALSE(stranger->getKingdomBadge()->isVisible());
    EXPECT_TRUE(stranger->getFriendMark()->isVisible());
}

// Checks the value text by row kind. The arena and the level list show none, while the others put
// their own word before the number.
TEST_F(RankingTest, ValueTextsOfEachRowKind) {
    // Three breed infos give the total in "Tamed: 12 /3". The test gives up its own reference
    // after handing them over, so from then on the manager's reference keeps them alive.
    std::vector<ZQPetBreedInfo*> forms = {new ZQPetBreedInfo(), new ZQPetBreedInfo(), new ZQPetBreedInfo()};
    myAccount->getPetsManager()->setPetBreedInfoAllVector(forms);
    for (ZQPetBreedInfo* f : forms) f->release();

    QualifyCell* arena = QualifyCell::createQuaCell(record(9, 1, "", 77));
    HelperCell* helper = HelperCell::createHelperCell(HelperData{record(9, 1, "", 77)});
    PlayerRankCell* power = PlayerRankCell::createCell(PlayerData{record(9, 1, "", 1234, 1)}, 1);
    PlayerRankCell* tamed = PlayerRankCell::createCell(PlayerData{record(9, 1, "", 12, 2)}, 2);
    PlayerRankCell* level = PlayerRankCell::createCell(PlayerData{record(9, 1, "", 5, 3)}, 3);
    ASSERT_TRUE(arena && helper && power && tamed && level);
    EXPECT_EQ(labelText(arena, rankrow::kValueTag), "");
    EXPECT_EQ(labelText(helper, rankrow::kValueTag), "Hearts: 77");
    EXPECT_EQ(labelText(power, rankrow::kValueTag), "Power: 1234");
    EXPECT_EQ(labelText(tamed, rankrow::kValueTag), "Tamed: 12 /3");
    EXPECT_EQ(labelText(level, rankrow::kValueTag), "");
    // The cell was made for the power list, and the update passes no separate item. The record's
    // item 3 alone has to make the value disappear.
    power->updateCell(PlayerData{record(9, 1, "", 5, 3)});
    EXPECT_EQ(labelText(power, rankrow::kValueTag), "") << "a recycled row of the level list hides its value";

    // Type 2 is the power list of the kingdoms, whose value is cut to a tenth when the row is
    // read: 12345 becomes 1234, without rounding. Type 3 keeps its number, so 55 stays 55, and
    // type 1 shows no value.
    KingDomSt k = KingDomSt::fromRow(kingdomRow(1, 12345, "Realm"), 2);
    KingDomCell* kingdom = KingDomCell::creare(k);
    ASSERT_NE(kingdom, nullptr);
    EXPECT_EQ(labelText(kingdom, rankrow::kValueTag), "Power: 1234");
    EXPECT_EQ(labelText(kingdom, rankrow::kNameTag), "Realm");
    EXPECT_EQ(labelText(kingdom, rankrow::kSecondLineTag), "7/20, King: Rex");
    kingdom->updatekingDomCell(KingDomSt::fromRow(kingdomRow(2, 55, "Help"), 3));
    EXPECT_EQ(labelText(kingdom, rankrow::kValueTag), "Help: 55");
    kingdom->updatekingDomCell(KingDomSt::fromRow(kingdomRow(3, 55, "Lvl"), 1));
    EXPECT_EQ(labelText(kingdom, rankrow::kValueTag), "");
}

TEST_F(RankingTest, NamesAreDecodedAndTextThatIsNoBase64ShowsWhatTheDecoderGives) {
    FUNCTION::mUserRankData_userRank row;
    row.set_ruid(9);
    row.set_username(b64("Zoë"));
    row.set_guidname("not base64!");
    const QualifyData d = QualifyData::fromRow(row);
    EXPECT_EQ(d.username, "Zoë");
    // Compares with the decoder's own result instead of a fixed text, so the test pins that the
    // row passes the decoded text on unaltered, whatever the decoder makes of bad input.
    EXPECT_EQ(d.guidname, ZBase64::DecodeText("not base64!"));
}

// --- the window ------------------------------------------------------------------------------

TEST_F(RankingTest, OpeningAsksOnlyForTheArenaListAndEachTabAsksOnItsFirstShowing) {
    // Holding the replies keeps every tab in its waiting state, so the spinner checks below cannot
    // be overtaken by an answer.
    server().holdReplies(true);
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTag(), 8001);
    ASSERT_TRUE(until([&] { return count(327179) == 1; }));
    settleSent();  // the replies are held
    EXPECT_EQ(sent(327179), (std::vector<std::vector<int32_t>>{{kUid, 5, 0, 0, 50}}));
    EXPECT_EQ(count(327688), 0u);

    struct Case {
        int tab;
        uint32_t id;
        std::vector<int32_t> words;
    };
    // The words are uid, list, sub list, 0 and the number of rows. The helper tab asks for item 4,
    // the player tab for item 1, and the kingdom tab sends type 3 under its own request id.
    const Case cases[] = {{1, 327179, {kUid, 4, 0, 0, 50}}, {2, 327179, {kUid, 1, 0, 0, 50}}, {3, 327688, {kUid, 3, 0, 0, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const std::size_t before = count(c.id);
        pickTab(w, c.tab);
        ASSERT_TRUE(until([&] { return count(c.id) == before + 1; }));
        EXPECT_EQ(sent(c.id).back(), c.words);
        // Player and kingdom tabs share a template but no common type with these getters, so both
        // casts are tried and the one that succeeds is checked.
        auto* players = dynamic_cast<RankTab<QualifyData>*>(w->getTab(c.tab));
        auto* kingdoms = dynamic_cast<RankTab<KingDomSt>*>(w->getTab(c.tab));
        EXPECT_TRUE(players != nullptr ? players->getSpinner() != nullptr && players->getTable() == nullptr
                                       : kingdoms->getSpinner() != nullptr && kingdoms->getTable() == nullptr);
    }
    // Going through the tabs again while their answers are still out must add no request: three
    // player requests, from tabs 0, 1 and 2, and one kingdom request remain the total.
    for (int again : {0, 1, 2, 3}) pickTab(w, again);
    settleSent();
    EXPECT_EQ(count(327179), 3u);
    EXPECT_EQ(count(327688), 1u);
    // The window goes before the answers are let through. They then arrive with no tab left to
    // take them, which must pass without touching the removed ones.
    w->removeWindowFromParent();
    server().releaseReplies();
    settle();  // the answers find no tab
}

TEST_F(RankingTest, ATabShownAgainStartsAtTheFirstRowsAndTurnsItsSpinnerAgain) {
    // Item 5 gets fifty rows, enough to scroll. Other items get an empty body, which leaves the
    // helper tab waiting behind its spinner until the end.
    serveRanks([](int item, int sub) { return item == 5 ? playerBody(item, sub, 1, players(50)) : std::vector<uint8_t>{}; });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(shown(arena));
    TableViewPet* table = arena->getTable();
    // The offset that puts the first rows at the top edge is view height minus content height.
    // With a view of 400 and a content of 5000, for example, it is -4600, and a greater offset
    // moves towards the later rows.
    const engine::Vec2 top(0, table->getViewSize().height - table->getContentSize().height);
    EXPECT_EQ(table->getContentOffset(), top);
    table->setContentOffset(engine::Vec2(0, top.y + 500));
    pickTab(w, 1);  // its answer never comes
    auto* helper = tab<HeIperLayer>(w, 1);
    ASSERT_TRUE(until([&] { return count(327179) == 2; }));
    pickTab(w, 0);
    EXPECT_EQ(table->getContentOffset(), top);
    pickTab(w, 1);
    ASSERT_NE(helper->getSpinner(), nullptr);
    engine::Node* windmill = helper->getSpinner()->getChildByTag(LoadingSprite::kWindmillTag);
    ASSERT_NE(windmill, nullptr);
    // Exactly one action: 0 would mean that the windmill stands still after the tab was hidden and
    // shown, and 2 that a second turn was stacked on the first.
    EXPECT_EQ(windmill->getNumberOfRunningActions(), 1);
    EXPECT_EQ(helper->getTable(), nullptr);
}

// The counts "ranka", "rankh" and "rankk" belong to tabs 0, 1 and 3. The notice carries no
// numbers, so the counts are set before it is posted. Tab 2 must stay without a badge.
TEST_F(RankingTest, BadgesOfTabsZeroOneAndThreeFollowTheNotice) {
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    myAccount->getUserCount()->setNewBubbleData("ranka", 2);
    myAccount->getUserCount()->setNewBubbleData("rankh", 3);
    myAccount->getUserCount()->setNewBubbleData("rankk", 4);
    engine::NotificationCenter::getInstance()->postNotification(TableWindow::kBadgeNotice);
    // A hidden badge label reads the same as none at all, so "" stands for no visible badge.
    auto number = [&](int index) -> std::string {
        engine::Node* t = w->getTabBar()->getTabs()[static_cast<std::size_t>(index)];
        auto* label = t->getChildByName<engine::Label*>(TableButton::kBadgeNumberName);
        return label != nullptr && label->isVisible() ? label->getString() : "";
    };
    EXPECT_EQ(number(0), "2");
    EXPECT_EQ(number(1), "3");
    EXPECT_EQ(number(2), "");
    EXPECT_EQ(number(3), "4");
}

TEST_F(RankingTest, ArenaSubTabsAskOnceKeepTheirRowsAndOwnPlacesAndCutAtFifty) {
    // Yesterday's place is the base for the arrow. With 7 today the difference is 0; the second
    // sub tab reports 9, a worse place, and must flip the arrow.
    myAccount->setUserYesterdayRank(7);
    serveRanks([](int item, int sub) { return sub == 0 ? playerBody(item, 0, 7, players(60)) : playerBody(item, 1, 9, players(2)); });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(shown(arena));
    EXPECT_EQ(arena->getShown().size(), 50u);
    ASSERT_NE(arena->getRankNode(), nullptr);
    EXPECT_TRUE(arena->getRankNode()->isVisible());
    EXPECT_EQ(arena->getRankNode()->getChildrenCount(), 3u) << "the place, an arrow and a difference of 0";

    arena->weekButCall(arena->getSubTabButton(1));
    ASSERT_TRUE(until([&] { return arena->getShown().size() == 2u; }));
    EXPECT_EQ(arena->getOwnPlaceLabel()->getString(), "9");
    // The children of the rank node stand in the order place, arrow, difference, so the arrow is
    // at index 1.
    auto* arrow = dynamic_cast<engine::Sprite*>(arena->getRankNode()->getChildren().at(1));
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isFlippedY()) << "worse than yesterday: the falling arrow";
    // Checks right after each switch, without waiting. This works only if both lists and both own
    // places come from what the tab has kept, and the two requests counted at the end confirm it.
    for (int i = 0; i < 3; ++i) {
        arena->todayButCall(arena->getSubTabButton(0));
        EXPECT_EQ(arena->getShown().size(), 50u);
        EXPECT_EQ(arena->getOwnPlaceLabel()->getString(), "7");
        arena->weekButCall(arena->getSubTabButton(1));
        EXPECT_EQ(arena->getShown().size(), 2u);
    }
    settle();
    EXPECT_EQ(sent(327179), (std::vector<std::vector<int32_t>>{{kUid, 5, 0, 0, 50}, {kUid, 5, 1, 0, 50}}));
}

TEST_F(RankingTest, AnOwnPlaceOfZeroReadsADashWithoutArrow) {
    // A place from yesterday is set, so there would be something to compare with. An own place of
    // 0 must still suppress the arrow and the difference, leaving only the dash.
    myAccount->setUserYesterdayRank(3);
    serveRanks([](int item, int sub) { return playerBody(item, sub, 0, players(1)); });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(shown(arena));
    EXPECT_EQ(arena->getOwnPlaceLabel()->getString(), "-");
    EXPECT_TRUE(arena->getOwnPlaceLabel()->isVisible());
    EXPECT_FALSE(arena->getRankNode()->isVisible());
}

// The player tabs share one answer id, so an answer has to be matched by its item and sub. The
// three strays are the helper's list, the arena's item with a sub it did not ask for, and the
// player tab's list.
TEST_F(RankingTest, AnswersOfOtherListsLeaveTheArenaWaitingAndItsRequestAlive) {
    serveNothing();
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(until([&] { return count(327179) == 1; }));
    FakeServer::Conn& c = server().connection(0);
    for (auto body : {playerBody(4, 0, 1, players(3)), playerBody(5, 2, 1, players(3)), playerBody(1, 0, 1, players(3))}) {
        server().reply(c, 392459, body);
    }
    settle();
    EXPECT_NE(arena->getSpinner(), nullptr);
    EXPECT_EQ(arena->getTable(), nullptr);
    // The strays must not have used up the open request: the matching answer, item 5 with sub 0,
    // still has to be accepted without another request.
    server().reply(c, 392459, playerBody(5, 0, 4, players(3)));
    ASSERT_TRUE(shown(arena));
    EXPECT_EQ(arena->getShown().size(), 3u);
}

TEST_F(RankingTest, HelperEmptySubTabShowsTheNoneTextAndTheOwnPlaceAlone) {
    // Sub 0 is empty and has no own place, sub 1 has two rows and place 5. Switching between them
    // shows that the none text goes away again once there are rows.
    serveRanks([](int item, int sub) { return sub == 0 ? playerBody(item, 0, 0, {}) : playerBody(item, 1, 5, players(2)); });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    pickTab(w, 1);
    auto* helper = tab<HeIperLayer>(w, 1);
    ASSERT_TRUE(shown(helper));
    ASSERT_NE(helper->getEmptyText(), nullptr);
    EXPECT_TRUE(helper->getEmptyText()->isVisible());
    EXPECT_EQ(helper->getOwnPlaceLabel()->getString(), "-");
    helper->weekButCall(helper->getSubTabButton(1));
    ASSERT_TRUE(until([&] { return helper->getShown().size() == 2u; }));
    EXPECT_FALSE(helper->getEmptyText()->isVisible());
    EXPECT_EQ(helper->getOwnPlaceLabel()->getString(), "5");
    // The helper tab has no rank node even with a real place of 5; its place is shown by the label
    // alone.
    EXPECT_EQ(helper->getRankNode(), nullptr);
}

TEST_F(RankingTest, ArenaRewardsButtonIsGreyWithoutTheFunctionOrTheBuilding) {
    struct Case {
        const char* what;
        bool record;
        int state;
        bool building;
        bool grey;
    };
    // Each of the first three rows takes away one condition and leaves the others in place, so a
    // grey button can be traced to that condition. The last row has them all and must not be grey.
    const Case cases[] = {{"no record", false, 0, true, true},
                          {"locked", true, 1, true, true},
                          {"no arena building", true, 0, false, true},
                          {"open with its building", true, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newAccount();
        // Emptying the vector removes the function's record altogether, which is different from a
        // record in a locked state. The state can be set only where a record is left.
        if (!c.record) myAccount->getPGameFunctionManager()->setUserGameFunctionVector({});
        if (c.record) fn("FUNCTION_ARENA")->setState(c.state);
        // Building 1 at level 1, which the fixture's tables define with building type 2026, serves
        // as the arena building.
        if (c.building) myAccount->getPBuildManager()->createUserBuildById(1, 1);
        QualifyLayer* arena = QualifyLayer::createQualify();
        ASSERT_NE(arena, nullptr);
        ButtonNormal* rewards = arena->getRewardsButton();
        ASSERT_NE(rewards, nullptr);
        EXPECT_EQ(rewards->getColor() == kGrey, c.grey);
    }
}

TEST_F(RankingTest, TheFailureTextAsksAgainOnceOnATouchInsideIt) {
    serveNothing();
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(until([&] { return count(327179) == 1; }));
    // Calls the failure callback directly, with no message, instead of waiting for a real request
    // to fail.
    arena->failMessage(nullptr);
    ASSERT_NE(arena->getWaitText(), nullptr);
    EXPECT_EQ(arena->getWaitText()->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(arena->getSpinner(), nullptr);
    // The point is taken once, before the first tap, because that tap changes the text. The second
    // tap then lands on the waiting text at the same place and must not send another request.
    const engine::Vec2 inside = engine::test::Touches::centreOf(arena->getWaitText());
    touches.tap(inside);
    touches.tap(inside);
    settle();
    EXPECT_EQ(arena->getWaitText()->getString(), "TXT_GET_DATA_WAIT_TIPS");
    EXPECT_NE(arena->getSpinner(), nullptr);
    // Two equal requests: the one from opening the window and the single retry.
    EXPECT_EQ(sent(327179), (std::vector<std::vector<int32_t>>{{kUid, 5, 0, 0, 50}, {kUid, 5, 0, 0, 50}}));
}

TEST_F(RankingTest, HelpButtonsOpenTheirPagesAndRewardsButtonsTheirWindows) {
    serveNothing();
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int tab;
        const char* faq;
    };
    // Tabs 0, 1 and 3 have a page each: 38, 35 and 39. The page number goes to the Java side as a
    // JSON string, not as a number.
    for (const Case& c : {Case{0, "38"}, Case{1, "35"}, Case{3, "39"}}) {
        SCOPED_TRACE(c.tab);
        pickTab(w, c.tab);
        auto* players = dynamic_cast<RankTab<QualifyData>*>(w->getTab(c.tab));
        auto* kingdoms = dynamic_cast<RankTab<KingDomSt>*>(w->getTab(c.tab));
        ButtonNormal* help = players != nullptr ? players->getHelpButton() : kingdoms->getHelpButton();
        ASSERT_NE(help, nullptr);
        // Clears the calls recorded so far, so the one call found after the tap belongs to this
        // tab's button.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        touches.tap(engine::test::Touches::centreOf(help));
        const auto calls = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].params, std::string(R"({"showSingleFAQ":")") + c.faq + R"("})");
    }

    pickTab(w, 0);  // no arena building stands
    // Reads and drops the toasts collected up to here, so the next comparison sees only what the
    // tap produced.
    toasts();
    touches.tap(engine::test::Touches::centreOf(tab<QualifyLayer>(w, 0)->getRewardsButton()));
    EXPECT_EQ(toasts(), (Toasts{{"No arena", kOrange}}));
    // A refused tap opens nothing: the ranking window itself is still on top.
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w);

    pickTab(w, 1);
    ButtonNormal* rewards = tab<HeIperLayer>(w, 1)->getRewardsButton();
    touches.tap(engine::test::Touches::centreOf(rewards));
    auto* window = dynamic_cast<ArenaRewardLayer*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getType(), ArenaRewardLayer::kHelper);
    // The count changes while the rewards window covers the tab, and no notice is posted by the
    // test. The button has to pick up the 5 when that window closes.
    myAccount->getUserCount()->setNewBubbleData("rankh", 5);
    window->removeWindowFromParent();
    EXPECT_TRUE(until([&] { return rewards->getNumber() == 5; }));
}

// --- the player tab --------------------------------------------------------------------------

TEST_F(RankingTest, PlayerListsAreAskedOnceKeepTheOtherChoiceAndStoreUnchosenAnswers) {
    // The own place encodes the list it came with as sub * 10 + item: item 2 of the region list,
    // sub 1, gives 12. The place on screen thereby tells which answer is being shown.
    serveRanks([](int item, int sub) {
        std::vector<Ranked> rows = {{1001, 1, 12345, "Ann", "", 150}};
        return playerBody(item, sub, sub * 10 + item, rows);
    });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    pickTab(w, 2);
    auto* p = tab<PlayerLayer>(w, 2);
    ASSERT_TRUE(shown(p));
    // For item 1, the power list, the value is cut to a tenth while the answer is read, so 12345
    // becomes 1234. The level is worked out from the experience: 150 gives level 2.
    EXPECT_EQ(p->getShown().at(0).rvalue, 1234);
    EXPECT_EQ(p->getShown().at(0).level, 2);
    // Region and item are two independent choices: changing one keeps the other. From item 1,
    // world, the steps lead to 1/1, 3/1, 3/0, 2/0 and 2/1 as item/sub, none of them asked for
    // before, so each one sends a request.
    p->InfosSender(p->getRegionButton(1));
    ASSERT_TRUE(until([&] { return count(327179) == 3; }));
    p->ChangeRanking(p->getItemButton(3));
    ASSERT_TRUE(until([&] { return count(327179) == 4; }));
    // These three changes follow each other without waiting. Answers for 3/0 and 2/0 can come in
    // when 2/1 is already chosen, and they must not replace the list that ends up on screen.
    p->InfosSender(p->getRegionButton(0));
    p->ChangeRanking(p->getItemButton(2));
    p->InfosSender(p->getRegionButton(1));
    ASSERT_TRUE(until([&] { return count(327179) == 7; }));
    settle();
    const std::vector<std::vector<int32_t>> expected = {{kUid, 5, 0, 0, 50}, {kUid, 1, 0, 0, 50}, {kUid, 1, 1, 0, 50},
                                                        {kUid, 3, 1, 0, 50}, {kUid, 3, 0, 0, 50}, {kUid, 2, 0, 0, 50},
                                                        {kUid, 2, 1, 0, 50}};
    EXPECT_EQ(sent(327179), expected);
    // The tamed count is not divided like the power value, so the full 12345 shows both the right
    // item and the right treatment.
    EXPECT_EQ(p->getShown().at(0).rvalue, 12345) << "tamed, region";
    auto* place = dynamic_cast<engine::Label*>(p->getRankNode()->getChildren().at(0));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getString(), "12");
    EXPECT_EQ(p->getRankNode()->getChildrenCount(), 1u) << "no arrow";
}

TEST_F(RankingTest, AListStillOutLeavesThePreviousOnScreenAndStrayAnswersAreKept) {
    serveNothing();
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    pickTab(w, 2);
    auto* p = tab<PlayerLayer>(w, 2);
    ASSERT_TRUE(until([&] { return count(327179) == 2; }));
    FakeServer::Conn& c = server().connection(0);
    // Item 2 with sub 1 has not been requested at this point. Its four rows, against the three of
    // the chosen list, make it recognisable when it is shown later.
    server().reply(c, 392459, playerBody(2, 1, 0, players(4)));  // not chosen: kept
    server().reply(c, 392459, playerBody(1, 0, 0, players(3)));
    ASSERT_TRUE(until([&] { return p->getShown().size() == 3u; }));
    // The player tab writes an own place of 0 as "0", where the arena and helper tabs write a
    // dash.
    EXPECT_EQ(dynamic_cast<engine::Label*>(p->getRankNode()->getChildren().at(0))->getString(), "0");
    p->ChangeRanking(p->getItemButton(3));
    ASSERT_TRUE(until([&] { return count(327179) == 3; }));
    EXPECT_FALSE(p->getTable()->isVisible()) << "a list never asked for waits behind the spinner";
    // Back to item 1, whose three rows are kept, and then to item 3 a second time. Its request is
    // still open, so no new one goes out, and the three rows of item 1 stay visible meanwhile.
    p->ChangeRanking(p->getItemButton(1));
    p->ChangeRanking(p->getItemButton(3));  // asked, still out
    EXPECT_EQ(p->getShown().size(), 3u);
    EXPECT_TRUE(p->getTable()->isVisible());
    p->ChangeRanking(p->getItemButton(2));
    // Choosing item 2 has asked for its world list. The change to the region reaches the list that
    // arrived unasked, so its four rows appear at once and the count stays at four requests.
    p->InfosSender(p->getRegionButton(1));
    EXPECT_EQ(p->getShown().size(), 4u) << "the stray answer, shown without asking";
    ASSERT_TRUE(until([&] { return count(327179) == 4; }));  // the world tamed list, on its way
    settle();
    EXPECT_EQ(sent(327179).back(), (std::vector<int32_t>{kUid, 2, 0, 0, 50}));
    EXPECT_EQ(count(327179), 4u) << "nothing asked for the region list that came unasked";
}

// --- the row menu ----------------------------------------------------------------------------

TEST_F(RankingTest, RowMenuOpensForOthersOnlyAndATapWhileOpenOnlyClosesIt) {
    addFriend(1002, 0, 0, 0);
    // Three kinds of row: the player's own, a friend's (1002) and a stranger's (1003). The third
    // menu entry depends on the kind, "Book" for the friend and "Befriend" for the stranger.
    serveRanks([](int item, int sub) {
        return playerBody(item, sub, 1, {{kUid, 1}, {1002, 2}, {1003, 3}});
    });
    TableWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* arena = tab<QualifyLayer>(w, 0);
    ASSERT_TRUE(shown(arena));
    touchRow(arena, 0);
    EXPECT_EQ(arena->getMenu(), nullptr) << "the own row";
    touchRow(arena, 1);
    EXPECT_EQ(entries(arena->getMenu()), (std::vector<std::string>{"Visit", "Detail", "Book"}));
    MenuList* first = arena->getMenu();
    // A second touch only resets the selection. The menu object is still held afterwards, which is
    // why the touch on another row finds it and opens nothing new.
    touchRow(arena, 1);
    EXPECT_EQ(arena->getSelectedIndex(), -1);
    touchRow(arena, 2);
    EXPECT_EQ(arena->getMenu(), first) << "no second menu while one is open";
    // Scrolling the table drops the menu, and after that a touch can open one for another row.
    arena->scrollViewDidScroll(arena->getTable());
    EXPECT_EQ(arena->getMenu(), nullptr);
    touchRow(arena, 2);
    EXPECT_EQ(entries(arena->getMenu()), (std::vector<std::string>{"Visit", "Detail", "Befriend"}));
    EXPECT_EQ(arena->getMenu()->getVisitFuid(), 1003);
}

TEST_F(RankingTest, RowMenuEntriesGreyWhileTheirFunctionsAreLockedButShown) {
    struct Case {
        const char* what;
        int visitState;
        int addState;
        int addShow;
        bool friendRow;
        std::vector<bool> grey;
    };
    // An entry is grey when its function is locked and marked as shown; locked but hidden leaves
    // the normal colour. The flags stand for Visit, Detail and the third entry. For a friend that
    // third entry is the book, so a locked FUNCTION_ADD_FRIENDS has no effect on it.
    const Case cases[] = {
        {"all open", 0, 0, 1, false, {false, false, false}},
        {"visit locked and shown", 1, 0, 1, false, {true, false, false}},
        {"adding locked and shown", 0, 1, 1, false, {false, false, true}},
        {"adding locked and hidden", 0, 1, 0, false, {false, false, false}},
        {"a friend's book is never grey", 0, 1, 1, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newAccount();
        if (c.friendRow) addFriend(1002, 0, 0, 0);
        // Both states and the show flag are set in every pass, so no case depends on what the one
        // before left behind.
        fn("FUNCTION_VISIT_TOWN")->setState(c.visitState);
        fn("FUNCTION_ADD_FRIENDS")->setState(c.addState);
        fn("FUNCTION_ADD_FRIENDS")->getGameFunction()->setShow(c.addShow);
        serveRanks([](int item, int sub) { return playerBody(item, sub, 1, {{1002, 2}}); });
        TableWindow* w = open();
        ASSERT_NE(w, nullptr);
        auto* arena = tab<QualifyLayer>(w, 0);
        ASSERT_TRUE(shown(arena));
        touchRow(arena, 0);
        ASSERT_NE(arena->getMenu(), nullptr);
        std::vector<bool> grey;
        for (const engine::Label* l : arena->getMenu()->getLabels()) grey.push_back(l->getColor() == kGrey);
        EXPECT_EQ(grey, c.grey);
        w->removeWindowFromParent();
        frames().step();
    }
}

TEST_F(RankingTest, RowMenuChoicesOpenDetailBookOrSendAFriendRequest) {
    struct Case {
        const char* what;
        bool isFriend;
        bool record;
        int state;
        bool full;
        int index;
        Toasts toasts;
        const char* opened;  // "detail", "book" or none
        bool sent;
    };
    // Index 2 is the book for a friend and the request for others. Without a function record the
    // choice does nothing, not even a toast; a locked function answers with its own text, and a
    // full friend list with a red one. One case alone sends a request.
    const Case cases[] = {
        {"detail", false, true, 0, false, 1, {}, "detail", false},
        {"book", true, true, 0, false, 2, {}, "book", false},
        {"book without record", true, false, 0, false, 2, {}, "", false},
        {"book locked", true, true, 1, false, 2, {{"Books later", kOrange}}, "", false},
        {"request", false, true, 0, false, 2, {{"Request sent", kLightBlue}}, "", true},
        {"request with a full list", false, true, 0, true, 2, {{"Too many friends", engine::Color3B(255, 0, 0)}}, "", false},
        {"request locked", false, true, 1, false, 2, {{"Friends later", kOrange}}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newAccount();
        if (c.isFriend) addFriend(1002, 0, 0, 0);
        // Uid 20 takes the single free place, while the touched player 1002 remains a stranger and
        // so still gets the "Befriend" entry.
        if (c.full) addFriend(20, 0, 0, 0);
        const char* key = c.isFriend ? "FUNCTION_GUESTBOOK" : "FUNCTION_ADD_FRIENDS";
        if (!c.record) {
            myAccount->getPGameFunctionManager()->setUserGameFunctionVector({});
        } else {
            fn(key)->setState(c.state);
        }
        serveRanks([](int item, int sub) { return playerBody(item, sub, 1, {{1002, 2}}); });
        TableWindow* w = open();
        ASSERT_NE(w, nullptr);
        auto* arena = tab<QualifyLayer>(w, 0);
        ASSERT_TRUE(shown(arena));
        const std::size_t before = count(326913);
        // Drops earlier toasts, so that the comparison below covers the menu choice alone.
        toasts();
        touchRow(arena, 0);
        pick(arena, c.index);
        EXPECT_EQ(toasts(), c.toasts);
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        auto* detail = dynamic_cast<PetPartnerManeger*>(top);
        auto* book = dynamic_cast<PlayerGuestbook*>(top);
        // Each check works in both directions: the expected window must be on top with uid 1002,
        // and when it is not expected the cast gives nullptr and both sides are 0.
        EXPECT_EQ(detail != nullptr ? detail->getUid() : 0, std::string(c.opened) == "detail" ? 1002 : 0);
        EXPECT_EQ(book != nullptr ? book->getUid() : 0, std::string(c.opened) == "book" ? 1002 : 0);
        if (c.sent) {
            ASSERT_TRUE(until([&] { return count(326913) == before + 1; }));
            EXPECT_EQ(sent(326913).back(), (std::vector<int32_t>{kUid, 1002}));
        } else {
            // A request that must not happen cannot be waited for, so the traffic is allowed to
            // settle before the count is compared.
            settle();
            EXPECT_EQ(count(326913), before);
        }
        while (BaseWindow* open = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(open);
        // Lets a frame pass after the windows are closed, before the next case replaces the
        // account.
        frames().step();
    }
}

// --- the kingdom tab -------------------------------------------------------------------------

TEST_F(RankingTest, KingdomListsAskOnceAndTheOwnPlaceNeedsAKingdom) {
    // Runs the same steps without and with a kingdom. The server reports a real own place both
    // times, 6 and 4, so the dash of the first pass must come from the account having no kingdom
    // and not from the answer.
    for (bool member : {false, true}) {
        SCOPED_TRACE(member ? "member" : "no kingdom");
        newAccount();
        if (member) {
            auto* record = new ZQGuildInfo();
            record->setGuid(70);
            myAccount->getPGuildInfoManager()->setGuildInfo(record);
        }
        serveKingdoms(member ? 4 : 6);
        // The server's record still holds the requests of the first pass, so the second pass reads
        // its own from this position on.
        const std::size_t before = count(327688);
        TableWindow* w = open();
        ASSERT_NE(w, nullptr);
        pickTab(w, 3);
        auto* k = tab<KingDomLayer>(w, 3);
        ASSERT_TRUE(shown(k));
        EXPECT_EQ(k->getShown().size(), 3u);
        EXPECT_EQ(k->getOwnPlaceLabel()->getString(), member ? "4" : "-");
        EXPECT_EQ(k->getRewardsButton()->getColor() == kGrey, !member);
        k->ChangeRanking(k->getTypeButton(2));
        // All the lists have three rows, so the size alone would already be true for the old one.
        // The type of the first row shows that the new list has arrived.
        ASSERT_TRUE(until([&] { return k->getShown().size() == 3u && k->getShown()[0].type == 2; }));
        EXPECT_EQ(k->getShown()[0].rvalue, 1234);
        k->ChangeRanking(k->getTypeButton(1));
        ASSERT_TRUE(until([&] { return k->getShown()[0].type == 1; }));
        // Types 3 and 2 were loaded before, 3 by the first showing of the tab. Choosing them again
        // must send nothing, which leaves three requests in the order 3, 2, 1.
        k->ChangeRanking(k->getTypeButton(3));
        k->ChangeRanking(k->getTypeButton(2));
        settle();
        const auto all = sent(327688);
        ASSERT_EQ(all.size(), before + 3);
        EXPECT_EQ(all[before], (std::vector<int32_t>{kUid, 3, 0, 0, 50}));
        EXPECT_EQ(all[before + 1], (std::vector<int32_t>{kUid, 2, 0, 0, 50}));
        EXPECT_EQ(all[before + 2], (std::vector<int32_t>{kUid, 1, 0, 0, 50}));
        if (!member) {
            // Without a kingdom the grey rewards button still takes the tap and explains itself
            // with a toast.
            toasts();
            touches.tap(engine::test::Touches::centreOf(k->getRewardsButton()));
            EXPECT_EQ(toasts(), (Toasts{{"No kingdom", kOrange}}));
        }
        w->removeWindowFromParent();
        frames().step();
    }
}

}  // namespace
