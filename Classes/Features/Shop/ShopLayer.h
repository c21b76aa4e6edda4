// ShopLayer: the shop window; so far only its window and the arguments it was opened with.
#pragma once

#include "UI/BaseWindow.h"

/**
 * The shop's goods lists are not built yet: the window is an empty big window named
 * "ShopLayer" that keeps what it was opened with (mode 1005 the energy goods, 1008 the
 * real-money goods, 0 all classes; the goods-class tab; the analytics source; the flag).
 */
class ShopLayer : public BaseWindow {
public:
    static constexpr const char* kName = "ShopLayer";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static ShopLayer* createShopLayer(int mode, int tab, int source, bool flag);

    int getMode() const { return _mode; }
    int getTab() const { return _tab; }
    int getSource() const { return _source; }
    bool getFlag() const { return _flag; }

private:
    ShopLayer() = default;
    int _mode = 0;
    int _tab = 0;
    int _source = 0;
    bool _flag = false;
};
