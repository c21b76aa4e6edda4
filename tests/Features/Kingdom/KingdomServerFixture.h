// What the kingdom window tests share: Base64 texts, frame words, and a fixture with the fake game server, the level tables and the toasts shown.
#pragma once

#include "Net/ProtocolFixture.h"

#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/GuildMembersData.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"

#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kingdom_test {

inline std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

inline std::vector<int32_t> wordsOf(const std::vector<uint8_t>& body) {
    engine::test::BodyReader reader(body);
    std::vector<int32_t> out;
    while (auto w = reader.i32()) out.push_back(*w);
    return out;
}

/** Hands `body` (after the leading word) to the delegate as the stored reply `id` of a request of its own. */
inline void deliver(MessageRequestDelegate* to, int id, const std::vector<uint8_t>& body) {
    const uint32_t length = static_cast<uint32_t>(8 + body.size());
    std::vector<char> bytes(8 + body.size());
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    }
    if (!body.empty()) std::memcpy(bytes.data() + 8, body.data(), body.size());
    auto* request = new MessageRequest();
    auto* reply = new CMessage();
    reply->SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    request->setReceiveMes(reply);
    to->finishMessage(request);
    request->release();
}

using Toasts = std::vector<std::pair<std::string, engine::Color3B>>;

/** Counts the fixture's own sync answers the connection dispatches. */
struct SyncReplies : DispatchMessageListener {
    void dispatchMsg(CMessage* m) override { count += m->getMsgId() == kSyncReply ? 1 : 0; }
    static constexpr int kSyncReply = 394999;
    int count = 0;
};

/** Guild levels at 0, 100 and 300 experience with room for 10, 20 and 30; the member store empty; the server up. */
class KingdomServerTest : public protocol_test::ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100,300],"member":[10,20,30],"max":3}})");
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        loadGlobals(globals());
        ScDataManager::getInstance()->loadLogoSC();
        newAccount();
        GuildMembersData::deleteGuildData();
        ClewFont::getInstance()->reset();
        startServer();
    }
    void TearDown() override {
        if (DispatchMessageManager* c = DispatchMessageManager::peekInstance()) c->removeDispatchListener(&_sync);
        ClewFont::getInstance()->reset();
        ProtocolTest::TearDown();
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(w);
        GuildMembersData::deleteGuildData();
    }
    /** The global values the test loads. */
    virtual std::string globals() const { return baseGlobals(); }

    static constexpr int kSyncRequest = 329999;

    std::vector<std::vector<int32_t>> sent(uint32_t id) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& r : server().received(id)) out.push_back(wordsOf(r.body));
        return out;
    }
    /** Lets the client's send queue and the server catch up with requests already made: after the
     *  frames that answers and their follow-ups take, the queue drains; then a request no game
     *  message uses is written behind it, and the server reading it shows (the connection being
     *  one ordered stream) that it has read every earlier one. */
    void settleSent() {
        for (int i = 0; i < 30; ++i) frames().step();
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        ASSERT_TRUE(until([c] { return c->queuedFrames() == 0 && !c->hasParkedFrame(); }));
        if (!_syncAnswered) {
            server().on(kSyncRequest, [this](const engine::test::Frame&, engine::test::FakeServer::Conn& conn) {
                server().reply(conn, SyncReplies::kSyncReply);
            });
            _syncAnswered = true;
        }
        if (!c->hasMsgListener(&_sync)) c->addDispatchListener(&_sync);
        const std::size_t read = server().received(kSyncRequest).size();
        ASSERT_TRUE(c->send(new CMessage(kSyncRequest)));
        ++_syncsSent;
        ASSERT_TRUE(until([&] { return server().received(kSyncRequest).size() > read; }));
    }
    /** As settleSent, and the client has handled every answer sent before the sync request's. */
    void settle() {
        settleSent();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(until([&] { return _sync.count == _syncsSent; }));
    }
    /** The toasts shown since the last call, with their colours. */
    static Toasts toasts() {
        Toasts out;
        for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
            auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
            out.emplace_back(label ? label->getString() : "", label ? label->getColor() : engine::Color3B());
        }
        ClewFont::getInstance()->reset();
        return out;
    }

private:
    SyncReplies _sync;
    int _syncsSent = 0;
    bool _syncAnswered = false;
};

}  // namespace kingdom_test
