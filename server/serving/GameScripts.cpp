// The scripts of the fake servers: the login handshake, the game server's lists and answers, the chat server.
#include "serving/GameScripts.h"

#include "Message/MessageCodec.h"

#include "login_server.pb.h"

#include <openssl/evp.h>

#include <cstdio>

namespace engine::test::scripts {
namespace {

// Body of [u32 n][u32 n][n bytes of the encoded message], ready to be sent alone or appended with
// raw().
std::vector<uint8_t> protoBlock(const google::protobuf::MessageLite& message) {
    return BodyWriter().block(MessageCodec::encode(message)).take();
}

std::vector<uint8_t> oneWord(uint32_t v) { return BodyWriter().u32(v).take(); }

// A script that runs only while its owner lives; the owner's end waits for a running one.
FakeServer::Script guarded(const std::shared_ptr<ScriptGuard>& guard, FakeServer::Script script) {
    // The lambda shares ownership of the guard, so the mutex outlives the owner while the server
    // still keeps the script. Testing alive under the lock, and holding it throughout the script,
    // keeps the captured this valid for the whole run.
    return [guard, script = std::move(script)](const Frame& frame, FakeServer::Conn& conn) {
        std::lock_guard lock(guard->mutex);
        if (guard->alive) script(frame, conn);
    };
}

}  // namespace

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

// --- login ----------------------------------------------------------------------------------

LoginScripts::LoginScripts(FakeServer& server, LoginValues values) : server_(server), values_(std::move(values)) {
    server_.on(65281, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        // A copy taken under the lock, so set() on another thread cannot change fields while the
        // reply is built. The this-> is needed because the constructor's parameter, already moved
        // from, hides the method's name here.
        const LoginValues v = this->values();
        LOGIN::CheckVersionReturn r;
        r.set_returnstaus(v.versionStatus);
        r.set_downurl(v.versionUrl);
        // A fixed hash wins over a path. With a path the file is read again for each request, so a
        // change on disk shows in the next reply; with neither, the field stays unset.
        if (!v.versionHash.empty()) r.set_fingerhash(v.versionHash);
        else if (!v.fingerprintPath.empty()) r.set_fingerhash(fingerprintHash(readFile(v.fingerprintPath)));
        // Unset realms mean one realm with realmId and state 0; a list that is set but empty sends
        // no realm at all.
        const std::vector<LoginValues::Realm> realms = v.realms.value_or(std::vector<LoginValues::Realm>{{v.realmId, 0}});
        for (const LoginValues::Realm& one : realms) {
            LOGIN::CheckVersionReturn::RealmInfo* realm = r.add_realm();
            realm->set_rid(one.rid);
            realm->set_state(one.state);
            realm->set_maintainurl("");
        }
        answer(conn, 65281, 130561, protoBlock(r));
    }));
    server_.on(65283, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        LOGIN::CheckLanguageReturn r;
        r.set_returnstaus(v.languageStatus);
        r.set_version(v.languageVersion);
        r.set_downurl(v.languageUrl);
        r.set_fingerhash(v.languageHash);
        answer(conn, 65283, 130563, protoBlock(r));
    }));
    server_.on(65282, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        LOGIN::UserLoginReturn r;
        r.set_returnstaus(v.loginStatus);
        r.set_uid(v.uid);
        r.set_session(v.session);
        // The client is sent to loopback, so gamePort has to be a port listened on there, such as
        // FakeServer::port() of a game server.
        r.set_gateip("127.0.0.1");
        r.set_gateport(v.gamePort);
        r.set_newuser(v.newuser);
        answer(conn, 65282, 130562, protoBlock(r));
    }));
    // This body is not one protobuf message: a plain u32 version comes first, then the hash as a
    // block.
    server_.on(65285, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        answer(conn, 65285, 130565,
               BodyWriter().u32(static_cast<uint32_t>(v.sceneVersion)).block(v.sceneHash).take());
    }));
    // Shared by the two scripts below, since either may be the one that sends the chat answer. It
    // takes the values when it runs, so a held answer uses those current at its release.
    auto chatAnswer = [this](FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        LOGIN::ChatServerInfo r;
        r.set_uid(v.uid);
        r.set_loginstatus(v.chatLoginStatus);
        r.set_chatip(v.chatIp);
        r.set_chatport(v.chatPort);
        answer(conn, 65286, 130566, protoBlock(r));
    };
    server_.on(65286, guarded(guard_, [this, chatAnswer](const Frame&, FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        // The 65286 and 65284 scripts fix the order of their two answers, whichever request comes
        // first. With chatAfterPets, 130566 waits for 130564; otherwise 130564 waits for 130566.
        // The flags belong to this object, not to a connection, and set() does not reset them.
        if (v.chatAfterPets && !petsSent_) {
            chatWaiting_ = true;
            // The index is kept instead of a pointer because the connection's record may be gone
            // by the time the answer is released; find() then gives null and nothing is sent.
            chatConn_ = conn.index();
            return;
        }
        chatAnswer(conn);
        chatSent_ = true;
        if (petsWaiting_) {
            petsWaiting_ = false;
            if (FakeServer::Conn* waiting = server_.find(petsConn_)) answer(*waiting, 65284, 130564, {});
        }
    }));
    server_.on(65284, guarded(guard_, [this, chatAnswer](const Frame&, FakeServer::Conn& conn) {
        const LoginValues v = this->values();
        // When 65286 is silenced its answer never goes out, so waiting for it could leave 65284
        // unanswered too.
        const bool waitForChat = !v.chatAfterPets && v.silent.count(65286) == 0;
        if (waitForChat && !chatSent_) {
            petsWaiting_ = true;
            petsConn_ = conn.index();
            return;
        }
        // Sent before the held chat answer is released below, which is the order chatAfterPets
        // asks for.
        answer(conn, 65284, 130564, {});
        petsSent_ = true;
        if (chatWaiting_) {
            chatWaiting_ = false;
            if (FakeServer::Conn* waiting = server_.find(chatConn_)) chatAnswer(*waiting);
        }
    }));
}

void LoginScripts::set(LoginValues values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

// The server keeps the scripts after this object is gone. Ending the guard here, before the
// members are destroyed, turns them into no-ops, so these requests then get no reply.
LoginScripts::~LoginScripts() { guard_->end(); }

LoginValues LoginScripts::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

// Applies the per-request overrides, all keyed by request id and not reply id. Silence wins over
// everything, then a raw body replaces the built one, then the delay picks the call. A delay of
// 200 sends after 200 ms; 0 or less sends at once.
void LoginScripts::answer(FakeServer::Conn& conn, uint32_t requestId, uint32_t replyId,
                          const std::vector<uint8_t>& body) {
    const LoginValues v = values();
    if (v.silent.count(requestId) != 0) return;
    const auto raw = v.rawBodies.find(requestId);
    // Refers into v or to the argument without copying, so v has to stay alive until the reply is
    // handed over.
    const std::vector<uint8_t>& sent = raw != v.rawBodies.end() ? raw->second : body;
    const auto delay = v.delayMs.find(requestId);
    if (delay != v.delayMs.end() && delay->second > 0) server_.replyAfter(delay->second, conn, replyId, sent);
    else server_.reply(conn, replyId, sent);
}

// Base64 of the lowercase hex text of the SHA-1, not of the raw digest. A failed digest gives an
// empty string.
std::string LoginScripts::fingerprintHash(const std::string& fileBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(fileBytes.data(), fileBytes.size(), digest, &n, EVP_sha1(), nullptr) != 1) return "";
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: byte 0xA7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    // Four characters for each started group of three, plus the NUL that EVP_EncodeBlock writes.
    // The 40 hex digits give 4 * 14 + 1 = 57.
    std::string out(4 * ((hex.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(hex.data()), static_cast<int>(hex.size()));
    // The returned count leaves out the NUL, so this trims 57 to 56.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// --- game -----------------------------------------------------------------------------------

GameScripts::GameScripts(FakeServer& server, GameValues values) : server_(server), values_(std::move(values)) {
    server_.on(kLogin, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        sendLogin(server_, conn, this->values());
    }));
    server_.on(kFriends, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        const GameValues v = this->values();
        // raw() because protoBlock() already wrote both lengths; block() would put a second pair
        // in front.
        server_.reply(conn, 392195,
                      BodyWriter().u32(static_cast<uint32_t>(v.friendEnergy)).raw(protoBlock(v.friends)).take());
    }));
    // The lists go out in their stored order and the empty 391685 comes last, even when there are
    // no lists.
    server_.on(kVisit, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        const GameValues v = this->values();
        for (const ListMessage& list : v.visitLists) server_.reply(conn, list.first, list.second);
        server_.reply(conn, 391685);
    }));
    // Answers each request id without its own script. A refusal code wins over a body set for the
    // same id, and with neither the body is a single u32 0. Request 326500, for example, is
    // answered with 326500 + 65280 = 391780.
    server_.onOther(guarded(guard_, [this](const Frame& frame, FakeServer::Conn& conn) {
        const GameValues v = this->values();
        const uint32_t replyId = FakeServer::replyIdFor(frame.id);
        if (const auto refused = v.refused.find(frame.id); refused != v.refused.end()) {
            server_.reply(conn, replyId, oneWord(static_cast<uint32_t>(refused->second)));
            return;
        }
        const auto body = v.bodies.find(frame.id);
        server_.reply(conn, replyId, body != v.bodies.end() ? body->second : oneWord(0));
    }));
}

void GameScripts::set(GameValues values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

GameScripts::~GameScripts() { guard_->end(); }

GameValues GameScripts::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

// Works only on its arguments, not on server_ or values_, so the caller decides which account is
// sent. 391688 goes first, then the lists in order, and the empty 391684 closes the sequence.
void GameScripts::sendLogin(FakeServer& server, FakeServer::Conn& conn, const GameValues& account) {
    server.reply(conn, 391688,
                 BodyWriter().u32(static_cast<uint32_t>(account.serverTime)).raw(protoBlock(account.userInfo)).take());
    for (const ListMessage& list : account.lists) server.reply(conn, list.first, list.second);
    server.reply(conn, 391684);
}

// Only sends the two codes as an 8-byte body; the connection stays open until something closes it.
void GameScripts::kick(FakeServer::Conn& conn, uint32_t code, uint32_t subCode) {
    server_.push(conn, 391683, BodyWriter().u32(code).u32(subCode).take());
}

void GameScripts::broadcast(FakeServer::Conn& conn, int type, int number, const std::string& content, int color) {
    LOGIN::AnnounceSystemPush push;
    push.set_type(type);
    push.set_number(number);
    push.set_color(color);
    // Empty content leaves the field unset instead of sending an empty string.
    if (!content.empty()) push.set_content(content);
    server_.push(conn, 391686, protoBlock(push));
}

// --- chat -----------------------------------------------------------------------------------

ChatScripts::ChatScripts(FakeServer& server, ChatValues values) : server_(server), values_(std::move(values)) {
    server_.on(kLogin, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        uint32_t status = 0;
        {
            // The counter and the list are read under one lock so that set() cannot swap the list
            // between them. Statuses {5, 7} answer the first two logins with 5 and 7 and later
            // ones with 0, counted over all connections.
            std::lock_guard lock(mutex_);
            if (loginsAnswered_ < values_.loginStatuses.size()) status = values_.loginStatuses[loginsAnswered_];
            ++loginsAnswered_;
        }
        server_.reply(conn, 848641, oneWord(status));
    }));
    // Echoes the first u32 of the request; a body shorter than 4 bytes is answered with 0.
    server_.on(kRoom, guarded(guard_, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        const auto room = in.u32();
        server_.reply(conn, 848897, oneWord(room.value_or(0)));
    }));
    server_.on(kFetch, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        server_.replyWithLead(conn, 848900, this->values().fetchBody);
    }));
    // A line said is answered by the room's push of a line; nothing when none is set.
    server_.on(kSay, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        std::vector<uint8_t> body;
        {
            // Copies under the lock and pushes after releasing it, so setSayPush() never waits for
            // a send.
            std::lock_guard lock(mutex_);
            body = sayPush_;
        }
        if (!body.empty()) server_.push(conn, 848899, body);
    }));
    server_.on(kSend, guarded(guard_, [this](const Frame&, FakeServer::Conn& conn) {
        server_.reply(conn, 848901, this->values().sendBody);
    }));
}

// Restarting the count makes the next login take the first entry of the new list. The say push is
// stored apart from the values and stays as it was.
void ChatScripts::set(ChatValues values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
    loginsAnswered_ = 0;
}

ChatScripts::~ChatScripts() { guard_->end(); }

// Takes effect from the next line said; an empty body turns the push off.
void ChatScripts::setSayPush(std::vector<uint8_t> body) {
    std::lock_guard lock(mutex_);
    sayPush_ = std::move(body);
}

// Locks mutex_ itself, so code already holding it reads values_ directly, as the login script
// does.
ChatValues ChatScripts::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

// Unlike the say script, this sends an empty body too.
void ChatScripts::pushLine(FakeServer::Conn& conn, const std::vector<uint8_t>& body) { server_.push(conn, 848899, body); }
// Uses the same id as the reply to kSend, so the client sees this id without having asked.
void ChatScripts::pushEcho(FakeServer::Conn& conn, const std::vector<uint8_t>& body) { server_.push(conn, 848901, body); }
void ChatScripts::pushLogin(FakeServer::Conn& conn, const std::vector<uint8_t>& body) { server_.push(conn, 848642, body); }
// Closes every open connection of the server, not only those that logged in.
void ChatScripts::closeAll() { server_.closeAll(); }

}  // namespace engine::test::scripts
