// Fixture of the task, achievement, VIP and reward-table tests: the model fixture with tables written per test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ModelTestEnv.h"

namespace model_test {

/** A table file under the packaged tree and its text. */
struct Table {
    std::string path;
    std::string text;
};

/**
 * The model fixture whose tests write the tables they need and then reload the whole data
 * set, so that documents read only once (globals, VIP settings) take the new text as well.
 * The accounts are made afresh after each reload.
 */
class ProgressEnv : public ModelEnv {
protected:
    /** Writes the tables and reloads every stage of the keeper; drops the accounts. */
    void load(const std::vector<Table>& tables) {
        for (const Table& t : tables) fixtures().json(t.path, t.text);
        ScDataManager::getInstance()->reLoadALLSC();
        clearModel();
    }

    /** The English text table with those "key":"text" members. */
    static Table texts(const std::string& members) {
        return {"res/language/en.lproj/text.sc", R"({"s_text":{)" + members + "}}"};
    }
    static Table globals(const std::string& members) { return {"res/sc/globals.sc", R"({"s_globals":{)" + members + "}}"}; }
    static Table mainVersion(int version) {
        return {"res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":)" + std::to_string(version) + "}}"};
    }
    /** A row list `rows` (JSON objects, comma-separated) of table `name` in "res/sc/<file>". */
    static Table rows(const std::string& file, const std::string& name, const std::string& list) {
        return {"res/sc/" + file, R"({"s_)" + name + R"(":{")" + name + R"(":[)" + list + "]}}"};
    }
};

}  // namespace model_test
