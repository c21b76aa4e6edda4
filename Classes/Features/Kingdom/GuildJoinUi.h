// GuildJoinUi: the kingdom list page: the global and the local list fetched once each, the search by name, and rows that open the preview.
#pragma once

#include "Net/MessageRequest.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"
#include "engine/text/EditBox.h"

#include "user_guild.pb.h"

#include <string>

class ButtonNormal;
class LoadingSprite;
namespace engine {
class Label;
}

/** One kingdom row (636 x 100): badge, level, name, member count, join type and an activity badge. */
class GuildJoinCell : public engine::Node {
public:
    static GuildJoinCell* createCell(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size);
    /** Refills a reused row. */
    void updateByData(const GUILD::mGuildInfoList_guildInfo& entry);
    const GUILD::mGuildInfoList_guildInfo& getEntry() const { return _entry; }

protected:
    GuildJoinCell() = default;

private:
    bool initCell(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size);
    void place();

    GUILD::mGuildInfoList_guildInfo _entry;
};

/**
 * A page of the no-kingdom window. Its three requests are its own and released when answered
 * or when the page goes, so no reply reaches a page that is gone. Main thread only.
 */
class GuildJoinUi : public engine::Node,
                    public engine::EditBoxDelegate,
                    public TableViewPetDelegate,
                    public TableViewPetDataSource,
                    public MessageRequestDelegate {
public:
    static constexpr int kListRequest = 327432;
    static constexpr int kListReply = 392712;
    static constexpr int kSearchRequest = 327436;
    static constexpr int kSearchReply = 392716;
    static constexpr int kKeywordMinBytes = 3;
    static constexpr int kKeywordMaxBytes = 18;

    /** A page of `size` that asks for the global list at once, or null. */
    static GuildJoinUi* createGuildJoinUiNode(const engine::Size& size);

    // The list buttons and the search button.
    void golbalBtnCallBack();
    void localBtnCallBack();
    void serachBtnCallBack();

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;

    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;

    const GUILD::mGuildInfoList& getShownList() const { return _shown; }
    TableViewPet* getTable() const { return _table; }
    engine::Label* getEmptyLabel() const { return _emptyLabel; }
    engine::EditBox* getSearchBox() const { return _box; }
    bool isWaiting() const { return _spinner != nullptr; }

protected:
    GuildJoinUi() = default;
    ~GuildJoinUi() override;

private:
    bool initGuildJoinUi(const engine::Size& size);
    void initRightUpArea();
    void initrightDownTipBtn();
    void sendMsgToGetData(int kind);
    void showList(const GUILD::mGuildInfoList& list, const char* emptyKey);
    void GuildListZeroState(int state);
    void initTablView(bool show);
    void showWait();
    void removeWait();

    GUILD::mGuildInfoList _global, _local, _search, _shown;
    bool _globalRequested = false;
    bool _localRequested = false;
    std::string _keyword;
    MessageRequest* _globalRequest = nullptr;
    MessageRequest* _localRequest = nullptr;
    MessageRequest* _searchRequest = nullptr;
    ButtonNormal* _globalButton = nullptr;
    ButtonNormal* _localButton = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    engine::Label* _emptyLabel = nullptr;
    engine::Label* _placeholder = nullptr;
    engine::EditBox* _box = nullptr;
    TableViewPet* _table = nullptr;
};
