// AppGrade: the app's version text and the store page for rating it.
#pragma once

#include <string>

class AppGrade {
public:
    AppGrade() = delete;

    /** "5.0". */
    static std::string getAppVersion();
    /**
     * Opens the store page of the channel: the text of "GLOBAL_UPGRADE_APP_MAIN_URL<chid>"
     * (the key itself when it has none) goes to the system. The argument is not used. Nothing
     * happens without an application object. Main thread only.
     */
    static void showAppGrade(int appStoreId);
};
