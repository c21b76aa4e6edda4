// ChatLayer: the chat window: entering a room, the striped rows, older and pushed lines, channels, the private addressee, the player menu and sending.
#pragma once

#include <string>
#include <vector>

#include "Features/Kingdom/KeyboardShield.h"
#include "Features/Social/ChatDataInfo.h"
#include "UI/BaseWindow.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"
#include "engine/text/EditBox.h"

class ButtonNormal;
class ButtonWithResCenter;
class ChatCell;
class ChatData;
namespace engine {
class Label;
class LayerColor;
}
namespace GameData {
class Chatroom;
}

/**
 * The window keeps a reference to every line it shows, so a room change in the model (which
 * releases the model's lines) never leaves a row on a freed line; it empties its rows whenever
 * it asks the model for another room. Lines and names from the chat server are shown as text,
 * never read as a format. A room id of 0 or less, or one without its chat-room row, counts as
 * none and ends at "GLOBAL_CHAT_ROOM_DEFAULT_RMID". Answers that arrive once the window (tag
 * 2001) is no longer open are not applied. Main thread only.
 */
class ChatLayer : public BaseWindow,
                  public engine::EditBoxDelegate,
                  public MenuListDelegate,
                  public TableViewPetDelegate,
                  public TableViewPetDataSource,
                  public WinddowDelegate,
                  public ChatDataInfoDelegate {
public:
    static constexpr const char* kName = "ChatLayer";
    static constexpr int kWindowTag = 2001;
    static constexpr int kRowTag = 147;
    static constexpr int kInputTag = 124;
    static constexpr int kSpinnerTag = 126;
    static constexpr int kShieldTag = 1024;
    static constexpr int kGuestDialogTag = 842;
    static constexpr int kSendId = 783619;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up or a chat
     *  window is already listed (sliding in included) and not closing. */
    static ChatLayer* createChat();
    virtual bool initWithChat();

    // The input box.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;

    // The channel menu and the player menu.
    void menuListIndex(MenuList* list) override;
    void menuListCloseDelegate() override;
    void menuListClose() override;

    // The list.
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    // The window's own slide and close.
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;

    // The chat model.
    void message(ChatDataInfo* model) override;
    void updataMeassage(ChatDataInfo* model) override;
    void addMeassageChat(ChatDataInfo* model) override;
    void contentChatServerFailure(ChatDataInfo* model) override;
    void changeChatRoomFailure(ChatDataInfo* model) override;

    /** The touch listener on the content: a touch begins (world space) and ends. */
    void touchBegan(const engine::Vec2& location);
    void touchEnded();
    /** The buttons. */
    void channelButtonPressed();
    void sendButtonPressed();
    void retryPressed();
    /** A row's name was tapped. */
    void nameTapped(engine::Label* name);

    const std::vector<ChatData*>& getRows() const { return _rows; }
    TableViewPet* getList() const { return _list; }
    engine::EditBox* getInputBox() const { return _inputBox; }
    ButtonNormal* getSendButton() const { return _sendButton; }
    ButtonWithResCenter* getChannelButton() const { return _channelButton; }
    engine::LayerColor* getInputCover() const { return _inputCover; }
    engine::Node* getInputPanel() const { return _panel; }
    engine::Label* getChannelLabel() const { return _channelLabel; }
    engine::Label* getTipLabel() const { return _tipLabel; }
    engine::Label* getEnteringLabel() const { return _enteringLabel; }
    engine::Label* getFailureLabel() const { return _failLabel; }
    ButtonNormal* getRetryButton() const { return _retryButton; }
    engine::Label* getPullLabel() const { return _pullLabel; }
    engine::Node* getNameTag() const { return _nameTag; }
    MenuList* getChannelMenu() const { return _channelMenu; }
    MenuList* getPlayerMenu() const { return _playerMenu; }
    const std::vector<int>& getChannelRooms() const { return _channelRooms; }
    const std::string& getTargetName() const { return _targetName; }
    int getTargetUid() const { return _targetUid; }
    bool isHeaderRow() const { return _headerRow; }
    int getSelectedRow() const { return _selectedRow; }
    bool areCellTouchesOn() const { return _cellTouchesOn; }
    /** The row drawn at that index in view, or null. */
    ChatCell* rowAt(ssize_t index) const;

    /** The room the window opens in: the stored one, unless it is none or the kingdom room
     *  without a kingdom; then the language's, else the default room. */
    static int openingRoom();

protected:
    ChatLayer() = default;
    ~ChatLayer() override;

private:
    bool isOpen() const;
    const GameData::Chatroom* room(int rmid) const;
    std::string roomName(int rmid) const;
    void showEntering(int rmid);
    void removeEntering();
    void createUpLabel(int rmid);
    void createButtonandBox();
    void createTableview();
    void gateSending();
    void removeFailure();
    void scrollToBottom();
    void startTimeRefresh();
    void refreshTimes();
    /** Replaces the rows by these lines, each retained. */
    void setRows(const std::vector<ChatData*>& lines);
    void clearRows();
    void enterRoom(int rmid);
    void changeChnnel(int rmid);
    void startOlderLoad();
    void removePullLabel();
    void openChannelMenu();
    void createTouchCellIdx(ChatCell* row, int sender);
    void playerChoice(int item, int uid);
    void befriend(int uid);
    void closePlayerMenu();
    void resetInputBox();
    void dropAddressee();
    void deleteName(float dt);
    void layoutForGrowth(float growth);
    void placeBanner();
    void showInviteDialog(const std::string& code);
    void sendLine(const std::string& text);
    bool guestDialogOpen() const;

    std::vector<ChatData*> _rows;  // each retained
    int _selectedRow = -1;
    bool _headerRow = false;
    int _parityOffset = 0;
    engine::Color3B _savedRowColor;
    bool _pullArmed = false;
    bool _touchInList = false;
    bool _touchBeganInside = false;
    bool _cellTouchesOn = true;
    bool _menuJustClosed = false;
    bool _visitChosen = false;
    bool _sendingAllowed = true;
    bool _refreshing = false;
    bool _watchingName = false;
    engine::Vec2 _homePosition;
    MenuList* _channelMenu = nullptr;
    MenuList* _playerMenu = nullptr;
    int _menuUid = 0;
    std::vector<int> _channelRooms;
    std::string _targetName;
    int _targetUid = 0;
    engine::Node* _nameTag = nullptr;
    engine::Node* _nameBg = nullptr;
    engine::Node* _spinner = nullptr;
    engine::Label* _enteringLabel = nullptr;
    engine::Label* _failLabel = nullptr;
    ButtonNormal* _retryButton = nullptr;
    engine::Label* _channelLabel = nullptr;
    engine::Label* _tipLabel = nullptr;
    engine::Label* _pullLabel = nullptr;
    engine::Node* _panel = nullptr;
    ButtonWithResCenter* _channelButton = nullptr;
    ButtonNormal* _sendButton = nullptr;
    engine::EditBox* _inputBox = nullptr;
    engine::LayerColor* _inputCover = nullptr;
    TableViewPet* _list = nullptr;
    float _growth = 0.f;
    KeyboardShield _shield{kShieldTag};  // an edit that never ended leaves no frozen screen
};
