// Fixture of the own-profile tests: the player 555 connected to the fake game server, the kit's window tables, the profile's pictures and texts.
#pragma once

#include "Net/IslandRequestsFixture.h"

#include "Features/Profile/ChangeUserNameDialog.h"
#include "Foundation/ZBase64.h"
#include "Model/AchievementManager.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/scripts/GameScripts.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profile_test {

using engine::test::FakeServer;
using engine::test::Kind;
using ui_test::lastToastColour;
using ui_test::toastTexts;
namespace scripts = engine::test::scripts;

/** The rename card's item id ("GLOBAL_CHANGE_USER_NICKNAME_ITEM"). */
constexpr int kCard = 3300;

// SetUp writes the pictures, tables and texts first and connects last, so a derived fixture can
// overwrite a table after calling it, as long as it reloads the tables itself.
class OwnProfileTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().sheet("res/ui/profile.plist",
                         {{"icon_skill_selected.png", 16, 16},
                          {"icon_gems.png", 12, 12},
                          {"icon_ahivement_star.png", 24, 24},
                          {"icon_loading_windmill.png", 40, 40},
                          {"icon_card.png", 20, 20},
                          {"9sprites_allcorner_background_small.png", 21, 21}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/profile.plist");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0})");
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3300,"itid":3006,"icon":"icon_card.png","paymode":1001,"price":5})");
        fixtures().json("res/sc/globals.sc",
                        R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
                            "GLOBAL_CHANGE_USER_NICKNAME_ITEM":"3300"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"j({"s_text":{
            "TXT_CHANGE_NICKNAME_LENGTH_NOTE":"3 to 18 letters","TXT_CHANGE_NICKNAME_NOTE_USED":"Name taken",
            "TXT_HAS_BEEN_COMPLETED":"Completed","ACH_NAME":"Builder","ACH_INTRO":"Pay <$1> times (<$1>)"}})j");
        // Reads the tables written above. Rows written later stay unseen until another reload.
        ScDataManager::getInstance()->reLoadALLSC();
        ui_test::loadWindowConf(fixtures());
        freshAccount();
        myAccount->setNewuser(200, false, false);
        myAccount->setUsername("Ann");
        // A fatal failure inside a helper only leaves that helper, so the macro is needed to end
        // SetUp here as well.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, protocol));
    }
    // Closes a rename dialog that a failed test left open, through its cancel callback, since its
    // controller is reached by a global getInstance and would otherwise meet the next test. The
    // base class goes last, after everything that was built on it.
    void TearDown() override {
        if (ChangeUserNameDialog* left = ChangeUserNameDialog::getInstance()) left->inputDlgLeftBtnCallBack(nullptr);
        closeAllWindows();
        leaveForEmptyScene();
        if (protocol != nullptr) protocol->release();
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }
    // The length is passed along, so the bytes need no terminator: "Ann" becomes "QW5u".
    static std::string b64(const std::string& s) {
        return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    }
    // A null node or one that is not a label gives an empty string, so a comparison with "" does
    // not prove that the label exists.
    static std::string labelText(const engine::Node* node) {
        auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string();
    }

    // Must stay declared before game, which takes a reference to it: members are built in
    // declaration order.
    FakeServer server{Kind::Game};
    scripts::GameValues values;
    scripts::GameScripts game{server, {}};
    // Both pointers are null until connectGame fills them. TearDown therefore tests protocol
    // before releasing it, as the connection may have failed.
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* protocol = nullptr;
    engine::test::Touches touches;
};

}  // namespace profile_test
