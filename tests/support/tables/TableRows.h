// Small data tables written in the packaged form the game reads, for fixtures that need a few rows.
#pragma once

#include <string>

#include "support/harness/FixtureTree.h"

namespace engine::test::tables {

/** Writes "res/sc/<file>" holding {"s_<name>": {"<name>": [<rows>]}}; `rows` is the list's inside. */
inline void writeRows(FixtureTree& tree, const std::string& file, const std::string& name, const std::string& rows) {
    tree.json("res/sc/" + file, R"({"s_)" + name + R"(":{")" + name + R"(":[)" + rows + "]}}");
}

}  // namespace engine::test::tables
