// The data-table keeper. Only its codec entries exist so far: the schema registry and the one-file decode.
#pragma once

#include <string>

#include "Foundation/MsgDispatcher.h"

class ScDataManager {
public:
    /** The one schema registry of the process, made on first use and kept until the process ends. */
    static const GameData::msg_dispatcher_t& getMsgDispatcher();

    /**
     * Decodes the data table at `path` (relative to the engine's search paths, writable folder
     * first). A missing or empty file gives an empty holder and logs nothing; a file that fails
     * to decode gives an empty holder and one log line
     * "exception caught in msg_dispatcher_t::dispatch().<error>-- <path>". Never throws.
     */
    static GameData::MyAutoReleaseObj<GameData::msg_t> reloadJsonFile(const std::string& path);
};
