// BuyResourceLayer: the buy-with-gems dialog for what an action is missing: its icon row, message, priced button and the purchase.
#pragma once

#include <string>
#include <vector>

#include "UI/CommonDialog.h"

class ItemShowView;
class PromptBox;
namespace engine {
class Touch;
}

/**
 * Holds parallel lists of ids (resources below 3000, items from 3000) and missing amounts and
 * prices them in gems once, when built. Each entry shows as a box in a row: holding a resource
 * shows its name in a bubble, pressing an item shows its item tile, whose button leads to where
 * the item is found or made. A release of the priced button after the slide-in buys every entry
 * in list order when the gems cover the total, tells the delegate's GemsBuyBtnClick, then the
 * any-button callback, and closes; with too few gems it opens the go-to-shop prompt instead, buys
 * nothing and closes. A gem shortfall never gets this dialog: it goes to the go-to-shop prompt.
 * Main thread only.
 */
class BuyResourceLayer : public CommonDialog {
public:
    /** Gems, which this dialog never sells: gems cannot be bought with gems. */
    static constexpr int kGemsId = 1001;

    /**
     * The one way a shortfall is offered. A shortfall that holds gems opens the go-to-shop prompt
     * at the scene centre (slide in, dim) and gives null. Otherwise the dialog, not yet shown;
     * null when the lists are empty, of unequal length, or the layout fails.
     */
    static BuyResourceLayer* createBuyResourceLayer(const std::vector<int>& ids, const std::vector<int>& counts);
    static BuyResourceLayer* createBuyResourceLayer(int id, int count);
    /** Whether the list holds gems, a shortfall that goes to the shop instead. */
    static bool holdsGems(const std::vector<int>& ids);

    /** The notification posted, with the item id boxed, instead of leading to the academy. */
    void addNoti(const std::string& name) { notiName = name; }
    const std::string& getNoti() const { return notiName; }

    void btnCallBackFunction(engine::Ref* sender, TouchType type) override;
    using CommonDialog::init;
    virtual bool init(const std::vector<int>& ids, const std::vector<int>& counts);
    virtual bool getIsAttack() const { return isAttack; }
    virtual void setIsAttack(bool attack) { isAttack = attack; }

    const std::vector<int>& getIds() const { return ids; }
    const std::vector<int>& getCounts() const { return counts; }
    /** Fixed when the dialog is built. */
    int getTotalPrice() const { return totalPrice; }
    engine::Node* getIconRow() const { return iconRow; }
    /** The entry's box in the row, in list order; null past the end. */
    engine::Node* getIconBox(size_t index) const { return index < boxes.size() ? boxes[index] : nullptr; }
    /** The name bubble while a resource box is held; null otherwise. */
    PromptBox* getTooltip() const { return tooltip; }

    /** The item tile's button: the tile goes, then the item is searched for on the map (a material),
     *  its research is shown (or `notification` posted), or a toast says no research makes it. */
    static void addTouchButton(ItemShowView* tile, const std::string& notification);

protected:
    BuyResourceLayer() = default;
    ~BuyResourceLayer() override;

private:
    void addIconBox(size_t index, float rowHeight);
    bool pressBox(engine::Node* box, size_t index, const engine::Touch* touch);
    void releaseBox(engine::Node* box);
    void createTouchBaen(int id, engine::Node* box);
    void removeTooltip();

    std::vector<int> ids;
    std::vector<int> counts;
    int totalPrice = 0;
    PromptBox* tooltip = nullptr;
    std::string notiName;
    bool isAttack = false;
    engine::Node* iconRow = nullptr;
    std::vector<engine::Node*> boxes;
    bool hasItem = false;
    bool hasResource = false;
};
