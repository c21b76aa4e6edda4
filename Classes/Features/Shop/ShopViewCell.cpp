// ShopViewCell: placing the two cards of a column and noting which one was clicked.
#include "Features/Shop/ShopViewCell.h"

#include <new>

#include "Foundation/Shorthands.h"

namespace {
// Both lifts are design lengths: they reach the layout through s().
constexpr float kUpperLift = 27.f;
constexpr float kLowerLift = 9.f;
}  // namespace

ShopViewCell* ShopViewCell::createShopViewCell(ZQUserGoods* upper, ZQUserGoods* lower,
                                               const ShopItemButton::InfoListener& info) {
    auto* cell = new (std::nothrow) ShopViewCell();
    if (cell == nullptr) return nullptr;
    // If init fails, initCell is skipped. On either failure the cell is not yet in the autorelease
    // pool, so release gives up the reference that new created.
    if (!cell->init() || !cell->initCell(upper, lower, info)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

ShopItemButton* ShopViewCell::makeCard(ZQUserGoods* goods, int tag, const ShopItemButton::InfoListener& info) {
    ShopItemButton* card = ShopItemButton::createShopItemButton(goods);
    if (card == nullptr) return nullptr;
    card->setTag(tag);
    card->setSwallowTouchbutton(false);
    card->addTouchInfoListener(info);
    // The cell outlives its cards' clicks: they are its children.
    card->addTouchListener([this, tag](engine::Ref*, TouchType type) {
        // The tag is noted on release alone, so a press that ends in another touch type leaves the
        // earlier choice standing.
        if (type == TouchReleased) setCurrButtonTag(tag);
    });
    addChild(card);
    return card;
}

bool ShopViewCell::initCell(ZQUserGoods* upper, ZQUserGoods* lower, const ShopItemButton::InfoListener& info) {
    _upper = makeCard(upper, kUpperTag, info);
    _lower = makeCard(lower, kLowerTag, info);
    if (_upper == nullptr || _lower == nullptr) return false;
    const engine::Size card = _upper->getContentSize();
    // The upper card's size places both. With a height of 100 the lower y is 50 + s(9) and the
    // upper 150 + s(27), one card height plus s(18) apart.
    _upper->setPosition(card.width / 2, card.height * 1.5f + s(kUpperLift));
    _lower->setPosition(card.width / 2, card.height / 2 + s(kLowerLift));
    updateViewCell(upper, lower);
    return true;
}

void ShopViewCell::updateViewCell(ZQUserGoods* upper, ZQUserGoods* lower) {
    updateViewCellUp(upper);
    updateViewCellDown(lower);
}

// Needs a built cell: createShopViewCell hands none out unless both cards exist, so the pointer is
// not tested here.
void ShopViewCell::updateViewCellUp(ZQUserGoods* goods) {
    _upper->updateShopItemButton(goods);
}

void ShopViewCell::updateViewCellDown(ZQUserGoods* goods) {
    _lower->updateShopItemButton(goods);
}

ShopItemButton* ShopViewCell::getChooseItemButton() const {
    // The tag starts at -1, which matches neither card, so the answer is null until a tag is set.
    if (_currButtonTag == kUpperTag) return _upper;
    if (_currButtonTag == kLowerTag) return _lower;
    return nullptr;
}
