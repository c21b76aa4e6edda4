// GotoShopLayer: the offer to go to the gem shop when gems are short; so far an empty named small window.
#pragma once

#include "UI/BaseWindow.h"

/** The offer's text and its way into the shop come with the shop's work; this window only carries its name. */
class GotoShopLayer : public BaseWindow {
public:
    static constexpr const char* kName = "GotoShopLayer";
    /** A new autoreleased window; null when the window fails. */
    static GotoShopLayer* createGotoShopLayer(bool fromShop);
    bool getFromShop() const { return _fromShop; }

protected:
    GotoShopLayer() = default;
    ~GotoShopLayer() override = default;

private:
    bool _fromShop = false;
};
