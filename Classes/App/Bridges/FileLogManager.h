// FileLogManager: the file log sink of the connection and loading code, which records nothing.
#pragma once

#include <string>

// Process-wide and stateless: every operation accepts its argument and keeps nothing, so it
// is safe from any thread and no behaviour may depend on it.
class FileLogManager {
public:
    static FileLogManager* getInstance() {
        static FileLogManager instance;
        return &instance;
    }

    void createFlieLog(const std::string& /*name*/) {}
    void removeFlieLog(const std::string& /*name*/) {}
    void addLog(const std::string& /*text*/) {}

private:
    FileLogManager() = default;
};
