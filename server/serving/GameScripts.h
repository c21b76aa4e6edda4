// The game's scripts for the loopback fake login, game and chat servers, taking their data as plain values.
#pragma once

#include "serving/FakeServer.h"

#include "user_function.pb.h"
#include "user_loading.pb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {
class FixtureTree;
}

namespace engine::test::scripts {

// Shared by a script owner and the scripts it gave its server: the server thread may still
// run one while the owner ends (a fixture's scripts end before its server), so each script
// runs under the guard and only while the owner is alive.
struct ScriptGuard {
    std::mutex mutex;
    bool alive = true;
    void end() {
        std::lock_guard lock(mutex);
        alive = false;
    }
};

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// One list message: its id and its body after the game server's leading word.
using ListMessage = std::pair<uint32_t, std::vector<uint8_t>>;

// Every value may be changed at any time through set(); the scripts read them when a request
// arrives. Each object must outlive its server's use. Nothing here reports through a test
// framework: what went wrong shows in what the client receives.

// The login server's handshake.
struct LoginValues {
    struct Realm {
        int rid = 1;
        int state = 0;  // 1: closed for maintenance
    };
    // 65281 → 130561 {returnstaus, downurl, fingerhash, one realm {realmId, 0, ""}}. The hash is
    // versionHash when set, else the one the client's check accepts for the file at
    // fingerprintPath (both empty: no hash). `realms`, when set, is the realm list instead.
    int versionStatus = 3;
    std::string fingerprintPath;
    std::string versionHash;
    std::string versionUrl;
    int realmId = 1;
    std::optional<std::vector<Realm>> realms;
    // 65283 → 130563 {returnstaus, version, downurl, fingerhash}.
    int languageStatus = 0;
    int languageVersion = 1;
    std::string languageHash;
    std::string languageUrl;
    // 65282 → 130562 {returnstaus, uid, session, gateip "127.0.0.1", gateport, newuser}.
    int loginStatus = 0;
    int uid = 1001;
    std::string session = "session-1001";
    uint16_t gamePort = 0;
    int newuser = 0;
    // 65285 → 130565 [scene version][n][n][hash].
    int sceneVersion = 1;
    std::string sceneHash;
    // 65286 → 130566 {uid, loginstatus, chatip, chatport}, written before 130564 unless
    // chatAfterPets (then 130564 goes first and 130566 right after it) or 65286 is silent.
    int chatLoginStatus = 0;
    std::string chatIp = "127.0.0.1";
    uint16_t chatPort = 0;
    bool chatAfterPets = false;
    // Per request id: milliseconds before the answer, or no answer at all.
    std::map<uint32_t, int> delayMs;
    std::set<uint32_t> silent;
    // Per request id: the answer's body exactly as given, in place of the scripted one.
    std::map<uint32_t, std::vector<uint8_t>> rawBodies;
};

// A content pack as the loopback HTTP server serves it: a 7z of the files and their generated
// "fingerprint.sc", and the hash the login server sends for that fingerprint.
struct ContentPack {
    std::string archive;      // the 7z bytes
    std::string fingerprint;  // the fingerprint file's text
    std::string hash;         // LoginScripts::fingerprintHash(fingerprint)
};
// Files are (name relative to the pack's folder, bytes); the archive is written under
// "packs/<name>" of the tree and read back (defined with the test harness, which owns the tree). `withFingerprint` false leaves the fingerprint out of
// the archive (a delta pack that relies on the installed one).
ContentPack makeContentPack(FixtureTree& tree, const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& files, int version,
                            bool withFingerprint = true);

class LoginScripts {
public:
    LoginScripts(FakeServer& server, LoginValues values);
    ~LoginScripts();
    LoginScripts(const LoginScripts&) = delete;
    LoginScripts& operator=(const LoginScripts&) = delete;
    void set(LoginValues values);
    LoginValues values() const;
    // The hash of a fingerprint file as the login server sends it: Base64 of the SHA-1 hex of its bytes.
    static std::string fingerprintHash(const std::string& fileBytes);

private:
    void answer(FakeServer::Conn& conn, uint32_t requestId, uint32_t replyId, const std::vector<uint8_t>& body);

    FakeServer& server_;
    std::shared_ptr<ScriptGuard> guard_ = std::make_shared<ScriptGuard>();
    mutable std::mutex mutex_;
    LoginValues values_;
    bool chatSent_ = false;       // server thread only
    bool petsWaiting_ = false;    // 130564 held until 130566 is out
    size_t petsConn_ = 0;         // by index: the client may have left meanwhile
    bool petsSent_ = false;       // server thread only
    bool chatWaiting_ = false;    // 130566 held until 130564 is out (chatAfterPets)
    size_t chatConn_ = 0;
};

// The game server: the login lists, the friend list, a visit, and every other request.
struct GameValues {
    int serverTime = 1704067200;
    LOADING::mUserInfo userInfo;
    std::vector<ListMessage> lists;       // sent after 391688, in order, then 391684
    int friendEnergy = 0;
    FUNCTION::mUserFriends friends;       // 326915 → 392195
    std::vector<ListMessage> visitLists;  // 326697 → these (391704 to 391711), then 391685
    std::map<uint32_t, std::vector<uint8_t>> bodies;  // per request id; default one word 0
    std::map<uint32_t, int> refused;      // request id → the non-zero result it is answered with
};

class GameScripts {
public:
    static constexpr uint32_t kLogin = 326401;
    static constexpr uint32_t kFriends = 326915;
    static constexpr uint32_t kVisit = 326697;

    GameScripts(FakeServer& server, GameValues values);
    ~GameScripts();
    GameScripts(const GameScripts&) = delete;
    GameScripts& operator=(const GameScripts&) = delete;
    void set(GameValues values);
    GameValues values() const;
    // The login's answers for that account: 391688, its lists, then 391684.
    static void sendLogin(FakeServer& server, FakeServer::Conn& conn, const GameValues& account);

    // The server's own pushes.
    void kick(FakeServer::Conn& conn, uint32_t code, uint32_t subCode);
    void broadcast(FakeServer::Conn& conn, int type, int number, const std::string& content = "", int color = 0);

private:
    FakeServer& server_;
    std::shared_ptr<ScriptGuard> guard_ = std::make_shared<ScriptGuard>();
    mutable std::mutex mutex_;
    GameValues values_;
};

// The chat server.
struct ChatValues {
    std::vector<uint32_t> loginStatuses;  // answers of 783361 in turn; 0 once used up
    std::vector<uint8_t> fetchBody;       // 783620 → 848900, after the leading word
    std::vector<uint8_t> sendBody;        // 783621 → 848901
};

class ChatScripts {
public:
    static constexpr uint32_t kLogin = 783361;
    static constexpr uint32_t kRoom = 783617;
    static constexpr uint32_t kSay = 783619;
    static constexpr uint32_t kFetch = 783620;
    static constexpr uint32_t kSend = 783621;

    ChatScripts(FakeServer& server, ChatValues values);
    ~ChatScripts();
    ChatScripts(const ChatScripts&) = delete;
    ChatScripts& operator=(const ChatScripts&) = delete;
    void set(ChatValues values);
    ChatValues values() const;
    // A line said (783619) is answered by a 848899 push of this body; nothing while it is empty (at first).
    void setSayPush(std::vector<uint8_t> body);

    // Pushes: a chat line (848899), a line echo (848901) and the login push (848642).
    void pushLine(FakeServer::Conn& conn, const std::vector<uint8_t>& body);
    void pushEcho(FakeServer::Conn& conn, const std::vector<uint8_t>& body);
    void pushLogin(FakeServer::Conn& conn, const std::vector<uint8_t>& body);
    // Closes every connection; the client reconnects by itself.
    void closeAll();

private:
    FakeServer& server_;
    std::shared_ptr<ScriptGuard> guard_ = std::make_shared<ScriptGuard>();
    mutable std::mutex mutex_;
    ChatValues values_;
    std::vector<uint8_t> sayPush_;
    std::size_t loginsAnswered_ = 0;
};

}  // namespace engine::test::scripts
