// GemTreeUI: the gem tree window: the friends' gift count, collecting the ripe tree, and the social-network friends who can be sent gems.
#pragma once

#include "Features/Shop/GemTreeCell.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

#include <string>
#include <vector>

class ButtonNormal;
class CMessage;
class LoadingSprite;
class ZQUserBuilding;

/**
 * Opened for the player's tree building (not owned). The count request is the window's own and
 * its reply rebuilds the gift panel and the result area; the collection is sent without awaiting
 * a reply and applied at once. Signed in to the social network, the friends come from the
 * account web service; its requests are dropped with the window. Main thread only.
 */
class GemTreeUI : public BaseWindow, public TableViewPetDataSource, public MessageRequestDelegate {
public:
    static constexpr const char* kName = "GemTreeUI";
    static constexpr int kCountRequest = 326925;
    static constexpr int kCountReply = 392205;
    static constexpr int kCollectRequest = 326930;
    static constexpr int kGems = 1001;
    static constexpr int kRipeTag = 5;
    static constexpr int kGreyTag = 10;
    static constexpr int kResultTag = 201;
    static constexpr int kRowTag = 147;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static GemTreeUI* createGemTreeUI(ZQUserBuilding* building);
    /** The count of a 392205 reply: [skipped][count]; 0 when it is short or negative. */
    static int readGiftCount(CMessage& reply);
    /** The amount text of a ripe tree: "0", the one that is not 0, or "count+yield". */
    static std::string amountText(int count, int yield);

    ZQUserBuilding* getBuilding() const { return _building; }

    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* /*request*/) override {}

    void timeEndCall(engine::Node* sender);
    void collectBtnCallBack(engine::Ref* sender);
    void initRightDownBtnByPos(const engine::Vec2& p);

    // The friend gifts.
    void reqFacebookFriends();
    void recFacebookFriends(const std::string& text, int status);
    void setSendAllBtnColor();
    void sendAllBtnCallBack(engine::Ref* sender);
    void reqAllGems();
    void recAllGems(const std::string& /*text*/, int /*status*/) {}
    /** The gift for `record` was refused: it is ready again and its row, when shown, shows it. */
    void giftRefused(const GemTreeCellSt* record);

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    int getGiftCount() const { return _giftCount; }
    int getYield() const { return _yield; }
    ButtonNormal* getCollectButton() const { return _collectButton; }
    const std::vector<GemTreeCellSt*>& getFriends() const { return _friends; }
    bool isListValid() const { return _listValid; }
    TableViewPet* getTable() const;

protected:
    GemTreeUI() = default;
    ~GemTreeUI() override;

private:
    bool initTree(ZQUserBuilding* building);
    void InitRightUp(int n);
    void initVipAndStr();
    void initRightMiddleWithOutMsg();
    void sendMsgToGetGemsCount();
    void countMessageBack();
    void initRightMiddleWithMsg(int count, int yield);
    void collectOverSet();
    int collectable() const;
    void InitMiddle();
    void mainBtnCallBack();
    void initUpInviteCell();
    void inviteBtnCallBack();
    void InitMainScrollView();
    void dropTable();
    void clearFriends();
    void showListNote(const std::string& key, bool retry);
    engine::Vec2 captionBottom() const;
    bool sendAllUnlocked() const;

    ZQUserBuilding* _building = nullptr;
    MessageRequest* _countRequest = nullptr;
    int _giftCount = 0;
    int _yield = 0;
    ButtonNormal* _collectButton = nullptr;
    std::vector<GemTreeCellSt*> _friends;
    bool _listValid = false;
    LoadingSprite* _listSpinner = nullptr;
};
