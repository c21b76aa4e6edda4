// ActiveUserLayer: the travel list: asks the game server for ten active players and lists them, each with a visit button.
#pragma once

#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class CMessage;
class ZQAccount;
class ZQActiveUser;
namespace engine {
class Label;
}

/**
 * Each entry into the scene asks for the list again (326941 [uid, 10], answered by 392221);
 * nothing is cached. While visiting, the visited player is left out. A visit button posts
 * "VISITPARTNER_ACTIVITY" with the row's player id, which makes the visit a travel. The window
 * owns its rows and its request; leaving the scene detaches the request, so no reply reaches a
 * closed window. Main thread only.
 */
class ActiveUserLayer : public BaseWindow,
                        public TableViewPetDelegate,
                        public TableViewPetDataSource,
                        public MessageRequestDelegate {
public:
    static constexpr const char* kName = "ActiveUserLayer";
    static constexpr int kRequestId = 326941;
    static constexpr int kReplyId = 392221;
    static constexpr int kAskedFor = 10;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static ActiveUserLayer* createActiveUserLayer();

    /**
     * The rows of a reply body after the frame header: [u32 skipped][u32 n][u32 n][n bytes of
     * FUNCTION::mActivityUser]; a block that does not fit, disagrees or does not parse gives
     * none. Texts are decoded (a malformed one shows empty, an empty signature the default
     * text); the row of `visited` (null: nobody) is skipped. New records, autoreleased.
     */
    static std::vector<ZQActiveUser*> readRows(CMessage& reply, const ZQAccount* visited);

    void finishMessage(MessageRequest* request) override;
    /** A "TXT_GET_DATA_FAILED" text with a retry button that asks again. */
    void failMessage(MessageRequest* request) override;
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void onEnter() override;
    void onExit() override;

    /** Posts the visit of the button's tag. */
    static void visitButtonTouch(engine::Ref* button);

    const std::vector<ZQActiveUser*>& getRows() const { return _rows; }
    MessageRequest* getRequest() const { return _request; }
    TableViewPet* getTable() const { return _table; }
    engine::Node* getSpinner() const { return _spinner; }
    engine::Label* getWaitLabel() const { return _waitLabel; }
    engine::Label* getFailLabel() const { return _failLabel; }
    ButtonNormal* getRetryButton() const { return _retryButton; }

protected:
    ActiveUserLayer() = default;
    ~ActiveUserLayer() override;
    bool initLayer();
    void sendMessage();
    void initData();

private:
    void setRows(std::vector<ZQActiveUser*> rows);
    void clearWaiting();
    void clearFailure();

    engine::Size _rowSize;
    std::vector<ZQActiveUser*> _rows;  // each retained
    MessageRequest* _request = nullptr;  // owned
    TableViewPet* _table = nullptr;
    engine::Node* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    engine::Label* _failLabel = nullptr;
    ButtonNormal* _retryButton = nullptr;
};
