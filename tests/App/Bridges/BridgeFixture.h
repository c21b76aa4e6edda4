// BridgeEnv: a test base for the game's side of the Java bridge, with the process-wide bridge state cleared around each test.
#pragma once

#include <string>
#include <vector>

#include "App/Bridges/UniqueID_Data.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/scene/Node.h"
#include "platform/FakeJavaSide.h"
#include "support/harness/EngineEnv.h"
#include "support/net/QueuedFrames.h"

namespace bridge_test {

/** Receives bridge messages as a game object does, keeping who sent them and a dump of the dictionary. */
class Receiver : public engine::Ref {
public:
    void onMessage(engine::Node* sender, engine::Ref* params) {
        senders.push_back(sender);
        seen.push_back(describe(params));
    }
    /** "null", or the dictionary's text values as "key=value;" in key order. */
    static std::string describe(engine::Ref* params) {
        auto* dict = dynamic_cast<engine::Dictionary*>(params);
        if (!dict) return params ? "not a dictionary" : "null";
        std::string out;
        for (const auto& [key, value] : dict->entries()) {
            auto* text = dynamic_cast<engine::String*>(value);
            out += key + "=" + (text ? text->str() : "?") + ";";
        }
        return out;
    }
    std::vector<engine::Node*> senders;
    std::vector<std::string> seen;
};

class BridgeEnv : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        clearState();
    }
    void TearDown() override {
        clearState();
        EngineEnv::TearDown();
    }
    static void clearState() {
        UniqueID_Data* state = UniqueID_Data::getInstance();
        state->setInBackground(false);
        state->setReloadPending(false);
        state->clearPendingPurchaseId();
        DispatchMessageManager::destroy_dmm();
    }
    /** The store orders claimed from the game server (326711 [uid, poid]), in order. */
    static std::vector<int> claimedPoids() {
        std::vector<int> poids;
        for (const net_test::QueuedFrame& f : net_test::queuedFrames(326711)) {
            const std::vector<int32_t> words = f.words();
            poids.push_back(words.size() >= 2 ? words[1] : 0);
        }
        return poids;
    }
    static engine::platform::FakeJavaSide& fake() { return engine::platform::FakeJavaSide::getInstance(); }
};

}  // namespace bridge_test
