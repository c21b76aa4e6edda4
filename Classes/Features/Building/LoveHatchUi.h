// LoveHatchUi: the love house's hatching page; so far a node of the page's size while a breeding has its three results.
#pragma once

#include "engine/scene/Node.h"

/** The three results, their chances and the hatching come with the breeding work; this page only has its size. */
class LoveHatchUi : public engine::Node {
public:
    static constexpr const char* kName = "LoveHatchUi";
    /** A new autoreleased page of `size`; null unless the running breeding has exactly three result weights. */
    static LoveHatchUi* createByHaveData(const engine::Size& size);

protected:
    LoveHatchUi() = default;
    ~LoveHatchUi() override = default;
};
