// OperationSceneServerLogic: the protocol logic's listener instance, request pattern, answer routing table and posting helpers.
#pragma once

#include "Net/MsgManagerListener.h"
#include "Net/ProgressLines.h"

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMessage;

namespace google::protobuf {
class MessageLite;
}

/**
 * Two halves. The static request functions apply their expected effect to myAccount at once
 * and send their request on the game connection without waiting for the answer (a refused
 * request stays predicted until the lists are reloaded). The instance listens on the game
 * connection while the town exists and routes every answer and push by its id through one
 * table; ids the table lacks are ignored. Main thread only, except pushLog.
 *
 * Adding a family of requests: declare its request functions and `dealMessage...` handlers
 * here, define them in a file of the family's own, and add one `add...Routes` function to the
 * list in routeTable(); the fuzz target and the dispatch then reach the new ids by themselves.
 */
class OperationSceneServerLogic : public engine::Ref, public DispatchMessageListener {
public:
    /** An answer handler. The dispatch has read the body's leading word; the cursor stands after it. */
    using Handler = void (OperationSceneServerLogic::*)(CMessage*);
    using RouteTable = std::unordered_map<int, Handler>;
    using Callback = std::function<void(const std::string&)>;

    /** The answer id of the game server's end of the login lists. */
    static constexpr int kLoginListsEnd = 391684;
    /** The line 391684 leaves pending. */
    static constexpr const char* kLoginDoneLine = "SUC,USER LOGIN REC..., 100";

    OperationSceneServerLogic();
    /** Drops the pending lines, cancels its scheduled callbacks, leaves the game connection. */
    ~OperationSceneServerLogic() override;
    OperationSceneServerLogic(const OperationSceneServerLogic&) = delete;
    OperationSceneServerLogic& operator=(const OperationSceneServerLogic&) = delete;

    virtual std::string getServerIp() const { return _serverIp; }
    virtual void setServerIp(std::string ip) { _serverIp = std::move(ip); }
    virtual int getPort() const { return _port; }
    virtual void setPort(int port) { _port = port; }
    virtual std::string getSession() const { return _session; }
    virtual void setSession(std::string session) { _session = std::move(session); }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int uid) { _uid = uid; }
    /** Hands the oldest pending line, if any, to the callback; one line per call. */
    virtual void update(float dt);
    /** Nothing: the protocol logic awaits no replies. */
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;
    /** Routes by id through routeTable(); the body's leading word is read first. */
    void dispatchMsg(CMessage* message) override;

    /** Keeps a copy of the callback that update() calls. */
    void init(Callback callback);
    /** Registers with the game connection (made when there is none yet). */
    void startReceiveData();
    void runLogicListener(const std::string& line) { pushLog(line); }
    /** Any thread. */
    void pushLog(const std::string& line) { _lines.push(line); }
    std::size_t pendingLines() const { return _lines.size(); }

    // --- routing ---------------------------------------------------------------------------
    /** Answer id → handler, built once from every family's routes. */
    static const RouteTable& routeTable();
    /** The ids routeTable() handles, ascending. */
    static std::vector<int> handledIds();

    // --- the request pattern -----------------------------------------------------------------
    /**
     * One request being built: the id, then myAccount's uid (0 without an account), then the
     * fields in the order they are added. Sent with queue() or sendAtOnce(); a request
     * dropped unsent sends nothing.
     */
    class Request {
    public:
        explicit Request(int id);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        /** A 32-bit field. */
        Request& add(int value);
        /** A text as a byte block: [u32 n][n bytes], no terminating zero. */
        Request& text(const std::string& bytes);
        /** A serialized message, its count standing twice: [u32 n][u32 n][n bytes]. */
        Request& message(const google::protobuf::MessageLite& body);
        /** Through the connection's 0.1 s pump. The connection owns the message afterwards. */
        void queue();
        /** Written at once. */
        void sendAtOnce();

    private:
        void send(bool queued);
        std::unique_ptr<CMessage> _message;
    };

    // --- posting -----------------------------------------------------------------------------
    /** Posted at once: observers run before the call returns. */
    static void postNow(const std::string& name);
    static void postNow(const std::string& name, int value);
    static void postNowBool(const std::string& name, bool value);
    /** Deferred to the run-on-main-thread queue: observers run in a later frame. The value is captured by value. */
    static void postLater(const std::string& name);
    static void postLater(const std::string& name, int value);
    static void postLaterBool(const std::string& name, bool value);

    /**
     * The gem price of `amount` units of resource `type`: hearts (1004) a quarter each, rounded
     * up; anything else 1 up to 10 units, then along the price points (10, 1) (100, 5) (1000, 25)
     * (10000, 125) (100000, 625) (1000000, 3125), the last segment continued beyond them.
     */
    static int CalcGemsByResources(int type, int amount);

    // --- requests --------------------------------------------------------------------------
    /**
     * Finishes the player's research `riid` (`early` 1 when bought with `gems`). Until the
     * research requests are built this applies only the effect the one-second tick relies on:
     * the record's state becomes 0 at once, so a due research is asked for once. Nothing is
     * sent. An unknown riid or a missing account does nothing.
     */
    static void requestFinishResearchInfo(int riid, int early, int gems);

    /**
     * Claims the store order `poid` from the game server. Until the shop requests are built
     * this only records the id, in order, in requestedIapPoids(); nothing is sent.
     */
    static void requestIapPoid(int poid);
    /** The order ids claimed so far (the caller may clear the list). */
    static std::vector<int>& requestedIapPoids();

    // --- least bodies: replaced when their request families are built (one file, Least.cpp) ---
    /**
     * Acknowledges a "new" mark of kind `kind` (an AirDataType) and id `id`: sends 326713
     * [uid, kind, id] at once. Until the new-mark requests are built nothing in the account is
     * cleared and nothing is posted.
     */
    static void requestRemoveNewAir(int kind, int id);
    // --- end of least bodies ---

private:
    static void addCoreRoutes(RouteTable& table);
    /** 391684: the end of the login lists. */
    void dealMessageLoginListsEnd(CMessage* message);

    std::string _serverIp;
    int _port = 0;
    std::string _session;
    int _uid = 0;
    ProgressLines _lines;
    Callback _callback;
};
