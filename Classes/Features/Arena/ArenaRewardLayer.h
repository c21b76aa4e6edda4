// ArenaRewardLayer: the ranking rewards window: the player's past places of one ranking, each with the reward of its tier.
#pragma once

#include <string>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class CMessage;
class RewardData;
namespace engine {
class Label;
}
namespace FUNCTION {
class mHelperRankingRewards;
}
namespace GUILD {
class mArenaRankingRewards;
class mGuildHelperRanking;
}

/** One tier of a reward table: `amount` of resource or item `type` for places up to `rank`. */
struct RewardTier {
    int rank = 0;
    int type = 0;
    int amount = 0;
    bool operator==(const RewardTier&) const = default;
};

/**
 * One window for the three rewarded rankings (type 0 arena daily, 1 helper daily and weekly,
 * 2 kingdom weekly). Once slid in it asks the server for the player's places of its type and
 * period, reads the reward table of that type and period from the global values and lists the
 * places with their rewards. It owns its places (and their tiers) and its pending request; on
 * closing it drops the request (a late answer reaches nothing) and releases the places before
 * the opener's close callback runs. Main thread only.
 */
class ArenaRewardLayer : public BaseWindow,
                         public TableViewPetDelegate,
                         public TableViewPetDataSource,
                         public MessageRequestDelegate,
                         public WinddowDelegate {
public:
    static constexpr int kArena = 0;
    static constexpr int kHelper = 1;
    static constexpr int kKingdom = 2;
    static constexpr int kRequirementsTag = 10;
    static constexpr int kRowTag = 321;
    static constexpr const char* kName = "ArenaRewardLayer";

    /** A new autoreleased window of that type, not yet shown; null for another type. */
    static ArenaRewardLayer* createArenaRewardLayer(int type);

    /**
     * The tiers of a reward table text: a JSON array whose string elements hold decimal
     * integers separated by ",", all read as one list three at a time (threshold rank, type,
     * amount; a last incomplete triple is ignored, other elements skipped), sorted by rank.
     * A text that does not parse logs "json 出错" and gives none.
     */
    static std::vector<RewardTier> readRewardTiers(const std::string& text);
    /** The tiers of this window's reward table (type, and period for the helper ranking); the argument is not used. */
    std::vector<RewardTier> rewarResouer(int unused) const;

    void requestData(int period);
    void dailyTouch();
    void weekTouch();
    void infoTouch();

    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;
    void finishMessage(MessageRequest* request) override;
    /** The helper request's failure: a "TXT_GET_DATA_FAILED" text that resends once on a touch. */
    void failMessage(MessageRequest* request) override;

    void dealMessageArena(const GUILD::mArenaRankingRewards& message);
    void dealMeassageHelp(const FUNCTION::mHelperRankingRewards& message);
    void dealMessageKingdom(const GUILD::mGuildHelperRanking& message);

    int getType() const { return _type; }
    int getPeriod() const { return _period; }
    int getLastRewardedRank() const { return _lastRewardedRank; }
    const std::vector<RewardData*>& getShownPlaces() const { return _shown; }
    MessageRequest* getRequest() const { return _request; }
    ButtonNormal* getDailyButton() const { return _dailyButton; }
    ButtonNormal* getWeekButton() const { return _weekButton; }
    ButtonNormal* getInfoButton() const { return _info; }
    engine::Label* getHeading() const { return _heading; }
    TableViewPet* getTable() const { return _table; }
    engine::Label* getRequirements() const { return _requirements; }
    engine::Node* getSpinner() const { return _spinner; }
    engine::Label* getWaitText() const { return _waitText; }
    engine::Label* getFailText() const { return _failText; }

protected:
    ArenaRewardLayer() = default;
    ~ArenaRewardLayer() override;
    bool initData(int type);
    void createButton();
    void dealMessage();

private:
    void sendRequest(int period);
    void showWaiting();
    void clearWaiting();
    void dropRequest();
    void releasePlaces();
    /** A place of a reply row, its reward chosen from `tiers` (sorted); autoreleased. */
    RewardData* makePlace(const std::string& time, int ranking, int value, int receive,
                          const std::vector<RewardTier>& tiers);
    void setPlaces(std::vector<RewardData*>& list, std::vector<RewardData*> places);
    void showList();

    int _type = kArena;
    int _period = 0;
    int _requestedPeriod = 0;
    engine::Size _rowSize;
    std::vector<RewardData*> _shown;  // each retained
    std::vector<RewardData*> _dailyPlaces;  // helper ranking only; each retained
    std::vector<RewardData*> _weeklyPlaces;
    MessageRequest* _request = nullptr;  // owned
    engine::Node* _spinner = nullptr;
    engine::Label* _waitText = nullptr;
    engine::Label* _failText = nullptr;
    TableViewPet* _table = nullptr;
    engine::Label* _requirements = nullptr;
    ButtonNormal* _dailyButton = nullptr;
    ButtonNormal* _weekButton = nullptr;
    ButtonNormal* _info = nullptr;
    engine::Label* _heading = nullptr;
    int _lastRewardedRank = 0;
    bool _replyDaily = true;
};
