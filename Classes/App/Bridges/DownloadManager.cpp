// DownloadManager: the worker's attempts, the backup-host and name-lookup fallbacks on the main thread, unpacking and the callbacks.
#include "App/Bridges/DownloadManager.h"

#include "App/Bridges/HttpDnsAnswer.h"
#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/Un7z.h"
#include "Foundation/JsonAccess.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"

#include "engine/archive/ArchiveReader.h"
#include "engine/archive/SafeExtract.h"
#include "engine/base/MainThread.h"
#include "engine/base/Sha1.h"
#include "engine/files/FileUtils.h"
#include "engine/files/RunOwner.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBackupKey = "GLOBAL_BACKUP_CDN_URL";
constexpr const char* kHttpDnsKey = "GLOBAL_HTTPDNS_URL";
constexpr const char* kTryNumberKey = "GLOBAL_NETWORK_DOWNLOAD_TRY_NUMBER";
constexpr const char* kDeadlineKey = "GLOBAL_NETWORK_MESSAGE2_TIMEOUT";
constexpr const char* kPlaceholder = "<$1>";
constexpr long kConnectTimeoutSeconds = 5;
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 5;
constexpr long kMaxRedirects = 5;

std::mutex& contentHostMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& contentHost() {
    static std::string host = DownloadManager::kDefaultContentHost;
    return host;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string lastSegment(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The URL's host and port as libcurl reads them; false when it cannot parse the URL.
bool hostAndPort(const std::string& url, std::string& host, std::string& port, bool& https) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        https = std::string(part) == "https";
        curl_free(part);
    } else {
        ok = false;
    }
    if (ok && curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    } else {
        ok = false;
    }
    if (ok && curl_url_get(parsed, CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        port = part;
        curl_free(part);
    } else {
        ok = false;
    }
    curl_url_cleanup(parsed);
    return ok;
}

// Download threads kept between downloads, each with its libcurl handle: a new thread's first
// turn and a new handle cost every download a few tenths of a millisecond before its request
// went out. A thread whose job ended waits a while for the next one; a job goes to the thread
// that began waiting last, else to a new one. The last one to wait is the one whose handle
// holds the connection the last download left open: the next download from that server reuses
// it instead of connecting anew (seen: 0.3-0.5 ms from the transfer's start to the server's
// accept, and a new server thread). Never destroyed: waiting threads may outlive the statics.
class KeptWorkers {
public:
    // The handle is the thread's own; a job may clean it up and null it, or make one.
    using Job = std::function<void(CURL*& handle)>;

    static KeptWorkers& get() {
        static KeptWorkers* const workers = new KeptWorkers();
        return *workers;
    }

    std::size_t waiting() {
        std::lock_guard lock(_mutex);
        return _waiting.size();
    }

    // False when no thread could be had.
    bool run(Job job) {
        {
            std::lock_guard lock(_mutex);
            if (!_waiting.empty()) {
                Waiting* last = _waiting.back();
                _waiting.pop_back();
                last->job = std::move(job);
                last->given = true;
                last->handed.notify_one();
                return true;
            }
        }
        try {
            std::thread([this, job = std::move(job)]() mutable { loop(std::move(job)); }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kMaxWaiting = 4;
    static constexpr std::chrono::seconds kWait{30};

    // A waiting thread's place: run() hands it its job there and takes it off the list.
    struct Waiting {
        std::condition_variable handed;
        Job job;
        bool given = false;
    };

    void loop(Job job) {
        CURL* handle = nullptr;
        Waiting place;
        for (;;) {
            job(handle);
            job = nullptr;
            std::unique_lock lock(_mutex);
            if (_waiting.size() >= kMaxWaiting) break;
            _waiting.push_back(&place);
            const bool got = place.handed.wait_for(lock, kWait, [&place] { return place.given; });
            if (!got) {
                // Timed out, so no job was handed: the place is still on the list.
                _waiting.erase(std::find(_waiting.begin(), _waiting.end(), &place));
                break;
            }
            job = std::move(place.job);
            place.job = nullptr;
            place.given = false;
        }
        if (handle != nullptr) curl_easy_cleanup(handle);
    }

    std::mutex _mutex;
    std::vector<Waiting*> _waiting;  // in the order they began waiting
};

// Keeps the downloader alive while a queued function or a pending lookup may still use it.
class Hold {
public:
    explicit Hold(DownloadManager* d) : _d(d) { _d->retain(); }
    Hold(const Hold& o) : _d(o._d) { _d->retain(); }
    Hold& operator=(const Hold&) = delete;
    ~Hold() { _d->release(); }
    DownloadManager* get() const { return _d; }

private:
    DownloadManager* _d;
};

} // namespace

DownloadManager* DownloadManager::create(const std::string& url, const std::string& destinationDir,
                                         FailureCallback onFailure, ProgressCallback onProgress,
                                         CompleteCallback onComplete, bool copyOnly) {
    return new (std::nothrow)
        DownloadManager(url, destinationDir, std::move(onFailure), std::move(onProgress), std::move(onComplete), copyOnly);
}

DownloadManager::DownloadManager(std::string url, std::string destinationDir, FailureCallback onFailure,
                                 ProgressCallback onProgress, CompleteCallback onComplete, bool copyOnly)
    : _destinationDir(std::move(destinationDir)),
      _copyOnly(copyOnly),
      _onFailure(std::move(onFailure)),
      _onProgress(std::move(onProgress)),
      _onComplete(std::move(onComplete)),
      _url(std::move(url)),
      _triesLeft(tryNumber()) {}

DownloadManager::~DownloadManager() = default;

void DownloadManager::setFileName(const std::string& name) { _fileName = name; }

std::string DownloadManager::getUrl() const {
    std::lock_guard lock(_mutex);
    return _url;
}

void DownloadManager::setContentHostName(const std::string& host) {
    std::lock_guard lock(contentHostMutex());
    contentHost() = host;
}

std::string DownloadManager::getContentHostName() {
    std::lock_guard lock(contentHostMutex());
    return contentHost();
}

int DownloadManager::percentOf(int64_t received, int64_t total) {
    if (received <= 0 || total <= 0) return 0;
    if (received >= total) return 100;  // also keeps a lying total from overflowing the int
    // Exact in integers for every real size; beyond that the product would overflow.
    if (total <= std::numeric_limits<int64_t>::max() / 100) return static_cast<int>(received * 100 / total);
    return static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0);
}

DownloadManager::HostRule DownloadManager::parseHostRule(const std::string& text) {
    HostRule rule;
    rule.defined = true;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) return rule;
    const rapidjson::Value& oldHost = json_access::member(doc, "old");
    const rapidjson::Value& newHost = json_access::member(doc, "new");
    if (oldHost.IsString()) rule.oldHost.assign(oldHost.GetString(), oldHost.GetStringLength());
    if (newHost.IsString()) rule.newHost.assign(newHost.GetString(), newHost.GetStringLength());
    return rule;
}

DownloadManager::HostRule DownloadManager::backupRule() {
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey(kBackupKey);
    if (text == kBackupKey) return {};
    return parseHostRule(text);
}

int DownloadManager::tryNumber() { return ScDataManager::getGlobalValueByKeyForInt(kTryNumberKey); }

long DownloadManager::deadlineSeconds() {
    // As long as the game waits for any answer of its servers; a drip under the stall limit
    // would otherwise hold the loading for ever.
    const long seconds = static_cast<long>(ScDataManager::getGlobalValueByKeyForInt(kDeadlineKey)) + 30;
    return std::max(1L, seconds);
}

uint64_t DownloadManager::maxBytes() const {
    std::lock_guard lock(_mutex);
    return _maxBytes > 0 ? std::min(_engineCap, _maxBytes) : _engineCap;
}

// The fallbacks start their round with at least one attempt, as update() does.
int DownloadManager::roundTries() { return std::max(1, tryNumber()); }

// ---- start ------------------------------------------------------------------------------

void DownloadManager::warmUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        initCurlOnce();
        // Made after the libraries' own set-up, so an exit waits here before their clean-up,
        // which the warming must not meet half-way.
        struct Warming {
            std::mutex mutex;
            std::condition_variable ended;
            bool done = false;
            void end() {
                std::lock_guard lock(mutex);
                done = true;
                ended.notify_all();
            }
            ~Warming() {
                std::unique_lock lock(mutex);
                ended.wait(lock, [this] { return done; });
            }
        };
        static Warming warming;
        // The thread then waits for the first download with its handle made.
        const bool started = KeptWorkers::get().run([](CURL*& handle) {
            if (handle == nullptr) handle = curl_easy_init();
            engine::ArchiveReader::warmUp();
            engine::sha1Method();
            // Read from the process's status the first time (seen: 0.2 ms), for the pack's names.
            engine::runOwnerTag();
            warming.end();
        });
        if (!started) warming.end();
    });
}

std::size_t DownloadManager::workersWaiting() { return KeptWorkers::get().waiting(); }

void DownloadManager::update() {
    engine::assertMainThread("DownloadManager::update");
    _lastPercent.store(0);
    {
        std::lock_guard lock(_mutex);
        _httpDns = false;
        _hostHeader.clear();
    }
    if (_running.load()) return;
    _running.store(true);
    {
        std::lock_guard lock(_mutex);
        _connectAddress.clear();  // a new download starts on the URL's own host
        if (_triesLeft < 1) _triesLeft = 1;
    }
    startWorker();
}

void DownloadManager::startWorker() {
    initCurlOnce();
    {
        std::lock_guard lock(_mutex);
        _caInfo = engine::HttpClient::getInstance()->getCaInfo();
        _engineCap = engine::HttpClient::getInstance()->getMaxResponseBytes();
    }
    // The worker's own reference, released as the very last thing it does.
    retain();
    const bool started = KeptWorkers::get().run([this](CURL*& handle) {
        runLoop(handle);
        release();
    });
    if (!started) {
        // No thread to be had: the download ends as a transfer that could not start.
        release();
        finish(false, CURLE_FAILED_INIT);
    }
}

// ---- worker -----------------------------------------------------------------------------

void DownloadManager::runLoop(CURL*& handle) {
    for (;;) {
        int triesLeft;
        {
            std::lock_guard lock(_mutex);
            triesLeft = _triesLeft;
        }
        if (triesLeft < 1) break;
        const Attempt result = attempt(handle);
        if (result.noTempFile) {
            finish(false, 0);
            return;
        }
        bool viaLookup;
        {
            std::lock_guard lock(_mutex);
            _lastResult = result.code;
            if (result.code != CURLE_OK) --_triesLeft;
            viaLookup = _httpDns;
        }
        if (result.code != CURLE_OK) continue;
        if (viaLookup) PluginFlurryManager::getInstance()->logEvent("UseHTTPDNSSucessful");
        std::optional<engine::ExtractedFiles> unpacked;
        std::shared_ptr<void> reading;
        const bool ok = unpackOrCopy(result.tempPath, result.localName, unpacked, reading);
        finish(ok, ok ? 0 : 3, std::move(unpacked));
        // Let go of while the main thread takes the callback: freeing the archive decoder's
        // memory may hand pages back to the system (seen: 0.1-0.6 ms).
        reading.reset();
        return;
    }
    int lastResult;
    {
        std::lock_guard lock(_mutex);
        lastResult = _lastResult;
    }
    if (lastResult == CURLE_COULDNT_RESOLVE_HOST) {
        // The fallbacks read the tables and send the lookup, which only the main thread may do.
        queue([](DownloadManager* self) { self->onHostUnresolved(); });
        return;
    }
    finish(false, lastResult);
}

DownloadManager::Attempt DownloadManager::attempt(CURL*& handle) {
    Attempt out;
    std::string url;
    std::string hostHeader;
    std::string connectAddress;
    std::string caInfo;
    bool httpDns;
    {
        std::lock_guard lock(_mutex);
        url = _url;
        hostHeader = _hostHeader;
        connectAddress = _connectAddress;
        caInfo = _caInfo;
        httpDns = _httpDns;
    }

    // A kept handle starts from the defaults again; what it keeps is its machinery.
    if (handle != nullptr) {
        curl_easy_reset(handle);
    } else {
        handle = curl_easy_init();
    }
    CURL* const curl = handle;
    if (!curl) {
        out.code = CURLE_FAILED_INIT;
        return out;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string tmpDir = files->getWritablePath() + "tmp";
    const std::string localName = _fileName.empty() ? lastSegment(url) : _fileName;
    std::FILE* file = nullptr;
    std::string checked;
    // A real folder there (made by an earlier download) needs no walk of its path; the file's
    // own path is checked below either way.
    struct stat tmpStat {};
    const bool tmpThere = ::lstat(tmpDir.c_str(), &tmpStat) == 0 && S_ISDIR(tmpStat.st_mode);
    if ((tmpThere || files->createDirectory(tmpDir)) && engine::safeEntryPath(tmpDir, localName, checked)) {
        // Two downloads of one name at the same time must not share a temporary file.
        // The run's tag lets a start after a killed run remove the file.
        static std::atomic<unsigned long long> serial{0};
        out.tempPath = checked + "." + engine::runOwnerTag() + "-" + std::to_string(++serial) + ".part";
        out.localName = localName;
        file = std::fopen(out.tempPath.c_str(), "wb");
    }
    if (!file) {
        out.noTempFile = true;
        return out;
    }

    curl_slist* headers = nullptr;
    if (httpDns && !hostHeader.empty()) headers = curl_slist_append(headers, ("Host:" + hostHeader).c_str());
    curl_slist* resolve = nullptr;
    std::string host;
    std::string port;
    bool https = false;
    // Over https the URL keeps the normal host, so the certificate is checked against it;
    // only the connection goes to the looked-up address.
    if (!connectAddress.empty() && hostAndPort(url, host, port, https) && https) {
        const std::string address = isIpv6Literal(connectAddress) ? "[" + connectAddress + "]" : connectAddress;
        resolve = curl_slist_append(resolve, (host + ":" + port + ":" + address).c_str());
    }

    // Whether or not a length was declared, the file never grows past the cap.
    struct Sink {
        std::FILE* file;
        uint64_t written;
        uint64_t cap;
    } sink{file, 0, maxBytes()};
    auto write = +[](char* data, size_t size, size_t count, void* target) -> size_t {
        auto* to = static_cast<Sink*>(target);
        const uint64_t n = static_cast<uint64_t>(size) * count;
        if (n > to->cap - to->written) return 0;  // ends the transfer with a write error
        to->written += n;
        return std::fwrite(data, 1, n, to->file);
    };
    auto progress = +[](void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
        static_cast<DownloadManager*>(self)->reportProgress(now, total);
        return 0;
    };
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caInfo.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caInfo.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.cap));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, deadlineSeconds());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Every attempt looks its host up afresh, as on a handle of its own.
    curl_easy_setopt(curl, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (resolve) curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);

    out.code = curl_easy_perform(curl);
    if (resolve) {
        // The handle would keep the looked-up address for this host in its name cache.
        curl_easy_cleanup(handle);
        handle = nullptr;
    }
    curl_slist_free_all(headers);
    curl_slist_free_all(resolve);
    if (std::fclose(file) != 0 && out.code == CURLE_OK) out.code = CURLE_WRITE_ERROR;
    // A failed attempt leaves nothing behind; the next one starts the file again.
    if (out.code != CURLE_OK) std::remove(out.tempPath.c_str());
    return out;
}

void DownloadManager::reportProgress(int64_t received, int64_t total) {
    const int percent = percentOf(received, total);
    if (_lastPercent.exchange(percent) == percent) return;
    queue([percent](DownloadManager* self) {
        if (self->_onProgress) self->_onProgress(percent);
    });
}

bool DownloadManager::unpackOrCopy(const std::string& tempPath, const std::string& localName,
                                   std::optional<engine::ExtractedFiles>& unpacked, std::shared_ptr<void>& reading) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string destination = withoutTrailingSlash(_destinationDir);
    // An unpacking makes a missing destination itself, and one that is a folder already needs
    // no walk of its path to make it.
    std::error_code ec;
    bool ok = (!_copyOnly && std::filesystem::is_directory(destination, ec)) || files->createDirectory(destination);
    if (ok && _copyOnly) {
        const std::string& name = localName;
        std::string target;
        ok = engine::safeEntryPath(destination, name, target);
        if (ok) {
            std::FILE* in = std::fopen(tempPath.c_str(), "rb");
            ok = in != nullptr;
            engine::Data data;
            if (in) {
                char buffer[16384];
                for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) {
                    data.bytes().insert(data.bytes().end(), buffer, buffer + got);
                }
                ok = std::ferror(in) == 0;
                std::fclose(in);
            }
            ok = ok && files->writeDataToFile(data, target);
        }
    } else if (ok) {
        // The digests are taken as the bytes are written, so the checks need not read them back.
        engine::ExtractedFiles written;
        ok = Un7z::getInstance()->uncompress(tempPath, destination, written, _privateDestination, &reading) == 0;
        if (ok) unpacked = std::move(written);
    }
    std::remove(tempPath.c_str());
    return ok;
}

void DownloadManager::finish(bool ok, int code, std::optional<engine::ExtractedFiles> unpacked) {
    _running.store(false);
    if (ok) {
        // Handed over on the main thread with the callback: a new update() may start another
        // worker before the callback has run.
        auto files = std::make_shared<std::optional<engine::ExtractedFiles>>(std::move(unpacked));
        queue([files](DownloadManager* self) { self->deliverComplete(std::move(*files)); });
    } else {
        queue([code](DownloadManager* self) { self->deliverFailure(code); });
    }
}

void DownloadManager::queue(std::function<void(DownloadManager*)> fn) {
    Hold hold(this);
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [hold, fn = std::move(fn)] { fn(hold.get()); });
}

// ---- main thread: fallbacks -------------------------------------------------------------

void DownloadManager::onHostUnresolved() {
    PluginFlurryManager::getInstance()->logEvent("CDNDomainParseError");
    const HostRule rule = backupRule();
    int lastResult;
    bool startBackup = false;
    bool lookUp = false;
    {
        std::lock_guard lock(_mutex);
        lastResult = _lastResult;
        if (rule.defined) {
            _hostHeader = rule.oldHost;
            if (!rule.oldHost.empty() && !rule.newHost.empty() && !_httpDns) {
                if (!contains(_url, rule.newHost)) {
                    // A URL on neither host would come back here for ever.
                    if (contains(_url, rule.oldHost)) {
                        _url = StringHelper::replaceAll(_url, rule.oldHost, rule.newHost);
                        _triesLeft = roundTries();
                        startBackup = true;
                    }
                } else {
                    lookUp = true;
                }
            }
        }
    }
    if (startBackup) {
        startWorker();
    } else if (lookUp) {
        requestHttpDns();
    } else {
        finish(false, lastResult);
    }
}

void DownloadManager::requestHttpDns() {
    const HostRule rule = backupRule();
    const std::string templ = ResourceManager::getInstance()->getLocalizedStringWithKey(kHttpDnsKey);
    if (!rule.defined || rule.oldHost.empty() || rule.newHost.empty() || templ == kHttpDnsKey) {
        int lastResult;
        {
            std::lock_guard lock(_mutex);
            lastResult = _lastResult;
        }
        finish(false, lastResult);
        return;
    }
    const std::string url = StringHelper::replaceAll(templ, kPlaceholder, getContentHostName());
    {
        std::lock_guard lock(_mutex);
        _httpDns = true;
    }
    Hold hold(this);
    HttpRequestManager::getInstance()->httpRequest_GET(
        this, url, [hold](const std::string& body, int /*status*/) { hold.get()->onHttpDnsAnswer(body); });
}

void DownloadManager::onHttpDnsAnswer(const std::string& body) {
    const std::string address = firstHttpDnsHost(body);
    const HostRule rule = backupRule();
    bool start = false;
    int lastResult;
    {
        std::lock_guard lock(_mutex);
        lastResult = _lastResult;
        if (!address.empty() && !rule.oldHost.empty() && !rule.newHost.empty()) {
            std::string host;
            std::string port;
            bool https = false;
            if (hostAndPort(_url, host, port, https) && https) {
                _url = StringHelper::replaceAll(_url, rule.newHost, rule.oldHost);
                _connectAddress = address;
            } else {
                const std::string spliced = isIpv6Literal(address) ? "[" + address + "]" : address;
                _url = StringHelper::replaceAll(StringHelper::replaceAll(_url, rule.oldHost, spliced), rule.newHost,
                                                spliced);
            }
            _triesLeft = roundTries();
            start = true;
        }
    }
    if (start) {
        startWorker();
    } else {
        finish(false, lastResult);
    }
}

// ---- main thread: the final callback ----------------------------------------------------

void DownloadManager::deliverFailure(int code) {
    if (_onFailure) _onFailure(code);
    afterFinalCallback();
}

void DownloadManager::deliverComplete(std::optional<engine::ExtractedFiles> unpacked) {
    _unpacked = std::move(unpacked);
    if (_onComplete) _onComplete(this);
    afterFinalCallback();
}

void DownloadManager::afterFinalCallback() {
    if (_autoRemove) {
        _autoRemove = false;
        release();
    }
}
