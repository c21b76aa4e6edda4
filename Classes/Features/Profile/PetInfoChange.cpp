// PetInfoChange: the avatar change window: its preview and buttons, the gender choice, saving, and the photo upload with its answer.
#include "Features/Profile/PetInfoChange.h"

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/PhotoPicker.h"
#include "Features/Profile/PetInfoSelect.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "UI/LoadTouchDevour.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

using tujian::text;

// Builds the avatar change window and carries two separate routes for a new picture. A built-in
// avatar waits in _photo, beside the gender in _gender, until the save button sends both to the
// game server. A picked photo is posted over HTTP at once and reaches the account when the answer
// arrives. The two pending fields start as copies of the account's values, so saving can tell what
// differs. The change flags have to be set before the notification that carries the window,
// because the profile tab reads them in its handler.
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kChosen(126, 210, 34);
const engine::Color3B kGrey(143, 143, 143);
const engine::Color3B kLocked(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kSuccess(170, 249, 255);

// Gender 1 gives tag 5 and 2 gives tag 10; any other number falls to tag 15, so an unexpected
// value from the account still highlights a button.
int tagOfGender(int gender) {
    if (gender == 1) return PetInfoChange::kMaleTag;
    if (gender == 2) return PetInfoChange::kFemaleTag;
    return PetInfoChange::kSecretTag;
}

// Undoes tagOfGender for the values 0, 1 and 2. A gender of 7 would map to tag 15 and come back as
// 0.
int genderOfTag(int tag) {
    if (tag == PetInfoChange::kMaleTag) return 1;
    if (tag == PetInfoChange::kFemaleTag) return 2;
    return 0;
}

// Fetched anew on each use, so a press is judged by the record's state at that moment, while the
// button keeps the colour chosen when the window was built.
ZQUserGameFunction* uploadRecord() { return GameFunctionManager::gameFunction(PetInfoChange::kUploadFunction); }

}  // namespace

// The failure path deletes the window directly because it has not yet been handed to the
// autorelease pool.
PetInfoChange* PetInfoChange::createchange(const std::string&) {
    auto* window = new PetInfoChange();
    if (!window->initWithchange()) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

PetInfoChange::~PetInfoChange() {
    // An answer that comes after the window went has nobody to tell.
    HttpRequestManager::getInstance()->removeHttpRequest(this);
}

bool PetInfoChange::initWithchange() {
    // Tested before anything else: the lines below and createUp use the account without a check of
    // their own. The content test in the next line does the same for the build steps.
    if (myAccount == nullptr) return false;
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_CHANGE_PHOTO").c_str(), true) || content == nullptr) return false;
    _gender = myAccount->getGender();
    _photo = myAccount->getPhoto();
    createUp();
    createUpbutton();
    createLable();
    // The preview and the hint may be missing, but a window lacking one of these three buttons is
    // given up.
    return _default != nullptr && _upload != nullptr && _save != nullptr;
}

// The head is a child of the preview, and selectBtnOkCallBack finds it again by the two names in
// that order. Changing the nesting or a name would leave the preview showing the old avatar.
void PetInfoChange::createUp() {
    const engine::Size c = content->getContentSize();
    SelectButton* preview = SelectButton::createButton("");
    if (preview == nullptr) return;
    preview->setAnchorPoint(engine::Vec2(0.5f, 0));
    preview->setPosition(c.width / 2, s(290));
    preview->setName(kPreviewName);
    preview->setEnabled(false);
    content->addChild(preview);
    const engine::Size size = preview->getContentSize();
    if (HeadSprite* head = HeadSprite::createUid(std::to_string(myAccount->getUid()), size.width - s(10))) {
        head->setName(kHeadName);
        head->setPosition(size.width / 2, size.height / 2);
        preview->addChild(head);
    }
}

void PetInfoChange::createUpbutton() {
    const engine::Size c = content->getContentSize();
    const engine::Size small = ScDataManager::getInstance()->getButtonSize_138X47();
    const engine::Size big = ScDataManager::getInstance()->getButtonSize_166X64();
    // Adds the button to the content before returning it, and passes null on when none could be
    // made, so callers test the result before attaching a listener. The coordinates are for the
    // button's centre, which is why callers add or subtract half its size.
    auto make = [this](const engine::Size& size, const engine::Color3B& colour, const char* key, float x, float y) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, colour, text(key), -1);
        if (b == nullptr) return b;
        b->setPosition(x, y);
        content->addChild(b);
        return b;
    };
    const float topY = c.height - s(146) - small.height / 2;
    _default = make(small, kBlue, "TXT_BASE_DEFAULT", s(107) + small.width / 2, topY);
    if (_default != nullptr) {
        _default->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) showselect();
        });
    }
    ZQUserGameFunction* record = uploadRecord();
    // A missing record counts as locked. This decides the colour alone: the grey button still
    // takes presses, and uploadCallBack decides what they do.
    const bool locked = record == nullptr || record->getState() != ZQUserGameFunction::kOpen;
    _upload = make(small, locked ? kGrey : kBlue, "TXT_BASE_UPLOAD", c.width - s(110) - small.width / 2, topY);
    if (_upload != nullptr) {
        _upload->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) uploadCallBack();
        });
    }

    const float genderY = s(145) + small.height / 2;
    const float maleX = c.width / 2;
    struct Gender {
        const char* key;
        int tag;
        float x;
    };
    // On screen the order is secret, male, female. Neighbouring centres lie one button width plus
    // s(24) apart, which leaves a gap of s(24) between the edges.
    const Gender genders[] = {{"TXT_BASE_MALE", kMaleTag, maleX},
                              {"TXT_BASE_SECRET", kSecretTag, maleX - s(24) - small.width},
                              {"TXT_BASE_FEMALE", kFemaleTag, maleX + s(24) + small.width}};
    for (const Gender& g : genders) {
        ButtonNormal* b = make(small, g.tag == tagOfGender(_gender) ? kChosen : kBlue, g.key, g.x, genderY);
        if (b == nullptr) continue;
        // The tag is the link between a button and its gender; the press handler finds the three
        // buttons by it and translates it back.
        b->setTag(g.tag);
        b->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) maleAndFemaleCallBack(sender);
        });
    }

    _save = make(big, kBlue, "TXT_BASE_SAVE", c.width / 2, s(20) + big.height / 2);
    if (_save != nullptr) {
        _save->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) saveBtnCallBack();
        });
    }
}

void PetInfoChange::createLable() {
    const engine::Size c = content->getContentSize();
    engine::Label* hint = tujian::label(text("TXT_SELECT_DEAFAULT_PHOTO_OR_UPLOAD"), 17, engine::Color3B(51, 51, 51), 610);
    if (hint == nullptr) return;
    hint->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    hint->setAlignment(engine::TextHAlignment::CENTER);
    hint->setPosition(c.width / 2, s(250));
    content->addChild(hint, 4);
}

ButtonNormal* PetInfoChange::getGenderButton(int tag) const {
    return content != nullptr ? dynamic_cast<ButtonNormal*>(content->getChildByTag(tag)) : nullptr;
}

// Recolours all three buttons on each press, so one at most looks chosen. Pressing tag 10 turns
// that button green, the others blue, and sets _gender to 2. Nothing is sent before saving.
void PetInfoChange::maleAndFemaleCallBack(engine::Ref* sender) {
    auto* pressed = dynamic_cast<ButtonNormal*>(sender);
    if (pressed == nullptr) return;
    for (int tag : {kSecretTag, kMaleTag, kFemaleTag}) {
        ButtonNormal* b = getGenderButton(tag);
        if (b == nullptr) continue;
        if (b == pressed) {
            b->setColor(kChosen);
            _gender = genderOfTag(tag);
        } else {
            b->setColor(kBlue);
        }
    }
}

void PetInfoChange::showselect() {
    PetInfoSelect* picker = PetInfoSelect::createSelect();
    if (picker == nullptr) return;
    // The picker reports its closing through this delegate, which is how the chosen avatar comes
    // back to windowClose.
    picker->delegate = this;
    picker->addAtSceneCenter(true, true);
}

void PetInfoChange::windowClose(BaseWindow* window) {
    auto* picker = dynamic_cast<PetInfoSelect*>(window);
    if (picker == nullptr) return;
    // The range test below guards just the preview: a number outside 0 to defaultCount() - 1 is
    // still kept as the choice, but the picture shown stays as it is.
    _photo = picker->getSavePhoto();
    if (_photo >= 0 && _photo < PetInfoSelect::defaultCount()) selectBtnOkCallBack(_photo);
}

void PetInfoChange::selectBtnOkCallBack(int photo) {
    _photo = photo;
    engine::Node* preview = content != nullptr ? content->getChildByName(kPreviewName) : nullptr;
    auto* head = preview != nullptr ? dynamic_cast<HeadSprite*>(preview->getChildByName(kHeadName)) : nullptr;
    if (head != nullptr) head->updateSpriteFrame(photo);
}

void PetInfoChange::saveBtnCallBack() {
    // Cleared first, so that the early returns leave no flag from an earlier save.
    _photoChanged = false;
    _genderChanged = false;
    if (myAccount == nullptr) return;
    if (_photo == myAccount->getPhoto() && _gender == myAccount->getGender()) {
        removeWindowFromParent();
        return;
    }
    // Compared before the request and the notification go out. With account photo 3 and gender 1,
    // a choice of 3 and 2 raises the gender flag alone.
    _photoChanged = _photo != myAccount->getPhoto();
    _genderChanged = _gender != myAccount->getGender();
    OperationSceneServerLogic::requestSetHeadPortrait(_photo, _gender);
    // The extra reference keeps the window alive while observers use it and while it is removed
    // from its parent; release() gives it back as the last step.
    retain();
    engine::NotificationCenter::getInstance()->postNotification("info_change_photo", this);
    removeWindowFromParent();
    release();
}

void PetInfoChange::uploadCallBack() {
    ZQUserGameFunction* record = uploadRecord();
    if (record == nullptr) return;
    if (record->getState() != ZQUserGameFunction::kOpen) {
        const ZQGameFunction* row = record->getGameFunction();
        toast(text(row != nullptr ? row->getTarget() : std::string()), kLocked);
        return;
    }
    PhotoPicker* picker = PhotoPicker::getInstance();
    // The setting is a whole percentage and the picker gets a fraction: 80 becomes 0.8.
    picker->setImageQuality(static_cast<float>(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_PHOTO_UPLOAD_QUALITY")) / 100.f);
    picker->setImageWidth(static_cast<float>(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_PHOTO_UPLOAD_WH")));
    picker->setTextCamera(text("TXT_BASE_TAKE_PHOTO"));
    picker->setTextPhotoPicker(text("TXT_BASE_CHOOSE_FROM_PHOTOS"));
    picker->setTextCancel(text("TXT_BASE_CANCEL"));
    // The picker outlives windows: a pick after this window went reaches nobody.
    std::weak_ptr<int> alive = _alive;
    // A plain pointer that may be used only while the weak pointer has not expired, so the
    // callback tests that before calling sendPhoto.
    PetInfoChange* target = this;
    picker->callImagePickerWithPhotoAndCamera([alive, target](void* image) {
        if (image != nullptr && !alive.expired()) target->sendPhoto(static_cast<const char*>(image));
    });
}

void PetInfoChange::sendPhoto(const std::string& path) {
    std::string address = ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_PHOTO_UPLOAD_URL");
    // The configured address is a template: for uid 42, "<$uid>" becomes "42", and "<$key>"
    // becomes the session key.
    address = StringHelper::replaceAll(address, "<$uid>", std::to_string(myAccount != nullptr ? myAccount->getUid() : 0));
    address = StringHelper::replaceAll(address, "<$key>", ScDataManager::getInstance()->getSession());
    // The window is passed as the request's owner, and the destructor removes requests by that
    // same owner. That is what allows the handler to capture this without a weak pointer.
    HttpRequestManager::getInstance()->httpRequest_POST(
        this, address, path.c_str(), 0, [this](const std::string& body, int status) { postPhoto(body, status); });
    LoadTouchDevour::getInstace()->showLoad(text("TXT_SENDING_DATA_WAIT_TIPS"));
}

// Each failed step returns the default answer, which is not ok. {"state":1,"photo":57} gives ok
// with photo 57, {"state":1} gives ok without a photo, and {"state":"1"} is refused because the
// state is a text.
PetInfoChange::UploadAnswer PetInfoChange::readUploadAnswer(const std::string& body) {
    UploadAnswer answer;
    const std::string decoded = ZBase64::DecodeTextOrEmpty(body);
    if (decoded.empty()) return answer;
    rapidjson::Document doc;
    doc.Parse(decoded.c_str(), decoded.size());
    if (doc.HasParseError() || !doc.IsObject()) return answer;
    // Members of another kind count as absent.
    const auto state = doc.FindMember("state");
    // The order matters: the iterator must be tested before its value is touched, and the type
    // before GetInt(), which rapidjson allows on integers only.
    if (state == doc.MemberEnd() || !state->value.IsInt() || state->value.GetInt() != 1) return answer;
    answer.ok = true;
    const auto photo = doc.FindMember("photo");
    if (photo != doc.MemberEnd() && photo->value.IsInt()) {
        answer.hasPhoto = true;
        answer.photo = photo->value.GetInt();
    }
    return answer;
}

void PetInfoChange::postPhoto(const std::string& body, int) {
    // Comes before the early returns, so the wait overlay goes whatever the answer says.
    LoadTouchDevour::getInstace()->deleteLoad();
    const UploadAnswer answer = readUploadAnswer(body);
    if (!answer.ok) {
        toast(text("TXT_UPLOAD_PHOTO_ERROR1"), kRed);
        return;
    }
    if (!answer.hasPhoto) return;
    // The account takes the new number before the notification, so observers that read it while
    // refreshing the head find the uploaded photo.
    if (myAccount != nullptr) myAccount->setPhoto(answer.photo);
    retain();
    engine::NotificationCenter::getInstance()->postNotification("UPDATA_HEAD_IMAGE", nullptr);
    removeWindowFromParent();
    toast(text("TXT_UPLOAD_PHOTO_SUCCESS1"), kSuccess);
    release();
}
