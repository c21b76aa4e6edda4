// PetInfoChange: the avatar change window: a built-in avatar or an uploaded photo, and the gender shown on the profile.
#pragma once

#include <memory>
#include <string>

#include "UI/BaseWindow.h"

class ButtonNormal;

/**
 * Opened from the profile's avatar. A default avatar and the gender are saved through the game
 * server (326712, not awaited); a photo goes to the upload service over HTTP, owned by the
 * window so that a window closed before the answer hears nothing. Main thread only.
 */
class PetInfoChange : public BaseWindow, public WinddowDelegate {
public:
    static constexpr const char* kName = "PetInfoChange";
    static constexpr const char* kPreviewName = "headIcon";
    static constexpr const char* kHeadName = "headImage";
    static constexpr int kSecretTag = 15;
    static constexpr int kMaleTag = 5;
    static constexpr int kFemaleTag = 10;
    static constexpr const char* kUploadFunction = "FUNCTION_UPLOAD_PHOTO";

    /** A new autoreleased window, not yet shown (the text is not used); null when it cannot be set up. */
    static PetInfoChange* createchange(const std::string& unused);

    /** Stores a built-in avatar as the choice and shows it in the preview. */
    virtual void selectBtnOkCallBack(int photo);
    /** The picker closed: its saved photo becomes the choice. */
    void windowClose(BaseWindow* window) override;

    void showselect();
    void uploadCallBack();
    void saveBtnCallBack();
    /** The gender button pressed (tag 15, 5 or 10). */
    void maleAndFemaleCallBack(engine::Ref* sender);
    /** Posts the picked file to the upload service under the wait overlay. */
    void sendPhoto(const std::string& path);
    /** The upload service's answer (Base64 of a JSON object); the status is not read. */
    void postPhoto(const std::string& body, int status);

    /** An upload answer as read: "state" 1 is ok; the photo number only when "photo" is an integer. */
    struct UploadAnswer {
        bool ok = false;
        bool hasPhoto = false;
        int photo = 0;
    };
    static UploadAnswer readUploadAnswer(const std::string& body);

    int getGender() const { return _gender; }
    int getPhoto() const { return _photo; }
    bool isPhotoChanged() const { return _photoChanged; }
    void setPhotoChanged(bool on) { _photoChanged = on; }
    bool isGenderChanged() const { return _genderChanged; }
    void setGenderChanged(bool on) { _genderChanged = on; }
    ButtonNormal* getGenderButton(int tag) const;
    ButtonNormal* getDefaultButton() const { return _default; }
    ButtonNormal* getUploadButton() const { return _upload; }
    ButtonNormal* getSaveButton() const { return _save; }

protected:
    PetInfoChange() = default;
    ~PetInfoChange() override;

private:
    bool initWithchange();
    void createUp();
    void createUpbutton();
    void createLable();

    int _gender = 0;
    int _photo = 0;
    bool _photoChanged = false;
    bool _genderChanged = false;
    ButtonNormal* _default = nullptr;
    ButtonNormal* _upload = nullptr;
    ButtonNormal* _save = nullptr;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // expires with the window
};
