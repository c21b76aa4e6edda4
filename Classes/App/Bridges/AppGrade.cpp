// AppGrade: the version and the store page.
#include "App/Bridges/AppGrade.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"

#include "platform/Application.h"

// Supplies a fixed version text and opens a store page whose address is looked up per channel: a
// getChid of 7 reads the key "GLOBAL_UPGRADE_APP_MAIN_URL7".
std::string AppGrade::getAppVersion() { return "5.0"; }

void AppGrade::showAppGrade(int /*appStoreId*/) {
    const std::string key = "GLOBAL_UPGRADE_APP_MAIN_URL" + std::to_string(ScDataManager::getInstance()->getChid());
    const std::string url = ResourceManager::getInstance()->getLocalizedStringWithKey(key);
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}
