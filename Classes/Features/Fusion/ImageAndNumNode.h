// ImageAndNumNode: an item icon over a needed count, red while too few are held; a press opens the item card beside it.
#pragma once

#include "UI/BaseButton.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}
class ItemShowView;
class ZQItemInfo;

/**
 * Centred on its position. While on the running scene it takes presses inside its box, unless
 * an ancestor is hidden or the global touch lock is held; it holds the lock from an accepted
 * press to the release (a cancelled press counts as one) and gives it back when it leaves the
 * scene. With the open-box flag a press puts the item card on the running scene beside it. An
 * item without a catalogue row shows the count alone and opens an empty card. Main thread only.
 */
class ImageAndNumNode : public engine::Node {
public:
    static constexpr engine::Color3B kEnoughColor{51, 51, 51};
    static constexpr engine::Color3B kShortColor{173, 51, 51};
    /** The colour, time and font of the refusal toasts of the card's button. */
    static constexpr engine::Color3B kToastColor{242, 146, 40};

    /** A new autoreleased node, or null. */
    static ImageAndNumNode* create(int iiid, int need);

    /** Another item or count; the size and layout stay those of the first build. */
    void updataContent(int iiid, int need);
    /** Called with the node on an accepted press and on its release. */
    void addTouchLister(const BaseButton::Listener& listener) { _listener = listener; }

    virtual bool onNodeTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onNodeTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onNodeTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onNodeTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual bool getIsOpenBox() const { return _isOpenBox; }
    virtual void setIsOpenBox(bool on) { _isOpenBox = on; }

    void onEnter() override;
    void onExit() override;

    /** What the card's button does for the card's item: the map for a material, the academy for a
     *  research item, else a refusal toast. The card is removed first. */
    static void addTouchButton(ItemShowView* tile);

    int getIiid() const { return _iiid; }
    int getNeed() const { return _need; }
    engine::Label* getCountLabel() const { return _label; }
    engine::Sprite* getIcon() const { return _icon; }

    ~ImageAndNumNode() override = default;

protected:
    ImageAndNumNode() = default;
    bool initWithNode(int iiid, int need);

private:
    void createCotent();
    void updateColor();
    void createOpenCallBack();
    bool hasVisibleParents() const;

    BaseButton::Listener _listener;
    ZQItemInfo* _item = nullptr;
    engine::Label* _label = nullptr;
    engine::Sprite* _icon = nullptr;
    int _iiid = 0;
    int _need = 0;
    bool _isOpenBox = true;
};
