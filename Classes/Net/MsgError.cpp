// MsgError: the network error dialog, its analytics events and the restart at the logo scene.
#include "Net/MsgError.h"

#include "App/Bridges/OSHelper.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/Seams.h"
#include "UI/ButtonType.h"
#include "Net/DispatchMessageManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/DataDef.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"

#include "engine/base/Log.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <map>

namespace MsgError {
namespace {

// Ends a session in a fixed order: a handler records its cause, closes the connection and clears
// the overlays through beginHandler, then shows a dialog whose button leads to goLogoScene. The
// cause is stored first, so it is kept even if no dialog can be created. The records live in one
// function-local list, made on first use and shared by all handlers until clearRecords empties it.
std::vector<Record>& store() {
    static std::vector<Record> records;
    return records;
}

// The title is a text key but the content is finished text, because severKick fills in its codes
// beforehand.
void showDialog(const std::string& titleKey, const std::string& content) {
    showOneButtonDialog(text(titleKey), content, text("TXT_BASE_OK"), goLogoScene);
}

// The steps every handler shares before its own analytics and texts.
void beginHandler() {
    closeSocket();
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // Nothing waits on a session that is over, and the overlay would swallow the dialog's button.
    LoadTouchDevour::getInstace()->deleteLoad();
}

// Two ints take at most 23 characters with the dash, so 32 bytes hold any pair; 5 and 2 give
// "5-2".
std::string codeText(int code, int subCode) {
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", code, subCode);
    return text;
}

}  // namespace

void closeSocket() {
    // Posted before the connection is closed, so observers hear it while the connection is still
    // there.
    engine::NotificationCenter::getInstance()->postNotification("socket_close");
    OSHelper::idleTimerDisabled(false);
    // Closing must not make a connection that was never there.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) connection->closeSocket();
}

void goLogoScene() {
    AirBubblesManager::getInstance()->clearData();
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // Windows are closed before the scene is emptied, and the restart comes last, once nothing of
    // the old session is left on the scene.
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    if (const auto& restart = seams().restartAtLogo) restart();
}

void touchTimeOut() {
    engine::log("network: idle time-out");
    store().push_back({Cause::TouchTimeOut});
    beginHandler();
    PluginFlurryManager::getInstance()->logEvent("UserKickOut", {{"reason", "eUserTimeOut"}});
    showDialog("TXT_TIMEOUT_NO_TOUCH_TITLE", text("TXT_TIMEOUT_NO_TOUCH_CONTENT"));
}

void lostConnect(LostConnectType type) {
    engine::log("network: connection lost (%d)", static_cast<int>(type));
    store().push_back({Cause::LostConnect, type});
    beginHandler();
    showDialog("TXT_NETWORK_ERROR_TITLE", text("TXT_NETWORK_ERROR_CONTENT"));
}

void severKick(int code, int subCode) {
    engine::log("network: kicked by the server %d-%d", code, subCode);
    // The heartbeat value is only a filler: the fields are set by position, and the codes come
    // after lostType. It means nothing for a kick.
    store().push_back({Cause::ServerKick, kLostConnectHeartbeat, code, subCode});
    beginHandler();
    const std::string codes = codeText(code, subCode);
    PluginFlurryManager::getInstance()->logEvent("ClientOutOfSync", {{"errorType", codes}});
    // Code 13 is a login elsewhere: it logs a second event and shows its own texts, without the
    // codes.
    if (code == 13) {
        PluginFlurryManager::getInstance()->logEvent("UserKickOut", {{"reason", "eUserLoginedInOtherOS"}});
        showDialog("TXT_USER_OTHER_LOGIN_TIPS_TITLE", text("TXT_USER_OTHER_LOGIN_TIPS_CONTENT"));
        return;
    }
    std::string content = text("TXT_WRONG_OUT_OF_SYNC_CONTENT");
    // Each "<$1>" is replaced by the codes, and the search resumes behind the inserted text. With
    // 5 and 2, "Error <$1>" becomes "Error 5-2".
    for (std::size_t at = content.find("<$1>"); at != std::string::npos; at = content.find("<$1>", at + codes.size())) {
        content.replace(at, 4, codes);
    }
    showDialog("TXT_BASE_ERROR", content);
}

void showOneButtonDialog(const std::string& title, const std::string& content, const std::string& caption,
                         std::function<void()> onPress) {
    ButtonType ok;
    ok.caption = caption;
    ok.setBtnColorBlue();
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleNoClose, title, content, 1, &ok, nullptr);
    if (dialog == nullptr) return;
    dialog->btnCallBack = [dialog, onPress = std::move(onPress), pressed = false](const std::string&, BaseButton*,
                                                                                 TouchType) mutable {
        // The flag lives inside the mutable lambda, so each dialog counts its own presses.
        if (pressed) return;
        pressed = true;
        // Emptying the scene below would free the dialog inside its own click.
        dialog->retain();
        // Balances the retain when the pool drains, after the click has returned.
        dialog->autorelease();
        // The dialog leaves before onPress runs, so a callback that closes all windows or opens
        // another dialog does not meet this one.
        dialog->removeWindowFromParent();
        if (onPress) onPress();
    };
    dialog->addAtSceneCenter(false, true);
}

// A live view, not a snapshot: the next handler appends to it, which can invalidate iterators and
// references to its elements.
const std::vector<Record>& records() { return store(); }

void clearRecords() { store().clear(); }

}  // namespace MsgError
