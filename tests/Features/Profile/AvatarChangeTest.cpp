// The avatar change window and its default avatar picker: saving through 326712, the picks, the photo upload and its answers.
#include "ProfileTabsFixture.h"

#include "Features/Profile/PetInfoChange.h"
#include "Features/Profile/PetInfoSelect.h"
#include "Features/Profile/SelectButton.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace profile_test {
namespace {

using engine::Color3B;

// Tests open the window with open(), drive it with tap() or pickPhoto(), and then read three
// places: the account, the bodies the server received under 326712, and the requests the fake HTTP
// transport recorded.
class AvatarChangeTest : public ProfileTabsTest {
protected:
    // Runs frames for half a second before returning, so a test acts on a window that has had time
    // to open. A failed creation is recorded by EXPECT_NE, which does not stop the test; the null
    // return lets the caller's ASSERT_NE end it before the pointer is used.
    PetInfoChange* open() {
        PetInfoChange* window = PetInfoChange::createchange("");
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return window;
    }
    // Null both when no window is open and when the top one is of another type, because
    // dynamic_cast passes null through. A null result therefore means that the picker is not on
    // top.
    static PetInfoSelect* topPicker() { return dynamic_cast<PetInfoSelect*>(WindowManager::getInstance()->getTopWindow()); }
    // Looks at the top window alone, so a window covered by another one counts as not open.
    static bool isOpen(const char* name) {
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        return top != nullptr && top->getName() == name;
    }
    static HeadSprite* preview(PetInfoChange* window) {
        engine::Node* icon = static_cast<engine::Node*>(window->getContent())->getChildByName(PetInfoChange::kPreviewName);
        return icon != nullptr ? icon->getChildByName<HeadSprite*>(PetInfoChange::kHeadName) : nullptr;
    }
    // Compares by sprite frame, whose name is built from k: 2 gives icon_default_avatar_2.png. The
    // head must not be null, so tests check preview() first.
    static bool shows(HeadSprite* head, int k) {
        return head->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_default_avatar_" + std::to_string(k) + ".png"));
    }
    void tap(engine::Node* node) {
        touches.tap(engine::test::Touches::centreOf(node));
        frames().runFor(0.5);
    }
    /** Unlocks the upload, presses it and picks the file at `path`. */
    void pickPhoto(PetInfoChange* window, const std::string& path) {
        // A locked upload answers the press with a toast and no picker, so it is opened first.
        uploadFunction()->setState(ZQUserGameFunction::kOpen);
        window->uploadCallBack();
        // The event carries a mutable char pointer, which a const path cannot give, hence the
        // copy. It dies when this method returns, so the pointer is valid only while the event is
        // being dispatched.
        std::string picked = path;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ImagePickerEvent", picked.data());
    }
    /** The upload waiting for its answer (the avatar sprites may have lookups of their own pending). */
    static std::vector<std::size_t> pendingUploads() {
        std::vector<std::size_t> out;
        for (std::size_t i : engine::test::fakeHttp().pending()) {
            if (engine::test::fakeHttp().requests()[i].url.rfind("http://up.example/", 0) == 0) out.push_back(i);
        }
        return out;
    }
    static std::size_t uploadsSent() {
        std::size_t n = 0;
        for (const auto& r : engine::test::fakeHttp().requests()) n += r.url.rfind("http://up.example/", 0) == 0 ? 1 : 0;
        return n;
    }
    // The k part holds the session, so a test that compares against this address first sets the
    // session to the same text.
    static std::string uploadAddress() { return "http://up.example/photo?u=555&k=se55ion"; }
};

TEST_F(AvatarChangeTest, SavingWithoutAChangeClosesTheWindowWithNothingSent) {
    myAccount->setGender(2);
    myAccount->setPhoto(1);
    Posted posted("info_change_photo");
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    // Closing takes the window off its parent, so this reference keeps it alive for the checks
    // below, until the matching release().
    window->retain();
    EXPECT_EQ(window->getGenderButton(PetInfoChange::kFemaleTag)->getColor(), Color3B(126, 210, 34));
    EXPECT_EQ(window->getGenderButton(PetInfoChange::kMaleTag)->getColor(), Color3B(90, 170, 197));
    tap(window->getSaveButton());
    EXPECT_EQ(window->getParent(), nullptr) << "closed";
    EXPECT_TRUE(posted.objects.empty());
    EXPECT_FALSE(window->isPhotoChanged());
    EXPECT_FALSE(window->isGenderChanged());
    window->release();
    // Gives a request sent by mistake time to reach the server before the empty check.
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326712).empty());
}

TEST_F(AvatarChangeTest, ANewGenderAloneSendsTheUnchangedAvatarAndMarksOnlyTheGender) {
    myAccount->setGender(1);
    myAccount->setPhoto(7);
    Posted posted("info_change_photo");
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    window->retain();
    tap(window->getGenderButton(PetInfoChange::kSecretTag));
    EXPECT_EQ(window->getGenderButton(PetInfoChange::kSecretTag)->getColor(), Color3B(126, 210, 34));
    EXPECT_EQ(window->getGenderButton(PetInfoChange::kMaleTag)->getColor(), Color3B(90, 170, 197));
    tap(window->getGenderButton(PetInfoChange::kFemaleTag));
    tap(window->getSaveButton());
    // The notice carries the window itself, so a receiver can ask it isPhotoChanged() and
    // isGenderChanged().
    EXPECT_EQ(posted.objects, std::vector<engine::Ref*>{window});
    EXPECT_TRUE(window->isGenderChanged());
    EXPECT_FALSE(window->isPhotoChanged());
    EXPECT_TRUE(window->getIsClosing());
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(myAccount->getGender(), 2);
    // The body holds the avatar number, then the gender. The avatar goes out as 7 though it was
    // not touched, and the single body shows that the first gender pick sent nothing.
    EXPECT_EQ(bodiesAt(server, 326712, 1), std::vector<std::vector<uint8_t>>{body({7, 2})});
    window->release();
}

TEST_F(AvatarChangeTest, PickingDefaultAvatarKShowsItAndSavesK) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The starting avatar must differ from k, or saving would close the window with nothing
        // sent. Round 0 starts from 2, rounds 1 and 2 start from 0.
        myAccount->setPhoto(k == 0 ? 2 : 0);
        PetInfoChange* window = open();
        ASSERT_NE(window, nullptr);
        tap(window->getDefaultButton());
        PetInfoSelect* picker = topPicker();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->getButtons().size(), 3u) << "the negative entry is dropped";
        EXPECT_TRUE(picker->getButtons()[static_cast<std::size_t>(myAccount->getPhoto())]->isSelected());
        tap(picker->getButtons()[static_cast<std::size_t>(k)]);
        EXPECT_EQ(topPicker(), nullptr) << "a pick closes the picker";
        ASSERT_NE(preview(window), nullptr);
        EXPECT_TRUE(shows(preview(window), k));
        EXPECT_EQ(window->getPhoto(), k);
        tap(window->getSaveButton());
        EXPECT_EQ(myAccount->getPhoto(), k);
        EXPECT_FALSE(isOpen(PetInfoChange::kName));
    }
    // One body per round, in order: the picked number, then the gender, which no round changes and
    // which goes out as 0.
    EXPECT_EQ(bodiesAt(server, 326712, 3),
              (std::vector<std::vector<uint8_t>>{body({0, 0}), body({1, 0}), body({2, 0})}));
}

TEST_F(AvatarChangeTest, AnUploadedPhotoMarksNoButtonAndClosingThePickerKeepsIt) {
    myAccount->setPhoto(3);  // the list holds three defaults: 3 is an uploaded photo
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    tap(window->getDefaultButton());
    PetInfoSelect* picker = topPicker();
    ASSERT_NE(picker, nullptr);
    for (SelectButton* b : picker->getButtons()) EXPECT_FALSE(b->isSelected());
    // Closing without a pick must leave the window's number at 3, which makes the save below an
    // unchanged one.
    picker->closeButtonTouch(nullptr);
    frames().runFor(0.5);
    EXPECT_EQ(topPicker(), nullptr);
    EXPECT_EQ(window->getPhoto(), 3);
    tap(window->getSaveButton());
    EXPECT_FALSE(isOpen(PetInfoChange::kName));
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326712).empty()) << "nothing changed";
}

TEST_F(AvatarChangeTest, NoDefaultListMakesNoPicker) {
    // Three ways to end up without choices: an empty text, a list whose entries are all negative
    // and so dropped, and no entry in the globals at all.
    for (const char* listed : {R"("GLOBAL_USER_DEFAULT_PHOTO":"")", R"("GLOBAL_USER_DEFAULT_PHOTO":"[-1,-2]")", ""}) {
        SCOPED_TRACE(listed);
        globals(listed);
        ScDataManager::getInstance()->reLoadALLSC();
        EXPECT_EQ(PetInfoSelect::createSelect(), nullptr);
    }
}

TEST_F(AvatarChangeTest, ALockedUploadToastsItsTargetAndWithoutARecordNothingHappens) {
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    // Locked after the window is open, which shows that the press looks at the current state and
    // not at the one from opening time.
    uploadFunction()->setState(ZQUserGameFunction::kLocked);
    window->uploadCallBack();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Uploads later"});
    EXPECT_EQ(lastToastColour(), Color3B(242, 146, 40));
    // Starting the picker fills in its texts, for example Camera, so an empty text shows that it
    // was not started.
    EXPECT_EQ(PhotoPicker::getInstance()->getTextCamera(), "") << "no picker";
    window->removeWindowFromParent();
    frames().runFor(0.5);

    // The table now has a row under another key alone, so the account made after the reload finds
    // no record for the upload.
    rows("gameFunction.sc", "gameFunction", R"({"gfid":6102,"unkey":"FUNCTION_OTHER"})");
    ScDataManager::getInstance()->reLoadALLSC();
    freshAccount();
    // Drops the toast from the first half, which would otherwise fail the empty check below.
    ClewFont::getInstance()->reset();
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getUploadButton()->getColor(), Color3B(143, 143, 143));
    window->uploadCallBack();
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(PhotoPicker::getInstance()->getTextCamera(), "");
}

TEST_F(AvatarChangeTest, APickedPhotoGoesOutAsOneMultipartPostUnderTheWaitOverlay) {
    ScDataManager::getInstance()->setSession("se55ion");
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    // Held before the photo is picked, so the request stays unanswered and the overlay can be seen
    // while it waits.
    engine::test::fakeHttp().whenPrefix("http://up.example/").hold();
    pickPhoto(window, "/tmp/picked.jpg");
    const PhotoPicker* picker = PhotoPicker::getInstance();
    EXPECT_FLOAT_EQ(picker->getImageQuality(), 0.8f);
    EXPECT_FLOAT_EQ(picker->getImageWidth(), 320.f);
    EXPECT_EQ(picker->getTextCamera(), "Camera");
    EXPECT_EQ(picker->getTextPhotoPicker(), "Library");
    EXPECT_EQ(picker->getTextCancel(), "Cancel");
    frames().step();
    const std::vector<std::size_t> waiting = pendingUploads();
    ASSERT_EQ(waiting.size(), 1u);
    const auto sent = std::vector<engine::FakeHttpTransport::Recorded>{engine::test::fakeHttp().requests()[waiting[0]]};
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url, uploadAddress());
    ASSERT_EQ(sent[0].form.size(), 2u);
    EXPECT_EQ(sent[0].form[0].name, "file1");
    EXPECT_EQ(sent[0].form[0].value, "/tmp/picked.jpg");
    EXPECT_TRUE(sent[0].form[0].isFile);
    EXPECT_EQ(sent[0].form[1].name, "submit");
    EXPECT_EQ(sent[0].form[1].value, "Upload");
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
}

TEST_F(AvatarChangeTest, UploadAnswers) {
    struct Case {
        const char* what;
        std::string body;
        bool closes;
        int photo;             // the account's avatar number afterwards
        const char* toast;     // "" for none
    };
    // Three outcomes. State 1 with a numeric photo stores it and closes the window. State 1 with a
    // missing or quoted photo changes nothing and shows no toast. The other rows, among them a
    // quoted state and bodies that cannot be decoded, leave 4 in place and show the failure toast.
    const std::vector<Case> cases = {
        {"success", b64(R"({"state":1,"photo":57})"), true, 57, "Uploaded"},
        {"state 1 without photo", b64(R"({"state":1})"), false, 4, ""},
        {"photo of another kind", b64(R"({"state":1,"photo":"57"})"), false, 4, ""},
        {"other state", b64(R"({"state":0,"photo":57})"), false, 4, "Upload failed"},
        {"state of another kind", b64(R"({"state":"1","photo":57})"), false, 4, "Upload failed"},
        {"no state", b64(R"({"photo":57})"), false, 4, "Upload failed"},
        {"empty body", "", false, 4, "Upload failed"},
        {"not Base64", "{\"state\":1,\"photo\":57}", false, 4, "Upload failed"},
        {"not JSON", b64("state=1"), false, 4, "Upload failed"},
        {"not an object", b64("[1,57]"), false, 4, "Upload failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClewFont::getInstance()->reset();
        // Set back to 4 in each round, since the success row leaves 57 behind.
        myAccount->setPhoto(4);
        Posted head("UPDATA_HEAD_IMAGE");
        PetInfoChange* window = open();
        ASSERT_NE(window, nullptr);
        pickPhoto(window, "/tmp/p.jpg");
        frames().step();
        const std::vector<std::size_t> waiting = pendingUploads();
        ASSERT_EQ(waiting.size(), 1u);
        engine::test::fakeHttp().complete(waiting[0], 200, c.body);
        settleHttp();
        EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
        EXPECT_EQ(myAccount->getPhoto(), c.photo);
        EXPECT_EQ(isOpen(PetInfoChange::kName), !c.closes);
        EXPECT_EQ(head.objects.size(), c.closes ? 1u : 0u);
        if (*c.toast == '\0') {
            EXPECT_TRUE(toastTexts().empty());
        } else {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
            EXPECT_EQ(lastToastColour(), c.closes ? Color3B(170, 249, 255) : Color3B(255, 0, 0));
        }
        // A failed answer leaves the window open, so it is closed here before the next round opens
        // its own.
        closeAllWindows();
        frames().runFor(0.5);
    }
}

TEST_F(AvatarChangeTest, AWindowClosedBeforeTheAnswerHearsNothing) {
    myAccount->setPhoto(4);
    PetInfoChange* window = open();
    ASSERT_NE(window, nullptr);
    pickPhoto(window, "/tmp/p.jpg");
    frames().step();
    const std::vector<std::size_t> waiting = pendingUploads();
    ASSERT_EQ(waiting.size(), 1u);
    LoadTouchDevour::getInstace()->deleteLoad();
    window->removeWindowFromParent();
    frames().runFor(0.5);  // the window is gone
    // This answer would set the account to 57 if the window still listened, so the 4 below proves
    // that it was ignored.
    engine::test::fakeHttp().complete(waiting[0], 200, b64(R"({"state":1,"photo":57})"));
    settleHttp();
    EXPECT_EQ(myAccount->getPhoto(), 4);
    EXPECT_TRUE(toastTexts().empty());
    // A pick that comes after the window went sends nothing either.
    std::string late = "/tmp/late.jpg";
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ImagePickerEvent", late.data());
    frames().step();
    EXPECT_EQ(uploadsSent(), 1u);
}

}  // namespace
}  // namespace profile_test
