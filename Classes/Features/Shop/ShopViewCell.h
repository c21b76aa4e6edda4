// ShopViewCell: one column of the shop's goods list, an upper and a lower goods card.
#pragma once

#include "Features/Shop/ShopItemButton.h"
#include "engine/ui/TableViewCell.h"

class ZQUserGoods;

/**
 * The cards are tagged 1 (upper) and 2 (lower); a null goods hides its card. Neither card
 * swallows its touch: a click only notes the card's tag, and the list then reports the cell.
 * The goods records belong to the goods manager. Main thread only.
 */
class ShopViewCell : public engine::TableViewCell {
public:
    static constexpr int kUpperTag = 1;
    static constexpr int kLowerTag = 2;

    /** Null when a card cannot be made. */
    static ShopViewCell* createShopViewCell(ZQUserGoods* upper, ZQUserGoods* lower,
                                            const ShopItemButton::InfoListener& info);

    void updateViewCell(ZQUserGoods* upper, ZQUserGoods* lower);
    void updateViewCellUp(ZQUserGoods* goods);
    void updateViewCellDown(ZQUserGoods* goods);
    /** The card of the current tag, or null. */
    ShopItemButton* getChooseItemButton() const;
    ShopItemButton* getItemButtonUp() const { return _upper; }
    ShopItemButton* getItemButtonDown() const { return _lower; }

    virtual int getCurrButtonTag() const { return _currButtonTag; }
    virtual void setCurrButtonTag(int tag) { _currButtonTag = tag; }

protected:
    ShopViewCell() = default;

private:
    bool initCell(ZQUserGoods* upper, ZQUserGoods* lower, const ShopItemButton::InfoListener& info);
    ShopItemButton* makeCard(ZQUserGoods* goods, int tag, const ShopItemButton::InfoListener& info);

    ShopItemButton* _upper = nullptr;
    ShopItemButton* _lower = nullptr;
    int _currButtonTag = -1;
};
