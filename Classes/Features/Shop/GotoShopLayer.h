// GotoShopLayer: the prompt that the gems are not enough, whose one button leads to the real-money goods.
#pragma once

#include "UI/CommonDialog.h"

/**
 * A dialog on the normal dialog preset with a close button, a text and one button. A release
 * of the button (after the slide-in) turns an open shop to its first tab, or opens the shop on
 * its real-money goods, and closes the prompt. The flag it was made with is only kept. Main
 * thread only.
 */
class GotoShopLayer : public CommonDialog {
public:
    static constexpr const char* kName = "GotoShopLayer";
    /** A new autoreleased prompt, not yet shown; null when its layout fails. */
    static GotoShopLayer* createGotoShopLayer(bool fromShop);
    bool getFromShop() const { return _fromShop; }

    void btnCallBackFunction(engine::Ref* sender, TouchType type) override;
    using CommonDialog::init;
    virtual bool init(bool fromShop);

protected:
    GotoShopLayer() = default;
    ~GotoShopLayer() override = default;

private:
    bool _fromShop = false;
};
