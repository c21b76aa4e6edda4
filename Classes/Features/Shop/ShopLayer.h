// ShopLayer: the shop window; so far its window, the arguments it was opened with, its cell refreshes and the claim of background store orders.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

/**
 * The shop's goods lists are not built yet: the window is an empty big window named
 * "ShopLayer" that keeps what it was opened with (mode 1005 the energy goods, 1008 the
 * real-money goods, 0 all classes; the goods-class tab; the analytics source; the flag).
 * A refresh of its goods cells is recorded. When it is destroyed it claims the store orders
 * that arrived in the background (UniqueID_Data's pending purchase ids, each by its C atoi
 * value) from the game server and empties that list.
 */
class ShopLayer : public BaseWindow {
  public:
    static constexpr const char* kName = "ShopLayer";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static ShopLayer* createShopLayer(int mode, int tab, int source, bool flag);
    ~ShopLayer() override;

    int getMode() const { return _mode; }
    int getTab() const { return _tab; }
    int getSource() const { return _source; }
    bool getFlag() const { return _flag; }

    /** Refreshes the goods cells (every cell when forced). */
    void updateCell(float dt, bool force);
    struct UpdateCall {
        float dt;
        bool force;
    };
    const std::vector<UpdateCall>& getUpdateCalls() const { return _updateCalls; }

  private:
    ShopLayer() = default;
    int _mode = 0;
    int _tab = 0;
    int _source = 0;
    bool _flag = false;
    std::vector<UpdateCall> _updateCalls;
};
