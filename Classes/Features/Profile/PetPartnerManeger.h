// PetPartnerManeger: another player's window: an information tab (card and achievements) and a pets tab, filled by its own requests or from an account already held.
#pragma once

#include <memory>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

namespace engine {
class LayerMultiplex;
}
class AchievementManager;
class CMessage;
class PartnerPet;
class PetPartnerInfo;
class PetsManager;
class PlayerInfo;
class ZQAccount;

/**
 * By uid the window asks for the profile and the achievements at once and for the pets and the
 * battle teams at the first touch of the pets tab; each pair is applied once both replies are
 * in, in either order. Closing deletes the requests still held, so a later reply reaches no
 * one. The profile record and the private achievement and pet managers live as long as the
 * window. From an account nothing is asked. Main thread only.
 */
class PetPartnerManeger : public BaseWindow, public TableDelegate, public MessageRequestDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "PetPartnerManeger";
    static constexpr int kInfoTab = 0;
    static constexpr int kPetsTab = 1;

    static constexpr int kInfoRequest = 326703;
    static constexpr int kPetsRequest = 326704;
    static constexpr int kAchievementsRequest = 326706;
    static constexpr int kTeamsRequest = 326707;
    static constexpr int kInfoReply = 391981;
    static constexpr int kPetsReply = 391982;
    static constexpr int kAchievementsReply = 391984;
    static constexpr int kTeamsReply = 391985;

    /** A new autoreleased window asking about that player (nothing for 0 or less); null when it cannot be set up. */
    static PetPartnerManeger* createInfo(int uid);
    /** The same around an account already held, asking nothing; null without one. */
    static PetPartnerManeger* createInfo(ZQAccount* account);

    /**
     * Fills the record from a player-information reply read from its first body byte and returns
     * the pet count in front of it. A message that does not parse stores its defaults.
     */
    static int fillPlayerInfo(CMessage& reply, PlayerInfo& info);

    void tableIndex(TableUi* bar) override;
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest*) override {}
    void windowMoveOver() override {}

    /** The player shown: the target uid, or the account's. */
    int getUid() const;
    TableUi* getTabBar() const { return _bar; }
    engine::LayerMultiplex* getPages() const { return _pages; }
    PetPartnerInfo* getInfoPage() const { return _infoPage; }
    PartnerPet* getPetsPage() const { return _petsPage; }
    const PlayerInfo* getPlayerInfo() const { return _info.get(); }
    AchievementManager* getAchievementManager() const { return _achievements; }
    PetsManager* getPlayerPets() const { return _pets; }
    const std::vector<int>& getPartnerIds() const { return _partnerIds; }
    /** The tab's waiting indicator (spinner and text), null when none. */
    engine::Node* getWait(int tab) const { return tab == kInfoTab ? _infoWait : _petsWait; }
    MessageRequest* getRequest(int requestId) const;
    bool isInfoShown() const { return _infoShown; }
    bool isPetsShown() const { return _petsShown; }

protected:
    PetPartnerManeger();
    ~PetPartnerManeger() override;

private:
    bool initWithMyvisit(int uid);
    bool initWinthInfo(ZQAccount* account);
    bool initTabs(PetPartnerInfo* info, PartnerPet* pets);
    void requestData();
    void requestPets();
    void showWait(int tab);
    void removeWait(int tab);
    void readInfo(CMessage& reply);
    void readAchievements(CMessage& reply);
    void readPets(CMessage& reply);
    void readTeams(CMessage& reply);
    void showInfoWhenComplete();
    void showPetsWhenComplete();

    int _uid = 0;
    ZQAccount* _account = nullptr;
    TableUi* _bar = nullptr;
    engine::LayerMultiplex* _pages = nullptr;
    PetPartnerInfo* _infoPage = nullptr;
    PartnerPet* _petsPage = nullptr;
    engine::Node* _infoWait = nullptr;
    engine::Node* _petsWait = nullptr;
    std::unique_ptr<PlayerInfo> _info;
    AchievementManager* _achievements = nullptr;
    PetsManager* _pets = nullptr;
    std::vector<int> _partnerIds;
    MessageRequest* _infoRequest = nullptr;
    MessageRequest* _achievementsRequest = nullptr;
    MessageRequest* _petsRequest = nullptr;
    MessageRequest* _teamsRequest = nullptr;
    // Which replies were applied: a repeated reply is not counted twice.
    bool _gotInfo = false;
    bool _gotAchievements = false;
    bool _gotPets = false;
    bool _gotTeams = false;
    int _infoReplies = 0;
    bool _infoShown = false;
    int _petsReplies = 0;
    bool _petsShown = false;
};
