// ItemShowView: the pop-up card about one needed item, with its picture, name, held and missing counts and one action button.
#pragma once

#include <string>

#include "UI/BaseButton.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class ButtonNormal;

/**
 * The card swallows every touch that its action button does not take and removes itself from
 * its parent when such a touch ends or is cancelled. A release of the action button calls the
 * caller's callback with (card, TouchReleased) and leaves the card in place. An item id without
 * a catalogue row gives an empty card that takes no touch. Main thread only.
 */
class ItemShowView : public engine::Node {
public:
    static constexpr const char* kPictureName = "picture";
    static constexpr const char* kNameName = "name";
    static constexpr const char* kHaveName = "have";
    static constexpr const char* kMissingName = "missing";
    static constexpr const char* kButtonName = "button";
    static constexpr const char* kBubbleName = "bubble";

    /**
     * A new autoreleased card, positioned by the caller through its lower-left corner; null
     * only when the node cannot be made. `missing` is shown as given; `pointerOffset` places the
     * bubble's pointer along its lower edge.
     */
    static ItemShowView* createItemShowView(int iiid, int missing, const BaseButton::Listener& callback,
                                            float pointerOffset);

    virtual int getItemIID() const { return _itemIid; }
    virtual void setItemIID(int iiid) { _itemIid = iiid; }

    const std::string& getCaption() const { return _caption; }
    ButtonNormal* getActionButton() const { return _button; }

    ~ItemShowView() override = default;

protected:
    ItemShowView() = default;
    bool initCard(int iiid, int missing, const BaseButton::Listener& callback, float pointerOffset);

private:
    void addTouch();
    void pressed(TouchType type);

    std::string _caption;
    BaseButton::Listener _callback;
    ButtonNormal* _button = nullptr;
    int _itemIid = 0;
};
