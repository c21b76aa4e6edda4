// ActiveUserCell: one row of the travel list: avatar, level, name, signature, VIP badge and the visit button.
#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "engine/ui/TableViewCell.h"

class ZQActiveUser;

/**
 * Its parts are found again by name, so a recycled row is refilled in place. The visit
 * button's tag is the row's player id; the click callback gets the button. Main thread only.
 */
class ActiveUserCell : public engine::TableViewCell {
public:
    using VisitCallback = std::function<void(engine::Ref* button)>;
    static constexpr const char* kBackgroundName = "cellBg";
    static constexpr const char* kHeadName = "activeHead";
    static constexpr const char* kLevelName = "activeLevel";
    static constexpr const char* kNameName = "nameLabel";
    static constexpr const char* kSignatureName = "signatureLabel";
    static constexpr const char* kVipName = "vipNode";
    static constexpr const char* kVisitName = "visitButton";

    /** A new autoreleased row of `size` for `user` (null: an empty row); null when it cannot be set up. */
    static ActiveUserCell* createActiveUserCell(const ZQActiveUser* user, const engine::Size& size,
                                                const engine::Color3B& rowColour, VisitCallback onVisit);
    /** Shows `user` (null changes nothing) on the row's parts, in `rowColour`. */
    void updateActiveUserCell(const ZQActiveUser* user, const engine::Color3B& rowColour);

protected:
    ActiveUserCell() = default;
    bool initActiveUserCell(const ZQActiveUser* user, const engine::Size& size, const engine::Color3B& rowColour,
                            VisitCallback onVisit);

private:
    /** The VIP badge just after the name's end. */
    void placeVip();
};
