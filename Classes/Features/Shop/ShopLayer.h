// ShopLayer: the shop window, as far as the purchase code and the store's pending orders need it.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

/**
 * The shop window, named "ShopLayer" so that the purchase code finds it on the window stack.
 * Its goods cells are not built here: a refresh is recorded. When it is destroyed it claims
 * the store orders that arrived in the background (UniqueID_Data's pending purchase ids, each
 * by its C atoi value) from the game server and empties that list. Main thread only.
 */
class ShopLayer : public BaseWindow {
public:
    static constexpr const char* kName = "ShopLayer";

    /** An autoreleased window keeping its arguments; null when it cannot be made. */
    static ShopLayer* createShopLayer(int type, int a, int b, bool flag);
    ~ShopLayer() override;

    /** Refreshes the goods cells (every cell when forced). */
    void updateCell(float dt, bool force);

    struct UpdateCall {
        float dt;
        bool force;
    };
    const std::vector<UpdateCall>& getUpdateCalls() const { return _updateCalls; }
    int getType() const { return _type; }

protected:
    ShopLayer() = default;

private:
    int _type = 0;
    int _a = 0;
    int _b = 0;
    bool _flag = false;
    std::vector<UpdateCall> _updateCalls;
};
