// The data-table keeper's test fixture: a fresh keeper over a packaged folder and a writable folder that wins.
#pragma once

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

namespace keeper_test {

using engine::test::Where;

class KeeperTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().installWritableFirst();
        ScDataManager::destroy();
        logs().clear();
    }
    void TearDown() override {
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }

    ScDataManager& keeper() { return *ScDataManager::getInstance(); }

    void json(const std::string& path, const std::string& text, Where where = Where::Packaged) {
        fixtures().json(path, text, where);
    }
};

}  // namespace keeper_test
