// The login handshake over the game connection and the staged, fingerprint-checked content updates it calls for.
#include "App/GameLoadingLogic.h"

#include "App/Bridges/DownloadManager.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/OSHelper.h"
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "App/Bridges/UniqueID_Data.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/SHAUtil.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"

#include "engine/archive/SafeExtract.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LateClose.h"
#include "engine/files/RunOwner.h"
#include "engine/files/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChatWaitKey = "GameLoadingLogic.chatWait";
constexpr int kMaxSceneHash = 128;

std::mutex& lineMutex() {
    static std::mutex m;
    return m;
}

ScDataManager* keeper() { return ScDataManager::getInstance(); }
PluginFlurryManager* flurry() { return PluginFlurryManager::getInstance(); }
std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string languageFolder(const std::string& key) { return "res/language/" + key + ".lproj/"; }

std::string withoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string networkErrorLine(const char* button) {
    return "ERROR<$>" + text("TXT_NETWORK_ERROR_TITLE") + "<$>" + text("TXT_NETWORK_ERROR_CONTENT") +
           "<$>" + text(button);
}

const std::string kServerClosedLine = "ERROR<$>TXT_SERVER_CLOSE_NOTE_TITLE<$>TXT_SERVER_CLOSE_NOTE_CONTENT<$>TXT_BASE_OK";
const std::string kBannedLine = "ERROR<$>TXT_BASE_ERROR<$>TXT_OS_HAS_BANNED<$>TXT_BASE_OK";
const std::string kInvalidCode = "eInValid/eInValidEnCode";

const char* kickReason(int status) {
    static const std::map<int, const char*> reasons = {
        {2, "ePassWordError"}, {3, "eUserBan"},          {4, "eBeAttack"},        {5, "eInValidError"},
        {6, "eOsInfoBan"},     {8, "eGateNoReady"},      {9, "eGameNoReady"},     {11, "eChatRoomUnSynch"},
        {14, "eUdidError"},    {15, "eUserSessionNotValid"}, {16, "eChatNoReady"}};
    const auto it = reasons.find(status);
    return it == reasons.end() ? nullptr : it->second;
}

const char* failedReason(long requestId) {
    switch (requestId) {
        case 65281: return "recvMainAndSCVersion";
        case 65282: return "recvChannelListAndDeviceInfoAndGateServer";
        case 65283: return "recvLanguageVersion";
        case 65284: return "recvPetsInfo";
        case 65285: return "recvAllsceneVersion";
        default: return nullptr;
    }
}

CMessage* protoMessage(int id, const google::protobuf::MessageLite& body) {
    const std::string bytes = MessageCodec::encode(body);
    auto* m = new CMessage(id);
    m->Add(static_cast<int>(bytes.size()));
    m->AddEx(bytes.data(), static_cast<int>(bytes.size()));
    return m;
}

std::string dictText(engine::Ref* data, const char* key) {
    auto* dict = dynamic_cast<engine::Dictionary*>(data);
    if (dict == nullptr) return "";
    auto* text = dynamic_cast<engine::String*>(dict->objectForKey(key));
    return text != nullptr ? text->getCString() : "";
}

bool dictHas(engine::Ref* data, const char* key) {
    auto* dict = dynamic_cast<engine::Dictionary*>(data);
    return dict != nullptr && dict->objectForKey(key) != nullptr;
}

}  // namespace

// One running pack: its downloader and where it is staged before it goes live.
struct GameLoadingLogic::Pack {
    DownloadManager* downloader = nullptr;
    std::string target;   // writable-relative folder, without the trailing '/'
    std::string staging;  // absolute, ending in '/'; this download's own
    std::vector<std::string> delivered;  // the fingerprint's names this pack staged, once checked
    std::function<void(int)> onProgress;
    std::function<void(Pack&)> onDone;
    std::function<void(int)> onError;
};

GameLoadingLogic::GameLoadingLogic() : _alive(std::make_shared<bool>(true)) {}

GameLoadingLogic::~GameLoadingLogic() {
    *_alive = false;
    clearData();
    for (auto& pack : _downloads) {
        // The worker may still be running: let it finish on its own and tell nobody.
        pack->downloader->setFailureCallback(nullptr);
        pack->downloader->setProgressCallback(nullptr);
        pack->downloader->setCompleteCallback(nullptr);
        pack->downloader->setAutoRemove(true);
    }
    _downloads.clear();
    std::lock_guard lock(lineMutex());
    _lines.clear();
}

// --- lines -----------------------------------------------------------------------------------

void GameLoadingLogic::runLogicListener(const std::string& line) {
    std::lock_guard lock(lineMutex());
    _lines.push_back(line);
}

void GameLoadingLogic::update(float) {
    std::string line;
    {
        std::lock_guard lock(lineMutex());
        if (_lines.empty()) return;
        line = std::move(_lines.front());
        _lines.erase(_lines.begin());
    }
    // Called outside the lock: the listener may queue lines or delete this logic.
    if (!_logicListener) throw std::bad_function_call();
    LineCallback listener = _logicListener;
    listener(line);
}

std::string GameLoadingLogic::progressLine(const char* key, float percent) {
    if (percent > _highestPercent) _highestPercent = percent;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "LOG<$>%s<$>%f", text(key).c_str(), static_cast<double>(percent));
    return buffer;
}

std::string GameLoadingLogic::getLoadingLog(float p) { return progressLine("TXT_LOADING_PROGRESS_LOADING", p); }
std::string GameLoadingLogic::getDownloadContentLog(float p) {
    return progressLine("TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT", p);
}
std::string GameLoadingLogic::getDownloadLanguageLog(float p) {
    return progressLine("TXT_LOADING_PROGRESS_DOWNLOAD_LANGUAGE", p);
}

std::string GameLoadingLogic::getOtherErrorLog(const std::string& code) {
    std::string content = text("TXT_UNKNOWN_ERROR_CONTENT");
    content = StringHelper::replaceAll(content, "<$1>", code);
    return "ERROR<$>TXT_BASE_UNKNOWN_ERROR<$>" + content + "<$>TXT_BASE_OK";
}

std::string GameLoadingLogic::networkDownloadErrorLine() {
    return "ERROR<$>TXT_NETWORK_DOWNLOAD_ERROR_TITLE<$>TXT_NETWORK_DOWNLOAD_ERROR_CONTENT<$>TXT_BASE_OK";
}

std::string GameLoadingLogic::unknownTitleLine(const std::string& text) {
    return "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n " + text;
}

// --- start -----------------------------------------------------------------------------------

void GameLoadingLogic::init(LineCallback callback) {
    _logicListener = std::move(callback);
    // The packs come after the first answers, which leave time for this.
    DownloadManager::warmUp();
    auto start = [this] {
        scheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    };
    if (engine::isMainThread()) {
        start();
    } else {
        std::weak_ptr<bool> life = _alive;
        scheduler()->performFunctionInMainThread([life, start] {
            if (auto alive = life.lock(); alive && *alive) start();
        });
    }
    createConnect();
}

void GameLoadingLogic::createConnect() {
    runLogicListener(getLoadingLog(3));
    const std::string host = keeper()->getLsip();
    const int port = keeper()->getPort();
    auto connect = [this, host, port] {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->addDispatchListener(this);
        _listening = true;
        connection->startConnect(host.c_str(), static_cast<unsigned short>(port));
    };
    if (engine::isMainThread()) {
        connect();
    } else {
        // The listener list is the main thread's; the connection's own events reach it after this.
        std::weak_ptr<bool> life = _alive;
        scheduler()->performFunctionInMainThread([life, connect] {
            if (auto alive = life.lock(); alive && *alive) connect();
        });
    }
}

void GameLoadingLogic::clearData() {
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->unscheduleUpdate(this);
    if (_listening) {
        if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
            connection->removeDispatchListener(this);
        }
        _listening = false;
    }
}

void GameLoadingLogic::sendAwaited(int requestId, const google::protobuf::MessageLite& body, long replyId) {
    DispatchMessageManager::getInstance()->sendMessageNowInLoading(protoMessage(requestId, body), replyId, this);
}

// --- connection events -----------------------------------------------------------------------

void GameLoadingLogic::connectSuccess() {
    StageReporter::report("login server connected");
    checkMainVersion();
}

void GameLoadingLogic::connectFailure() {
    runLogicListener(networkErrorLine("TXT_BASE_TRY_AGAIN"));
    flurry()->logEvent("UserLoadingFailed", {{"reason", "connectLoginServer"}});
}

void GameLoadingLogic::sendMessageFailed(long requestId, SendMessageFailedType) {
    runLogicListener(networkErrorLine("TXT_BASE_OK"));
    if (const char* reason = failedReason(requestId)) flurry()->logEvent("UserLoadingFailed", {{"reason", reason}});
}

void GameLoadingLogic::dispatchMsg(CMessage* message) {
    if (message == nullptr) return;
    const int id = message->getMsgId();
    if (id < 130561 || id > 130566) return;
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->changeMsgTimeoutState(this, id);
    }
    message->rewindToBody();
    switch (id) {
        case 130561: recCheckMainVersion(*message); break;
        case 130562: recUserLogin(*message); break;
        case 130563: recLangVersion(*message); break;
        case 130564: recPetsVersion(); break;
        case 130565: recSceneVersion(*message); break;
        case 130566: recChatServerIp(*message); break;
        default: break;
    }
}

// --- version ---------------------------------------------------------------------------------

void GameLoadingLogic::checkMainVersion() {
    const bool loaded = keeper()->loadFingerPrintSc("res/sc/fingerprint.sc");
    LOGIN::CheckVersion request;
    request.set_chid(keeper()->getChid());
    request.set_mainversion(keeper()->getMainVersion());
    request.set_scversion(loaded ? keeper()->getFingerPrintVersion() : 0);
    request.set_rsastring("");
    sendAwaited(65281, request, 130561);
}

void GameLoadingLogic::recCheckMainVersion(CMessage& m) {
    _versionReply.Clear();
    // A body that does not parse reads as status 0, the invalid answer.
    if (!m.GetProto(_versionReply)) _versionReply.Clear();
    StageReporter::report("version check answered, status " + std::to_string(_versionReply.returnstaus()));
    switch (_versionReply.returnstaus()) {
        case 0:
        case -1: runLogicListener(getOtherErrorLog(kInvalidCode)); break;
        case 1: {
            std::string key = "GLOBAL_UPGRADE_APP_MAIN_URL" + std::to_string(keeper()->getChid());
            if (text(key.c_str()) == key) key = "GLOBAL_UPGRADE_APP_MAIN_URL";
            runLogicListener("ERROR<$>TXT_MAIN_VERSION_NEW_TITLE<$>TXT_MAIN_VERSION_NEW_CONTENT<$>TXT_BASE_OK<$>" + key);
            break;
        }
        case 2: downLoadSC(); break;
        case 3:
            if (checkScFileSha("res/sc/fingerprint.sc", _versionReply.fingerhash(), "res/sc/")) checkLanguageSupport();
            else downLoadSC();
            break;
        case 17: runLogicListener(kServerClosedLine); break;
        default: break;
    }
    runLogicListener(getLoadingLog(10));
}

// --- language --------------------------------------------------------------------------------

void GameLoadingLogic::checkLanguageSupport() {
    const std::string chosen = keeper()->getSettingScLanguageKey();
    if (!chosen.empty()) {
        if (!keeper()->check_lgKeyIsLanguageSC(chosen)) {
            keeper()->setSettingScLanguageKey("en");
            runLogicListener(getOtherErrorLog("ERROR_UNKNOWN#1009"));
            return;
        }
        _languageKey = chosen;
        const bool loaded = keeper()->loadFingerPrintSc(languageFolder(chosen) + "fingerprint.sc");
        sendLanguage(loaded ? keeper()->getFingerPrintVersion() : 0);
        return;
    }
    const char* device = OSHelper::getDeviceLanguage();
    const std::string found = keeper()->check_DeviceLanguageIsLanguageSC(device != nullptr ? device : "");
    _languageKey = found.empty() ? "en" : found;
    sendLanguage(0);
}

void GameLoadingLogic::sendLanguage(int version) {
    LOGIN::CheckLanguage request;
    request.set_chid(keeper()->getChid());
    request.set_langversion(version);
    request.set_lgkey(_languageKey);
    sendAwaited(65283, request, 130563);
}

void GameLoadingLogic::recLangVersion(CMessage& m) {
    _languageReply.Clear();
    if (!m.GetProto(_languageReply)) {
        runLogicListener(getOtherErrorLog(kInvalidCode));
        return;
    }
    if (_languageReply.returnstaus() != 0) return;
    StageReporter::report("language " + _languageKey + ", version " + std::to_string(_languageReply.version()));
    const std::string folder = languageFolder(_languageKey);
    if (_languageReply.version() != keeper()->getFingerPrintVersion() ||
        !checkScFileSha(folder + "fingerprint.sc", _languageReply.fingerhash(), folder)) {
        // The download first: the choice's save waits on the disk while the pack arrives.
        downLanguage(_languageReply.downurl(), _languageReply.fingerhash());
        keeper()->setSettingScLanguageKey(_languageKey);
        return;
    }
    runLogicListener(getLoadingLog(30));
    checkRealmInfo();
}

// --- realm and login -------------------------------------------------------------------------

void GameLoadingLogic::checkRealmInfo() {
    if (sendLoginToOpenRealm()) return;
    const int count = _versionReply.realm_size();
    if (count == 0) {
        runLogicListener(getOtherErrorLog("Code#1010"));
    } else if (count == 1) {
        const auto& realm = _versionReply.realm(0);
        keeper()->setRealmID(realm.rid());
        StageReporter::report("realm " + std::to_string(realm.rid()));
        runLogicListener(kServerClosedLine);
    }
}

bool GameLoadingLogic::sendLoginToOpenRealm() {
    if (_versionReply.realm_size() != 1 || _versionReply.realm(0).state() == 1) return false;
    const auto& realm = _versionReply.realm(0);
    keeper()->setRealmID(realm.rid());
    StageReporter::report("realm " + std::to_string(realm.rid()));
    sendUserAndDevice();
    return true;
}

void GameLoadingLogic::sendUserAndDevice() {
    UniqueID_Data* ids = UniqueID_Data::getInstance();
    if (ids->getUniqueId().empty()) {
        flurry()->logEvent("UserLoadingFailed", {{"reason", "wrtieKeychainFailed"}});
        engine::Director::getInstance()->end();
    }
    keeper()->setUdid(ids->getUniqueId());
    auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    const std::string deviceType = text(OSHelper::getDeviceType());
    LOGIN::UserLogin request;
    request.set_chid(keeper()->getChid());
    request.set_rid(keeper()->getRealmID());
    request.set_otype(ZBase64().Encode(reinterpret_cast<const unsigned char*>(deviceType.data()),
                                       static_cast<int>(deviceType.size())));
    request.set_ostype(OSHelper::getSysType());
    request.set_ssver(text(OSHelper::getSysVersion()));
    request.set_country(text(OSHelper::getCountry()));
    request.set_language(text(OSHelper::getDeviceLanguage()));
    request.set_udid(ids->getUniqueId());
    request.set_h1(ids->getH1());
    request.set_otypebase(1);
    request.set_devstate(0);
    sendAwaited(65282, request, 130562);
}

void GameLoadingLogic::recUserLogin(CMessage& m) {
    LOGIN::UserLoginReturn reply;
    // Without its status the answer would read as a success with no session.
    if (!m.GetProto(reply) || !reply.has_returnstaus()) {
        runLogicListener(getOtherErrorLog(kInvalidCode));
        return;
    }
    const int status = reply.returnstaus();
    if (status != 0) {
        if (const char* reason = kickReason(status)) flurry()->logEvent("UserKickOut", {{"reason", reason}});
        if (status == 3 || status == 6) runLogicListener(kBannedLine);
        else runLogicListener(getOtherErrorLog(std::to_string(status)));
        return;
    }
    flurry()->setUserID(std::to_string(reply.uid()));
    _serverIp = reply.gateip();
    _port = reply.gateport();
    _session = reply.session();
    _uid = reply.uid();
    _newuser = reply.newuser();
    keeper()->setSession(_session);
    keeper()->setUid(_uid);
    StageReporter::report("logged in, user id " + std::to_string(_uid) + ", game server " + _serverIp + ":" +
                          std::to_string(_port));

    // Both requests go out before the tables are read again: they hold only the session, which
    // the keeper keeps outside its tables, and their answers are handled in a later frame, so
    // the servers answer while the tables load.
    LOGIN::LoginChatServer chat;
    chat.set_rid(keeper()->getRealmID());
    chat.set_uid(keeper()->getUid());
    chat.set_session(keeper()->getSession());
    DispatchMessageManager::getInstance()->sendMessageNow(protoMessage(65286, chat), true);
    LOGIN::CheckPetsVersion scene;
    scene.set_uid(_uid);
    scene.set_session(_session);
    sendAwaited(65285, scene, 130565);
    keeper()->reLoadALLSC();
    if (_newuser <= 99) flurry()->logEvent("Newuser_Loading_Start", true);
}

void GameLoadingLogic::recChatServerIp(CMessage& m) {
    LOGIN::ChatServerInfo reply;
    if (!m.GetProto(reply)) return;
    keeper()->setChatip(reply.chatip());
    keeper()->setChatPort(reply.chatport());
    StageReporter::report("chat address received, " + reply.chatip() + ":" + std::to_string(reply.chatport()));
    _chatAddressKnown = true;
    if (_waitingForChat) {
        _waitingForChat = false;
        scheduler()->unschedule(kChatWaitKey, this);
        emitSuccess();
    }
}

// --- scene files, pet resources, hand-over ---------------------------------------------------

void GameLoadingLogic::recSceneVersion(CMessage& m) {
    const int target = m.GetLong();
    const int n = m.GetLong();
    const int inner = m.GetLong();
    const char* bytes = (n >= 0 && n <= kMaxSceneHash && n == inner) ? m.GetBytes(n) : nullptr;
    if (m.hasReadPastEnd() || bytes == nullptr) {
        runLogicListener(getOtherErrorLog(kInvalidCode));
        return;
    }
    const std::string hash(bytes, static_cast<std::size_t>(n));
    const std::string folder = writable() + "res/all/";
    const std::string fingerprint = folder + "fingerprint.sc";
    std::string url;
    if (fs::is_regular_file(fingerprint) && checkScFileSha(fingerprint, hash, folder)) {
        const int installed = keeper()->getFingerPrintVersion();
        if (installed != target) url = createSceneDownUrl(installed, target);
    } else {
        url = createSceneDownUrl(0, target);
    }
    if (url.empty()) {
        runLogicListener(getLoadingLog(50));
        checkPetsVerion();
    } else {
        downScene(url, hash);
    }
}

std::string GameLoadingLogic::createSceneDownUrl(int now, int target) const {
    std::string url = keeper()->getGlobalValueByKey("GLOBAL_ALL_VERSION_NEW_URL");
    url = StringHelper::replaceAll(url, "<$now>", std::to_string(now));
    url = StringHelper::replaceAll(url, "<$target>", std::to_string(target));
    return url;
}

void GameLoadingLogic::checkPetsVerion() {
    LOGIN::CheckPetsVersion request;
    request.set_uid(_uid);
    request.set_session(_session);
    sendAwaited(65284, request, 130564);
}

void GameLoadingLogic::recPetsVersion() {
    if (OSInfo::getInstance()->getChannel() == "360") reachSuccess();
    else checkMarketZip();
}

void GameLoadingLogic::reachSuccess() {
    if (_succeeded || _waitingForChat) return;
    if (_chatAddressKnown) {
        emitSuccess();
        return;
    }
    // The chat address may still be on its way; the hand-over would drop it.
    _waitingForChat = true;
    scheduler()->schedule(
        [this](float) {
            _waitingForChat = false;
            emitSuccess();
        },
        this, 0.f, 0, NetGlobals::number("GLOBAL_NETWORK_MESSAGE1_TIMEOUT"), false, kChatWaitKey);
}

void GameLoadingLogic::emitSuccess() {
    if (_succeeded) return;
    _succeeded = true;
    runLogicListener(kSuccessLine);
}

// --- expansion file --------------------------------------------------------------------------

void GameLoadingLogic::checkMarketZip() {
    if (JniToAndroid::call_isXAPKZip()) return;
    if (engine::UserDefault::getInstance()->getBoolForKey("isUnZip", false)) reachSuccess();
    else unZIP_XAPK(JniToAndroid::call_getXAPKPath());
}

void GameLoadingLogic::unZIP_XAPK(const std::string& path) {
    engine::ExtractOptions options;
    options.zipOnly = true;
    // Staged and moved in whole, as the packs are: a refused entry leaves nothing behind. A
    // failure is shown, since the loading could not go on from here.
    if (!engine::extractAll(path, writable() + "res/pets", options)) {
        StageReporter::report("expansion file refused");
        runLogicListener(networkDownloadErrorLine());
        return;
    }
    StageReporter::report("expansion file unpacked");
    engine::UserDefault::getInstance()->setBoolForKey("isUnZip", true);
    engine::UserDefault::getInstance()->flush();
    reachSuccess();
}

void GameLoadingLogic::downXAPK(engine::Node*, engine::Ref* data) {
    if (data == nullptr) return;
    const std::string text = dictText(data, "progress");
    const int p = text.empty() ? 0 : std::atoi(text.c_str());
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "LOG<$>%s(%d/%d, %s)<$>%f",
                  ::text("TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT").c_str(), 1, 1, (std::to_string(p) + "%").c_str(),
                  static_cast<double>(_highestPercent + static_cast<float>(p) * 0.3f));
    runLogicListener(buffer);
}

void GameLoadingLogic::downXAPK_SUC(engine::Node*, engine::Ref* data) {
    if (data == nullptr) return;
    const std::string path = dictText(data, "filePath");
    if (dictHas(data, "isDownSuc") && dictText(data, "isDownSuc") == "N") {
        runLogicListener(networkDownloadErrorLine());
        return;
    }
    engine::UserDefault::getInstance()->setBoolForKey("isUnZip", false);
    engine::UserDefault::getInstance()->flush();
    unZIP_XAPK(path);
}

// --- fingerprint checks ----------------------------------------------------------------------

bool GameLoadingLogic::checkScFileSha(const std::string& fingerprintPath, const std::string& serverHash,
                                      const std::string& folder) {
    SHAUtil* sha = SHAUtil::getInstance();
    keeper()->loadFingerPrintSc(fingerprintPath);
    const bool server = sha->checkFingerFileByServerSha(fingerprintPath, serverHash);
    const bool own = sha->checkFingerPrintFileContentSha(fingerprintPath);
    const bool files = sha->checkScShaByFingerPrint(folder);
    if (server && own && files) StageReporter::report("fingerprints verified, " + folder);
    return server && own && files;
}

bool GameLoadingLogic::checkStaged(Pack& pack, const std::string& hash) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    SHAUtil* sha = SHAUtil::getInstance();
    const std::string folder = pack.target + "/";
    // The files this pack wrote carry the digests taken while they were written, by their clean
    // names. They were written into this download's own staging folder inside the game's
    // private tree, as real folders and regular files (the extraction refuses links); only this
    // process writes there. What was digested is what lies there, and reading it back, or
    // looking at its path again, would prove no more: the files are moved in after the check
    // either way, and the move itself refuses a tree with anything else in it.
    const engine::ExtractedFiles* written = pack.downloader ? pack.downloader->getUnpackedFiles() : nullptr;
    auto writtenAs = [written](const std::string& name) -> const engine::ExtractedFile* {
        std::string rel;
        if (written == nullptr || !engine::cleanEntryName(name, rel)) return nullptr;
        const auto it = written->find(rel);
        return it == written->end() ? nullptr : &it->second;
    };
    const std::string stagedFingerprint = pack.staging + "fingerprint.sc";
    bool server = false;
    bool own = false;
    bool printRead = false;
    if (const engine::ExtractedFile* print = writtenAs("fingerprint.sc"); print != nullptr && print->bytes > 0) {
        // One read serves the decoding and both of its digests; a text of another length than
        // the one written takes the checks below, which read the file themselves.
        const std::string text = files->getStringFromFile(stagedFingerprint);
        if (text.size() == print->bytes) {
            printRead = true;
            keeper()->loadFingerPrintText(text, stagedFingerprint);
            server = SHAUtil::digestMatchesServerSha(sha->getHashString(text), hash);
            own = sha->checkFingerPrintTextContentSha(text);
        }
    }
    if (!printRead) {
        const std::string fingerprint =
            fs::is_regular_file(stagedFingerprint) ? stagedFingerprint : folder + "fingerprint.sc";
        keeper()->loadFingerPrintSc(fingerprint);
        server = sha->checkFingerFileByServerSha(fingerprint, hash);
        own = sha->checkFingerPrintFileContentSha(fingerprint);
    }
    bool listed = true;
    const std::string live = writable();
    pack.delivered.clear();
    // Made only for a name the extraction did not write: it resolves the folders once.
    std::optional<engine::EntryPaths> inPack;
    for (const auto& row : keeper()->getFingerPrintSc().files) {
        std::string digest;
        if (const engine::ExtractedFile* known = writtenAs(row.file)) {
            digest = known->sha1;
            pack.delivered.push_back(row.file);
        } else {
            std::string staged;
            if (!inPack) inPack.emplace(withoutSlash(pack.staging));
            // The listed names are the ones committed later: each must stay inside the pack.
            if (!inPack->check(row.file, staged)) {
                listed = false;
                continue;
            }
            if (fs::is_regular_file(staged)) {
                digest = sha->getHashFile(staged);
                pack.delivered.push_back(row.file);
            } else if (files->isFileExist(live + folder + row.file)) {
                digest = sha->getHashFile(live + folder + row.file);
            } else {
                digest = sha->getHashFile(files->fullPathForFilename(folder + row.file));
            }
        }
        if (digest.empty() || digest != row.sha) listed = false;
    }
    // A pack that brought none of its files would pass on what is installed already.
    if (pack.delivered.empty()) listed = false;
    if (server && own && listed) StageReporter::report("fingerprints verified, " + pack.target);
    return server && own && listed;
}

void GameLoadingLogic::commitStaged(const Pack& pack) {
    // Only what the verified fingerprint lists goes live, and the fingerprint itself; any
    // other file of the archive would shadow the packaged resources on the search path.
    std::vector<std::string> names = pack.delivered;
    if (fs::is_regular_file(pack.staging + "fingerprint.sc")) names.emplace_back("fingerprint.sc");
    const std::string live = writable() + pack.target;
    if (moveStagedWhole(withoutSlash(pack.staging), names, pack.target)) {
        engine::FileUtils::getInstance()->filesChanged();
        return;
    }
    std::error_code ec;
    fs::create_directories(live, ec);
    // The pass only makes real folders and moves staged files in.
    engine::EntryPaths inLive(live);
    // Folders made in this pass; most names share one, and a look at it costs a stat.
    std::unordered_set<std::string> made;
    for (const std::string& name : names) {
        std::string to;
        if (!inLive.check(name, to)) continue;
        std::string parent = fs::path(to).parent_path().string();
        if (made.count(parent) == 0) {
            fs::create_directories(parent, ec);
            made.insert(std::move(parent));
        }
        // A live file replaced here is let go off this thread, as a save's is.
        const int replaced = engine::holdForReplacement(to);
        fs::rename(pack.staging + name, to, ec);
        engine::closeLater(replaced);
    }
    // The live copies shadow the packaged ones from now on.
    engine::FileUtils::getInstance()->filesChanged();
    dropStaged(pack);
}

bool GameLoadingLogic::moveStagedWhole(const std::string& stagingDir, const std::vector<std::string>& names,
                                       const std::string& target) {
    // Only for a first install: nothing live yet, or an empty real folder (which the rename
    // replaces, taking over its mode); anything else is merged into name by name.
    std::string live;
    if (!engine::safeEntryPath(withoutSlash(writable()), target, live)) return false;
    std::error_code ec;
    struct stat before {};
    const bool existed = ::lstat(live.c_str(), &before) == 0;
    if (existed && (!S_ISDIR(before.st_mode) || !fs::is_empty(live, ec) || ec)) return false;
    if (!existed && errno != ENOENT) return false;
    // The staged tree must hold exactly these names (and their folders): nothing unlisted
    // may go live with it. The names are taken lexically: the walk below refuses the move at
    // any link or special file in the tree, so no name can lead out of it.
    const std::string prefix = engine::FileUtils::lexicalPath(stagingDir) + "/";
    std::unordered_set<std::string> wanted;
    std::unordered_set<std::string> folders;
    for (const std::string& name : names) {
        std::string rel;
        if (!engine::cleanEntryName(name, rel)) return false;
        for (size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1)) {
            folders.insert(rel.substr(0, slash));
        }
        wanted.insert(std::move(rel));
    }
    size_t found = 0;
    const std::string walkRoot = prefix.substr(0, prefix.size() - 1);
    for (fs::recursive_directory_iterator it(walkRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (path.compare(0, prefix.size(), prefix) != 0) return false;
        const std::string rel = path.substr(prefix.size());
        // The types come with the folder's listing; a link is asked first, so none is followed.
        if (it->is_symlink(ec) || ec) return false;
        const fs::file_type type = it->is_directory(ec) ? fs::file_type::directory
                                   : it->is_regular_file(ec) ? fs::file_type::regular
                                                             : fs::file_type::unknown;
        if (ec) return false;
        if (type == fs::file_type::directory) {
            if (folders.count(rel) == 0) return false;
        } else if (type == fs::file_type::regular) {
            if (wanted.count(rel) == 0) return false;
            ++found;
        } else {
            return false;
        }
    }
    if (ec || found != wanted.size()) return false;
    if (!existed) fs::create_directories(fs::path(live).parent_path(), ec);
    // The mode is set through a descriptor, so nothing put at the name since is touched.
    const int staged = ::open(walkRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (staged < 0) return false;
    // The empty folder the rename replaces is let go off this thread: freeing its block can
    // wait on the disk.
    const int replaced = existed ? engine::holdForReplacement(live) : -1;
    // Fails, leaving the staged tree for the merge, when a folder with anything in it appeared.
    const bool moved = std::rename(walkRoot.c_str(), live.c_str()) == 0;
    engine::closeLater(replaced);
    if (moved && existed) ::fchmod(staged, before.st_mode & 07777);
    ::close(staged);
    return moved;
}

void GameLoadingLogic::dropStaged(const Pack& pack) {
    std::error_code ec;
    fs::remove_all(pack.staging, ec);
}

// --- downloads -------------------------------------------------------------------------------

void GameLoadingLogic::startPack(const std::string& url, const std::string& target, std::function<void(int)> onProgress,
                                 std::function<void(Pack&)> onDone, std::function<void(int)> onError) {
    auto pack = std::make_unique<Pack>();
    pack->target = target;
    // Its own folder, even when the same target is downloaded twice at once; the run's tag
    // lets a start after a killed run remove it.
    static int serial = 0;
    pack->staging =
        writable() + target + "." + engine::runOwnerTag() + "-" + std::to_string(++serial) + ".staging/";
    pack->onProgress = std::move(onProgress);
    pack->onDone = std::move(onDone);
    pack->onError = std::move(onError);
    Pack* raw = pack.get();
    StageReporter::report("download started, " + target);
    raw->downloader = DownloadManager::create(
        url, raw->staging,
        [this, raw](int code) {
            dropStaged(*raw);
            auto report = raw->onError;
            finishPack(raw);
            report(code);
        },
        [raw](int percent) { raw->onProgress(percent); },
        [this, raw](DownloadManager*) {
            // The unpacking counted what it wrote; the folder is walked only when it did not.
            std::string summary;
            if (const engine::ExtractedFiles* written = raw->downloader->getUnpackedFiles()) {
                std::uintmax_t bytes = 0;
                for (const auto& [name, file] : *written) bytes += file.bytes;
                summary = StageReporter::summary(bytes, written->size());
            } else {
                summary = StageReporter::folderSummary(raw->staging);
            }
            StageReporter::report("download finished, " + raw->target + ", " + summary);
            raw->onDone(*raw);
            finishPack(raw);
        },
        false);
    // The staging folder is this pack's alone (a new name, made below) and dropped on any failure.
    raw->downloader->setPrivateDestination(true);
    _downloads.push_back(std::move(pack));
    raw->downloader->update();
    std::error_code ec;
    // Made while the download runs: the downloader needs the folder only once the pack is
    // in, and makes it itself should it get there first.
    fs::create_directories(raw->staging, ec);
}

void GameLoadingLogic::finishPack(Pack* pack) {
    for (auto it = _downloads.begin(); it != _downloads.end(); ++it) {
        if (it->get() != pack) continue;
        DownloadManager* downloader = pack->downloader;
        _downloads.erase(it);
        downloader->release();
        return;
    }
}

void GameLoadingLogic::downLoadSC() {
    flurry()->logEvent("DownloadSCDuration", true);
    const std::string hash = _versionReply.fingerhash();
    startPack(
        _versionReply.downurl(), "res/sc",
        [this](int p) { runLogicListener(getDownloadContentLog(static_cast<float>(p) / 10.f + 10.f)); },
        [this, hash](Pack& pack) {
            flurry()->endTimedEvent("DownloadSCDuration");
            if (!checkStaged(pack, hash)) {
                dropStaged(pack);
                runLogicListener(unknownTitleLine("checkScFileSha error"));
                return;
            }
            commitStaged(pack);
            runLogicListener(getLoadingLog(20));
            keeper()->reLoadALLSC();
            checkLanguageSupport();
            flurry()->logEvent("DownloadSCDuration", {{"success", "success"}});
        },
        [this](int code) {
            flurry()->logEvent("DownloadSCDuration", {{"error", std::to_string(code)}});
            runLogicListener(code == 3 ? unknownTitleLine("UNCOMPRESS SC ...#1003") : networkDownloadErrorLine());
        });
}

void GameLoadingLogic::downLanguage(const std::string& url, const std::string& hash) {
    flurry()->logEvent("DownloadLanguageDuration", true);
    const std::string key = _languageKey;
    startPack(
        url, "res/language/" + key + ".lproj",
        [this](int p) { runLogicListener(getDownloadLanguageLog(static_cast<float>(p) / 10.f + 20.f)); },
        [this, hash, key](Pack& pack) {
            flurry()->endTimedEvent("DownloadLanguageDuration");
            if (!checkStaged(pack, hash)) {
                dropStaged(pack);
                runLogicListener(getOtherErrorLog("LANGUAGE SHA ...Error"));
                return;
            }
            commitStaged(pack);
            // The login request goes out before the tables are read again, so the server
            // answers while they load: a language pack brings texts only, and the request
            // holds none of them. The lines keep their order.
            const bool loginSent = sendLoginToOpenRealm();
            keeper()->reLoadALLSC();
            keeper()->setLanguageDownOk(true);
            keeper()->setSettingScLanguageKey(key);
            runLogicListener(getLoadingLog(30));
            if (!loginSent) checkRealmInfo();
            flurry()->logEvent("DownloadLanguageDuration", {{"success", "success"}});
        },
        [this](int code) {
            flurry()->logEvent("DownloadLanguageDuration", {{"error", std::to_string(code)}});
            runLogicListener(code == 3 ? unknownTitleLine("UNCOMPRESS Language ...#1005") : networkDownloadErrorLine());
        });
}

void GameLoadingLogic::downScene(const std::string& url, const std::string& hash) {
    const float base = _highestPercent;
    startPack(
        url, "res/all",
        [this, base](int p) { runLogicListener(getDownloadContentLog(base + static_cast<float>(p) * 20.f / 100.f)); },
        [this, hash](Pack& pack) {
            if (!checkStaged(pack, hash)) {
                dropStaged(pack);
                runLogicListener(getOtherErrorLog("SCENE SHA ...Error"));
                return;
            }
            commitStaged(pack);
            runLogicListener(getLoadingLog(50));
            checkPetsVerion();
        },
        [this](int code) {
            runLogicListener(code == 3 ? unknownTitleLine("UNCOMPRESS SCENE ...#1005") : networkDownloadErrorLine());
        });
}
