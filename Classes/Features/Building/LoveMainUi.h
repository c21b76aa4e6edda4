// LoveMainUi: the love-house breeding window; so far an empty named big window.
#pragma once

#include "UI/BaseWindow.h"

class ZQUserBuilding;

/** The three breeding pages come with the love-house work; this window only carries its name, its page and its
 * building. */
class LoveMainUi : public BaseWindow {
  public:
    static constexpr const char* kName = "LoveMainUi";
    /** A new autoreleased window on `page` (1 with the love house, 3 without), or null. */
    static LoveMainUi* createLoveUiByPage(int page, ZQUserBuilding* building);
    int getPage() const { return _page; }
    ZQUserBuilding* getBuilding() const { return _building; }

  protected:
    LoveMainUi() = default;
    ~LoveMainUi() override = default;

  private:
    int _page = 1;
    ZQUserBuilding* _building = nullptr;  // not owned
};
