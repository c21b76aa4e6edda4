// PetInfoAccount: the social account tab of the own profile: binding to a social account, the bound view, switching over and logging out.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/Bridges/Observer.h"
#include "engine/scene/Layer.h"

class CommonDialog;

/**
 * Talks to the account web service (POST "text=" + Base64 of a JSON object; the answer is Base64
 * of a JSON object) through requests it owns, so that a tab destroyed first hears no answer.
 * Every exchange that changes which game account the device plays restarts the game at the logo
 * scene. On the store channel "360" the store's own user is shown instead and nothing is sent
 * when the tab opens. Addresses and bodies carry the session key, the social token and the
 * device id: they are never logged. Main thread only.
 */
class PetInfoAccount : public engine::Layer, public Observer {
public:
    static constexpr const char* kSpinnerName = "loadingSprite";
    static constexpr const char* kFailedName = "mylabel";
    static constexpr const char* kMainButtonName = "accountButton";
    static constexpr const char* kHelpButtonName = "helpButton";
    static constexpr const char* kAvatarName = "socialAvatar";
    static constexpr const char* kUserName = "socialName";
    static constexpr const char* kStoreChannel = "360";
    static constexpr const char* kHelpFaq = "40";

    /** A new autoreleased tab, registered with the social sign-in; null when it cannot be made. */
    static PetInfoAccount* createAccount();

    /** From the social sign-in: 0 after a login, 3 after a logout; other codes are ignored. */
    void OnNotify(int code, int value) override;
    /** The bridge's "LoginOK": the same as a login notified by the sign-in. */
    void loginOK(engine::Node* sender, engine::Ref* params);

    /** Restarts the game: every window closed, the running scene emptied and replaced by the logo scene. */
    static void reload();
    /** Closes every window. */
    static void closeWindow(float dt);

    void btnLoginClickCallBack();
    void btnLogoutCallBack();
    void bind();
    void goOtherAccount();
    void logoutSend();

    // The service's answers (bodies as received; the status is not read).
    void recBindInfo(const std::string& body);
    void recBind(const std::string& body);
    void recGoOtherAccount(const std::string& body);
    void onHttpRequestCompleted_logoutSend(const std::string& body);

    /** The service address of an operation ("bindinfo", "bind", "login", "logout"). */
    static std::string requestUrl(const std::string& type);
    /** "text=" + Base64 of the compact JSON object: "type" the integer 1, the other members texts, in order. */
    static std::string requestBody(bool withType, const std::vector<std::pair<std::string, std::string>>& texts);
    /** The avatar cache number of a social id: the id whole when shorter than 9 characters, else its last 8. */
    static long long avatarNumber(const std::string& id);
    /** The social avatar's address, the id percent-encoded. */
    static std::string avatarAddress(const std::string& id);

    /** The dialog the tab has open, or null once it closed. */
    CommonDialog* getDialog() const;
    int getBindState() const { return _bindState; }
    int getBoundAtOpen() const { return _boundAtOpen; }

protected:
    PetInfoAccount() = default;
    ~PetInfoAccount() override;

private:
    bool initWithSay();
    void reqBindInfo();
    void send(const std::string& type, const std::string& body, void (PetInfoAccount::*handler)(const std::string&));
    void initNormalWindow();
    void initHaveBlindWindow(const std::string& name, const std::string& id, const std::string& buttonKey);
    void initleftFaceBook();
    void initrightNoticeBtn();
    engine::Vec2 initfirstTitleStr(const std::string& key);
    void initUpTwoStr(const engine::Vec2& point);
    void addMainButton(const std::string& key, const engine::Vec2& at);
    void clearTab();
    void setDialog(CommonDialog* dialog);
    void closeDialog();
    void showWarningButtons(bool shown);

    CommonDialog* _dialog = nullptr;  // not owned; forgotten when it closes
    int _bindState = -1;
    int _boundAtOpen = -1;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // expires with the tab
};
