// GuildMembersNode: the members tab of the kingdom window (the sortable member table and the role menu); with GuildMembersCell and LabelButton.
#pragma once

#include "Model/GuildMembersData.h"
#include "Net/MessageRequest.h"
#include "UI/BaseButton.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LoadingSprite;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

/** One sortable column header: a caption and an arrow; a release on it calls the listener. Main thread only. */
class LabelButton : public engine::Node {
public:
    using Listener = std::function<void(engine::Ref* sender, TouchType type)>;

    /** A new autoreleased header showing `caption` (`second` is not shown), or null. */
    static LabelButton* create(const std::string& caption, const std::string& second);
    void addTouchEndListener(Listener listener) { _listener = std::move(listener); }
    /** Shown as the current sort or not. */
    void changeColor(bool selected);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Label* getCaption() const { return _caption; }
    engine::Sprite* getArrow() const { return _arrow; }
    engine::LayerColor* getTouchLayer() const { return _touchLayer; }

protected:
    LabelButton() = default;

private:
    bool createEachNode(const std::string& caption);
    bool ancestorsVisible() const;

    engine::Label* _caption = nullptr;
    engine::Sprite* _arrow = nullptr;
    engine::LayerColor* _touchLayer = nullptr;
    Listener _listener;
};

/** One member row. The record is not owned: the tab refills the row whenever it replaces its rows. */
class GuildMembersCell : public engine::Node {
public:
    static constexpr const char* kName = "myCell";
    static GuildMembersCell* createCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color);
    void updateCell(const GuildMemberData* record, const engine::Color3B& color);
    /** The touched-row colour. */
    void changeColor();
    /** The row's own colour again. */
    void restoreColor();
    /** Colours the layer only. */
    void setColor(const engine::Color3B& color) override;
    engine::LayerColor* getLayer() const { return _layer; }
    const GuildMemberData* getRecord() const { return _record; }

protected:
    GuildMembersCell() = default;

private:
    bool initCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color);
    void fill();

    engine::LayerColor* _layer = nullptr;
    const GuildMemberData* _record = nullptr;
    engine::Color3B _color;
};

/**
 * The second tab. It shows copies of the member store's records, so a refill of the store by
 * another page never leaves a row on a freed record; the role flags come from the store with
 * every list. Appointments and kicks are not awaited: the next member list tells what the
 * server did. Main thread only.
 */
class GuildMembersNode : public engine::Node,
                         public TableViewPetDelegate,
                         public TableViewPetDataSource,
                         public MenuListDelegate,
                         public MessageRequestDelegate {
public:
    static constexpr int kRequest = 327443;
    static constexpr int kReply = 392723;
    static constexpr const char* kUpdateNotification = "Guild_info_updata";
    static constexpr int kKickUpdate = 100;
    static constexpr int kMenuZ = 20;
    static constexpr int kColumns = 4;

    /** A new autoreleased tab of `size` that asks for the member list at once, or null. */
    static GuildMembersNode* createMembersNode(const engine::Size& size);

    /** Asks for the member list again. */
    void OnceShow() { createQuest(); }
    /** Drops the pending request. */
    void dissMissRequest();

    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void menuListIndex(MenuList* list) override;
    void menuListCloseDelegate() override;
    void menuListClose() override;
    void finishMessage(MessageRequest* request) override;
    /** Asks again. */
    void failMessage(MessageRequest* request) override;

    /** A header's release: sorts by its column. */
    void touchLabelButton(engine::Ref* header);
    /** Opens the menu for that member at a world point; nothing for the player's own uid. */
    void touchcell(int uid, const engine::Vec2& point);

    TableViewPet* getTable() const { return _table; }
    engine::Node* getHeaderBar() const { return _upNode; }
    LabelButton* getHeader(int kind) const { return kind >= 0 && kind < kColumns ? _headers[kind] : nullptr; }
    const std::vector<GuildMemberData>& getRows() const { return _rows; }
    MenuList* getMenu() const { return _menu; }
    int getChosenUid() const { return _chosen; }
    int getHighlighted() const { return _highlighted; }
    bool isLoading() const { return _spinner != nullptr; }
    bool isKing() const { return _king; }
    bool isDuke() const { return _duke; }

protected:
    GuildMembersNode() = default;
    ~GuildMembersNode() override;

private:
    bool initMembersNode(const engine::Size& size);
    void createQuest();
    void createLoading();
    void removeLoading();
    void dealMessage();
    void takeRows(int kind);
    void initUpNode();
    void initScrollView();
    void selectHeader(int kind);
    void closeMenu();

    void befriend(int uid);
    void addDuck();
    void addCivilians();
    void addKingdom();
    void outKingdom();
    /** The appointment dialog for `role` (0 civilian, 1 king, 2 duke). */
    void appoint(int role);
    std::string highlightedName() const;

    engine::Node* _upNode = nullptr;
    LabelButton* _headers[kColumns] = {};
    TableViewPet* _table = nullptr;
    std::vector<GuildMemberData> _rows;
    bool _king = false;
    bool _duke = false;
    int _chosen = 0;
    int _highlighted = -1;
    bool _acceptTouch = true;
    MenuList* _menu = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    MessageRequest* _request = nullptr;
    // Dialogs may outlive the tab; their buttons check this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
