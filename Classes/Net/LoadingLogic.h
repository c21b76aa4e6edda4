// LoadingLogic: what the login loading and the visit loading share: the connection values and the progress lines.
#pragma once

#include "Net/MsgManagerListener.h"
#include "Net/ProgressLines.h"

#include "engine/base/Ref.h"

#include <functional>
#include <mutex>
#include <string>

/**
 * A loading driven over the game connection. Its lines may be pushed from any thread;
 * `update`, once scheduled, hands one pending line per frame to the callback, and the owner
 * may release the logic from inside the callback. Main thread only, except pushLog.
 */
class LoadingLogic : public engine::Ref, public DispatchMessageListener {
public:
    using Callback = std::function<void(const std::string&)>;
    /** The first field of a failure line. */
    static constexpr const char* kErrorKind = "ERROR";

    LoadingLogic(const LoadingLogic&) = delete;
    LoadingLogic& operator=(const LoadingLogic&) = delete;

    virtual std::string getServerIp() const { return _serverIp; }
    virtual void setServerIp(std::string ip) { _serverIp = std::move(ip); }
    virtual int getPort() const { return _port; }
    virtual void setPort(int port) { _port = port; }
    virtual std::string getSession() const { return _session; }
    virtual void setSession(std::string session) { _session = std::move(session); }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int uid) { _uid = uid; }
    /** Hands the oldest pending line to a copy of the callback; the logic lives until it returns. */
    virtual void update(float dt);

    void runLogicListener(const std::string& line) { pushLog(line); }
    /** Any thread. */
    void pushLog(const std::string& line) { _lines.push(line); }
    std::size_t pendingLines() const { return _lines.size(); }

protected:
    /** `guard` guards the lines: the subclass's own mutex, one per class. */
    explicit LoadingLogic(std::mutex& guard) : _lines(guard) {}
    ~LoadingLogic() override = default;

    /** Runs `update` every frame from now on (once, however often asked). */
    void scheduleUpdate();
    /** Queues "ERROR<$>title<$>content<$>button": the network error texts and the button of `buttonKey`. */
    void pushNetworkError(const char* buttonKey);

    std::string _serverIp;
    int _port = 0;
    std::string _session;
    int _uid = 0;
    Callback _callback;

private:
    ProgressLines _lines;
};
