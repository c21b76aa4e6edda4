// AssignWindow: the villa residents window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

class ZQUserBuilding;

/** The resident and its chooser come with the villa work; this window only carries its name and its villa. */
class AssignWindow : public BaseWindow {
  public:
    static constexpr const char* kName = "AssignWindow";
    /** A new autoreleased window for that villa, or null (also for no villa). */
    static AssignWindow* createAssign(ZQUserBuilding* villa);
    ZQUserBuilding* getVilla() const { return _villa; }

  protected:
    AssignWindow() = default;
    ~AssignWindow() override = default;

  private:
    ZQUserBuilding* _villa = nullptr;  // not owned: the town keeps the record while the window is open
};
