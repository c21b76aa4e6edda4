// TableViewCell: a node that remembers which row of a list it shows.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/** Anchor (0, 0), size (0, 0). A new or reset cell has index -1 (no row). */
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    /** Back to index -1. */
    void reset() { _idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    ssize_t _idx = INVALID_INDEX;
};

} // namespace engine
