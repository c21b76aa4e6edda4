// PocketInfo: the detail panel beside an inventory item button, with its use, sell, equip and research actions.
#pragma once

#include "UI/PetSellWindown.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class ZQUserItem;
namespace engine {
class Integer;
class LayerColor;
}

/** The owner of a detail panel: hears -100 when it closed on an outside touch, else the item's count after a use or sale. */
class PocketInfoDelegate {
public:
    virtual ~PocketInfoDelegate() = default;
    virtual void touchItemEnd(engine::Integer* value) = 0;
};

/**
 * Shows one item's name, description and effects. A touch that begins outside the panel closes
 * it; use and sale apply their effects to the model at once and report the remaining count. The
 * item record is retained while the panel lives. Main thread only.
 */
class PocketInfo : public engine::Node, public PetSellWindownDelagate {
public:
    static constexpr int kClosedByTouch = -100;

    static PocketInfo* createpohetinfo(ZQUserItem* item);

    void showEquipButton();
    void addShowResearchButton();
    void SellWindownColse(PetSellWindown* window, int count) override;

    void setDelegate(PocketInfoDelegate* delegate) { _delegate = delegate; }
    ButtonNormal* getUseButton() const { return _useButton; }
    ButtonNormal* getSellButton() const { return _sellButton; }
    engine::LayerColor* getButtonLayer() const { return _buttonLayer; }
    engine::Node* getBackground() const { return _background; }
    ZQUserItem* getItem() const { return _item; }
    int getResearchId() const { return _riid; }

    void touchUseButton();
    void touchshop();
    void touchResearchButton();

protected:
    PocketInfo() = default;
    ~PocketInfo() override;
    bool initWithinfo(ZQUserItem* item);

private:
    void report(int value);
    void close();
    void addShowOver(engine::Ref* sender);
    ButtonNormal* addActionButton(const char* captionKey);

    engine::Node* _background = nullptr;
    ZQUserItem* _item = nullptr;
    PocketInfoDelegate* _delegate = nullptr;
    ButtonNormal* _useButton = nullptr;
    ButtonNormal* _sellButton = nullptr;
    engine::LayerColor* _buttonLayer = nullptr;
    int _riid = 0;
    PetSellWindown* _chooser = nullptr;  // retained, the last count chooser opened
};
