// DownloadManager: one file download on worker threads, with retries, the backup content host and the HTTP name lookup; unpacks or copies what arrived.
#pragma once

#include "engine/archive/SafeExtract.h"
#include "engine/base/Ref.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

/**
 * One downloader per URL. update() starts the download: each attempt runs on a worker
 * thread with libcurl (peer and host verification on, time-outs, a 5 s stall limit, a size
 * cap and a deadline for the whole attempt, see maxBytes and deadlineSeconds), the
 * file goes to "<writable>/tmp/<name>" and is then unpacked as a 7z pack into the
 * destination, or copied there (copy-only). When the host cannot be resolved the download
 * moves once to the backup host of GLOBAL_BACKUP_CDN_URL and then once to an HTTP name
 * lookup through GLOBAL_HTTPDNS_URL; those steps read the tables and send the lookup on the
 * main thread, and the attempts that follow run on a new worker.
 *
 * Callbacks always run on the main thread through the run-on-main-thread queue, progress
 * calls before the final one; exactly one of onFailure and onComplete runs per started
 * download. Failure codes: the libcurl code of the last attempt; 3 when the file arrived
 * but could not be unpacked or copied; 0 when the temporary file could not be made (an
 * empty, "." or ".." name, or a name that would leave "tmp/"). The temporary file is gone
 * once the download has ended, whatever the outcome.
 *
 * Ownership: create() hands the caller one reference (not autoreleased). With auto-remove
 * on, that reference is released after the final callback; otherwise the owner releases it.
 * Workers, pending callbacks and a pending lookup each hold a reference of their own, so
 * releasing early is safe. URLs are never logged (templates may carry session keys).
 *
 * Main thread only, except where noted.
 */
class DownloadManager : public engine::Ref {
public:
    using FailureCallback = std::function<void(int code)>;
    using ProgressCallback = std::function<void(int percent)>;
    using CompleteCallback = std::function<void(DownloadManager*)>;

    /** The host name the HTTP name lookup resolves; a configuration value. */
    static constexpr const char* kDefaultContentHost = "res.petisland.example";

    static DownloadManager* create(const std::string& url, const std::string& destinationDir, FailureCallback onFailure,
                                   ProgressCallback onProgress, CompleteCallback onComplete, bool copyOnly);

    /** The local name used instead of the URL's last segment; "" uses the URL's. Set before update(). */
    void setFileName(const std::string& name);
    void setAutoRemove(bool on) { _autoRemove = on; }
    /** This download's own size cap in bytes (0: none); the engine's HTTP cap applies as well. Set before update(). */
    void setMaxBytes(uint64_t bytes) { _maxBytes = bytes; }
    /**
     * The destination is the caller's own staging folder, which nothing else uses until the
     * final callback: an empty one is unpacked into in place (engine::ExtractOptions::
     * privateDestination), and a failed unpacking empties it again. Set before update().
     */
    void setPrivateDestination(bool on) { _privateDestination = on; }
    void setFailureCallback(FailureCallback fn) { _onFailure = std::move(fn); }
    void setProgressCallback(ProgressCallback fn) { _onProgress = std::move(fn); }
    void setCompleteCallback(CompleteCallback fn) { _onComplete = std::move(fn); }

    /**
     * Starts the download. While one runs, a second call starts nothing but still resets the
     * progress state, the lookup flag and the Host header. Tries left below 1 become 1.
     */
    void update();

    /** True from update() until the final callback has been queued. Any thread. */
    bool isRunning() const { return _running.load(); }
    /** The URL as the fallbacks left it. */
    std::string getUrl() const;
    const std::string& getDestinationDir() const { return _destinationDir; }
    /**
     * From the complete callback of an unpacked (not copy-only) download on: every file the
     * unpacking wrote below the destination, with its size and the SHA-1 of the bytes written;
     * null before and for a copy. Main thread.
     */
    const engine::ExtractedFiles* getUnpackedFiles() const { return _unpacked ? &*_unpacked : nullptr; }

    /**
     * Once per process, on a thread of its own: sets up what the first download and its
     * unpacking would otherwise set up on the way (libcurl's handle, the archive reader's
     * modules, SHA-1, the run's tag), so a start that downloads soon does it while it waits
     * for its servers.
     */
    static void warmUp();
    /** How many download threads wait for the next download now. */
    static std::size_t workersWaiting();

    /** The host name the lookup asks for (kDefaultContentHost until set). */
    static void setContentHostName(const std::string& host);
    static std::string getContentHostName();

    /** received / total x 100, truncated, when both are positive (at most 100); else 0. */
    static int percentOf(int64_t received, int64_t total);

    /** "old" and "new" of a host rule text (JSON object of texts); a member of another kind, or text that is not JSON, is "". */
    struct HostRule {
        bool defined = false;  // the key resolved to a text of its own
        std::string oldHost;
        std::string newHost;
    };
    static HostRule parseHostRule(const std::string& text);

    ~DownloadManager() override;
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

private:
    DownloadManager(std::string url, std::string destinationDir, FailureCallback onFailure, ProgressCallback onProgress,
                    CompleteCallback onComplete, bool copyOnly);

    struct Attempt {
        int code = 0;              // libcurl result
        bool noTempFile = false;   // the temporary file could not be opened
        std::string tempPath;
        std::string localName;  // the file's own name, which the copy keeps
    };

    // Worker side.
    void startWorker();
    // `handle` is the worker thread's libcurl handle (null: none yet), kept between downloads.
    void runLoop(void*& handle);
    Attempt attempt(void*& handle);
    // `reading` takes the unpacking's archive reader, let go of once the final callback is queued.
    bool unpackOrCopy(const std::string& tempPath, const std::string& localName,
                      std::optional<engine::ExtractedFiles>& unpacked, std::shared_ptr<void>& reading);
    void reportProgress(int64_t received, int64_t total);

    // Main side.
    void onHostUnresolved();
    void requestHttpDns();
    void onHttpDnsAnswer(const std::string& body);
    void deliverFailure(int code);
    void deliverComplete(std::optional<engine::ExtractedFiles> unpacked);
    void afterFinalCallback();

    /** Clears running, then queues the final callback (any thread). */
    void finish(bool ok, int code, std::optional<engine::ExtractedFiles> unpacked = std::nullopt);
    /** Queues fn on the main thread with a reference held until it has run or been dropped. */
    void queue(std::function<void(DownloadManager*)> fn);

    static HostRule backupRule();
    static int tryNumber();
    /** Seconds one attempt may take in all: GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30, at least 1. */
    static long deadlineSeconds();
    /** The smaller of the engine's HTTP cap and this download's own (any thread). */
    uint64_t maxBytes() const;
    static int roundTries();

    // Fixed before the first update().
    const std::string _destinationDir;
    const bool _copyOnly;
    std::string _fileName;
    bool _autoRemove = false;
    uint64_t _maxBytes = 0;
    bool _privateDestination = false;
    // Touched on the main thread only.
    std::optional<engine::ExtractedFiles> _unpacked;  // handed over with the complete callback
    FailureCallback _onFailure;
    ProgressCallback _onProgress;
    CompleteCallback _onComplete;

    std::atomic<bool> _running{false};
    std::atomic<int> _lastPercent{0};

    mutable std::mutex _mutex;  // guards the fields below, shared with the workers
    std::string _url;
    std::string _hostHeader;
    std::string _connectAddress;  // the looked-up address an https attempt connects to
    std::string _caInfo;
    uint64_t _engineCap = 0;  // the engine's HTTP cap, read on the main thread
    bool _httpDns = false;
    int _triesLeft = 0;
    int _lastResult = -1;
};
