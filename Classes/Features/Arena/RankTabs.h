// RankTabs: the four tabs of the ranking window: arena, helper, player and kingdom rankings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Features/Arena/RankData.h"
#include "Net/MessageRequest.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Layer.h"

class ButtonNormal;
class CMessage;
#include "UI/LoadingSprite.h"
namespace engine {
class Label;
}

/**
 * What the ranking tabs share: lists fetched once per window and kept, the pending requests
 * (each released by its own answer, or with the tab), the list view over a copy of the chosen
 * list, the spinner, the own-place box and the retry text. A tab is in the scene only while
 * shown. Main thread only.
 */
template <class Row>
class RankTab : public engine::Layer, public TableViewPetDataSource, public TableViewPetDelegate {
public:
    static constexpr int kRequestId = 327179;
    static constexpr int kReplyId = 392459;
    static constexpr int kListTag = 258;

    void onEnterTransitionDidFinish() override;

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}

    /** The list view, once the first list was shown; null before. */
    TableViewPet* getTable() const { return _table; }
    engine::Node* getSpinner() const { return _spinner; }
    engine::Label* getWaitText() const { return _waitText; }
    engine::Label* getOwnPlaceLabel() const { return _ownLabel; }
    engine::Node* getRankNode() const { return _rankNode; }
    const std::vector<Row>& getShown() const { return _shown; }
    int getChosenList() const { return _chosen; }
    bool isRetryArmed() const { return _retryArmed; }
    ButtonNormal* getHelpButton() const { return _help; }

protected:
    RankTab(int lists, int requestId, int replyId);
    ~RankTab() override;
    bool initTab();

    /** The two request words that pick a list, and the list a reply names (-1: not ours). */
    virtual std::pair<int, int> wireKey(int list) const = 0;
    virtual bool readReply(CMessage& reply, int& list, int& ownPlace) const = 0;
    virtual std::vector<Row> parseRows(CMessage& reply, int list) const = 0;
    /** Whether a request takes answers of lists it did not ask for. */
    virtual bool takesOtherLists() const { return true; }
    /** Whether choosing a list still out keeps the list shown before. */
    virtual bool keepsShownWhileOut() const { return false; }
    virtual void showOwnPlace(int place) = 0;
    virtual void afterShow() {}
    virtual engine::TableViewCell* makeRow(TableViewPet* table, const Row& row) = 0;
    /** The tab's first showing in this window. */
    virtual void firstEntry() = 0;

    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;

    /** Chooses a list and shows it, asks for it, or waits for it. */
    void choose(int list);
    void showList();
    void showLoading();
    void clearLoading();
    void hideTable();
    void send(int list);
    void onReply(MessageRequest* request, int asked);
    /** The failure text that asks again on a touch; the tab's own failure path. */
    void showFailure();
    virtual void retry();
    /** The own-place box with its title at the top right; returns the label. */
    engine::Label* makeOwnPlaceBox(const std::string& titleKey);
    /** The help button in the bottom right corner. */
    void makeHelpButton(const char* faq);
    /** The rewards button of `kind` under `y`; grey when `locked`. */
    ButtonNormal* makeRewardsButton(float y, int kind, const char* badgeKey, bool locked, const char* lockedTip);

    std::vector<RankList<Row>> _lists;
    std::vector<Row> _shown;
    std::vector<std::pair<MessageRequest*, int>> _pending;  // each owned, with the list it asked for
    int _chosen = 0;
    int _requestId;
    int _replyId;
    TableViewPet* _table = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitText = nullptr;
    engine::Label* _ownLabel = nullptr;
    engine::Node* _rankNode = nullptr;
    engine::Node* _ownBox = nullptr;
    ButtonNormal* _help = nullptr;
    bool _retryArmed = false;
    bool _firstEntry = true;
};

/** The tabs that list players, with the row menu on another player's row. */
class PlayerRankTab : public RankTab<QualifyData>, public MenuListDelegate {
public:
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void menuListCloseDelegate() override;
    void menuListIndex(MenuList* list) override;
    void menuListClose() override;

    MenuList* getMenu() const { return _menu; }
    int getSelectedIndex() const { return _selectedIndex; }

protected:
    PlayerRankTab(int lists) : RankTab<QualifyData>(lists, kRequestId, kReplyId) {}
    ~PlayerRankTab() override;
    std::pair<int, int> wireKey(int list) const override;
    bool readReply(CMessage& reply, int& list, int& ownPlace) const override;
    std::vector<QualifyData> parseRows(CMessage& reply, int list) const override;
    /** The list of (item, sub), or -1. */
    virtual int listOf(int item, int sub) const = 0;
    virtual std::pair<int, int> keyOf(int list) const = 0;
    void createMenulist(engine::TableViewCell* cell, bool isFriend);

    QualifyData _selected;
    MenuList* _menu = nullptr;
    int _selectedIndex = -1;
    bool _justClosed = false;
    bool _menuForFriend = false;
};

/** Today's and this week's best arena players (sub-tabs 0 and 1), or the best helpers. */
class QualifyLayer : public PlayerRankTab, public MessageRequestDelegate {
public:
    static QualifyLayer* createQualify();

    void todayButCall(engine::Ref* sender);
    void weekButCall(engine::Ref* sender);
    void finishMessage(MessageRequest*) override {}
    void failMessage(MessageRequest* request) override;
    ButtonNormal* getSubTabButton(int sub) const { return _subButtons[sub]; }
    ButtonNormal* getRewardsButton() const { return _rewards; }

protected:
    explicit QualifyLayer(int item) : PlayerRankTab(2), _item(item) {}
    ~QualifyLayer() override = default;
    bool initQualify();
    void firstEntry() override;
    int listOf(int item, int sub) const override;
    std::pair<int, int> keyOf(int list) const override { return {_item, list}; }
    bool takesOtherLists() const override { return false; }
    void showOwnPlace(int place) override;
    engine::TableViewCell* makeRow(TableViewPet* table, const QualifyData& row) override;
    void pickSub(int sub, engine::Ref* sender);

    int _item;
    ButtonNormal* _subButtons[2] = {nullptr, nullptr};
    ButtonNormal* _rewards = nullptr;
};

/** The helper ranking: hearts received, today and this week. */
class HeIperLayer : public QualifyLayer {
public:
    static HeIperLayer* createHeIper();
    engine::Label* getEmptyText() const { return _emptyText; }

protected:
    HeIperLayer() : QualifyLayer(4) {}
    ~HeIperLayer() override = default;
    void showOwnPlace(int place) override;
    void afterShow() override;
    void retry() override;
    engine::TableViewCell* makeRow(TableViewPet* table, const QualifyData& row) override;

private:
    engine::Label* _emptyText = nullptr;
};

/** Six lists: the world or the own region, by power, tamed pets or level. */
class PlayerLayer : public PlayerRankTab {
public:
    enum RankType { kWorld = 0, kRegion = 1 };
    enum RankItemType { kPower = 1, kTamed = 2, kLevel = 3 };

    static PlayerLayer* createPlayer();
    void reqPlayerData(int region, int item);
    void InfosSender(engine::Ref* sender);
    void ChangeRanking(engine::Ref* sender);
    ButtonNormal* getRegionButton(int region) const { return _regionButtons[region]; }
    ButtonNormal* getItemButton(int item) const { return _itemButtons[item - 1]; }

protected:
    PlayerLayer() : PlayerRankTab(6) {}
    ~PlayerLayer() override = default;
    bool initPlayer();
    void firstEntry() override;
    int listOf(int item, int sub) const override;
    std::pair<int, int> keyOf(int list) const override { return {list % 3 + 1, list / 3}; }
    std::vector<QualifyData> parseRows(CMessage& reply, int list) const override;
    bool keepsShownWhileOut() const override { return true; }
    void showOwnPlace(int place) override;
    engine::TableViewCell* makeRow(TableViewPet* table, const QualifyData& row) override;

private:
    int _region = kWorld;
    int _item = kPower;
    ButtonNormal* _regionButtons[2] = {nullptr, nullptr};
    ButtonNormal* _itemButtons[3] = {nullptr, nullptr, nullptr};
};

/** The kingdoms by help points of this week (type 3), power (2) or level (1). */
class KingDomLayer : public RankTab<KingDomSt>, public MessageRequestDelegate {
public:
    static constexpr int kRequestId = 327688;
    static constexpr int kReplyId = 392968;

    static KingDomLayer* createKingDom();
    void reqMsg(int type);
    void ChangeRanking(engine::Ref* sender);
    void finishMessage(MessageRequest*) override {}
    void failMessage(MessageRequest* request) override;
    ButtonNormal* getTypeButton(int type) const { return _typeButtons[3 - type]; }
    ButtonNormal* getRewardsButton() const { return _rewards; }

protected:
    KingDomLayer() : RankTab<KingDomSt>(3, kRequestId, kReplyId) {}
    ~KingDomLayer() override = default;
    bool initKingDom();
    void firstEntry() override;
    std::pair<int, int> wireKey(int list) const override { return {3 - list, 0}; }
    bool readReply(CMessage& reply, int& list, int& ownPlace) const override;
    std::vector<KingDomSt> parseRows(CMessage& reply, int list) const override;
    void showOwnPlace(int place) override;
    engine::TableViewCell* makeRow(TableViewPet* table, const KingDomSt& row) override;

private:
    ButtonNormal* _typeButtons[3] = {nullptr, nullptr, nullptr};
    ButtonNormal* _rewards = nullptr;
};
