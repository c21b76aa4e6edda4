// GiftLoginUI: the monthly login-reward calendar; GiftCell is a grid row of up to five days, GiftEachCell one day.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class PromptBox;
class ZQGiftLogin;

/** One calendar day as shown. */
struct GiftCellSt {
    static constexpr int kReceived = 0;
    static constexpr int kNormal = 2;
    static constexpr int kSpecial = 3;
    int state = kNormal;
    int day = 0;  // from 1
    int amount = 0;
    int rewardType = 0;  // 1000..1999 a resource, 3000 and above an item
    int rewardId = 0;
    std::string icon;
    bool next = false;  // the day whose reward is received next
};

/** One day: panel "oneNode" with "right" (amount), "image", "title", tick "leftNike" and glow "downSp". */
class GiftEachCell : public BaseButton {
public:
    static GiftEachCell* createCell(const GiftCellSt& day);
    /** Refreshes the look and removes an open tooltip. */
    void updataByCell(const GiftCellSt& day);
    const GiftCellSt& getDay() const { return _day; }
    PromptBox* getTooltip() const { return _tooltip; }
    /** "500" for type 1000, "X 3" otherwise. */
    static std::string amountText(int rewardType, int amount);
    ~GiftEachCell() override;

protected:
    GiftEachCell() = default;

private:
    bool initDay(const GiftCellSt& day);
    void giftCellMake();
    void showTooltip();
    void removeTooltip();

    GiftCellSt _day;
    PromptBox* _tooltip = nullptr;
};

/** A grid row: day cells tagged 0 to 4. */
class GiftCell : public engine::Node {
public:
    static constexpr size_t kPerRow = 5;
    /** Null for more than five days. */
    static GiftCell* createCell(const engine::Size& size, const std::vector<GiftCellSt>& days);
    /** Hides the day cells and fills them again; false for more than five days. */
    bool Update(const std::vector<GiftCellSt>& days);

protected:
    GiftCell() = default;
};

/**
 * The month's rewards, one per login-gift row, and the button that receives today's one (once:
 * after it was taken the button only closes the window). Gift rows and the month record are
 * read by index only where they exist. Main thread only.
 */
class GiftLoginUI : public BaseWindow, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kName = "GiftLoginUI";
    static constexpr const char* kReceiveName = "receiveBtn";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static GiftLoginUI* createUI();

    /** The days of the calendar from the gift rows (in order) and the month record. */
    static std::vector<GiftCellSt> makeDays(const std::vector<ZQGiftLogin*>& rows, const std::vector<int>& month);

    void scrollViewDidScroll(ScrollViewPet* view) override { (void)view; }
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override { (void)table, (void)cell; }
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    void btnCallBack(engine::Ref* sender, TouchType type);
    const std::vector<GiftCellSt>& getDays() const { return _days; }
    TableViewPet* getTable() const { return _table; }

protected:
    GiftLoginUI() = default;
    ~GiftLoginUI() override = default;

private:
    bool Init();
    void InitMainScrollView();

    std::vector<GiftCellSt> _days;
    TableViewPet* _table = nullptr;
};
