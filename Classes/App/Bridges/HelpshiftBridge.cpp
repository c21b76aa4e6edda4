// HelpshiftBridge and HelpShiftManager: the "HelpshiftCall" forms and the once-only user info.
#include "App/Bridges/HelpshiftBridge.h"

#include "App/Bridges/JavaBridge.h"
#include "Model/ZQAccount.h"

namespace {

// Turns each support-desk action into one bridge message with a single key and its text, all
// through one helper. The manager at the end uses two of these actions to report the player, id
// first and name second.
void send(const char* key, const std::string& value) { JavaBridge::sendWithTexts(JavaBridge::kHelpshiftCall, {{key, value}}); }

} // namespace

void HelpshiftBridge::showFAQs() { send("showFAQs", ""); }

void HelpshiftBridge::showConversation() { send("showConversation", ""); }

void HelpshiftBridge::showSingleFAQ(const std::string& faqId) { send("showSingleFAQ", faqId); }

void HelpshiftBridge::setNameAndEmail(const std::string& name, const std::string& /*email*/) {
    send("setNameAndEmail", name);
}

void HelpshiftBridge::setUserIdentifier(const std::string& id) { send("setUserIdentifier", id); }

HelpShiftManager* HelpShiftManager::getInstance() {
    static HelpShiftManager instance;
    return &instance;
}

void HelpShiftManager::setUserInfo() {
    if (_userInfoSent || !myAccount) return;
    HelpshiftBridge::setUserIdentifier(std::to_string(myAccount->getUid()));
    HelpshiftBridge::setNameAndEmail(myAccount->getUsername(), "");
    // Records that both messages were handed over, not that they arrived; a name or account that
    // changes afterwards is not reported by this manager again.
    _userInfoSent = true;
}
