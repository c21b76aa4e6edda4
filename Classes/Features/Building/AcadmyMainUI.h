// AcadmyMainUI: the academy window; so far an empty named big window.
#pragma once

#include "UI/BaseWindow.h"

/** The research lists and queues come with the academy work; this window only carries its name and the research it was
 * opened for. */
class AcadmyMainUI : public BaseWindow {
  public:
    static constexpr const char* kName = "AcadmyMainUI";
    /** A new autoreleased window; `riid` is the research it was opened for (0 for none). Null when the window fails. */
    static AcadmyMainUI* create(int riid);
    int getRiid() const { return _riid; }

  protected:
    AcadmyMainUI() = default;
    ~AcadmyMainUI() override = default;

  private:
    int _riid = 0;
};
