// GuildCreateUi: the founding page of the no-kingdom window; so far an empty page of its size.
#pragma once

#include "engine/scene/Node.h"

/** The form, badge choice and price come with the founding work; the page holds its place and size. */
class GuildCreateUi : public engine::Node {
public:
    static constexpr const char* kName = "GuildCreateUi";
    /** A new autoreleased empty page of `size`. */
    static GuildCreateUi* createCreateUi(const engine::Size& size);

protected:
    GuildCreateUi() = default;
};
