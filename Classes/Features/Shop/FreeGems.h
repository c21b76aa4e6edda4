// FreeGems: the free-gems window: gems for rewarded videos up to a daily limit, and the invitation code; FreeGemCell is one of its two rows.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class ButtonNormal;

/**
 * Row 0 offers a video (ready, waiting for a channel with a 0.5 s poll, limit reached, or
 * playing behind a spinner); row 1 shares the invitation code or opens the invitation window.
 * Observes "Notif_addGem1" while alive. Main thread only.
 */
class FreeGemCell : public engine::Node {
public:
    static constexpr int kSpinnerTag = 243;
    static constexpr const char* kWatchName = "watchBtn";
    static constexpr const char* kShareName = "shareBtn";
    static constexpr const char* kReceiveName = "receiveBtn";
    static constexpr const char* kCodeName = "incode";
    static FreeGemCell* createCell(const engine::Size& size, int index);
    ~FreeGemCell() override;

    /** Upper case of a to z only. */
    static std::string upperCode(const std::string& code);

    void touchWatchCallback();
    void updateAdStatus(float dt);
    void addGem(engine::Ref* unused);

    ButtonNormal* getWatchButton() const { return _watch; }
    engine::Node* getBackground() const { return _background; }
    bool isLimitReached() const { return _limitReached; }
    bool isNoVideo() const { return _noVideo; }

protected:
    FreeGemCell() = default;

private:
    bool initCell(const engine::Size& size, int index);
    bool createNodeOne();
    bool createNodeTwo();
    void readVideoState();

    engine::Size _size;
    bool _limitReached = false;
    bool _noVideo = false;
    int _channel = -1;
    ButtonNormal* _watch = nullptr;
    engine::Node* _background = nullptr;
};

/** Observes "Notif_addGem" while alive; credits locally and reports the video as [uid] only. Main thread only. */
class FreeGems : public BaseWindow, public TableViewPetDataSource, public TableViewPetDelegate {
public:
    static constexpr const char* kName = "FreeGems";
    static constexpr int kVideoRequest = 326938;
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static FreeGems* createFreeGems();

    /** GLOBAL_MAX_VIDEO_WATCH_TIME and GLOBAL_FINISH_VIDEO_REWARD_NUMBER as numbers (0 for other texts). */
    static int dailyLimit();
    static int gemsPerVideo();

    void addGem(engine::Ref* skipped);

    void scrollViewDidScroll(ScrollViewPet* view) override { (void)view; }
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override { (void)table, (void)cell; }
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override { (void)table; return 2; }

    TableViewPet* getTable() const { return _table; }

protected:
    FreeGems() = default;
    ~FreeGems() override;

private:
    bool initWihtFree();
    TableViewPet* _table = nullptr;
};
