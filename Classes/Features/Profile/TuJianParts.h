// TuJianParts: the pieces both encyclopaedia tabs are made of: the button column, the separator, labels and the group colouring.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Foundation/Shorthands.h"
#include "UI/BaseButton.h"
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
class Ref;
class ScrollViewDelegate;
class TableViewCell;
}
class ButtonNormal;
class TableViewPet;

namespace tujian {

inline const engine::Color3B kNormalColor{90, 170, 197};
inline const engine::Color3B kSelectedColor{126, 210, 34};

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;

/** The chosen button selected, the others normal. */
void colourGroup(const std::vector<ButtonNormal*>& buttons, const ButtonNormal* chosen);

/** The first ancestor of `sender` (itself included) of type T, or null. */
template <class T>
T* ownerOf(engine::Ref* sender);

/**
 * The fixed column of caption buttons (text, tag), the first selected, in a scroll view that does
 * not scroll, added to `parent` with `delegate` as the view's delegate. Each button's release
 * calls `onChoice`. The buttons made are appended to `out`.
 */
void addButtonColumn(engine::Node* parent, engine::ScrollViewDelegate* delegate,
                     const std::vector<std::pair<std::string, int>>& entries, const BaseButton::Listener& onChoice,
                     std::vector<ButtonNormal*>& out);

/** The separator left of a tab's list; nothing when the picture is missing. */
void addSeparator(engine::Node* parent);

/** A bitmap-font label of a size and colour, wrapped at `width` (reference units) when above 0. */
engine::Label* label(const std::string& text, float size, const engine::Color3B& color, float width = 0);

/** A grid cell of `table` (a free one reused) emptied but for one empty row node tagged `rowTag`. */
struct RowCell {
    engine::TableViewCell* cell;
    engine::Node* row;
};
RowCell rowCell(TableViewPet* table, int rowTag);


}  // namespace tujian

#include "engine/scene/Node.h"

template <class T>
T* tujian::ownerOf(engine::Ref* sender) {
    for (auto* node = dynamic_cast<engine::Node*>(sender); node != nullptr; node = node->getParent()) {
        if (auto* owner = dynamic_cast<T*>(node)) return owner;
    }
    return nullptr;
}
