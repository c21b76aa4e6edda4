// GuildLogManagerNode: the join applications under the logs tab's manage filter, accepted within the member limit or refused; with GuildApplyCell.
#pragma once

#include "Features/Kingdom/GuildLogsNode.h"
#include "UI/BaseButton.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <vector>

class ButtonNormal;
class GuildLogData;
namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

/** One application row with its accept and refuse buttons. It keeps the entry's id and time, never the entry. */
class GuildApplyCell : public engine::Node {
public:
    static constexpr int kTag = 124;
    static constexpr const char* kName = "myCell";
    using Listener = std::function<void(engine::Ref* cell, TouchType type)>;

    static GuildApplyCell* createApplyCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color);
    void updateApplyCell(const GuildLogData* entry, const engine::Color3B& color);
    void addCallBack(Listener listener) { _listener = std::move(listener); }
    void updataTimeLabel(int now);
    /** Swaps the background between the two row colours. */
    void setBGColor();
    /** A button's release: `accept` 1 or 0. */
    void yesOrNoBtnCallBack(int accept);

    /** The row number. */
    virtual int getId() const { return _row; }
    virtual void setId(int row) { _row = row; }
    /** The answer: 1 accept, 0 refuse. */
    virtual int getState() const { return _state; }
    virtual void setState(int state) { _state = state; }
    /** The application's id. */
    virtual int getFuid() const { return _fuid; }
    virtual void setFuid(int fuid) { _fuid = fuid; }

    ButtonNormal* getYesButton() const { return _yes; }
    ButtonNormal* getNoButton() const { return _no; }
    engine::LayerColor* getBackground() const { return _background; }
    bool isLoadingRow() const { return _loading; }

protected:
    GuildApplyCell() = default;

private:
    bool initApplyCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color);

    engine::LayerColor* _background = nullptr;
    engine::Label* _time = nullptr;
    engine::Label* _sentence = nullptr;
    engine::Sprite* _windmill = nullptr;
    ButtonNormal* _yes = nullptr;
    ButtonNormal* _no = nullptr;
    engine::Color3B _color;
    Listener _listener;
    int _row = 0;
    int _state = 0;
    int _fuid = 0;
    int _entryId = 0;
    int _creattime = 0;
    bool _loading = false;
};

/**
 * The applications page, a child of the logs tab that owns the entries. An answered row goes at
 * once, whatever the server says; while it slides out no other answer is taken, so the entry
 * removed is always the one answered. Main thread only.
 */
class GuildLogManagerNode : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kUpdateNotification = "Guild_info_updata";
    static constexpr int kAcceptUpdate = 200;
    static constexpr const char* kDonateHint = "DanateGems_Arrow";

    static GuildLogManagerNode* createNode(const engine::Size& size, const std::vector<GuildLogData*>& entries);
    /** The logs tab's entries changed. */
    void updataManagerNode(const std::vector<GuildLogData*>& entries);
    /** A row's answer. */
    void dealMessage(engine::Ref* cell, TouchType type);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded();

    const std::vector<GuildLogData*>& getEntries() const { return _entries; }
    TableViewPet* getTable() const { return _table; }
    int getSelected() const { return _selected; }
    bool isRemoving() const { return _removing != nullptr; }
    LogPull& getPull() { return _pull; }

protected:
    GuildLogManagerNode() = default;

private:
    bool initManagerNode(const engine::Size& size, const std::vector<GuildLogData*>& entries);
    void initScrollView();
    void createDeleteCell();
    void delegateSender();
    void overAction();
    void stopRowMoves();
    void updataTime(float dt);
    void tick();
    void showFullDialog();

    TableViewPet* _table = nullptr;
    std::vector<GuildLogData*> _entries;
    int _selected = -1;
    const GuildLogData* _removing = nullptr;
    LogPull _pull;
};
