// HelpshiftBridge and HelpShiftManager: the support desk opened and told who the player is, through "HelpshiftCall".
#pragma once

#include <string>

/** Each operation sends one "HelpshiftCall" message with one key. Main thread only. */
class HelpshiftBridge {
public:
    HelpshiftBridge() = delete;

    /** "showFAQs" = "". */
    static void showFAQs();
    /** "showConversation" = "". */
    static void showConversation();
    /** "showSingleFAQ" = the FAQ id (decimal text). */
    static void showSingleFAQ(const std::string& faqId);
    /** "setNameAndEmail" = name; the e-mail is not sent. */
    static void setNameAndEmail(const std::string& name, const std::string& email);
    /** "setUserIdentifier" = id. */
    static void setUserIdentifier(const std::string& id);
};

/** Process-wide; tells the support desk the player's id and name once. Main thread only. */
class HelpShiftManager {
public:
    static HelpShiftManager* getInstance();
    /** A fresh manager that has sent nothing; the game uses getInstance, tests their own. */
    HelpShiftManager() = default;

    /**
     * The first time only: the player's (myAccount's) user id as decimal text, then the user
     * name with an empty e-mail. Without an account nothing is sent and a later call tries again.
     */
    void setUserInfo();

    HelpShiftManager(const HelpShiftManager&) = delete;
    HelpShiftManager& operator=(const HelpShiftManager&) = delete;

private:
    bool _userInfoSent = false;
};
