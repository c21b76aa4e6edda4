// ShopLayer: the shop window: goods classes as tabs, goods cards two to a column, the five resource bars and the purchases.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/TableUi.h"
#include "UI/TableViewPet.h"

class LabelProgressLayer;
class ShopItemButton;
class ShopViewCell;
class ZQUserGoods;

/**
 * A big window named "ShopLayer". Mode 1008 lists the real-money class, 1005 the energy goods,
 * 0 every class (falling back to 1008 while the shop function is locked or the first chapter is
 * new). A card touch runs a fixed order of checks and then claims the daily reward, starts a
 * store purchase or asks for confirmation; the confirmation buys with the goods' pay-mode
 * resource or leads to the go-to-shop prompt. Clocked cards are refreshed every second. When
 * it is destroyed it claims the store orders that arrived in the background (UniqueID_Data's
 * pending purchase ids, each by its C atoi value) and empties that list. The goods records
 * belong to the goods manager; limits checked here are a courtesy, the server decides. Main
 * thread only.
 */
class ShopLayer : public BaseWindow,
                  public TableViewPetDelegate,
                  public TableViewPetDataSource,
                  public TableDelegate,
                  public DialogDelegate,
                  public WinddowDelegate {
public:
    static constexpr const char* kName = "ShopLayer";
    static constexpr int kRealMoneyMode = 1008;
    static constexpr int kEnergyMode = 1005;

    /** A new autoreleased window, not yet shown; null when its layout fails. */
    static ShopLayer* createShopLayer(int mode, int goodsClassId, int source, bool ownDelegate);
    ~ShopLayer() override;

    // The arguments it was opened with.
    int getMode() const { return _openMode; }
    int getTab() const { return _goodsClassId; }
    int getSource() const { return _source; }
    bool getFlag() const { return _ownDelegate; }

    /** The mode in force after the fallback. */
    int getShownMode() const { return _mode; }
    int getTableIndex() const { return _tabIndex; }
    /** Selects that tab and reloads as if the player had chosen it. */
    void setTableIndex(int index);
    /** Refreshes the visible cards whose state runs on a clock (every visible card when forced). */
    void updateCell(float dt, bool force);
    void updateCell(float dt) { updateCell(dt, false); }
    /** The card showing that goods among the cells that exist, or null. */
    ShopItemButton* getShopItemForGoodsId(int goodsid) const;

    TableUi* getTabBar() const { return _tabs; }
    TableViewPet* getGoodsList() const { return _list; }
    const std::vector<ZQUserGoods*>& getGoods() const { return _goods; }
    /** Food, gold coins, hearts, energy, gems. */
    LabelProgressLayer* getBar(int index) const;
    /** The open purchase confirmation, or null. */
    CommonDialog* getConfirmDialog() const;

    void closeButtonTouch(engine::Ref* sender) override;
    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableIndex(TableUi* bar) override;
    virtual bool getGemsAndHearts() const { return _gemsAndHearts; }
    virtual void setGemsAndHearts(bool on) { _gemsAndHearts = on; }
    virtual int getMgoodsId() const { return _mgoodsId; }
    virtual void setMgoodsId(int id) { _mgoodsId = id; }

    void onEnter() override;
    void onExit() override;

protected:
    ShopLayer() = default;

private:
    bool initShop(int mode, int goodsClassId, int source, bool ownDelegate);
    void initData();
    void setGoodsData(int index);
    void createBars();
    void updateTableUi();
    void tick(float dt);
    struct Observed;
    static const Observed* observed(size_t& count);
    void addObservers();
    void removeObservers();
    /** Whether today's energy purchases have reached what the player's VIP level allows. */
    static bool energyAtLimit();
    bool needsRefresh(const ZQUserGoods* goods, bool force) const;
    void openConfirm(ZQUserGoods* goods);
    void pointHandAt(engine::Node* target, engine::Node* parent);

    void onAccountGems(engine::Ref* object);
    void onAccountFood(engine::Ref* object);
    void onAccountEnergy(engine::Ref* object);
    void onAccountHeart(engine::Ref* object);
    void onAccountGcoin(engine::Ref* object);
    void onGemsAndHeartsArrow(engine::Ref* object);
    void onGuideClassify(engine::Ref* object);
    void onGuideGoods(engine::Ref* object);
    void onGuideConfirm(engine::Ref* object);
    void onGuideClose(engine::Ref* object);

    int _openMode = 0;
    int _mode = 0;
    int _goodsClassId = 0;
    int _source = 0;
    bool _ownDelegate = false;
    int _tabIndex = 0;
    std::vector<int> _tabClasses;
    std::vector<ZQUserGoods*> _goods;
    int _cellCount = 0;
    float _cellHeight = 0.f;
    TableUi* _tabs = nullptr;
    TableViewPet* _list = nullptr;
    std::vector<LabelProgressLayer*> _bars;
    int _touchedGoodsId = 0;
    CommonDialog* _confirm = nullptr;  // only read while the window stack lists it (getConfirmDialog)
    bool _gemsAndHearts = false;
    int _mgoodsId = 0;
};
