// KingdomNode: the information tab of the kingdom window: the kingdom's values, its announcement, the donation ranking and the member's buttons; with KingDomItemCell.
#pragma once

#include "Model/GuildMembersData.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"

#include <string>
#include <vector>

class ButtonNormal;
namespace GUILD {
class mViewGuildInfo;
}
namespace engine {
class LayerColor;
}

/** One ranking row: level, name and gems donated. Not touchable. */
class KingDomItemCell : public engine::Node {
public:
    static constexpr int kDonatedTag = 10012;
    static KingDomItemCell* createItemCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color);
    void updateItemCell(const GuildMemberData* record, const engine::Color3B& color);
    const engine::Color3B& getRowColor() const { return _color; }

protected:
    KingDomItemCell() = default;

private:
    bool initItemCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color);

    engine::LayerColor* _background = nullptr;
    engine::Color3B _color;
};

/**
 * The first tab. It refreshes the kingdom window's details in place (they are the window's and
 * live as long as it does) and ranks copies of the member store's records, so a refill of the
 * store never leaves a row on a freed record. Its requests, observers and the tutorial hand go
 * with it. Main thread only.
 */
class KingdomNode : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource, public WinddowDelegate,
                    public MessageRequestDelegate {
public:
    static constexpr const char* kUpdateNotification = "Guild_info_updata";
    static constexpr int kFixedRows = 3;

    /** A new autoreleased tab of `size` showing `details` (not owned), or null. */
    static KingdomNode* createKingNode(const engine::Size& size, GUILD::mViewGuildInfo* details, bool king);

    /** Sorts and redraws the ranking and sets the buttons for the player's role. */
    void OnceShow();
    /** Asks for the details again. */
    void updataSys() { createQuest(); }
    /** Drops a pending details request. */
    void dissMissRequest();
    /** Shows fresh details. */
    void dealMessage(GUILD::mViewGuildInfo* details) { updataSelfData(details); }
    bool initRight() { return true; }

    // Button handlers, run when a touch ends on their button.
    void doNateBtnCallBack();
    void leaveBtnCallBack();
    void editBtnCallBack();
    void upBtnCallBack();
    /** "Guild_info_updata": 100 reloads the details, 200 the details and the members. */
    void updataGuildInfo(engine::Ref* boxed);
    /** "DanateGems_ArrowSprite": the hand over the donate button. */
    void addDonateGems(engine::Ref* unused);

    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void windowClose(BaseWindow* window) override;
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;

    bool isKing() const { return _king; }
    const std::string& getAnnouncement() const { return _announcement; }
    const std::vector<GuildMemberData>& getRanking() const { return _ranking; }
    ButtonNormal* getDonateButton() const { return _donate; }
    ButtonNormal* getLeaveButton() const { return _leave; }
    ButtonNormal* getEditButton() const { return _edit; }
    TableViewPet* getTable() const { return _table; }
    /** A refreshed value by its name ("nameLabel", "numberLb", "prores", ...), or null. */
    engine::Node* getValueNode(const std::string& name) const;

protected:
    KingdomNode() = default;
    ~KingdomNode() override;

private:
    bool initKingdomNode(const engine::Size& size, GUILD::mViewGuildInfo* details, bool king);
    void initLeft();
    void createRight();
    void takeRanking();
    void setExpBar(int exp);
    void keepRecordFields();
    void updataSelfData(GUILD::mViewGuildInfo* details);
    void createQuest();
    void createMembersQuest();

    GUILD::mViewGuildInfo* _details = nullptr;
    bool _king = false;
    int _memberCount = 0;
    std::vector<GuildMemberData> _ranking;
    std::string _announcement;
    ButtonNormal* _donate = nullptr;
    ButtonNormal* _leave = nullptr;
    ButtonNormal* _edit = nullptr;
    engine::Node* _left = nullptr;
    engine::Node* _panel = nullptr;
    TableViewPet* _table = nullptr;
    MessageRequest* _detailsRequest = nullptr;
    MessageRequest* _membersRequest = nullptr;
};
