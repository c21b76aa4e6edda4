// Fixture of the avatar window, the account tab and the says tab: the own-profile fixture with their globals, texts and pictures.
#pragma once

#include "OwnProfileFixture.h"

#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/PhotoPicker.h"
#include "Model/GameFunctionManager.h"
#include "UI/LoadTouchDevour.h"
#include "engine/notification/NotificationCenter.h"
#include "support/fakes/HttpFakes.h"

#include <string>
#include <vector>

namespace profile_test {

/** Keeps the objects posted under one name, in order. */
class Posted : public engine::Ref {
public:
    explicit Posted(const std::string& name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Posted::onPost), name, nullptr);
    }
    ~Posted() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void onPost(engine::Ref* object) { objects.push_back(object); }
    std::vector<engine::Ref*> objects;
};

class ProfileTabsTest : public OwnProfileTest {
protected:
    static constexpr const char* kUploadUrl = "http://up.example/photo?u=<$uid>&k=<$key>";
    static constexpr const char* kAccountUrl = "http://acc.example/<$type>?r=<$rid>&u=<$uid>&k=<$key>";

    void SetUp() override {
        OwnProfileTest::SetUp();
        std::vector<engine::test::FixtureTree::SheetFrame> pictures;
        for (int k = 0; k < 4; ++k) pictures.push_back({"icon_default_avatar_" + std::to_string(k) + ".png", 8, 8});
        pictures.push_back({"icon_facebook.png", 8, 8});
        pictures.push_back({"icon_info.png", 8, 8});
        pictures.push_back({"icon_gcoin.png", 8, 8});
        fixtures().sheet("res/ui/profile3.plist", pictures, engine::Size(128, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/profile3.plist");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6104,"unkey":"FUNCTION_UPLOAD_PHOTO","show":1,"target":"TXT_UPLOAD_LATER"})");
        globals(R"("GLOBAL_USER_DEFAULT_PHOTO":"[0,1,-1,2]")");
        fixtures().json("res/language/en.lproj/text.sc", R"j({"s_text":{
            "TXT_UPLOAD_LATER":"Uploads later","TXT_UPLOAD_PHOTO_ERROR1":"Upload failed",
            "TXT_UPLOAD_PHOTO_SUCCESS1":"Uploaded","TXT_BASE_TAKE_PHOTO":"Camera","TXT_BASE_CHOOSE_FROM_PHOTOS":"Library",
            "TXT_BASE_CANCEL":"Cancel","TXT_BASE_LOGIN":"Log in","TXT_BASE_LOGOUT":"Log out","TXT_BIND_FAILED":"Bind failed",
            "TXT_GET_DATA_FAILED":"No data","TXT_BINDING_FACEBOOK_OK_TIPS":"Bound, restart","TXT_BASE_LEVEL":"Lv.",
            "TXT_USER_SAY_NEED_VIP_TIPS":"Needs VIP <$1>","TXT_SAY_SOMETHING_LENGTH_NOTE":"3 to 95 bytes",
            "TXT_USER_SAY_EDIT_OK_TIPS":"Changed","SAY_NAME_1":"Greeting","SAY_TEXT_1":"Hello there",
            "SAY_NAME_2":"Farewell","SAY_TEXT_2":"Bye"}})j");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        myAccount->setNewuser(200, false, false);
        myAccount->setUsername("Ann");
        PhotoPicker::destroyInstance();
    }
    void TearDown() override {
        // Avatar downloads still waiting hold their jobs alive: failing them lets the jobs end.
        for (int round = 0; round < 5 && !engine::test::fakeHttp().pending().empty(); ++round) {
            for (std::size_t i : engine::test::fakeHttp().pending()) engine::test::fakeHttp().failPending(i);
            frames().runFor(0.2);
        }
        LoadTouchDevour::getInstace()->deleteLoad();
        PhotoPicker::destroyInstance();
        OwnProfileTest::TearDown();
    }
    /**
     * The globals of the own-profile fixture plus `more` (members of the JSON object). Without a
     * social avatar address the avatars ask the lookup service (the scripted transport) rather
     * than download a picture.
     */
    void globals(const std::string& more) {
        fixtures().json("res/sc/globals.sc",
                        std::string(R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
                            "GLOBAL_CHANGE_USER_NICKNAME_ITEM":"3300","GLOBAL_PHOTO_UPLOAD_QUALITY":"80",
                            "GLOBAL_PHOTO_UPLOAD_WH":"320","GLOBAL_PHOTO_UPLOAD_URL":")") + kUploadUrl +
                            R"(","GLOBAL_USER_ACCOUNT_URL":")" + kAccountUrl + R"(")" +
                            (more.empty() ? "" : "," + more) + "}}");
    }
    static ZQUserGameFunction* uploadFunction() {
        return myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_UPLOAD_PHOTO");
    }
    /** Runs frames until the fake transport has answered every request it could. */
    void settleHttp() { frames().runFor(0.3); }

};

}  // namespace profile_test
