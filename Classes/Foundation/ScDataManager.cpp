// The data-table keeper's codec entries: the schema registry and the one-file decode.
#include "Foundation/ScDataManager.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

const GameData::msg_dispatcher_t& ScDataManager::getMsgDispatcher() {
    static const GameData::msg_dispatcher_t dispatcher;
    return dispatcher;
}

GameData::MyAutoReleaseObj<GameData::msg_t> ScDataManager::reloadJsonFile(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return {};
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) return {};
    try {
        return getMsgDispatcher().dispatch(text);
    } catch (const std::exception& e) {
        // Every decode failure is soft: the caller keeps what it held, the game goes on.
        engine::log("exception caught in msg_dispatcher_t::dispatch().%s-- %s", e.what(), path.c_str());
        return {};
    }
}
