// Shop fixture: three goods classes with store, energy, first-free, work-queue and daily-reward goods, the shop's
// game functions and VIP limit, items for the buy dialog, and readers of the queued requests, events and toasts.
#pragma once

#include <string>
#include <vector>

#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GoodsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "platform/FakeJavaSide.h"
#include "support/net/QueuedFrames.h"
#include "support/tables/TableRows.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

namespace shop_test {

using ui_test::lastToastColour;

constexpr int kUid = 4242;

/**
 * Classes 1501 (store goods 100 and 101, gem goods 102), 1502 (energy goods 300 and 302, heart
 * goods 301; 100, 300 and 302 have daily rewards) and 1503 (first-free 1590, the work-queue goods 200, 1520 at 50 gems). Goods 300 is
 * the energy goods of the VIP limit (2 a day at VIP 0). Items: 3101 a material at 12 gems, 3102
 * made by research 8106 at 5, 3103 that no research makes. Globals: work queues at most 3, the
 * second queue costs 20 gems. A reply is awaited 30 s.
 */
class ShopTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        const std::string sheet = fixtures().sheet("res/ui/shop.plist",
                                                   {{"item_background01_left.png", 10, 34},
                                                    {"item_background01_center.png", 4, 34},
                                                    {"item_background01_right.png", 10, 34}},
                                                   engine::Size(64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_GOODS_WORK_QUEUE_ID":200,
            "GLOBAL_QUEUE_WORK_MAX":3,"GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,
            "GLOBAL_QUEUE_WORK_PRICE3":30,"GLOBAL_GOODS_CHICKEN_ID":300,"GLOBAL_GOODS_FIRST_FREE_ID":"[1590]",
            "GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":30}})");
        rows("goodsClass", R"({"gcid":1501,"name":"TXT_GEMS","sort":1},{"gcid":1502,"name":"TXT_ENERGY","sort":2},
                              {"gcid":1503,"name":"TXT_OTHER","sort":3})");
        rows("goodsInfo", R"(
            {"goodsid":100,"gcid":1501,"state":0,"sort":3,"paymode":1008,"price":99,"productid":"p.gems","get2mode":3},
            {"goodsid":101,"gcid":1501,"state":0,"sort":2,"paymode":1008,"price":5,"productid":"p.sub"},
            {"goodsid":102,"gcid":1501,"state":0,"sort":1,"paymode":1001,"price":30,"name":"NAME_102"},
            {"goodsid":300,"gcid":1502,"state":0,"sort":3,"paymode":1001,"price":5,"get1type":1000,"get1id":1005,"get1value":20,"get2mode":3},
            {"goodsid":301,"gcid":1502,"state":0,"sort":2,"paymode":1001,"price":8,"get1type":1000,"get1id":1004,"get1value":20},
            {"goodsid":302,"gcid":1502,"state":0,"sort":1,"paymode":1002,"price":40,"get1type":1000,"get1id":1005,"get1value":5,"get2mode":3},
            {"goodsid":1590,"gcid":1503,"state":0,"sort":3,"paymode":1001,"price":12,"name":"NAME_FREE"},
            {"goodsid":200,"gcid":1503,"state":0,"sort":2,"paymode":1001,"price":999,"get1type":3000,"get1id":3101,"get1value":1},
            {"goodsid":1520,"gcid":1503,"state":0,"sort":1,"paymode":1001,"price":50,"name":"NAME_1520"})");
        rows("itemType", R"({"itid":3006,"preitid":0,"name":"TXT_MATERIAL"},{"itid":3040,"preitid":0,"name":"TXT_T"})");
        rows("itemInfo", R"({"iiid":3101,"itid":3006,"buyprice":12,"icon":"icon.png","name":"ITEM_3101"},
                            {"iiid":3102,"itid":3040,"buyprice":5,"icon":"icon.png","name":"ITEM_3102"},
                            {"iiid":3103,"itid":3040,"buyprice":3,"icon":"icon.png","name":"ITEM_3103"})");
        rows("researchInfo", R"({"riid":851})");
        rows("researchLevel", R"({"rlid":8522,"riid":851,"level":1,"get1type":3000,"get1id":3102,"get1value":1})");
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":[{"gfid":7002,"value":2}]}})");
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"TXT_SHOP_BYE_TIPS":"Buy <$1>?","NAME_102":"Gem pack","NAME_1520":"Crate"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        recordSteps(0);
        myAccount->setUid(kUid);
        ResearchManager* research = myAccount->getPResearchManager();
        research->setBreakUpResearchInfoLevelForRiid(851);
        if (ZQResearchInfoLevel* record = research->getResearchInfoLevelForRiid(851)) {
            record->setRlid(8522);
            research->createResearchInfoLevel(record);
        }
        myAccount->setWorkqueue(1);
        functions({{7000, "FUNCTION_SHOP", 0}, {7002, "FUNCTION_SHOP_BUY_CHICKEN", 0}, {6001, "FUNCTION_KINGDOM", 0}});
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        DispatchMessageManager::destroy_dmm();
    }

    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
        DispatchMessageManager::destroy_dmm();
        WindowKitTest::TearDown();
    }

    void rows(const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), name + ".sc", name, list);
    }

    struct Function {
        int gfid;
        const char* key;
        int state;
    };
    /** The player's game-function records, exactly these. */
    static void functions(const std::vector<Function>& list) {
        std::vector<ZQGameFunction*> catalogue;
        std::vector<ZQUserGameFunction*> records;
        for (const Function& f : list) {
            auto* row = new ZQGameFunction();
            row->setGfid(f.gfid);
            row->setUnkey(f.key);
            auto* record = new ZQUserGameFunction();
            record->setGfid(f.gfid);
            record->setState(f.state);
            record->setGameFunction(row);
            catalogue.push_back(row);
            records.push_back(record);
        }
        myAccount->getPGameFunctionManager()->setGameFunctionScVector(catalogue);
        myAccount->getPGameFunctionManager()->setUserGameFunctionVector(records);
    }

    static GoodsManager& goods() { return *myAccount->getPGoodsManager(); }
    static ZQUserGoods& entry(int goodsid) { return *goods().getGoodsInfoForGoodsid(goodsid); }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }

    /** The bodies (as words, the uid first) of the queued requests of one id. */
    static std::vector<std::vector<int32_t>> sent(int id) {
        std::vector<std::vector<int32_t>> out;
        for (const net_test::QueuedFrame& f : net_test::queuedFrames(id)) out.push_back(f.words());
        return out;
    }
    /** The ids of all queued requests, oldest first. */
    static std::vector<int> sentIds() {
        std::vector<int> out;
        for (const net_test::QueuedFrame& f : net_test::queuedFrames()) out.push_back(f.id);
        return out;
    }
    /** Whether an analytics event of that name went out whose parameters hold every text given. */
    static bool logged(const std::string& event, const std::vector<std::string>& parts = {}) {
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoing()) {
            if (m.params.find("\"" + event + "\"") == std::string::npos) continue;
            bool all = true;
            for (const std::string& p : parts) all = all && m.params.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    /** Taps a world point, past the buttons' debounce. */
    void tapAt(const engine::Vec2& world) {
        frames().clock().advance(1);
        touches.tap(world);
        frames().step();
    }
    void tap(const engine::Node* node) { tapAt(engine::test::Touches::centreOf(node)); }
    /** Shows the window as its callers do and lets it slide in. */
    void show(BaseWindow* window) {
        ASSERT_NE(window, nullptr);
        window->addAtSceneCenter(true, true);
        frames().runFor(1.0);
        ASSERT_TRUE(window->getIsMoveOver());
    }
    template <class T>
    static T* top() {
        return dynamic_cast<T*>(WindowManager::getInstance()->getTopWindow());
    }
};

}  // namespace shop_test
