// ProfileTabParts: what the profile's information tabs (own and another player's) and the say tab are made of alike: the avatar, the gender mark, the level badge and the list's rows.
#pragma once

#include <string>
#include <utility>

#include "engine/ui/TableViewCell.h"

namespace engine {
class Node;
class Sprite;
}
class SelectButton;
class TableViewPet;

namespace profile_tab {

inline constexpr const char* kAvatarName = "myBtn";
inline constexpr const char* kHeadName = "headIcon";
inline constexpr const char* kGenderName = "sexShow";
inline constexpr const char* kNameName = "nameLabel";

/** The frame of a gender's mark: 2 female, 1 male; null for any other value. */
const char* genderIcon(int gender);

/**
 * The avatar button at the card's top left, added to `tab`, with the uid's head inside it
 * `headInset` (already scaled) narrower than the button; null when the button cannot be made.
 */
SelectButton* addAvatar(engine::Node* tab, const std::string& uid, float headInset);

/** A new gender mark `icon` at the avatar's top left, added to it; null when the frame is missing. */
engine::Sprite* addGenderMark(SelectButton* avatar, const char* icon);

/** The level badge of an experience, left of the name. */
void addLevelBadge(engine::Node* tab, int exp);

/** The size of a row of the tabs' lists. */
engine::Size rowSize();

/** Where a row sits in its cell. */
engine::Vec2 rowPlace();

/**
 * A cell of `table` (a free one reused) with its row of type Row under `tag`: a row already there
 * is refilled by `refill(row)`, else `make()` gives one, set at the tabs' row place. The row is
 * null when `make()` gives none.
 */
template <class Row, class Make, class Refill>
std::pair<engine::TableViewCell*, Row*> rowCell(TableViewPet* table, int tag, Make make, Refill refill);

}  // namespace profile_tab

#include "UI/TableViewPet.h"

template <class Row, class Make, class Refill>
std::pair<engine::TableViewCell*, Row*> profile_tab::rowCell(TableViewPet* table, int tag, Make make, Refill refill) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    auto* row = cell->getChildByTag<Row*>(tag);
    if (row != nullptr) {
        refill(row);
        return {cell, row};
    }
    row = make();
    if (row == nullptr) return {cell, nullptr};
    row->setPosition(rowPlace());
    row->setTag(tag);
    cell->addChild(row);
    return {cell, row};
}
