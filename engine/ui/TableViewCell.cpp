// TableViewCell: creation.
#include "engine/ui/TableViewCell.h"

#include <new>

namespace engine {

// The non-throwing new yields null on failure, so failed allocation and failed init share the last
// return.
TableViewCell* TableViewCell::create() {
    auto* cell = new (std::nothrow) TableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    return static_cast<TableViewCell*>(detail::discardFailedObject(cell));
}

} // namespace engine
