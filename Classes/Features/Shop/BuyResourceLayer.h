// BuyResourceLayer: the buy-with-gems dialog for what an action is missing, so far its price, its button and the purchase.
#pragma once

#include <string>
#include <vector>

#include "UI/CommonDialog.h"

/**
 * Holds parallel lists of ids (resources below 3000, items from 3000) and missing amounts, and
 * one button priced at the total in gems. A release after the slide-in with enough gems buys
 * every entry, tells the delegate's GemsBuyBtnClick, then the any-button callback, and closes;
 * with too few gems nothing is bought and the dialog closes. The icon row and the go-to-shop
 * prompt come with the shop windows. Main thread only.
 */
class BuyResourceLayer : public CommonDialog {
public:
    /** Null when the lists are empty, of unequal length, or the layout fails. */
    static BuyResourceLayer* createBuyResourceLayer(const std::vector<int>& ids, const std::vector<int>& counts);
    static BuyResourceLayer* createBuyResourceLayer(int id, int count);

    /** The notification posted, with the item id boxed, instead of leading to the academy. */
    void addNoti(const std::string& name) { notiName = name; }
    const std::string& getNoti() const { return notiName; }
    bool getIsAttack() const { return isAttack; }
    void setIsAttack(bool attack) { isAttack = attack; }

    const std::vector<int>& getIds() const { return ids; }
    const std::vector<int>& getCounts() const { return counts; }
    /** Fixed when the dialog is built. */
    int getTotalPrice() const { return totalPrice; }

    void btnCallBackFunction(engine::Ref* sender, TouchType type) override;

protected:
    BuyResourceLayer() = default;
    ~BuyResourceLayer() override = default;
    bool initWithLists(const std::vector<int>& ids, const std::vector<int>& counts);

private:
    std::vector<int> ids;
    std::vector<int> counts;
    int totalPrice = 0;
    std::string notiName;
    bool isAttack = false;
};
