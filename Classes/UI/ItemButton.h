// ItemButton: the item icon slot of the item encyclopaedia, made from an item record.
#pragma once

#include "UI/BaseButton.h"

class ZQItemInfo;

/**
 * A 104 x 104 slot on the blue item background with the content panel (tag 321) and the
 * item's icon, which is the button's icon. The record is held from creation to destruction;
 * a null record or an icon frame the cache lacks gives a slot without icon. Main thread only.
 */
class ItemButton : public BaseButton {
  public:
    static constexpr int kPanelTag = 321;

    /** Null only when the slot cannot be set up. */
    static ItemButton* create(ZQItemInfo* item);
    /** Adds the content panel and the item's icon. */
    void initContent();

    ZQItemInfo* getItemInfo() const { return _item; }

    ~ItemButton() override;

  protected:
    ItemButton() = default;

  private:
    ZQItemInfo* _item = nullptr;
};
