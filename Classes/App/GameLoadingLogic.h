// GameLoadingLogic: the loading scene's login handshake with the login server and the content updates it calls for.
#pragma once

#include "Net/MsgManagerListener.h"
#include "engine/base/Ref.h"

#include "login_server.pb.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DownloadManager;
namespace engine {
class Node;
}

/**
 * Reports every step as a progress line ("LOG", "SUC" or "ERROR" and fields joined by "<$>"),
 * at most one per frame from its own queue. init may run on the loading worker; everything
 * else runs on the main thread. Downloaded packs are unpacked into a staging folder of their
 * own beside their target; only after the three fingerprint checks pass are the files the
 * fingerprint lists, and the fingerprint, moved into place, so a pack that fails never
 * reaches the live writable tree and nothing unlisted ever does. A pack must bring at least
 * one of its listed files. Session, device ids and hashes never
 * appear in a line or a log.
 */
class GameLoadingLogic : public engine::Ref, public DispatchMessageListener {
public:
    using LineCallback = std::function<void(const std::string& line)>;

    GameLoadingLogic();
    ~GameLoadingLogic() override;
    GameLoadingLogic(const GameLoadingLogic&) = delete;
    GameLoadingLogic& operator=(const GameLoadingLogic&) = delete;

    virtual std::string getServerIp() const { return _serverIp; }
    virtual void setServerIp(const std::string& v) { _serverIp = v; }
    virtual int getPort() const { return _port; }
    virtual void setPort(int v) { _port = v; }
    virtual std::string getSession() const { return _session; }
    virtual void setSession(const std::string& v) { _session = v; }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int v) { _uid = v; }
    /** Hands the oldest queued line to the callback; an empty callback throws std::bad_function_call. */
    virtual void update(float dt);
    void dispatchMsg(CMessage* message) override;
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;
    void connectSuccess() override;
    void connectFailure() override;

    /** Stores the callback, schedules update every frame and connects (any thread). */
    void init(LineCallback callback);
    void createConnect();
    /** Queues a line (any thread). */
    void runLogicListener(const std::string& line);
    /** Unschedules this object and leaves the connection's listeners. */
    void clearData();

    /** The three checks of a fingerprint file F against the server's hash, files under D. All three always run. */
    bool checkScFileSha(const std::string& fingerprintPath, const std::string& serverHash, const std::string& folder);

    // The expansion file and the Java side's two messages about it (data: a dictionary of texts).
    void checkMarketZip();
    void unZIP_XAPK(const std::string& path);
    void downXAPK(engine::Node* node, engine::Ref* data);
    void downXAPK_SUC(engine::Node* node, engine::Ref* data);

    int getNewuser() const { return _newuser; }
    float getHighestPercent() const { return _highestPercent; }
    const LOGIN::CheckVersionReturn& getVersionReply() const { return _versionReply; }

    // Line builders; each raises the highest percentage reported.
    std::string getLoadingLog(float percent);
    std::string getDownloadContentLog(float percent);
    std::string getDownloadLanguageLog(float percent);
    static std::string getOtherErrorLog(const std::string& code);
    static std::string networkDownloadErrorLine();
    static std::string unknownTitleLine(const std::string& text);
    static constexpr const char* kSuccessLine = "SUC<$>Loading ...OK <$>80";

private:
    struct Pack;  // one running content download

    std::string progressLine(const char* key, float percent);
    void sendAwaited(int requestId, const google::protobuf::MessageLite& body, long replyId);

    void checkMainVersion();
    void recCheckMainVersion(CMessage& m);
    void checkLanguageSupport();
    void sendLanguage(int version);
    void recLangVersion(CMessage& m);
    void checkRealmInfo();
    /** The realm chosen and the login sent when the reply names exactly one open realm; false, with nothing done, otherwise. */
    bool sendLoginToOpenRealm();
    void sendUserAndDevice();
    void recUserLogin(CMessage& m);
    void recChatServerIp(CMessage& m);
    void recSceneVersion(CMessage& m);
    void checkPetsVerion();
    void recPetsVersion();
    void reachSuccess();
    void emitSuccess();

    void downLoadSC();
    void downLanguage(const std::string& url, const std::string& hash);
    void downScene(const std::string& url, const std::string& hash);
    std::string createSceneDownUrl(int now, int target) const;
    /** Starts one pack download into the staging folder beside `target` (a writable-relative folder). */
    void startPack(const std::string& url, const std::string& target, std::function<void(int)> onProgress,
                   std::function<void(Pack&)> onDone, std::function<void(int)> onError);
    /** The three checks over a staged pack: staged files first, then the live writable tree, then the packaged one. */
    bool checkStaged(Pack& pack, const std::string& hash);
    static void commitStaged(const Pack& pack);
    /** The staged folder renamed to `target` in one move, when nothing (or an empty folder) is live there and it holds exactly `names`. */
    static bool moveStagedWhole(const std::string& stagingDir, const std::vector<std::string>& names,
                                const std::string& target);
    static void dropStaged(const Pack& pack);
    void finishPack(Pack* pack);

    std::string _serverIp;
    int _port = 0;
    std::string _session;
    int _uid = 0;
    std::vector<std::string> _lines;
    LineCallback _logicListener;
    std::string _languageKey;
    LOGIN::CheckVersionReturn _versionReply;
    LOGIN::CheckLanguageReturn _languageReply;
    std::vector<std::unique_ptr<Pack>> _downloads;
    int _newuser = -1;
    float _highestPercent = 50.f;
    bool _chatAddressKnown = false;
    bool _waitingForChat = false;
    bool _succeeded = false;
    bool _listening = false;
    std::shared_ptr<bool> _alive;
};
