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
namespace GUEST {
class AddGuestBook;
}
namespace GUILD {
class mUserGuild;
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
    // Buildings and farm plots (326673 to 326690, 327177); every one queued.
    /** Places the building item `iiid` as the building of temporary id `bdid` (the server time of placing) at (x, y). */
    static void requestUserPlaceBuild(int iiid, int bdid, int x, int y);
    /** Starts the upgrade of `bdid` to the row `nextBuildingid`, paying the next level's price. */
    static void requestUpgradeBuilding(int bdid, int nextBuildingid);
    static void requestMoveBuilding(int bdid, int x, int y);
    /** Ends an upgrade: `early` 0 when its timer ran out, 1 when finished for `gems` (already paid by the caller). */
    static void requestBuildFinishUpgrade(int bdid, int early, int gems);
    /** Cancels an upgrade, refunding GLOBAL_CANCEL_UPGRADE_BUILDING_RETURN percent of the next level's price. */
    static void requestCancelUpgradeBuilding(int bdid);
    static void requestSellBuild(int bdid);
    /** Clears a building or an obstacle (the record stays; the town removes it). */
    static void requestRemoveBuild(int bdid);
    static void requestCollectBuilding(int bdid);
    static void requestSeedFarmBuilding(int bdid);
    static void requestGainFarmBuilding(int bdid);
    static void requestFinishFarmRipe(int bdid);
    static void requestPetGotoVilla(int bdid, int upid);
    static void requestUnlockCloud(int cpid);

    // Research (326657 to 326669).
    /** Starts `count` units of research `riid`, paying price and materials per unit. */
    static void requestResearchInfo(int riid, int count);
    /**
     * Finishes the player's research `riid` (`early` 1 when bought with `gems`): the record
     * becomes idle at once (so the one-second tick asks once), moves to its next level and
     * grants its reward times the units researched.
     */
    static void requestFinishResearchInfo(int riid, int early, int gems);
    /** Clears the research's new mark; nothing at all for an unknown research or one without the mark. */
    static void requestResearchInfoState(int riid);
    /** Buys research queues: `gems` paid, `queues` the new number of queues. */
    static void requestBuyResearchQueue(int gems, int queues);

    // Breeding (326693 to 326708).
    /** Breeds the own pet `upid` with the friend `targetuid`'s pet of species `targetpiid`. */
    static void requestPetLoveMessage(int upid, int targetuid, int targetpiid, int hatchpiid);
    /** Breeds two own pets; the second starts its love cool-down. */
    static void requestPetLoveForSelfMessage(int upid, int upid2, int hatchpiid);
    /** Fixes the hatch outcome to entry `index` of the rates for `hearts`. */
    static void requestMakePet100Message(int upid, int index, int hearts);
    /** Ends a timer early: the pet's love cool-down when `own` is not 0, else the hatching; gems change by `gemsDelta`. */
    static void requestPetLoveOverMessage(int upid, int gemsDelta, int own);
    /** Whether friends may choose the pet for breeding. */
    static void requestUserPetLoveState(int upid, int state);

    // --- pet care (OperationSceneServerLogicPets.cpp) --------------------------------------
    static void requestUserPetsFeed(int upid, int count);
    /** The feed itself, local only: food, experience, the cool-down, level-up effects, the daily counter. */
    static void subtractUserPetsFeed(int upid, int count);
    static void requestFinishUserPetsFeedCD(int upid, int gems);
    static void requestUserPetsRelease(int upid);
    static void requestLlearnMastery(int upid, int pmid);
    /** Slots are numbered from 1; a slot outside the list or locked sends nothing. */
    static void requestEquipMastery(int upid, int pmid, int slot);
    static void requestUnloadMastery(int upid, int slot);
    /** Only slots above 2 that are locked; the body carries the gems, not the slot. */
    static void requestUnlockMastery(int upid, int slot, int gems);
    static void requestMyPetEvolve(int upid);
    /** The name goes out as Base64 text; the flag is not used. */
    static void requestChangePetName(int upid, const std::string& name, int flag);
    /** The battle team of `type` as the text "[a,b,c]" with its zero byte; nothing when its first entry is 0. */
    static void requestChangeUserPartr(int type);
    static void requestChangeBattleItem(int item);
    static void requestUserPetSynthetic(int mainUpid, int vice1, int vice2, int vice3);
    static void requestUserPetSyntheticGuide();
    static void requestPetInheritExp(int receiverUpid, int giverUpid, int perfect);
    static void requestChoosePet(int choice);

    // --- shop, items and purchases (OperationSceneServerLogicShop.cpp) ----------------------
    static void requestSellItem(int iiid, int count);
    static void requestUseItem(int iiid);
    static void requestGemsBuyItem(int iiid, int count);
    static void requestGemsBuyResource(int type, int amount);
    /** Applies the purchase; sends 326683 only when `send`. */
    static void requestBuyGoods(int goodsid, bool send);
    static void requestEverydayReceive(int goodsid);
    /**
     * Claims the store order `poid` once per session (StoreClaims); the answer 391989 credits it
     * once. A claim made before, or one unanswered in the reply time-out, ends the purchase
     * without a credit ("IOSiAP_BUY" without a value and "ACTIVITY_IAP"), the latter with the failure toast.
     */
    static void requestIapPoid(int poid);

    // --- rewards (OperationSceneServerLogicRewards.cpp) -------------------------------------
    static void requestTaskReceive(int tkid);
    static void requestAppraiseTask(int tkid);
    static void requestTaskReceiveChicken(int tkid);
    static void requestAllTaskReceive(int count);
    static void requestAchievementReceiveMessage(int acid, int stage);
    static void requestReceiveGiftLogicMessage();
    static void requesActivityGoalsint(int agid);

    // --- answers of these families ------------------------------------------------------------
    void dealMessageUserPetsFeed(CMessage* message);
    void dealMessageUserPetsRelease(CMessage* message);
    void dealMessageLlearnMastery(CMessage* message);
    void dealMessageEquipMastery(CMessage* message);
    void dealMessageUnloadMastery(CMessage* message);
    void dealMessageUnlockMastery(CMessage* message);
    void dealMessageMyPetEvolve(CMessage* message);
    void dealMessageChangePetName(CMessage* message);
    void dealMessageChangeUserPartr(CMessage* message);
    void dealMessageUserPetSynthetic(CMessage* message);
    void dealMessageChoosePetMessage(CMessage* message);
    void dealMessagePetInheritExp(CMessage* message);
    void dealMessageChangeBattleItem(CMessage* message);
    void dealMessageSellItem(CMessage* message);
    void dealMessageGemsBuyResource(CMessage* message);
    void dealMessageUseItem(CMessage* message);
    void dealMessageGemsBuyItem(CMessage* message);
    void dealMessageIapPoid(CMessage* message);
    void dealMessageActivityGoalsint(CMessage* message);


    // --- friends, gifts and mail ---------------------------------------------------------------
    static void requestUserAddPlayerFriend(int fuid);
    /** kind 1 refuses, any other kind accepts. */
    static void requestUserPassRefuseFriend(int fuid, int kind);
    static void requestDeleteUserFriend(int fuid);
    /** Sends only when the list (applications when non-zero, else friends) holds a new mark. */
    static void requestDeleteUserFriendNewMark(int applications);
    static void requestPresentedChickenForFriend(int fuid);
    static void requestPresentedChickenForAllFriend();
    static void requestReceiveChicken(int amount);
    static void requestGiveFriendSheart(int fuid);
    static void requestGiveFriendSheartForAllFriend();
    static void requestReceiveFriendSheart(int hearts);
    static void requestReadMessage(int umid);
    static void requestDeleteMessage(int umid);
    static void requestReceiveMessage(int umid);

    // --- profile, guest book, invitation and new marks -----------------------------------------
    /** The name travels Base64-encoded. */
    static void requestChangeUserName(const std::string& name);
    /** Written at once. */
    static void requestSetHeadPortrait(int photo, int gender);
    static void requestChangeNewUserState(int step);
    static void requestChoosePlayer(int role);
    /** Acknowledges a new mark of an AirDataType category. */
    static void requestRemoveNewAir(int type, int id);
    static void requestChangeGuestState(int state);
    static void requestGuestToPlayer(int targetUid, const GUEST::AddGuestBook& entry);
    static void requestDeleteGuest(int id);
    /** The code as typed; grants the invitation reward locally. */
    static void requestInvite(const std::string& code);
    /** The same frame without the local reward, for a retry. */
    static void resendInvite(const std::string& code);
    static void requestChangeInvite(int giid);
    /** Makes ZQAccount::setNewuser's stage reports go out through requestChangeNewUserState. */
    static void installNewuserReporter();

    // --- guilds, visit help and ranking rewards ------------------------------------------------
    static void requestCreateGuild(const GUILD::mUserGuild& guild);
    /** Needs the player's guild record; without it nothing is sent. */
    static void requestInfoEditorGuild(const GUILD::mUserGuild& guild);
    /** Needs the player's guild record; without it nothing is sent. */
    static void requestAnnouncementEditorGuild(const GUILD::mUserGuild& guild);
    static void requestDissolutionGuild(int unused);
    static void requestAddGuild(int guid);
    static void requestUserApplyAddGuildState(int uid, int state);
    static void requestExitGuild();
    static void requestAppointment(int uid, int role);
    static void requestKickedOut(int uid);
    static void requestHelpFeed(int kind, int visitedUid, int upid);
    static void requesthelpWater(int kind, int visitedUid, int bdid);
    static void requestGetRunking(int kind, const std::string& key);
    static void requestGetArana(const std::string& key);
    static void requestGetKingDom(const std::string& key);

private:
    static void addCoreRoutes(RouteTable& table);
    static void addSocialRoutes(RouteTable& table);
    static void addProfileRoutes(RouteTable& table);
    static void addGuildRoutes(RouteTable& table);
    /** Reads the answer's listed words and changes nothing. */
    void dealMessageIgnored(CMessage* message);

    void dealMessageUserFriend(CMessage* message);
    void dealMessageUserHashNew(CMessage* message);
    void dealMessageRemoveFriend(CMessage* message);
    void dealMessageUserAddPlayerFriend(CMessage* message);
    void dealMessageUserPassRefuseFriend(CMessage* message);

    void dealMessageChangeUserName(CMessage* message);
    void dealMessageInvite(CMessage* message);

    void dealMessageCreateGuild(CMessage* message);
    void dealMessageGuildChanged(CMessage* message);
    void dealMessageAddGuild(CMessage* message);
    void dealMessageJoinGuildAccepted(CMessage* message);
    void dealMessageUserPetsHelpFeed(CMessage* message);
    void dealMessageFarmHelpWater(CMessage* message);

    static void addPetCareRoutes(RouteTable& table);
    static void addShopRoutes(RouteTable& table);
    static void addRewardRoutes(RouteTable& table);
    /** 391684: the end of the login lists. */
    void dealMessageLoginListsEnd(CMessage* message);

    static void addBuildingRoutes(RouteTable& table);
    /** 391952 [timeBdid, bdid]: the placed building's server id. */
    void dealMessageUserPlaceBuild(CMessage* message);
    /** 391953 and 391954 [w]: read and ignored. */
    void dealMessageUpgradeBuilding(CMessage* message);
    void dealMessageMoveBuilding(CMessage* message);

    static void addResearchRoutes(RouteTable& table);
    /** 391937 and 391938 [n, mUserResearch]: parsed and discarded; the account keeps its prediction. */
    void dealMessageUserResearch(CMessage* message);
    void dealMessageFinishResearch(CMessage* message);
    /** 391948 [w]: read and ignored. */
    void dealMessageBuyResearchQueue(CMessage* message);

    static void addBreedingRoutes(RouteTable& table);
    /** 391972 [w, w], 391973 [w], 391974 [w, w]: read and ignored. */
    void dealMessagePetLove(CMessage* message);
    void dealMessageMakePet100(CMessage* message);
    void dealMessagePetLoveOverMessage(CMessage* message);

    std::string _serverIp;
    int _port = 0;
    std::string _session;
    int _uid = 0;
    ProgressLines _lines;
    Callback _callback;
};
