// ImageAndNumNode: an item's icon over its "owned/needed" count, so far without its touch.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class LabelEx;

/** Shows the icon of item `iiid` above "owned/needed", the owned part red when fewer than needed. A touch does
 * nothing yet. Main thread only. */
class ImageAndNumNode : public engine::Node {
public:
    /** A new autoreleased node; null when it cannot be made. */
    static ImageAndNumNode* create(int iiid, int needed);
    /** Shows item `iiid` and `needed` from now on, with the count owned now. */
    void updataContent(int iiid, int needed);
    int getIiid() const { return _iiid; }
    int getNeeded() const { return _needed; }
    LabelEx* getOwnedLabel() const { return _owned; }
    LabelEx* getNeededLabel() const { return _neededLabel; }

protected:
    ImageAndNumNode() = default;

private:
    int _iiid = 0;
    int _needed = 0;
    engine::Sprite* _icon = nullptr;
    LabelEx* _owned = nullptr;
    LabelEx* _neededLabel = nullptr;
};
